#pragma once
// A value between 0 and 1 shown as a bar: a background picture and, over it, the part of a
// progress picture that the value fills. The fillable region is a rectangle of the progress
// texture ("rect"); the bar grows from one of its edges, and the anchored edge stays in place
// whatever the value.
#include "core/Rect.h"
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "ui/Control.h"

class iIni;

namespace UI {

class cPicture;

enum eProgressDirection : u32 {
    PROGRESS_LEFTWARD = 0,   // anchored at the right edge
    PROGRESS_RIGHTWARD = 1,  // anchored at the left edge
    PROGRESS_UPWARD = 2,     // anchored at the bottom
    PROGRESS_DOWNWARD = 3,   // anchored at the top
};

// "leftward", "rightward", "upward", "downward" and back; false (value unchanged) for other names.
bool readProgressDirection(const LMH::String& name, u32& direction);
// Empty for values that are none of the four.
const LMH::String& getProgressDirectionName(u32 direction);

class cProgressBar : public cControl {
public:
    explicit cProgressBar(cControl* parent);
    ~cProgressBar() override;

    u32 getTypeId() const override { return CONTROL_TYPE_PROGRESS_BAR; }
    bool isType(u32 id) const override { return id == CONTROL_TYPE_PROGRESS_BAR || id == CONTROL_TYPE_CONTROL; }
    // The control keys, "pic_background", "pic_progress" (set even when empty), "rect",
    // "direction" (an unknown name keeps the direction).
    void load(const iIni& ini, const LMH::String& section) override;
    // Makes the background and the progress picture (above it).
    void init() override;
    // The progress picture follows the value whenever the bar becomes visible.
    void onShow() override;

    // Clamped to 0..1; 0 hides the progress picture.
    void setValue(f32 value);
    f32 getValue() const { return m_value; }
    u32 getDirection() const { return m_direction; }
    void setDirection(u32 direction) { m_direction = direction; }
    const sRect& getRect() const { return m_rect; }
    // Where the progress picture stands when it shows the whole rect.
    const sVector2& getBasePosition() const { return m_basePosition; }
    cPicture* getBackground() const { return m_background; }
    cPicture* getProgress() const { return m_progress; }

private:
    cPicture* m_background = nullptr;
    cPicture* m_progress = nullptr;
    u32 m_direction = PROGRESS_RIGHTWARD;
    sRect m_rect;
    sVector2 m_basePosition;
    f32 m_value = 0.0f;
};

// The factory's creator for "progress_bar".
cControl* createProgressBarControl(cControl* parent);

}  // namespace UI
