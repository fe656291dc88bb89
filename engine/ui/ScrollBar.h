#pragma once
// An integer slider: a background picture with a slider button moving along a straight track,
// and minus and plus buttons that step the value while held. In "trackbar" mode the minus and plus
// buttons are switched off. A click on the track jumps to the clicked place; the slider follows a
// drag.
#include "core/Event.h"
#include "core/Rect.h"
#include "ui/Picture.h"

namespace UI {

class cButton;

class cScrollBar : public cPicture {
public:
    typedef cEvent1<cScrollBar*> Listeners;

    enum eDragState : i32 { DRAG_IDLE = 0, DRAG_SLIDER = 1, DRAG_MINUS = 2, DRAG_PLUS = 3 };
    // The direction from the begin to the end position.
    enum eOrientation : i32 { ORIENT_LEFT = 0, ORIENT_RIGHT = 1, ORIENT_UP = 2, ORIENT_DOWN = 3 };

    explicit cScrollBar(cControl* parent);
    ~cScrollBar() override;

    u32 getTypeId() const override { return CONTROL_TYPE_SCROLL_BAR; }
    bool isType(u32 id) const override {
        return id == CONTROL_TYPE_SCROLL_BAR || id == CONTROL_TYPE_PICTURE || id == CONTROL_TYPE_CONTROL;
    }
    // Creates the minus, plus and slider buttons.
    void init() override;
    // The picture keys, then the keys of "scrollbar_ini" (or this document): "BACKGROUND",
    // "BUTTON_SLIDER", "COMMON", "BUTTON_MINUS", "BUTTON_PLUS".
    void load(const iIni& ini, const LMH::String& section) override;
    void update() override;
    void onEnable() override;
    // Also ends a drag.
    void onDisable() override;

    // Each clamps into the range; a change of the value places the slider and fires changed.
    void setValue(i32 value);
    // The value plus delta, as setValue; taken wide, so a huge delta stops at an end.
    void moveValue(i64 delta);
    void setMinimum(i32 minimum);
    void setMaximum(i32 maximum);
    // A point in local space; an empty range changes nothing, a zero-length track counts as the
    // begin.
    void setValueFromPoint(const sVector2& point);
    // Sets both ends of the track, the orientation from them, and places the slider.
    void setPositions(const sVector2& begin, const sVector2& end);

    i32 getValue() const { return m_value; }
    i32 getMinimum() const { return m_minimum; }
    i32 getMaximum() const { return m_maximum; }
    i32 getStep() const { return m_step; }
    void setStep(i32 step) { m_step = step; }
    i32 getDragState() const { return m_dragState; }
    i32 getOrientation() const { return m_orientation; }
    const sVector2& getPositionBegin() const { return m_positionBegin; }
    const sVector2& getPositionEnd() const { return m_positionEnd; }
    const sRect& getActiveRect() const { return m_activeRect; }
    void setActiveRect(const sRect& rect) { m_activeRect = rect; }
    f32 getScrollPeriod() const { return m_scrollPeriod; }
    void setScrollPeriod(f32 seconds) { m_scrollPeriod = seconds; }
    cButton* getMinusButton() const { return m_minusButton; }
    cButton* getPlusButton() const { return m_plusButton; }
    cButton* getSliderButton() const { return m_sliderButton; }

    Listeners changed;
    Listeners dragStarted;
    Listeners dragEnded;

private:
    void placeSlider();
    // Clamps, stores and reports; true when the value changed.
    bool storeValue(i64 value);
    void repeat(i32 direction);
    bool anyButtonTouched() const;
    sVector2 mouseInLocalSpace();
    void endDrag();
    void onTrackClick();
    void onAxis(eMouseAxis axis, int value);
    void onLeftUp();
    void subscribeInput();
    void unsubscribeInput();

    cButton* m_minusButton = nullptr;
    cButton* m_plusButton = nullptr;
    cButton* m_sliderButton = nullptr;
    i32 m_dragState = DRAG_IDLE;
    i32 m_value = 0;
    i32 m_minimum = 0;
    i32 m_maximum = 10;
    i32 m_step = 1;
    sVector2 m_positionBegin;
    sVector2 m_positionEnd;
    i32 m_orientation = ORIENT_RIGHT;
    sRect m_activeRect;
    f32 m_scrollPeriod = 1.0f;
    f32 m_repeatTimer = 1.0f;
    bool m_subscribed = false;
};

// The factory's creator for "scroll_bar".
cControl* createScrollBarControl(cControl* parent);

}  // namespace UI
