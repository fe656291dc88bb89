/*
 * Scene pictures and texts, registered with the control factory under their class ids. Either one
 * can move along a curve controller, using the curve set named by COMMON's "curve" and the
 * section's "curve_folder". A picture picks one animation mode at load time. It then advances that
 * mode in update, timing curves against the stage's elapsed time when its parent is a cSceneStage,
 * and against its own accumulated time otherwise.
 */
#include "shell/SceneLayers.h"

#include <cmath>

#include "core/Conversions.h"
#include "core/Delegate.h"
#include "core/Format.h"
#include "core/Ini.h"
#include "core/LogHook.h"
#include "media/Curve.h"
#include "media/ResourceManager.h"
#include "shell/SceneStage.h"
#include "ui/ControlFactory.h"
#include "ui/CurveController.h"

namespace {

const char kPictureClass[] = "scene_picture";
const char kTextClass[] = "scene_text";

}  // namespace

LMH::String sceneCurveSet(const iIni& ini) { return ini.getValue(LMH::String("COMMON"), LMH::String("curve")); }

void cSceneMovement::load(UI::cControl& layer, const iIni& ini, const LMH::String& section) {
    const LMH::String set = sceneCurveSet(ini);
    const LMH::String& folder = ini.getValue(section, LMH::String("curve_folder"));
    // If the curve set or the folder is missing, no controller is made and the control stays where
    // the layout put it.
    if (set.isEmpty() || folder.isEmpty()) return;
    m_controller = createCurveController(&layer, CURVE_AUTO_DESTROY);
    m_controller->finishedEvent.subscribe(makeDelegate(this, &cSceneMovement::onFinished));
    m_controller->setCurve(set, folder);
}

void cSceneMovement::onFinished(cCurveController* controller) {
    // The controller is created with CURVE_AUTO_DESTROY, so when it finishes the pointer is
    // dropped rather than kept.
    if (controller == m_controller) m_controller = nullptr;
}

cScenePicture::cScenePicture(UI::cControl* parent) : UI::cPicture(parent) {}

void cScenePicture::init() {
    UI::cPicture::init();
    setAutoFiltering(true);
}

void cScenePicture::load(const iIni& ini, const LMH::String& section) {
    UI::cPicture::load(ini, section);
    m_movement.load(*this, ini, section);
    // The later settings override earlier ones. A picture with frames, an anim_delay of 0.5 and a
    // curve that is found ends in MODE_CURVE.
    if (getFrameCount() != 0) m_mode = MODE_ANIMATION;
    LMH::fromString(ini.getValue(section, LMH::String("anim_delay")), m_animationDelay);
    LMH::fromString(ini.getValue(section, LMH::String("anim_loops")), m_animationLoops);
    if (m_animationDelay >= 0.0f) {
        m_delayTimer = 0.0f;
        m_loopsPlayed = 0;
        m_mode = MODE_DELAYED_LOOPS;
    }
    const LMH::String set = sceneCurveSet(ini);
    const LMH::String& curveName = ini.getValue(section, LMH::String("anim_curve"));
    if (set.isEmpty() || curveName.isEmpty()) return;
    iResourceManager* resources = iResourceManager::getInstance();
    m_animationCurve = resources ? resources->getCurveSet(set, curveName) : nullptr;
    if (!m_animationCurve) {
        // Frames driven by nothing would stand still for good; the other modes still play.
        Debug::logLine("game", LEVEL_WARNING,
                       LMH::format(LMH::String("Cut-scene picture '%s': no curve '%s' in '%s'."), section,
                                   curveName, set));
        return;
    }
    // The first frame comes from the curve at time 0, so the picture is right before its first
    // update.
    setAnimationTime(m_animationCurve->evaluate(0.0f));
    m_mode = MODE_CURVE;
}

f32 cScenePicture::getSceneTime() const {
    const cSceneStage* stage = dynamic_cast<const cSceneStage*>(getParent());
    return stage ? stage->getElapsed() : m_ownTime;
}

void cScenePicture::update() {
    UI::cPicture::update();
    const f32 dt = getTimeDelta();
    // Own time accumulates in every mode, so getSceneTime has a value even without a stage.
    m_ownTime += dt;
    switch (m_mode) {
        case MODE_ANIMATION:
            advanceAnimation(dt);
            break;
        case MODE_DELAYED_LOOPS:
            stepDelayedLoops(dt);
            break;
        case MODE_CURVE:
            // Read at the accumulated time: read at the step, the frame would hardly move.
            setAnimationTime(m_animationCurve->evaluate(getSceneTime()));
            break;
        default:
            break;
    }
}

void cScenePicture::stepDelayedLoops(f32 dt) {
    // The picture waits anim_delay before each play, because a finished play resets the timer.
    if (m_delayTimer < m_animationDelay) {
        m_delayTimer += dt;
        return;
    }
    const f32 time = getAnimationTime();
    const f32 length = getAnimationLength();
    const bool playEnds = time + dt > length;
    if (playEnds) {
        ++m_loopsPlayed;
        m_delayTimer = 0.0f;
    }
    // A play stops once the loops played exceed anim_loops. With anim_loops 1, the first end plays
    // again and the second end stops.
    m_animating = m_loopsPlayed <= m_animationLoops;
    if (!m_animating) return;
    // The next play starts over from the beginning, so its own end is seen again.
    if (playEnds && length > 0.0f) {
        // The overshoot carries into the next play. With length 2, time 1.9 and dt 0.2, the next
        // play starts at 0.1.
        setAnimationTime(std::fmod(time + dt, length));
    } else {
        advanceAnimation(dt);
    }
}

cSceneText::cSceneText(UI::cControl* parent) : UI::cText(parent) {}

void cSceneText::load(const iIni& ini, const LMH::String& section) {
    UI::cText::load(ini, section);
    m_movement.load(*this, ini, section);
}

UI::cControl* createScenePicture(UI::cControl* parent) {
    cScenePicture* picture = new cScenePicture(parent);
    picture->init();
    return picture;
}

UI::cControl* createSceneText(UI::cControl* parent) {
    cSceneText* text = new cSceneText(parent);
    text->init();
    return text;
}

void registerSceneControls() {
    const struct {
        const char* id;
        UI::ControlCreator creator;
    } classes[] = {{kPictureClass, &createScenePicture}, {kTextClass, &createSceneText}};
    for (const auto& entry : classes)
        if (!UI::findControlCreator(LMH::String(entry.id))) UI::registerControlCreator(LMH::String(entry.id), entry.creator);
}

void unregisterSceneControls() {
    UI::unregisterControlCreator(LMH::String(kPictureClass));
    UI::unregisterControlCreator(LMH::String(kTextClass));
}
