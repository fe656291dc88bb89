/*
 * Drives an integer slider control. Init builds three child buttons, and load reads settings first
 * from the given section and then from a second document, or the same one. Every change of value
 * goes through storeValue, which clamps it, moves the slider button and fires changed. Each frame,
 * update turns a held minus or plus button into repeated steps spaced by the scroll period, and
 * starts a drag when the slider button is pressed. Input handlers are added on enable and removed
 * on disable or destruction; during a slider drag, mouse movement maps the pointer onto the track.
 */
#include "ui/ScrollBar.h"

#include <cmath>
#include <utility>

#include "core/Conversions.h"
#include "core/Delegate.h"
#include "core/Ini.h"
#include "core/Matrix3.h"
#include "ui/PictureButton.h"
#include "ui/UIResources.h"

namespace UI {

namespace {

const f32 kSideButtonDeep = 0.3f;
const f32 kSliderDeep = 0.5f;

// Wide, so a content value plus a content step cannot overflow on the way.
i32 clampTo(i64 value, i32 low, i32 high) {
    // The high check runs first, so a range with low above high yields low. Example: range 0..10
    // with 12 gives 10.
    if (value > high) value = high;
    if (value < low) value = low;
    return i32(value);
}

// Used for the minus and plus buttons in trackbar mode, so they are neither shown nor enabled.
void switchOff(cControl* control) {
    control->hide();
    control->deactivate();
    control->disable();
}

}  // namespace

cScrollBar::cScrollBar(cControl* parent) : cPicture(parent) {}

cScrollBar::~cScrollBar() {
    // Released bars were disabled on the way; one deleted otherwise must not leave handlers behind.
    unsubscribeInput();
}

void cScrollBar::init() {
    cPicture::init();
    // The buttons are children of this bar, and load dereferences them, so init must run before
    // load.
    m_minusButton = static_cast<cButton*>(createButtonControl(this));
    m_plusButton = static_cast<cButton*>(createButtonControl(this));
    m_sliderButton = static_cast<cButton*>(createButtonControl(this));
    m_minusButton->setDeep(kSideButtonDeep);
    m_plusButton->setDeep(kSideButtonDeep);
    m_sliderButton->setDeep(kSliderDeep);
    for (cControl* button : {static_cast<cControl*>(m_minusButton), static_cast<cControl*>(m_plusButton),
                             static_cast<cControl*>(m_sliderButton)}) {
        button->show();
        button->enable();
        button->activate();
    }
}

void cScrollBar::load(const iIni& ini, const LMH::String& section) {
    cPicture::load(ini, section);
    const iIni* document = &ini;
    const LMH::String& other = ini.getValue(section, LMH::String("scrollbar_ini"));
    if (!other.isEmpty()) document = &requireIni(other);
    const iIni& keys = *document;
    const LMH::String common("COMMON"), slider("BUTTON_SLIDER");
    // The picture keys are read a second time from "BACKGROUND" of the chosen document, so its
    // values override those of the control's own section.
    cPicture::load(keys, LMH::String("BACKGROUND"));
    m_sliderButton->load(keys, slider);
    if (keys.getValue(common, LMH::String("mode")) == LMH::String("trackbar")) {
        switchOff(m_minusButton);
        switchOff(m_plusButton);
    } else {
        m_minusButton->load(keys, LMH::String("BUTTON_MINUS"));
        m_plusButton->load(keys, LMH::String("BUTTON_PLUS"));
    }
    // The value is read before the range and clamped only at the end, so a value that fits the new
    // range but not the old one survives.
    LMH::fromString(keys.getValue(common, LMH::String("value")), m_value);
    std::pair<int, int> range(m_minimum, m_maximum);
    // A range that fails to parse keeps the current minimum and maximum; begin and end likewise
    // start from the current positions.
    if (LMH::fromString(keys.getValue(common, LMH::String("range")), range)) {
        m_minimum = range.first;
        m_maximum = range.second;
    }
    LMH::fromString(keys.getValue(common, LMH::String("step")), m_step);
    LMH::fromString(keys.getValue(common, LMH::String("scroll_period")), m_scrollPeriod);
    LMH::fromString(keys.getValue(common, LMH::String("active_rect")), m_activeRect);
    sVector2 begin = m_positionBegin, end = m_positionEnd;
    LMH::fromString(keys.getValue(slider, LMH::String("position_begin")), begin);
    LMH::fromString(keys.getValue(slider, LMH::String("position_end")), end);
    // Assigned directly, so loading fires no changed event. Example: range 0..5 with a value of 8
    // stores 5.
    m_value = clampTo(m_value, m_minimum, m_maximum);
    setPositions(begin, end);
}

void cScrollBar::setPositions(const sVector2& begin, const sVector2& end) {
    m_positionBegin = begin;
    m_positionEnd = end;
    // Horizontal difference wins, so a diagonal track from (0,0) to (10,10) counts as rightward,
    // and setValueFromPoint then reads only x.
    if (end.x < begin.x) {
        m_orientation = ORIENT_LEFT;
    } else if (end.x > begin.x) {
        m_orientation = ORIENT_RIGHT;
    } else if (end.y < begin.y) {
        m_orientation = ORIENT_UP;
    } else if (end.y > begin.y) {
        m_orientation = ORIENT_DOWN;
    } else {
        // A zero-length track has no direction; it behaves as a horizontal one.
        m_orientation = ORIENT_RIGHT;
    }
    placeSlider();
}

void cScrollBar::placeSlider() {
    if (!m_sliderButton) return;
    sVector2 position = m_positionBegin;
    // Example: minimum 0, maximum 10, value 5 gives t 0.5, halfway along the track. An empty range
    // leaves the slider at the begin position.
    if (m_maximum > m_minimum) {
        // In doubles: the range of the whole int does not fit an int.
        const f32 t = f32((f64(m_value) - f64(m_minimum)) / (f64(m_maximum) - f64(m_minimum)));
        position += (m_positionEnd - m_positionBegin) * t;
    }
    m_sliderButton->setPosition(position);
}

bool cScrollBar::storeValue(i64 wide) {
    const i32 value = clampTo(wide, m_minimum, m_maximum);
    // Returns false without firing when clamping leaves the value as it was; setMinimum and
    // setMaximum rely on this to place the slider themselves.
    if (value == m_value) return false;
    m_value = value;
    placeSlider();
    changed.fire(this);
    return true;
}

void cScrollBar::setValue(i32 value) { storeValue(value); }

void cScrollBar::moveValue(i64 delta) { storeValue(i64(m_value) + delta); }

void cScrollBar::setMinimum(i32 minimum) {
    if (minimum == m_minimum) return;
    m_minimum = minimum;
    // The slider moves with the range even when the value stays.
    if (!storeValue(m_value)) placeSlider();
}

void cScrollBar::setMaximum(i32 maximum) {
    if (maximum == m_maximum) return;
    m_maximum = maximum;
    if (!storeValue(m_value)) placeSlider();
}

void cScrollBar::setValueFromPoint(const sVector2& point) {
    // An empty range has no place to jump to.
    if (m_maximum <= m_minimum) return;
    f32 t = 0.0f;
    if (m_orientation == ORIENT_LEFT || m_orientation == ORIENT_RIGHT) {
        const f32 length = m_positionEnd.x - m_positionBegin.x;
        if (length != 0.0f) t = (point.x - m_positionBegin.x) / length;
    } else {
        const f32 length = m_positionEnd.y - m_positionBegin.y;
        if (length != 0.0f) t = (point.y - m_positionBegin.y) / length;
    }
    const double range = double(m_maximum) - double(m_minimum);
    // Adding half a step to t before scaling rounds to the nearest step. Example: range 10, t 0.34
    // gives trunc(3.9)=3, and t 0.36 gives trunc(4.1)=4. A zero-length track keeps t at 0, giving
    // the minimum.
    double steps = std::trunc((double(t) + 0.5 / range) * range);
    // Clamped before the conversion: a point far off the track must not overflow.
    if (!(steps >= 0.0)) steps = 0.0;
    if (steps > range) steps = range;
    storeValue(i32(double(m_minimum) + steps));
}

// ---- per frame ----

void cScrollBar::update() {
    cPicture::update();
    if (!isVisible() || !isEnabled()) return;
    // A slider drag is never left here; onLeftUp or onDisable ends it.
    switch (m_dragState) {
    case DRAG_IDLE:
        if (m_minusButton->isPressed()) {
            m_dragState = DRAG_MINUS;
            // Starting at 0 makes the first step happen on the press itself. Example: with a
            // period of 1.0 and frames of 0.1, the next step follows about ten frames later.
            m_repeatTimer = 0.0f;
            repeat(-1);
        } else if (m_plusButton->isPressed()) {
            m_dragState = DRAG_PLUS;
            m_repeatTimer = 0.0f;
            repeat(1);
        } else if (m_sliderButton->isPressed()) {
            m_dragState = DRAG_SLIDER;
            dragStarted.fire(this);
        }
        break;
    case DRAG_MINUS:
    case DRAG_PLUS: {
        cButton* held = m_dragState == DRAG_MINUS ? m_minusButton : m_plusButton;
        if (held->isPressed()) {
            repeat(m_dragState == DRAG_MINUS ? -1 : 1);
        } else {
            m_dragState = DRAG_IDLE;
        }
        break;
    }
    default:
        break;
    }
}

void cScrollBar::repeat(i32 direction) {
    m_repeatTimer -= getTimeDelta();
    if (m_repeatTimer > 0.0f) return;
    m_repeatTimer = m_scrollPeriod;
    // Computed wide so a large step times direction cannot overflow before clamping.
    moveValue(i64(direction) * m_step);
}

// ---- input ----

void cScrollBar::onEnable() {
    cPicture::onEnable();
    subscribeInput();
}

void cScrollBar::onDisable() {
    cPicture::onDisable();
    unsubscribeInput();
    // endDrag fires dragEnded only while the state is still DRAG_SLIDER, so resetting the state
    // first would lose the event.
    endDrag();
    m_dragState = DRAG_IDLE;
}

void cScrollBar::subscribeInput() {
    // The flag keeps repeated enables from adding the handlers twice, and lets the destructor
    // unsubscribe only when needed.
    if (m_subscribed) return;
    m_subscribed = true;
    addButtonHandler(CONTROL_LEFT_DOWN, makeDelegate(this, &cScrollBar::onTrackClick));
    addButtonHandler(CONTROL_LEFT_UP, makeDelegate(this, &cScrollBar::onLeftUp));
    addButtonHandler(CONTROL_LEFT_CANCEL, makeDelegate(this, &cScrollBar::onLeftUp));
    addAxisHandler(makeDelegate(this, &cScrollBar::onAxis));
}

void cScrollBar::unsubscribeInput() {
    if (!m_subscribed) return;
    m_subscribed = false;
    removeButtonHandler(CONTROL_LEFT_DOWN, makeDelegate(this, &cScrollBar::onTrackClick));
    removeButtonHandler(CONTROL_LEFT_UP, makeDelegate(this, &cScrollBar::onLeftUp));
    removeButtonHandler(CONTROL_LEFT_CANCEL, makeDelegate(this, &cScrollBar::onLeftUp));
    removeAxisHandler(makeDelegate(this, &cScrollBar::onAxis));
}

// Clicks landing on any button are left to that button, so pressing one does not also jump the
// value.
bool cScrollBar::anyButtonTouched() const {
    for (const cButton* button : {m_minusButton, m_plusButton, m_sliderButton}) {
        if (button && (button->isPressed() || button->isHovered())) return true;
    }
    return false;
}

sVector2 cScrollBar::mouseInLocalSpace() {
    sMatrix3 inverse;
    // The inverted world matrix maps the mouse into the bar's local space, the space of the track
    // positions and the active rect.
    getWorldMatrix().inverse(inverse);
    sVector2 point = getMousePosition();
    point.transform(inverse);
    return point;
}

void cScrollBar::onTrackClick() {
    if (!isActive() || !isVisible() || m_dragState != DRAG_IDLE || anyButtonTouched()) return;
    const sVector2 point = mouseInLocalSpace();
    // The rect's edges count as inside.
    if (point.x >= m_activeRect.left && point.x <= m_activeRect.right && point.y >= m_activeRect.top &&
        point.y <= m_activeRect.bottom) {
        setValueFromPoint(point);
    }
}

void cScrollBar::onAxis(eMouseAxis axis, int) {
    // Only a slider drag follows the pointer; wheel movement is ignored.
    if (axis == MOUSE_AXIS_WHEEL || m_dragState != DRAG_SLIDER || !isActive()) return;
    // setValueFromPoint returns at once on an empty range, so the value is pinned to the minimum
    // directly.
    if (m_maximum <= m_minimum) {
        setValue(m_minimum);
    } else {
        setValueFromPoint(mouseInLocalSpace());
    }
}

// Also ends a minus or plus repeat without waiting for update to see the release.
void cScrollBar::onLeftUp() {
    endDrag();
    m_dragState = DRAG_IDLE;
}

void cScrollBar::endDrag() {
    if (m_dragState != DRAG_SLIDER) return;
    m_dragState = DRAG_IDLE;
    dragEnded.fire(this);
}

cControl* createScrollBarControl(cControl* parent) {
    cScrollBar* bar = new cScrollBar(parent);
    // Init runs here so the buttons exist before the caller loads the bar.
    bar->init();
    return bar;
}

}  // namespace UI
