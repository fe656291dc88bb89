/*
 * Drives one target control along up to seven optional curves of a curve set. Each update advances
 * the time by the step (the game's or the control's) times the speed, forward or backward. Inside
 * the range, the flags at that moment choose absolute or delta application. At the end the
 * controller either wraps around when looped or finishes once. Absolute mode sets the target from
 * the base plus the curve values. Delta mode keeps the last sample in the base fields and adds
 * only the change since then, so edits others make to the target survive. Nothing moves until
 * setCurve binds channels, directly or through load.
 */
#include "ui/CurveController.h"

#include <cmath>

#include "core/Conversions.h"
#include "core/Ini.h"
#include "media/Curve.h"
#include "media/ResourceManager.h"
#include "ui/UIPasses.h"

namespace {

// The order must match eChannel, because setCurve binds m_channels[i] from the i-th name.
const char* const kChannelNames[cCurveController::CHANNEL_COUNT] = {"pos_x", "pos_y", "scale", "scale_x",
                                                                     "scale_y", "angle", "alpha"};

// The table load walks: each key sets or clears exactly one flag bit.
const struct {
    const char* key;
    u32 flag;
} kFlagKeys[] = {
    {"set_end", CURVE_SET_END},
    {"use_game_timer", CURVE_USE_GAME_TIMER},
    {"auto_destroy", CURVE_AUTO_DESTROY},
    {"looped", CURVE_LOOPED},
    {"use_delta", CURVE_USE_DELTA},
    {"reversed", CURVE_REVERSED},
    {"endless", CURVE_ENDLESS},
    {"use_absolute_position", CURVE_USE_ABSOLUTE_POSITION},
    {"use_absolute_scale", CURVE_USE_ABSOLUTE_SCALE},
    {"use_absolute_angle", CURVE_USE_ABSOLUTE_ANGLE},
    {"use_absolute_alpha", CURVE_USE_ABSOLUTE_ALPHA},
};

// The end time of a controller without channels: the first update ends it.
const f32 kNoEnd = -1000000.0f;
// A last sample this close to 0 can't be divided by: the new value is applied as it is.
const f32 kZeroSample = 1e-6f;

// Delta mode for a channel that changes by ratio.
f32 scaleByRatio(f32 current, f32 last, f32 next) {
    // Ratio example: current 2, last sample 0.5, next 1 gives 2 / 0.5 * 1 = 4, so the target stays
    // four times the curve value as before.
    if (std::fabs(last) < kZeroSample) return next;
    return current / last * next;
}

}  // namespace

cCurveController::cCurveController(UI::cControl* parent, u32 flags, const LMH::String& curveSet)
    : UI::cControl(parent), m_target(parent), m_curveSet(curveSet), m_flags(flags) {
    activate();
}

void cCurveController::load(const iIni& ini, const LMH::String& section) {
    for (const auto& entry : kFlagKeys) {
        int value = 0;
        // An absent or unparsable value skips the key, so flags given to the constructor stay as
        // they were.
        if (!LMH::fromString(ini.getValue(section, LMH::String(entry.key)), value)) continue;
        if (value != 0)
            m_flags |= entry.flag;
        else
            m_flags &= ~entry.flag;
    }
    LMH::String folder;
    // Empty values replace nothing, so a curve set given to the constructor is kept when the
    // section has no "curve".
    LMH::assignIfNotEmpty(m_curveSet, ini.getValue(section, LMH::String("curve")));
    LMH::assignIfNotEmpty(folder, ini.getValue(section, LMH::String("folder")));
    // Both values are needed here, even though setCurve itself accepts an empty folder.
    if (!m_curveSet.isEmpty() && !folder.isEmpty()) setCurve(m_curveSet, folder);
}

void cCurveController::setCurve(const LMH::String& curveSet, const LMH::String& folder) {
    m_curveSet = curveSet;
    // The base is taken before the channels are bound; groups flagged absolute keep their earlier
    // base.
    takeBaseFromTarget();
    // Example: folder "intro" gives names such as "intro.pos_x"; an empty folder gives "pos_x".
    const LMH::String prefix = folder.isEmpty() ? LMH::String() : folder + ".";
    iResourceManager* resources = iResourceManager::getInstance();
    for (u32 i = 0; i < CHANNEL_COUNT; ++i)
        m_channels[i] = resources ? resources->getCurve(curveSet, prefix + kChannelNames[i]) : nullptr;
    m_startTime = 0.0f;
    // The start is always 0, so the range runs from 0 to the latest channel end.
    m_endTime = getEndTime();
    rewind();
}

void cCurveController::setBase(const sVector2& position, const sVector2& scale, f32 angle, f32 alpha) {
    if (!isFlag(CURVE_USE_ABSOLUTE_POSITION)) m_basePosition = position;
    if (!isFlag(CURVE_USE_ABSOLUTE_SCALE)) m_baseScale = scale;
    if (!isFlag(CURVE_USE_ABSOLUTE_ANGLE)) m_baseAngle = angle;
    if (!isFlag(CURVE_USE_ABSOLUTE_ALPHA)) m_baseAlpha = alpha;
}

void cCurveController::takeBaseFromTarget() {
    if (!m_target) return;
    setBase(m_target->getPosition(), m_target->getScale(), m_target->getAngle(), m_target->getAlpha());
}

void cCurveController::rewind() {
    m_finished = false;
    m_currentTime = isFlag(CURVE_REVERSED) ? m_endTime : m_startTime;
    // Even in delta mode the start state is first applied absolutely over the base taken from the
    // target. sampleAt then makes that state the reference for later changes.
    applyAbsolute(m_currentTime);
    if (isFlag(CURVE_USE_DELTA)) sampleAt(m_currentTime);
}

f32 cCurveController::getEndTime() const {
    f32 end = kNoEnd;
    const bool uniformScale = m_channels[CHANNEL_SCALE] != nullptr;
    for (u32 i = 0; i < CHANNEL_COUNT; ++i) {
        if (!m_channels[i]) continue;
        // The uniform scale wins over the per-axis scales, matching applyAbsolute. Example: a
        // scale ending at 2 and a scale_x ending at 5 give an end of 2.
        if (uniformScale && (i == CHANNEL_SCALE_X || i == CHANNEL_SCALE_Y)) continue;
        const f32 channelEnd = m_channels[i]->getEnd();
        if (channelEnd > end) end = channelEnd;
    }
    return end;
}

f32 cCurveController::getStep() const {
    return isFlag(CURVE_USE_GAME_TIMER) ? getGameTimeDelta() : getTimeDelta();
}

void cCurveController::apply(f32 t) {
    if (isFlag(CURVE_USE_DELTA))
        applyDelta(t);
    else
        applyAbsolute(t);
}

void cCurveController::update() {
    UI::cControl::update();
    if (m_finished) return;
    const bool reversed = isFlag(CURVE_REVERSED);
    // The speed scales the step; a speed of 2 covers the curves in half the time.
    const f32 step = getStep() * m_speed;
    m_currentTime += reversed ? -step : step;

    if (isFlag(CURVE_ENDLESS)) {
        apply(m_currentTime);
        return;
    }
    // Forward play continues while the time is below the end; reversed play continues while it is
    // above the start.
    if (reversed ? m_currentTime > m_startTime : m_currentTime < m_endTime) {
        apply(m_currentTime);
        return;
    }
    if (isFlag(CURVE_LOOPED)) {
        // Whole rounds off: a step may be longer than the loop itself. A loop without length
        // stays at its start.
        const f32 length = m_endTime - m_startTime;
        // The negated test also catches a zero, a negative or a NaN length.
        if (!(length > 0.0f)) {
            m_currentTime = reversed ? m_endTime : m_startTime;
        } else if (reversed) {
            // Example: start 0, end 3, reversed, time -1.5 gives 3 - fmod(4.5, 3) = 1.5.
            m_currentTime = m_endTime - std::fmod(m_endTime - m_currentTime, length);
        } else {
            // Example: start 0, end 2, time 5 gives 0 + fmod(5, 2) = 1.
            m_currentTime = m_startTime + std::fmod(m_currentTime - m_startTime, length);
        }
        apply(m_currentTime);
        return;
    }
    // finish applies the end state itself with set_end: either way it is applied once.
    if (!isFlag(CURVE_SET_END)) apply(reversed ? m_startTime : m_endTime);
    finish();
}

void cCurveController::finish() {
    if (m_finished) return;
    m_finished = true;
    if (isFlag(CURVE_SET_END)) apply(isFlag(CURVE_REVERSED) ? m_startTime : m_endTime);
    finishedEvent.fire(this);
    // The release comes after the listeners have run, so they still see a live controller.
    if (isFlag(CURVE_AUTO_DESTROY)) UI::releaseControl(this);
}

void cCurveController::applyAbsolute(f32 t) {
    if (!m_target) return;
    const iCurve* posX = m_channels[CHANNEL_POS_X];
    const iCurve* posY = m_channels[CHANNEL_POS_Y];
    // A missing axis channel leaves that coordinate at its base.
    if (posX || posY) {
        sVector2 position = m_basePosition;
        if (posX) position.x += posX->evaluate(t);
        if (posY) position.y += posY->evaluate(t);
        m_target->setPosition(position);
    }

    const iCurve* scale = m_channels[CHANNEL_SCALE];
    const iCurve* scaleX = m_channels[CHANNEL_SCALE_X];
    const iCurve* scaleY = m_channels[CHANNEL_SCALE_Y];
    if (scale) {
        // Example: a curve value of 150 gives a factor of 1.5, so a base of (2, 1) becomes (3,
        // 1.5).
        const f32 factor = scale->evaluate(t) / 100.0f;
        m_target->setScale(sVector2(m_baseScale.x * factor, m_baseScale.y * factor));
    } else if (scaleX || scaleY) {
        sVector2 result = m_baseScale;
        if (scaleX) result.x *= scaleX->evaluate(t) / 100.0f;
        if (scaleY) result.y *= scaleY->evaluate(t) / 100.0f;
        m_target->setScale(result);
    }

    if (const iCurve* angle = m_channels[CHANNEL_ANGLE]) m_target->setAngle(m_baseAngle + angle->evaluate(t));

    if (const iCurve* alpha = m_channels[CHANNEL_ALPHA]) {
        // Example: base 1 and a curve value of 128 give about 0.502. The result is kept within
        // 0..1, and a NaN becomes 0.
        f32 value = m_baseAlpha * alpha->evaluate(t) / 255.0f;
        if (!(value > 0.0f)) value = 0.0f;
        if (value > 1.0f) value = 1.0f;
        m_target->setAlpha(value);
    }
}

void cCurveController::applyDelta(f32 t) {
    if (!m_target) return;
    const iCurve* posX = m_channels[CHANNEL_POS_X];
    const iCurve* posY = m_channels[CHANNEL_POS_Y];
    if (posX || posY) {
        // This is what moved the target apart from the curves since the last sample; it is carried
        // over onto the new curve value.
        const sVector2 own = m_target->getPosition() - m_basePosition;
        // In delta mode the base fields hold the last sample, not the target's base.
        if (posX) m_basePosition.x = posX->evaluate(t);
        if (posY) m_basePosition.y = posY->evaluate(t);
        m_target->setPosition(own + m_basePosition);
    }

    const iCurve* scale = m_channels[CHANNEL_SCALE];
    const iCurve* scaleX = m_channels[CHANNEL_SCALE_X];
    const iCurve* scaleY = m_channels[CHANNEL_SCALE_Y];
    if (scale || scaleX || scaleY) {
        sVector2 next = m_baseScale;
        if (scale) {
            // A uniform scale sets both axes and the per-axis channels are ignored, as in
            // applyAbsolute.
            next.x = next.y = scale->evaluate(t) / 100.0f;
        } else {
            if (scaleX) next.x = scaleX->evaluate(t) / 100.0f;
            if (scaleY) next.y = scaleY->evaluate(t) / 100.0f;
        }
        const sVector2& current = m_target->getScale();
        // Example: current 2, last sample 1, next 1.5 gives 2 / 1 * 1.5 = 3.
        const sVector2 result(scaleByRatio(current.x, m_baseScale.x, next.x),
                              scaleByRatio(current.y, m_baseScale.y, next.y));
        // The sample is stored before the next call, which measures its change from this value.
        m_baseScale = next;
        m_target->setScale(result);
    }

    if (const iCurve* angle = m_channels[CHANNEL_ANGLE]) {
        // The angle changes additively: the target's own offset from the last sample is kept.
        const f32 own = m_target->getAngle() - m_baseAngle;
        m_baseAngle = angle->evaluate(t);
        m_target->setAngle(own + m_baseAngle);
    }

    if (const iCurve* alpha = m_channels[CHANNEL_ALPHA]) {
        const f32 next = alpha->evaluate(t) / 255.0f;
        // The alpha changes by ratio, like scale, so a target already faded to half stays at half
        // of the curve value.
        const f32 result = scaleByRatio(m_target->getAlpha(), m_baseAlpha, next);
        m_baseAlpha = next;
        m_target->setAlpha(result);
    }
}

void cCurveController::sampleAt(f32 t) {
    // Neutral values for absent channels: offsets of 0, ratios of 1.
    m_basePosition = sVector2(0.0f, 0.0f);
    m_baseScale = sVector2(1.0f, 1.0f);
    m_baseAngle = 0.0f;
    m_baseAlpha = 1.0f;
    if (const iCurve* posX = m_channels[CHANNEL_POS_X]) m_basePosition.x = posX->evaluate(t);
    if (const iCurve* posY = m_channels[CHANNEL_POS_Y]) m_basePosition.y = posY->evaluate(t);
    if (const iCurve* scale = m_channels[CHANNEL_SCALE]) {
        m_baseScale.x = m_baseScale.y = scale->evaluate(t) / 100.0f;
    } else {
        if (const iCurve* scaleX = m_channels[CHANNEL_SCALE_X]) m_baseScale.x = scaleX->evaluate(t) / 100.0f;
        if (const iCurve* scaleY = m_channels[CHANNEL_SCALE_Y]) m_baseScale.y = scaleY->evaluate(t) / 100.0f;
    }
    if (const iCurve* angle = m_channels[CHANNEL_ANGLE]) m_baseAngle = angle->evaluate(t);
    if (const iCurve* alpha = m_channels[CHANNEL_ALPHA]) m_baseAlpha = alpha->evaluate(t) / 255.0f;
}

cCurveController* createCurveController(UI::cControl* control, u32 flags) {
    // The controller starts with no curve set, so it moves nothing until it is loaded or given
    // curves.
    cCurveController* controller = new cCurveController(control, flags, LMH::String());
    controller->init();
    return controller;
}
