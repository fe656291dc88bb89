#pragma once
// Moves, scales, turns and fades one control (its target) along the curves of a curve set: the
// channels "pos_x", "pos_y", "scale", "scale_x", "scale_y", "angle" and "alpha" of one folder,
// each optional. The controller is a child control of its target, so the ordinary update pass
// runs it; when it reaches its end it fires its finished event with itself. Scale curves are in
// percent, alpha curves in 0..255.
#include "core/Event.h"
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "ui/Control.h"

class iCurve;
class iIni;

enum eCurveFlags : u32 {
    CURVE_SET_END = 1,           // finishing early jumps to the end state
    CURVE_USE_GAME_TIMER = 2,    // the pausable game step instead of the control's step
    CURVE_AUTO_DESTROY = 4,      // released once its finished listeners have run
    CURVE_LOOPED = 8,            // wraps around at the end
    CURVE_USE_DELTA = 16,        // applies the curves' changes on top of the target's own state
    CURVE_REVERSED = 32,         // runs from the end back to the start
    CURVE_ENDLESS = 64,          // time runs on past the end; never finishes
    CURVE_USE_ABSOLUTE_POSITION = 128,
    CURVE_USE_ABSOLUTE_SCALE = 256,
    CURVE_USE_ABSOLUTE_ANGLE = 512,
    CURVE_USE_ABSOLUTE_ALPHA = 1024,
};

class cCurveController : public UI::cControl {
public:
    typedef cEvent1<cCurveController*> FinishedEvent;

    enum eChannel : u32 {
        CHANNEL_POS_X = 0,
        CHANNEL_POS_Y,
        CHANNEL_SCALE,
        CHANNEL_SCALE_X,
        CHANNEL_SCALE_Y,
        CHANNEL_ANGLE,
        CHANNEL_ALPHA,
        CHANNEL_COUNT,
    };

    // A child of the target (the parent), activated. Nothing moves until curves are set.
    cCurveController(UI::cControl* parent, u32 flags, const LMH::String& curveSet);

    // The eleven flag keys ("set_end", "use_game_timer", ... "use_absolute_alpha"; non-zero sets
    // the bit, an absent key keeps it), then "curve" and "folder"; with both set, setCurve.
    void load(const iIni& ini, const LMH::String& section) override;
    // The children, then one step along the curves.
    void update() override;

    // Takes the base from the target, binds the folder's channels ("folder." + channel name, or
    // the bare channel name for an empty folder) and rewinds.
    void setCurve(const LMH::String& curveSet, const LMH::String& folder);
    // Copies each group that is not absolute into the base.
    void setBase(const sVector2& position, const sVector2& scale, f32 angle, f32 alpha);
    // Back to the start (the end when reversed), applied at once.
    void rewind();
    // Ends now: with set_end the end state is applied; the listeners run once; with auto_destroy
    // the controller is released. A second call does nothing.
    void finish();

    // The latest end among the bound channels, -1000000 with none; the per-axis scales count
    // only when there is no uniform scale.
    f32 getEndTime() const;
    // Sets the target from the curves at time t over the base.
    void applyAbsolute(f32 t);
    // Delta mode: applies the change of the curves since the last sample to the target's state.
    // Scale and alpha change by ratio; after a sample of 0 the new value is applied as it is.
    void applyDelta(f32 t);
    // Delta mode: the curves' values at t become the last sample.
    void sampleAt(f32 t);

    UI::cControl* getTarget() const { return m_target; }
    const LMH::String& getCurveSetName() const { return m_curveSet; }
    iCurve* getChannel(u32 channel) const { return m_channels[channel]; }
    u32 getFlags() const { return m_flags; }
    void setFlags(u32 flags) { m_flags = flags; }
    bool isFlag(u32 mask) const { return (m_flags & mask) != 0; }
    bool isFinished() const { return m_finished; }
    f32 getCurrentTime() const { return m_currentTime; }
    f32 getSpeed() const { return m_speed; }
    void setSpeed(f32 speed) { m_speed = speed; }
    const sVector2& getBasePosition() const { return m_basePosition; }
    const sVector2& getBaseScale() const { return m_baseScale; }
    f32 getBaseAngle() const { return m_baseAngle; }
    f32 getBaseAlpha() const { return m_baseAlpha; }

    // Listeners get the controller; with auto_destroy they must not keep it after returning.
    FinishedEvent finishedEvent;

private:
    void takeBaseFromTarget();
    // The apply function the flags choose now (load may change them after construction).
    void apply(f32 t);
    f32 getStep() const;

    UI::cControl* m_target;
    LMH::String m_curveSet;
    sVector2 m_basePosition;
    sVector2 m_baseScale{1.0f, 1.0f};
    f32 m_baseAngle = 0.0f;
    f32 m_baseAlpha = 1.0f;
    iCurve* m_channels[CHANNEL_COUNT] = {};
    f32 m_startTime = 0.0f;
    f32 m_endTime = 0.0f;
    f32 m_currentTime = 0.0f;
    f32 m_speed = 1.0f;
    u32 m_flags;
    bool m_finished = false;
};

// A controller over the control with these flags and no curve set yet, initialised; the caller
// loads it from an ini section or gives it curves.
cCurveController* createCurveController(UI::cControl* control, u32 flags);
