/*
 * Implements the button base's state machine and the factory that picks a concrete button kind for
 * an ini section. Input arrives through handlers that are subscribed on enable. A left-button down
 * over the button presses it. A left-button up fires release and maybe click, then parks the state
 * at the released mark and lets refreshState choose hover or normal. Non-wheel axis events only
 * flag a refresh, which runs in the next update. Loading and the colour and texture setters fill
 * per-state arrays that derived buttons read through applyState and applyCaptionState.
 * createButton takes the kind from "button_type", following "ini"/"tag" includes, or else from the
 * keys each kind uses.
 */
#include "ui/Button.h"

#include <algorithm>
#include <map>
#include <vector>

#include "core/Conversions.h"
#include "core/Delegate.h"
#include "core/Exception.h"
#include "core/Ini.h"
#include "core/Matrix3.h"
#include "core/Rect.h"
#include "core/Settings.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "ui/CloudButton.h"
#include "ui/ControlFactory.h"
#include "ui/PictureButton.h"
#include "ui/Picture.h"
#include "ui/Text.h"
#include "ui/UIPasses.h"
#include "ui/UISettings.h"
#include "ui/UIResources.h"

namespace UI {
namespace {

const u32 kHitShapeColor = 0xFFFF00FF;
// Includes ("ini" and "tag") deeper than this are taken for a loop.
const int kMaxIncludeDepth = 16;

// True only when a settings instance exists and the key in the "Debug" section reads as true; with
// no settings instance it stays false.
bool debugSetting(const char* key) {
    iSettings* settings = iSettings::getInstance();
    if (!settings) return false;
    bool on = false;
    LMH::fromString(settings->get(LMH::String("Debug"), LMH::String(key)), on);
    return on;
}

template <class T>
void readIfGiven(const iIni& ini, const LMH::String& section, const LMH::String& key, T& target) {
    LMH::fromString(ini.getValue(section, key), target);
}

// The include of a section: the section named by "tag" in the document named by "ini".
bool findInclude(const iIni& ini, const LMH::String& section, const iIni*& included, LMH::String& tag) {
    const LMH::String& document = ini.getValue(section, LMH::String("ini"));
    tag = ini.getValue(section, LMH::String("tag"));
    // Both keys are needed: if either is empty there is no include, and included is left
    // untouched.
    if (document.isEmpty() || tag.isEmpty()) return false;
    included = &requireIni(document);
    return true;
}

typedef std::map<LMH::String, ControlCreator> ButtonCreators;
typedef std::map<LMH::String, std::vector<LMH::String>> ButtonSignatures;

// The kinds createButton can build, made once on first call; only a name found here is accepted
// from "button_type".
const ButtonCreators& buttonCreators() {
    static const ButtonCreators creators = {
        {LMH::String("button"), &createButtonControl},
        {LMH::String("cloud_button"), &createCloudButtonControl},
    };
    return creators;
}

// Keys that identify a kind when "button_type" is absent. Each name here is also a key of
// buttonCreators, so createButton finds a creator for any kind chosen this way.
const ButtonSignatures& buttonSignatures() {
    static const ButtonSignatures signatures = {
        {LMH::String("button"),
         {LMH::String("texture_normal"), LMH::String("texture_pressed"), LMH::String("texture_hover"),
          LMH::String("texture_disabled")}},
        {LMH::String("cloud_button"), {LMH::String("rect_center")}},
    };
    return signatures;
}

// The kind "button_type" names, in the section or else in its include; empty when none does.
LMH::String declaredKind(const iIni& ini, const LMH::String& section, int depth) {
    // Lowercased, so "Cloud_Button" selects "cloud_button"; a value naming no known kind counts as
    // absent and the include is tried instead.
    const LMH::String kind = ini.getValue(section, LMH::String("button_type")).toLower();
    if (buttonCreators().count(kind)) return kind;
    const iIni* included = nullptr;
    LMH::String tag;
    // Depth counts the includes followed; starting from 0, at most 16 are followed, so an include
    // loop ends with no kind instead of endless recursion.
    if (depth < kMaxIncludeDepth && findInclude(ini, section, included, tag)) return declaredKind(*included, tag, depth + 1);
    return LMH::String();
}

bool hasKeyWithIncludes(const iIni& ini, const LMH::String& section, const LMH::String& key, int depth) {
    // A key counts when it is in the section or in any include reached within the depth limit.
    if (ini.hasKey(section, key)) return true;
    const iIni* included = nullptr;
    LMH::String tag;
    return depth < kMaxIncludeDepth && findInclude(ini, section, included, tag) &&
           hasKeyWithIncludes(*included, tag, key, depth + 1);
}

// The kind whose keys are all present, the kinds with more keys first, then by name.
LMH::String kindBySignature(const iIni& ini, const LMH::String& section) {
    // most is the largest signature size, 4 for "button", and sizes are tried from it down to 1.
    // So a section holding all four texture keys and also "rect_center" is taken for a "button".
    // Within one size, the map's name order decides.
    std::size_t most = 0;
    for (const auto& entry : buttonSignatures()) most = std::max(most, entry.second.size());
    for (std::size_t n = most; n >= 1; --n) {
        for (const auto& entry : buttonSignatures()) {
            if (entry.second.size() != n) continue;
            bool all = true;
            for (const LMH::String& key : entry.second) {
                if (!hasKeyWithIncludes(ini, section, key, 0)) {
                    all = false;
                    break;
                }
            }
            if (all) return entry.first;
        }
    }
    return LMH::String();
}

}  // namespace

// Any other value, such as the released mark 4, gives an empty string.
const LMH::String& getButtonStateSuffix(u32 state) {
    static const LMH::String suffixes[kButtonStateCount] = {LMH::String("normal"), LMH::String("hover"),
                                                            LMH::String("pressed"), LMH::String("disabled")};
    static const LMH::String none;
    return state < kButtonStateCount ? suffixes[state] : none;
}

// Every state starts at unit text scale and opaque white; the hit outline is drawn only when both
// debug keys are true.
iButton::iButton(cControl* parent) : cControl(parent) {
    for (u32 s = 0; s < kButtonStateCount; ++s) {
        m_textScales[s] = sVector2(1.0f, 1.0f);
        m_textColors[s] = sColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
    m_drawHitShape = debugSetting("enable_debug_features") && debugSetting("draw_button_rect");
}

iButton::~iButton() {
    // Released buttons were disabled on the way; one deleted otherwise must not leave handlers
    // pointing at it.
    unsubscribeInput();
}

void iButton::load(const iIni& ini, const LMH::String& section) {
    cControl::load(ini, section);
    // For each state the shared key is read first and the state's own key second, so
    // "text_color_hover" overrides "text_color" for hover only; assignIfNotEmpty keeps fonts and
    // textures when a key is empty.
    for (u32 s = 0; s < kButtonStateCount; ++s) {
        const LMH::String& suffix = getButtonStateSuffix(s);
        LMH::assignIfNotEmpty(m_fonts[s], ini.getValue(section, LMH::String("text_font")));
        LMH::assignIfNotEmpty(m_fonts[s], ini.getValue(section, LMH::String("text_font_") + suffix));
        readIfGiven(ini, section, LMH::String("text_offset"), m_textOffsets[s]);
        readIfGiven(ini, section, LMH::String("text_offset_") + suffix, m_textOffsets[s]);
        readIfGiven(ini, section, LMH::String("text_scale"), m_textScales[s]);
        readIfGiven(ini, section, LMH::String("text_scale_") + suffix, m_textScales[s]);
        readIfGiven(ini, section, LMH::String("text_color"), m_textColors[s]);
        readIfGiven(ini, section, LMH::String("text_color_") + suffix, m_textColors[s]);
        LMH::assignIfNotEmpty(m_textures[s], ini.getValue(section, LMH::String("texture_") + suffix));
    }
    LMH::assignIfNotEmpty(m_soundActive, ini.getValue(section, LMH::String("sound_active")));
    LMH::assignIfNotEmpty(m_soundPressed, ini.getValue(section, LMH::String("sound_pressed")));
    // A "size" of (0, 0) is stored but clears m_sizeSet, so buttons that size themselves still
    // may. Any other size counts as explicit: "size" 100,40 gives a 100 by 40 hit rectangle.
    const LMH::String& sizeText = ini.getValue(section, LMH::String("size"));
    if (!sizeText.isEmpty()) {
        sVector2 size;
        LMH::fromString(sizeText, size);
        m_size = size;
        m_sizeSet = !(size.x == 0.0f && size.y == 0.0f);
    }
    // The polygon is read only when "v1" has a value; with fewer than 3 points the size rectangle
    // stays the hit shape.
    if (!ini.getValue(section, LMH::String("v1")).isEmpty()) m_hitPolygon.load(ini, section);
    // Parking the state at the released mark with the refresh flag set makes the next update
    // choose hover, pressed or normal afresh.
    m_state = BUTTON_STATE_RELEASED;
    m_needsRefresh = true;
}

void iButton::update() {
    // The flag is set by load and by axis events, so the hit test runs here in update rather than
    // inside the input handler.
    if (m_needsRefresh) refreshState();
    if (isHovered()) {
        if (iInput* input = iInput::getInstance()) input->setCursorActive(true);
    }
    cControl::update();
}

void iButton::draw() {
    // Nothing is drawn unless the debug flag was on at construction and the button is enabled.
    if (!m_drawHitShape || !isEnabled()) return;
    iGraphics* graphics = iGraphics::getInstance();
    if (!graphics) return;
    const sMatrix3& world = getWorldMatrix();
    // A polygon of 3 or more points is drawn as a closed loop: (i + 1) % n joins the last point to
    // the first, so with 4 points edge 3 runs to point 0.
    if (m_hitPolygon.getPointCount() >= 3) {
        const u32 n = m_hitPolygon.getPointCount();
        for (u32 i = 0; i < n; ++i) {
            graphics->addDebugLine(m_hitPolygon.getPoint(i) * world, m_hitPolygon.getPoint((i + 1) % n) * world,
                                   kHitShapeColor);
        }
        return;
    }
    // Otherwise it draws the rectangle of m_size centred on the origin: size (100, 40) gives
    // corners (-50, -20) to (50, 20), each taken through the world matrix.
    const f32 hx = m_size.x * 0.5f, hy = m_size.y * 0.5f;
    const sVector2 corners[4] = {sVector2(-hx, -hy) * world, sVector2(hx, -hy) * world, sVector2(hx, hy) * world,
                                 sVector2(-hx, hy) * world};
    for (u32 i = 0; i < 4; ++i) graphics->addDebugLine(corners[i], corners[(i + 1) % 4], kHitShapeColor);
}

void iButton::onShow() {
    cControl::onShow();
    refreshState();
}

void iButton::onHide() {
    cControl::onHide();
    // Dropping the held press means the next release, after the button is shown again, fires no
    // release or click listeners for it.
    m_pressed = false;
}

void iButton::onEnable() {
    // Handlers exist only while enabled; subscribeInput ignores repeat calls, so enabling twice
    // adds them once.
    subscribeInput();
    refreshState();
}

void iButton::onDisable() {
    // The handlers go first, so no input reaches a disabled button; the held press is dropped
    // before the state is re-evaluated.
    unsubscribeInput();
    m_pressed = false;
    refreshState();
}

void iButton::onActivate() { refreshState(); }

void iButton::onDeactivate() {
    m_pressed = false;
    refreshState();
}

// Fires the click listeners only: no press or release listeners run, no sound plays and the state
// does not change.
void iButton::fireClick() { clickListeners.fire(this); }

void iButton::setTextColorNormal(const sColor& color) { setTextColorOf(BUTTON_STATE_NORMAL, color); }
void iButton::setTextColorPressed(const sColor& color) { setTextColorOf(BUTTON_STATE_PRESSED, color); }
void iButton::setTextColorHover(const sColor& color) { setTextColorOf(BUTTON_STATE_HOVER, color); }
void iButton::setTextColorDisabled(const sColor& color) { setTextColorOf(BUTTON_STATE_DISABLED, color); }

// State comes only from the four setters above. The caption is recoloured at once only when this
// state shows; otherwise the colour waits for applyCaptionState. Under the released mark (4), no
// state matches.
void iButton::setTextColorOf(u32 state, const sColor& color) {
    m_textColors[state] = color;
    if (m_state != state) return;
    if (cText* caption = getCaption()) caption->setColor(color);
}

void iButton::setNormalTexture(const LMH::String& name) { setTextureOf(BUTTON_STATE_NORMAL, name); }
void iButton::setPressedTexture(const LMH::String& name) { setTextureOf(BUTTON_STATE_PRESSED, name); }
void iButton::setHoverTexture(const LMH::String& name) { setTextureOf(BUTTON_STATE_HOVER, name); }
void iButton::setDisabledTexture(const LMH::String& name) { setTextureOf(BUTTON_STATE_DISABLED, name); }

// Only the name is stored; applyState, overridden by each concrete button, shows the current
// state's pictures again.
void iButton::setTextureOf(u32 state, const LMH::String& name) {
    m_textures[state] = name;
    applyState();
}

// Unlike load, a size set here counts as explicit even when it is (0, 0).
void iButton::setSize(const sVector2& size) {
    m_size = size;
    m_sizeSet = true;
}

bool iButton::isMouseOver() {
    if (!isEnabled() || !isActive() || !isVisible()) return false;
    // While a press is held the test uses HIT_TOLERANT_ON_TOUCH; onLeftUp gets this too, since
    // m_pressed is still set when it tests for a click.
    const u32 flags = m_pressed ? u32(HIT_TOLERANT_ON_TOUCH) : 0u;
    // A polygon of 3 or more points replaces the rectangle; otherwise size (60, 30) tests the
    // rectangle (-30, -15, 30, 15).
    if (m_hitPolygon.getPointCount() >= 3) return hitTestPolygon(m_hitPolygon, flags);
    const f32 hx = m_size.x * 0.5f, hy = m_size.y * 0.5f;
    return hitTestRect(sRect(-hx, -hy, hx, hy), flags);
}

void iButton::setState(u32 state) {
    // No hover sound when coming from pressed or from the released mark, so ending a press over
    // the button is silent. The press sound plays each time pressed is set, including when a held
    // press comes back over the button.
    if (state == BUTTON_STATE_HOVER && m_state != BUTTON_STATE_PRESSED && m_state != BUTTON_STATE_RELEASED)
        getSoundHook()(m_soundActive);
    if (state == BUTTON_STATE_PRESSED) getSoundHook()(m_soundPressed);
    m_state = state;
}

void iButton::refreshState() {
    // Disabled is taken only when the control is neither enabled nor active.
    if (!isEnabled() && !isActive()) {
        setState(BUTTON_STATE_DISABLED);
    } else if (isMouseOver()) {
        // Under the pointer, only normal and the released mark move on: to pressed while a press
        // is held (the pointer came back during a press), else to hover. Hover, pressed and
        // disabled stay as they are. Off the button, every state becomes normal.
        if (m_state == BUTTON_STATE_NORMAL || m_state == BUTTON_STATE_RELEASED)
            setState(m_pressed ? BUTTON_STATE_PRESSED : BUTTON_STATE_HOVER);
    } else {
        setState(BUTTON_STATE_NORMAL);
    }
    m_needsRefresh = false;
}

// Both children get this button as parent and are initialised and switched on; derived init keeps
// the pointers for load and the setters.
void iButton::makeCaptionAndPicture(cText*& caption, cPicture*& picture) {
    caption = new cText(this);
    caption->init();
    picture = new cPicture(this);
    picture->init();
    for (cControl* child : {static_cast<cControl*>(caption), static_cast<cControl*>(picture)}) {
        child->show();
        child->enable();
        child->activate();
    }
}

// Runs after the caption loaded its own keys, so the depth, the normal offset and colour, the unit
// scale and the zero angle set here win over those keys.
void iButton::placeCaptionAndPicture(cText* caption, cPicture* picture) {
    caption->setDeep(kCaptionOverPictureDeep);
    caption->setPosition(m_textOffsets[BUTTON_STATE_NORMAL]);
    caption->setColor(m_textColors[BUTTON_STATE_NORMAL]);
    picture->setPosition(sVector2());
    picture->setDeep(0.0f);
    caption->setScale(sVector2(1.0f, 1.0f));
    caption->setAngle(0.0f);
    caption->show();
    caption->enable();
    caption->activate();
}

void iButton::applyCaptionState(cText* caption, u32 state) {
    // Null and the released mark (4) are ignored, since the per-state arrays hold only 4 entries.
    if (!caption || state >= kButtonStateCount) return;
    // An unnamed state font keeps the caption's own ("font" of its keys).
    if (!m_fonts[state].isEmpty()) caption->setFont(m_fonts[state]);
    caption->setPosition(m_textOffsets[state]);
    caption->setScale(m_textScales[state]);
    caption->setColor(m_textColors[state]);
}

// The state, the press, the sounds, the subscription and the listeners are not copied.
void iButton::copyButtonData(const iButton& other) {
    for (u32 s = 0; s < kButtonStateCount; ++s) {
        m_textures[s] = other.m_textures[s];
        m_fonts[s] = other.m_fonts[s];
        m_textOffsets[s] = other.m_textOffsets[s];
        m_textScales[s] = other.m_textScales[s];
        m_textColors[s] = other.m_textColors[s];
    }
    m_size = other.m_size;
    m_sizeSet = other.m_sizeSet;
    m_hitPolygon = other.m_hitPolygon;
}

// ---- input ----

void iButton::subscribeInput() {
    // The flag keeps each handler added once, however often the button is enabled.
    if (m_subscribed) return;
    m_subscribed = true;
    addButtonHandler(CONTROL_LEFT_UP, makeDelegate(this, &iButton::onLeftUp));
    addButtonHandler(CONTROL_LEFT_DOWN, makeDelegate(this, &iButton::onLeftDown));
    addButtonHandler(CONTROL_LEFT_CANCEL, makeDelegate(this, &iButton::onLeftCancel));
    addAxisHandler(makeDelegate(this, &iButton::onAxis));
}

void iButton::unsubscribeInput() {
    if (!m_subscribed) return;
    m_subscribed = false;
    // Each removal builds the same delegate, this button with the same method, that subscribeInput
    // added.
    removeButtonHandler(CONTROL_LEFT_UP, makeDelegate(this, &iButton::onLeftUp));
    removeButtonHandler(CONTROL_LEFT_DOWN, makeDelegate(this, &iButton::onLeftDown));
    removeButtonHandler(CONTROL_LEFT_CANCEL, makeDelegate(this, &iButton::onLeftCancel));
    removeAxisHandler(makeDelegate(this, &iButton::onAxis));
}

void iButton::onLeftDown() {
    // A press starts only over the button. The state is set, playing the press sound, before the
    // press listeners run, so they see isPressed true.
    if (!isMouseOver()) return;
    m_pressed = true;
    setState(BUTTON_STATE_PRESSED);
    pressListeners.fire(this);
}

void iButton::onLeftUp() {
    // Ignored while inactive or hidden, which leaves a held press in place.
    if (!isActive() || !isVisible()) return;
    bool clicked = false;
    // Release listeners fire for any held press, wherever the pointer is. A click also needs the
    // state to still be pressed and the pointer over the button. If the pointer left, an update
    // set the state to normal, so the release gives no click unless the pointer came back first.
    if (m_pressed) {
        releaseListeners.fire(this);
        if (isPressed() && isMouseOver()) {
            clicked = true;
            clickListeners.fire(this);
        }
    }
    m_pressed = false;
    // The released mark is set directly, skipping setState and its sounds. refreshState then picks
    // hover or normal while derived setState overrides can see whether a click completed, and the
    // flag is cleared straight after.
    m_state = BUTTON_STATE_RELEASED;
    m_clickCompleting = clicked;
    refreshState();
    m_clickCompleting = false;
}

void iButton::onLeftCancel() {
    if (!isActive() || !isVisible()) return;
    // A cancel drops the press without release or click listeners, then re-evaluates the state the
    // same way a release does.
    m_pressed = false;
    m_state = BUTTON_STATE_RELEASED;
    refreshState();
}

void iButton::onAxis(eMouseAxis axis, int) {
    // Any axis other than the wheel marks the state for the next update.
    if (axis != MOUSE_AXIS_WHEEL) m_needsRefresh = true;
}

// ---- the factory ----

iButton* createButton(const iIni& ini, const LMH::String& section, cControl* parent) {
    // The declared kind wins; the key signature is only the fallback.
    LMH::String kind = declaredKind(ini, section, 0);
    if (kind.isEmpty()) kind = kindBySignature(ini, section);
    if (kind.isEmpty()) {
        throw Debug::Exception(LMH::String("iButton: can't define button type in ini \"") + ini.getName() +
                               "\" with section \"" + section + "\"");
    }
    // at always finds the kind here, since both maps hold the same two names.
    iButton* button = static_cast<iButton*>(buttonCreators().at(kind)(parent));
    try {
        button->load(ini, section);
    } catch (...) {
        // It already hangs in the parent's children: let the release flush take it.
        releaseControl(button);
        throw;
    }
    return button;
}

}  // namespace UI
