#pragma once
// The picture button: one child picture shows the current state's texture, a child text is the
// caption. Without an explicit "size" it sizes its hit rectangle from the picture, widened to the
// caption when that is larger.
#include "ui/Button.h"

namespace UI {

class cPicture;
class cText;

class cButton : public iButton {
public:
    explicit cButton(cControl* parent);
    ~cButton() override;

    // A button of the same kind under the parent with this one's control state, per-state data,
    // size, hit polygon and copies of its caption and picture; sounds, listeners and state are
    // not copied.
    cControl* clone(cControl* parent) override;
    u32 getTypeId() const override { return CONTROL_TYPE_BUTTON; }
    bool isType(u32 id) const override {
        return id == CONTROL_TYPE_BUTTON || id == CONTROL_TYPE_BUTTON_BASE || id == CONTROL_TYPE_CONTROL;
    }
    // The button keys, the caption's own keys from the same section, "text" and "auto_filtering".
    void load(const iIni& ini, const LMH::String& section) override;
    // Also on the picture; the caption keeps its flags.
    void setDrawFlag(u32 mask, bool on) override;
    void init() override;

    void setLocalizedText(const LMH::String& key) override;
    void setText(const LMH::String& text) override;
    const LMH::String& getText() const override;
    const LMH::String& getTextKey() const override;
    void setState(u32 state) override;
    void applyState() override;

    cText* getTextControl() const { return m_text; }
    cPicture* getPicture() const { return m_picture; }

protected:
    cText* getCaption() const override { return m_text; }

private:
    // The size from the picture and caption unless one was given, and the shift of half the
    // picture.
    void updateSize();

    cText* m_text = nullptr;
    cPicture* m_picture = nullptr;
};

// The factory's creator for "button".
cControl* createButtonControl(cControl* parent);

}  // namespace UI
