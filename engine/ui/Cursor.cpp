/*
 * Draws the mouse pointer either as a system cursor or as a child picture that follows the mouse.
 * The look is chosen by cursor set, by state, and by eight direction arrows. init loads the cursor
 * ini, creates the picture and the default system arrow, and subscribes to clip updates. update
 * runs every frame: it picks the wanted state and calls apply only after something has cleared
 * m_applied. The setters, set reloads, state changes and mouse moves all invalidate instead of
 * redrawing. The cursor owns its system cursor handles and destroys them on replacement, release
 * and destruction. In fullscreen, while active, the pointer is confined to the back buffer area.
 */
#include "ui/Cursor.h"

#include "core/Conversions.h"
#include "core/Delegate.h"
#include "core/Exception.h"
#include "core/FileManager.h"
#include "core/Format.h"
#include "core/Ini.h"
#include "core/Prefs.h"
#include "core/Settings.h"
#include "host/HostCursor.h"
#include "media/ResourceManager.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "platform/Texture.h"
#include "platform/TextureCreator.h"
#include "ui/Picture.h"
#include "ui/UIPasses.h"
#include "ui/UIResources.h"

namespace UI {

// Indexed by the values cursorArrowFor returns, 0 to 7.
const char* const kCursorArrowNames[CURSOR_ARROW_COUNT] = {"u", "ur", "r", "dr", "d", "dl", "l", "ul"};

namespace {

const char kConfiguration[] = "config/common/cursor.ini";
// Indexed by state; each name is the suffix of a set's ini keys.
const char* const kStateNames[cCursor::STATE_COUNT] = {"normal", "active", "pressed"};

LMH::String setting(const char* section, const char* key) {
    iSettings* settings = iSettings::getInstance();
    return settings ? settings->get(LMH::String(section), LMH::String(key)) : LMH::String();
}

bool settingFlag(const char* section, const char* key, bool fallback) {
    bool value = fallback;
    LMH::fromString(setting(section, key), value);
    return value;
}

// Example: key("hardware_hotspot_", "ur") gives "hardware_hotspot_ur".
LMH::String key(const char* prefix, const char* name) { return LMH::String(prefix) + LMH::String(name); }

// Exactly zero maps to 0, which picks the middle row or column of the arrow table.
int sign(f32 value) { return value > 0.0f ? 1 : (value < 0.0f ? -1 : 0); }

}  // namespace

int cursorArrowFor(const sVector2& direction) {
    // Indexed by the signs of x and y, each -1, 0 or +1 shifted to 0..2.
    static const int kArrows[3][3] = {
        // y:  -   0   +
        {3, 2, 1},   // x -
        {4, -1, 0},  // x 0
        {5, 6, 7},   // x +
    };
    // Example: direction (-3, 2) gives signs -1 and +1, so row 0 and column 2, which is arrow 1.
    // Direction (0, 0) gives -1, which apply treats as no arrow.
    return kArrows[sign(direction.x) + 1][sign(direction.y) + 1];
}

// ---- life ----

cCursor::cCursor(cControl* parent) : cControl(parent) {}

// Safe after release, because destroyHardwareCursors nulls each handle it destroys.
cCursor::~cCursor() {
    unsubscribeClip();
    destroyHardwareCursors();
}

void cCursor::init() {
    // The cursor sits at the mouse position in screen terms, wherever its parent is.
    setInheritTransform(false);
    m_picture = new cPicture(this);
    m_picture->init();
    // The hotspot, not the picture's centre, goes to the mouse position.
    m_picture->setTransformFlag(TRANSFORM_CENTERED, false);
    // Created before the configuration is read, so a failing load still leaves a pointer for
    // release to destroy.
    m_defaultPointer = Host::getCursorBackend().createSystemArrow();

    // Kept for later loadCursorSet calls.
    m_configuration = &requireIni(LMH::String(kConfiguration));
    load(*m_configuration, LMH::String("COMMON"));

    m_hardware = settingFlag("Input", "hardware_cursor", false);
    // Desktop cursors here always carry 8-bit alpha.
    m_alphaCursors = true;
    // Position, clip and subscriptions are set now, not on the first update.
    followMouse();
    updateClip();
    subscribeClip();
}

void cCursor::release() {
    unsubscribeClip();
    // Frees the pointer from any confinement before the control goes away.
    Host::getCursorBackend().unclipCursor();
    hidePointer();
    destroyHardwareCursors();
    cControl::release();
}

// Each handle is nulled so a second call, such as release followed by the destructor, destroys
// nothing twice.
void cCursor::destroyHardwareCursors() {
    for (auto& entry : m_hardwareSets) {
        for (sHardwareCursor& look : entry.second) {
            Host::destroyCursor(look.cursor);
            look.cursor = nullptr;
        }
    }
    for (sHardwareCursor& arrow : m_hardwareArrows) {
        Host::destroyCursor(arrow.cursor);
        arrow.cursor = nullptr;
    }
    Host::destroyCursor(m_defaultPointer);
    m_defaultPointer = nullptr;
}

// ---- configuration ----

const iIni& cCursor::configuration() const {
    if (m_configuration) return *m_configuration;
    // Used before init has stored the document.
    return requireIni(LMH::String(kConfiguration));
}

void cCursor::load(const iIni& ini, const LMH::String& section) {
    cControl::load(ini, section);
    const LMH::String arrows("ARROWS");
    // Without this section m_arrowsLoaded stays false and wantedState never chooses STATE_ARROW.
    if (!ini.hasSection(arrows)) return;
    for (int i = 0; i < CURSOR_ARROW_COUNT; ++i) {
        // Read before the old handle is destroyed. If a read throws, the arrows already replaced
        // stay replaced and m_arrowsLoaded is not set.
        sHardwareCursor hardware = readHardwareCursor(ini, arrows, kCursorArrowNames[i]);
        Host::destroyCursor(m_hardwareArrows[i].cursor);
        m_hardwareArrows[i] = hardware;
        m_softwareArrows[i] = readSoftwareCursor(ini, arrows, kCursorArrowNames[i]);
    }
    m_arrowsLoaded = true;
}

void cCursor::loadCursorSet(i32 set, const LMH::String& section) {
    const iIni& ini = configuration();
    HardwareSet hardware;
    SoftwareSet software;
    // The set is built in locals, so a throw leaves any earlier set with this id untouched.
    try {
        for (int state = 0; state < STATE_COUNT; ++state) {
            hardware[state] = readHardwareCursor(ini, section, kStateNames[state]);
            software[state] = readSoftwareCursor(ini, section, kStateNames[state]);
        }
    } catch (...) {
        // Only the hardware looks own handles; software looks hold just names.
        for (sHardwareCursor& look : hardware) Host::destroyCursor(look.cursor);
        throw;
    }
    auto found = m_hardwareSets.find(set);
    if (found != m_hardwareSets.end()) {
        for (sHardwareCursor& look : found->second) Host::destroyCursor(look.cursor);
    }
    m_hardwareSets[set] = hardware;
    m_softwareSets[set] = software;
    // The replaced cursors may have been the ones shown.
    m_applied = false;
}

cCursor::sHardwareCursor cCursor::readHardwareCursor(const iIni& ini, const LMH::String& section,
                                                     const char* name) const {
    sHardwareCursor look;
    // Read first because loadCursor takes the hotspot.
    LMH::fromString(ini.getValue(section, key("hardware_hotspot_", name)), look.hotSpot);
    const LMH::String path =
        ini.getValue(section, m_alphaCursors ? key("software_picture_", name) : key("hardware_picture_", name));
    iFileManager* files = iFileManager::getInstance();
    if (!files || path.isEmpty() || !files->exists(path))
        throw Debug::Exception(LMH::String("Can't load cursor from file ") + path);
    cTextureCreator* creator = cTextureCreator::getInstance();
    if (!creator) throw Debug::Exception(LMH::format(LMH::String("Can't convert the cursor from file '%1%'"), path));
    look.cursor = creator->loadCursor(path, look.hotSpot, m_alphaCursors);
    return look;
}

cCursor::sSoftwareCursor cCursor::readSoftwareCursor(const iIni& ini, const LMH::String& section,
                                                     const char* name) const {
    sSoftwareCursor look;
    look.texture = ini.getValue(section, key("software_picture_", name));
    const LMH::String hotSpot = ini.getValue(section, key("software_hotspot_", name));
    // An explicit hotspot wins. Otherwise the picture's centre is used: a 33 by 20 picture gives
    // (16, 10) by integer division. With neither, the default hotspot stays.
    if (!hotSpot.isEmpty()) {
        LMH::fromString(hotSpot, look.hotSpot);
    } else if (!look.texture.isEmpty()) {
        const sPoint size = requireResources(look.texture).getResource(look.texture)->getSize();
        look.hotSpot = sVector2(f32(size.x / 2), f32(size.y / 2));
    }
    return look;
}

// ---- selection ----

void cCursor::setCursorSet(i32 set) {
    // No change means no reapply.
    if (set == m_set) return;
    m_set = set;
    m_applied = false;
}

void cCursor::setArrowDirection(const sVector2& direction) {
    if (direction == m_arrowDirection) return;
    m_arrowDirection = direction;
    m_applied = false;
}

void cCursor::setHardware(bool on) {
    if (on == m_hardware) return;
    m_hardware = on;
    m_applied = false;
}

const cCursor::sHardwareCursor* cCursor::getHardwareCursor(i32 set, i32 state) const {
    auto found = m_hardwareSets.find(set);
    // Null for an unknown set or a state outside the set's range.
    if (found == m_hardwareSets.end() || state < 0 || state >= STATE_COUNT) return nullptr;
    return &found->second[state];
}

const cCursor::sSoftwareCursor* cCursor::getSoftwareCursor(i32 set, i32 state) const {
    auto found = m_softwareSets.find(set);
    if (found == m_softwareSets.end() || state < 0 || state >= STATE_COUNT) return nullptr;
    return &found->second[state];
}

const cCursor::HardwareSet* cCursor::chooseHardwareSet() const {
    if (m_hardwareSets.empty()) return nullptr;
    auto found = m_hardwareSets.find(m_set);
    // An unknown m_set falls back to the container's first set.
    return found != m_hardwareSets.end() ? &found->second : &m_hardwareSets.begin()->second;
}

const cCursor::SoftwareSet* cCursor::chooseSoftwareSet() const {
    if (m_softwareSets.empty()) return nullptr;
    auto found = m_softwareSets.find(m_set);
    return found != m_softwareSets.end() ? &found->second : &m_softwareSets.begin()->second;
}

// ---- per frame ----

void cCursor::followMouse() { setPosition(getMousePosition()); }

// Arrow beats pressed, which beats active, which beats normal.
i32 cCursor::wantedState() const {
    if (m_arrowsLoaded && m_arrowDirection != sVector2()) return STATE_ARROW;
    if (m_leftPressed) return STATE_PRESSED;
    const iInput* input = iInput::getInstance();
    if (input && input->isCursorActive()) return STATE_ACTIVE;
    return STATE_NORMAL;
}

void cCursor::update() {
    // A hidden or disabled cursor shows neither the system pointer nor the picture.
    if (!isEnabled() || !isVisible()) {
        hidePointer();
        if (m_picture) m_picture->hide();
        // Shown or enabled again, the pointer must come back.
        m_applied = false;
    } else {
        followMouse();
        const i32 wanted = wantedState();
        if (wanted != m_state) {
            m_state = wanted;
            m_applied = false;
        }
        if (!m_applied) apply();
    }
    // Both are wanted anew in every frame.
    if (iInput* input = iInput::getInstance()) input->setCursorActive(false);
    m_arrowDirection = sVector2();
}

void cCursor::setPointer(Host::Cursor* cursor) { Host::getCursorBackend().setCursor(cursor); }

void cCursor::hidePointer() { Host::getCursorBackend().hideCursor(); }

void cCursor::showSoftware(const sSoftwareCursor& look) {
    if (!m_picture) return;
    m_picture->show();
    m_picture->setTextureName(look.texture);
    m_picture->setPosition(sVector2(-look.hotSpot.x, -look.hotSpot.y));
}

// Marked applied first, so every early return still counts as applied.
void cCursor::apply() {
    m_applied = true;
    // A negative set means the default system pointer and no picture.
    if (m_set < 0) {
        if (m_picture) m_picture->hide();
        setPointer(m_defaultPointer);
        return;
    }
    if (m_state == STATE_ARROW) {
        const int arrow = cursorArrowFor(m_arrowDirection);
        if (arrow >= 0) {
            if (m_hardware) {
                if (m_picture) m_picture->hide();
                setPointer(m_hardwareArrows[arrow].cursor);
            } else {
                hidePointer();
                showSoftware(m_softwareArrows[arrow]);
            }
            return;
        }
        // The direction went back to (0, 0) since the state was chosen.
        m_state = STATE_NORMAL;
    }
    // The software path hides the system pointer. With no sets loaded, the default pointer is
    // shown instead.
    if (!m_hardware) {
        hidePointer();
        const SoftwareSet* set = chooseSoftwareSet();
        if (!set) {
            setPointer(m_defaultPointer);
            if (m_picture) m_picture->hide();
            return;
        }
        showSoftware((*set)[m_state]);
        return;
    }
    if (m_picture) m_picture->hide();
    const HardwareSet* set = chooseHardwareSet();
    // A missing hardware set falls back to the default pointer.
    setPointer(set ? (*set)[m_state].cursor : m_defaultPointer);
}

void cCursor::onShow() {
    cControl::onShow();
    // Applies at once instead of waiting for the next update.
    apply();
}

void cCursor::onMouseMove() {
    iPlatform* platform = iPlatform::getInstance();
    // A missing platform counts as active. While inactive, the default pointer is set directly.
    if (!platform || platform->isActive()) {
        m_applied = false;
    } else {
        setPointer(m_defaultPointer);
    }
}

// ---- clip ----

void cCursor::updateClip() {
    bool fullscreen = settingFlag("Graphics", "fullscreen", true);
    if (iPrefs* prefs = iPrefs::getInstance())
        fullscreen = readFlag(*prefs, LMH::String("Graphics::fullscreen"), -1, fullscreen);
    iPlatform* platform = iPlatform::getInstance();
    const bool active = !platform || platform->isActive();
    iGraphics* graphics = iGraphics::getInstance();
    Host::CursorBackend& backend = Host::getCursorBackend();
    // Unclipped when windowed, inactive or without graphics.
    if (!fullscreen || !active || !graphics) {
        backend.unclipCursor();
        return;
    }
    const sVector2 offset = graphics->getOffset();
    const sPoint backBuffer = graphics->getBackBufferSize();
    Host::PointerRect rect;
    rect.left = i32(offset.x);
    rect.top = i32(offset.y);
    // The margins are symmetric: a back buffer 1920 wide with offset 160 gives left 160 and right
    // 1760.
    rect.right = backBuffer.x - rect.left;
    rect.bottom = backBuffer.y - rect.top;
    int width = 0, height = 0, drawableWidth = 0, drawableHeight = 0;
    // Mapped into window coordinates when the backend reports the window sizes.
    if (backend.getWindowSizes(width, height, drawableWidth, drawableHeight))
        rect = Host::backBufferToWindow(rect, width, height, drawableWidth, drawableHeight);
    // Some desktops refuse to confine the pointer; it then simply roams free.
    backend.clipCursor(rect);
}

void cCursor::subscribeClip() {
    // Clears any earlier subscription so none is added twice.
    unsubscribeClip();
    if (iGraphics* graphics = iGraphics::getInstance()) {
        graphics->deviceRestoredEvent.subscribe(makeDelegate(this, &cCursor::updateClip));
        m_clipGraphics = graphics;
    }
    if (iPlatform* platform = iPlatform::getInstance()) {
        platform->activateEvent.subscribe(makeDelegate(this, &cCursor::updateClip));
        platform->deactivateEvent.subscribe(makeDelegate(this, &cCursor::updateClip));
        m_clipPlatform = platform;
    }
}

void cCursor::unsubscribeClip() {
    // A service that went first took its events along.
    if (m_clipGraphics && iGraphics::getInstance() == m_clipGraphics)
        m_clipGraphics->deviceRestoredEvent.remove(makeDelegate(this, &cCursor::updateClip));
    if (m_clipPlatform && iPlatform::getInstance() == m_clipPlatform) {
        m_clipPlatform->activateEvent.remove(makeDelegate(this, &cCursor::updateClip));
        m_clipPlatform->deactivateEvent.remove(makeDelegate(this, &cCursor::updateClip));
    }
    m_clipGraphics = nullptr;
    m_clipPlatform = nullptr;
}

// ---- buttons ----

void cCursor::onEnable() {
    // The flag keeps handlers from being added twice.
    if (m_handlersSubscribed) return;
    m_handlersSubscribed = true;
    addButtonHandler(CONTROL_LEFT_DOWN, makeDelegate(this, &cCursor::onLeftDown));
    addButtonHandler(CONTROL_LEFT_UP, makeDelegate(this, &cCursor::onLeftUp));
    // A press the window never sees released must not leave the pressed look behind.
    addButtonHandler(CONTROL_LEFT_CANCEL, makeDelegate(this, &cCursor::onLeftUp));
    addButtonHandler(CONTROL_RIGHT_DOWN, makeDelegate(this, &cCursor::onRightDown));
    addButtonHandler(CONTROL_RIGHT_UP, makeDelegate(this, &cCursor::onRightUp));
    addButtonHandler(CONTROL_RIGHT_CANCEL, makeDelegate(this, &cCursor::onRightUp));
}

void cCursor::onDisable() {
    if (!m_handlersSubscribed) return;
    m_handlersSubscribed = false;
    removeButtonHandler(CONTROL_LEFT_DOWN, makeDelegate(this, &cCursor::onLeftDown));
    removeButtonHandler(CONTROL_LEFT_UP, makeDelegate(this, &cCursor::onLeftUp));
    removeButtonHandler(CONTROL_LEFT_CANCEL, makeDelegate(this, &cCursor::onLeftUp));
    removeButtonHandler(CONTROL_RIGHT_DOWN, makeDelegate(this, &cCursor::onRightDown));
    removeButtonHandler(CONTROL_RIGHT_UP, makeDelegate(this, &cCursor::onRightUp));
    removeButtonHandler(CONTROL_RIGHT_CANCEL, makeDelegate(this, &cCursor::onRightUp));
    // The release would go unseen.
    m_leftPressed = false;
}

void cCursor::onLeftDown() { m_leftPressed = true; }

void cCursor::onLeftUp() { m_leftPressed = false; }

bool cCursor::wireframeSwitchEnabled() const {
    // Both debug settings are read on every click.
    return settingFlag("Debug", "enable_debug_features", false) && settingFlag("Debug", "mouse_wireframe", false);
}

void cCursor::onRightDown() {
    iGraphics* graphics = iGraphics::getInstance();
    // Sets a draw mode while the right button is held; release or cancel sets mode 0 back.
    if (graphics && wireframeSwitchEnabled()) graphics->setDrawMode(1);
}

void cCursor::onRightUp() {
    iGraphics* graphics = iGraphics::getInstance();
    if (graphics && wireframeSwitchEnabled()) graphics->setDrawMode(0);
}

// ---- creation ----

iPlatformCursor* createPlatformCursor() {
    cControl* root = getRootControl();
    // The cursor is always a child of the root control.
    if (!root) throw Debug::Exception(LMH::String("The cursor can't be made before the root control is set."));
    cCursor* cursor = new cCursor(root);
    try {
        cursor->init();
    } catch (...) {
        // A cursor whose init failed is released before rethrowing, so the caller never receives
        // it.
        releaseControl(cursor);
        throw;
    }
    return cursor;
}

}  // namespace UI
