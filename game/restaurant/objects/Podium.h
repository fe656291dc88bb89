#pragma once
// The podium: it charges, shows three items and its lights when it is ready, lets the waiter
// sing, raises the mood of the waiting line once per song, then sends its items away and
// charges again. Its lights are pictures tinted from curves by the podium's state and timer.
#include "core/Types.h"
#include "core/Vector.h"
#include "restaurant/objects/GameplayObject.h"
#include "restaurant/objects/WaitingLine.h"
#include "ui/Picture.h"

class iCurve;

class cLight : public UI::cPicture {
public:
    static const i32 kModes = 4;
    static const i32 kChannels = 4;  // alpha, red, green, blue

    cLight(UI::cControl* parent, i32 phase) : UI::cPicture(parent), m_phase(phase) {}

    // Curves and delays from the section, the picture from "PICTURE_LIGHT" of the same ini,
    // then the light's own offset "v<phase + 1>" added to its position.
    void load(const iIni& ini, const LMH::String& section) override;
    // Colours the light for the podium's mode (its state) and timer; each channel is its curve at
    // timer - delay(mode) x phase over 255, clamped to 0..1, or 1 without a curve.
    void applyPhase(i32 mode, f32 timer);

    i32 getPhase() const { return m_phase; }
    i32 getMode() const { return m_mode; }

private:
    f32 m_delays[kModes] = {};
    const iCurve* m_curves[kModes][kChannels] = {};
    i32 m_phase = 0;
    i32 m_mode = 0;
};

class cPodium : public iGMObject {
public:
    enum eState : i32 { CHARGING = 0, READY = 1, PERFORMING = 2, CLOSING = 3 };
    static const i32 kItems = 3;
    static const i32 kLights = 11;

    explicit cPodium(UI::cControl* parent) : iGMObject(parent) {}

    eObjectKind getKind() const override { return eObjectKind::PODIUM; }
    void create() override;
    void load(const iIni& ini, const LMH::String& section) override;
    void update() override;
    // One step of the state machine by the game time step; the update runs it every frame.
    virtual void step(f32 dt);

    // The waiter arrives while the podium is ready: the song starts.
    void startPerformance();
    // The waiter finished the podium in any other situation: the song starts over, with its raise.
    void cancelPerformance();

    // The level's line; not owned, may be null.
    void setLine(iWaitingLine* line) { m_line = line; }

    // The song's length and its raise point, shorter per PODIUM level above 1 in the endless mode.
    f32 getSongLength() const;
    f32 getRaisePoint() const;

    i32 getState() const { return m_state; }
    f32 getStateTimer() const { return m_timer; }
    f32 getPerformanceTimer() const { return m_performanceTimer; }
    bool isMoodRaised() const { return m_moodRaised; }
    UI::cPicture* getItem(i32 index) const { return m_items[index]; }
    cLight* getLight(i32 index) const { return m_lights[index]; }

private:
    f32 endlessShortening() const;
    // Items along their slices of the animation: from their hidden places to their places when
    // showing, the other way when hiding.
    void placeItems(f32 elapsed, f32 slice, bool showing);
    void runAppear(f32 dt);
    // True once the items are gone.
    bool runDisappear(f32 dt);

    UI::cPicture* m_items[kItems] = {};
    cLight* m_lights[kLights] = {};
    sVector2 m_itemPositions[kItems];
    sVector2 m_itemHidden[kItems];
    sVector2 m_itemCurrent[kItems];
    f32 m_timer = 0.0f;
    f32 m_performanceTimer = 0.0f;
    iWaitingLine* m_line = nullptr;
    bool m_moodRaised = false;
    i32 m_incMoodPoint = 0;
    f32 m_readyTime = 0.0f;
    f32 m_raiseTime = 0.0f;
    f32 m_songTime = 0.0f;
    f32 m_upgradeStep = 0.0f;
    f32 m_appearTime = 0.0f;
    f32 m_disappearTime = 0.0f;
    f32 m_appearTimer = 0.0f;
    f32 m_disappearTimer = 0.0f;
    f32 m_appearStart = 0.0f;
    f32 m_appearSlice = 0.0f;
    f32 m_disappearSlice = 0.0f;
    i32 m_state = CHARGING;
};
