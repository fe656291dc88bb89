/*
 * Base behaviour of every floor object: create builds the body picture and its animation set, and
 * load then fills that set with the visual-state packs. Load also reads the object's own keys and
 * the blink curves from the common file. Position changes keep the drawing depth in step with
 * height, and the click polygon serves hit tests and the debug overlay. Blinks run as
 * self-releasing curve controllers, with a flag so that only one runs at a time.
 */
#include "restaurant/objects/GameplayObject.h"

#include "core/Conversions.h"
#include "core/Ini.h"
#include "core/Matrix3.h"
#include "platform/Graphics.h"
#include "restaurant/level/LevelContext.h"
#include "restaurant/objects/AnimationSet.h"
#include "restaurant/objects/ThoughtCloud.h"
#include "ui/CurveController.h"
#include "ui/DebugText.h"
#include "ui/Picture.h"
#include "ui/UIResources.h"

namespace {

// The states whose same-named ini sections load looks for; only IDLE's pack is started as soon as
// it is found.
const eVisualState kVisualStates[] = {eVisualState::IDLE, eVisualState::WORK, eVisualState::HOVER,
                                      eVisualState::ACTIVE};

const u32 kClickAreaColor = 0xFFFFAA00u;

}  // namespace

const char* const iGMObject::kCommonIni = "config/game/locations/common.ini";

iGMObject::iGMObject(UI::cControl* parent) : UI::cControl(parent) {}

iGMObject::~iGMObject() = default;

void iGMObject::create() {
    m_picture = static_cast<UI::cPicture*>(UI::createPicture(this));
    m_animation.reset(new cAnimationSet(*m_picture));
    m_picture->show();
    m_picture->enable();
    m_picture->activate();
}

void iGMObject::load(const iIni& ini, const LMH::String& section) {
    UI::cControl::load(ini, section);
    // Height is read before the position key, so the depth setPosition computes already includes
    // it; without a position key the depth is left as it was.
    LMH::fromString(ini.getValue(section, "height"), m_height);
    LMH::fromString(ini.getValue(section, "waypoint_offset"), m_waypointOffset);
    LMH::fromString(ini.getValue(section, "control_point"), m_controlPoint);
    if (ini.hasKey(section, "position")) {
        sVector2 position;
        LMH::fromString(ini.getValue(section, "position"), position);
        setPosition(position);
    }
    if (ini.hasKey(section, "click_area")) LMH::fromString(ini.getValue(section, "click_area"), m_clickArea);
    LMH::fromString(ini.getValue(section, "click_area_offset"), m_clickAreaOffset);

    for (eVisualState state : kVisualStates) {
        const LMH::String& name = enumNames<eVisualState>().getName(state);
        cAnimationPack pack;
        // A state with no section keeps any pack stored for it before.
        if (!pack.loadFromSection(ini, name)) continue;
        m_animation->findOrAddPack(name) = std::move(pack);
        if (state == eVisualState::IDLE) {
            // The stored pack may be the one playing: start it over in any case.
            m_animation->setPackName(name);
            m_animation->restart();
        }
    }

    const iIni& common = UI::requireIni(LMH::String(kCommonIni));
    m_newObjectCurve = common.getValue("OBJECT_NEW_BLINK_EFFECT", "curve");
    m_newObjectFolder = common.getValue("OBJECT_NEW_BLINK_EFFECT", "folder");
    m_blinkCurve = common.getValue("OBJECT_BLINK_EFFECT", "curve");
    m_blinkFolder = common.getValue("OBJECT_BLINK_EFFECT", "folder");
}

void iGMObject::update() {
    if (isGameplayDebugDraw()) {
        debugDrawClickArea();
        debugDrawHover();
    }
    UI::cControl::update();
}

void iGMObject::setPosition(const sVector2& position) {
    UI::cControl::setPosition(position);
    updateDepth();
}

void iGMObject::updateDepth() {
    const sVector2& position = getPosition();
    // For example, position (100, 50) and height 10 give 50 + 0.1 + 10 = 60.1; x only separates
    // objects lying on the same y.
    setDeep(position.y + 0.001f * position.x + m_height);
}

bool iGMObject::setTaskState(i32 code) {
    m_taskState = code;
    return true;
}

void iGMObject::resetTask(i32 state, i32 count) {
    m_taskState = state;
    m_taskTable = 0;
    m_taskCount = count;
}

bool iGMObject::hitTest(const sVector2& point) {
    if (!isVisible() || !isEnabled() || m_locked || m_clickArea.getPointCount() < 3) return false;
    // Only the position is subtracted, not the full matrix, so rotation or scale of the object is
    // not taken into account here, unlike in isMouseOver.
    return pointInPolygon(point - getPosition() - m_clickAreaOffset, m_clickArea);
}

bool iGMObject::isMouseOver() {
    if (m_clickArea.getPointCount() < 3) return false;
    sMatrix3 inverse;
    getWorldMatrix().inverse(inverse);
    // The full inverse world matrix brings the cursor into the object's own space before the
    // offset is removed.
    return pointInPolygon(getMousePosition() * inverse - m_clickAreaOffset, m_clickArea);
}

bool iGMObject::cloudHitTest(const sVector2& point) {
    cGMCloud* cloud = getCloud();
    if (!cloud || !isVisible() || !isEnabled() || m_locked) return false;
    sMatrix3 inverse;
    // The local matrix suits a point given in the parent's coordinates, as the cloud is drawn
    // inside the object.
    getLocalMatrix().inverse(inverse);
    return cloud->hitTest(point * inverse);
}

void iGMObject::setVisualState(eVisualState state) {
    // Since m_visualState starts at -1, the first call always switches the pack.
    if (i32(state) == m_visualState) return;
    m_visualState = i32(state);
    // setPackName restarts only when the name differs.
    m_animation->setPackName(enumNames<eVisualState>().getName(state));
}

void iGMObject::animate(f32 dt) {
    if (m_animation->isEmpty()) return;
    m_animation->apply();
    m_animation->update(dt);
}

bool iGMObject::isAnimationFinished() const { return m_animation->isCycleFinished(); }

void iGMObject::startNewObjectBlink() { startBlinkEffect(m_newObjectCurve, m_newObjectFolder); }

void iGMObject::startBlink() { startBlinkEffect(m_blinkCurve, m_blinkFolder); }

void iGMObject::startBlinkEffect(const LMH::String& curve, const LMH::String& folder) {
    // The flag is set once the controller is made and is cleared only by onBlinkFinished, so a
    // second request during a blink is dropped.
    if (m_blinking) return;
    // On the game timer, so it freezes behind the pause panel; it releases itself at its end.
    cCurveController* controller = createCurveController(this, CURVE_USE_GAME_TIMER | CURVE_AUTO_DESTROY);
    controller->setCurve(curve, folder);
    controller->finishedEvent.subscribe(makeDelegate(this, &iGMObject::onBlinkFinished));
    m_blinking = true;
}

void iGMObject::onBlinkFinished(cCurveController*) { m_blinking = false; }

void iGMObject::debugDrawHover() {
    if (!m_hovered) return;
    Debug::addDebugLine(LMH::String("Hover object:") + enumNames<eObjectKind>().getName(getKind()));
    Debug::addDebugLine(LMH::String("Hover object deep :") + LMH::toString(getAbsoluteDeep()));
}

void iGMObject::debugDrawClickArea() {
    iGraphics* graphics = iGraphics::getInstance();
    const u32 count = m_clickArea.getPointCount();
    if (!graphics || count < 2) return;
    const sMatrix3& world = getWorldMatrix();
    // i runs from 1 to count, and i % count closes the outline: for 3 points the edges are 0-1,
    // 1-2 and 2-0; with 2 points the same segment is drawn twice.
    for (u32 i = 1; i <= count; ++i) {
        const sVector2 from = (m_clickArea.getPoint(i - 1) + m_clickAreaOffset) * world;
        const sVector2 to = (m_clickArea.getPoint(i % count) + m_clickAreaOffset) * world;
        graphics->addDebugLine(from, to, kClickAreaColor);
    }
}

void stopCurve(cCurveController* curve) {
    if (!curve) return;
    // Deactivating before rewinding leaves the controller idle at its start until it is activated
    // again.
    curve->deactivate();
    curve->rewind();
}
