#pragma once
// The cat that visits some levels: it walks in from the side, sits down for a while, follows the
// mouse with its head, answers a click with a sound and walks out again, a set number of times.
// Decoration only: the waiter is never sent to it.
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "restaurant/objects/GameplayObject.h"

class cCat : public iGMObject {
public:
    enum eState : i32 {
        WALKING_IN = 0,
        SETTLING = 1,
        SEATED = 2,
        CLICKED = 3,
        WALKING_OUT = 5,
        AWAY = 7,
    };

    // Plays a named effect at a point on screen.
    typedef void (*SoundAtHook)(const LMH::String& name, const sVector2& point);
    // The default plays through the sound player when there is one; null restores it.
    static void setSoundHook(SoundAtHook hook);

    // comeInTime: seconds away before each visit; comeOutTime: seconds seated; visits: how many
    // times the cat comes this level.
    cCat(UI::cControl* parent, f32 comeInTime, f32 comeOutTime, i32 visits);

    eObjectKind getKind() const override { return eObjectKind::CAT; }
    // The body, then the tail; the cat shows, enables and activates itself.
    void create() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;

    // The object keys of the section, "start_position", "end_position", "speed",
    // "speed_rotate", the tail from "TAIL" and the packs "MOVE" (left and right), "SIT_DOWN",
    // "CLICKED" and "SIT". The cat stands away.
    virtual void setup(const iIni& ini, const LMH::String& section);
    // Facing, one animation step of dt and the state changes that wait for a cycle's end.
    virtual void updateAnimation(f32 dt);
    void setState(i32 state);

    i32 getState() const { return m_state; }
    i32 getVisitsLeft() const { return m_visitsLeft; }
    f32 getComeInTimer() const { return m_comeInTimer; }
    f32 getComeOutTimer() const { return m_comeOutTimer; }
    f32 getLookTarget() const { return m_lookTarget; }
    f32 getLookTime() const { return m_lookTime; }
    i32 getLookSign() const { return m_lookSign; }
    const sVector2& getStartPosition() const { return m_startPosition; }
    const sVector2& getEndPosition() const { return m_endPosition; }
    // Where the cat waits between visits, and where it walks in from and out to: its start, or
    // further left where its walking picture would still reach onto the screen from there.
    sVector2 getAwayPosition();
    UI::cPicture* getTail() const { return m_tail; }

    static const char* const kIni;

private:
    void step(f32 dt);
    void followMouse();
    void onPress();

    i32 m_state = AWAY;
    f32 m_comeInTime;
    f32 m_comeOutTime;
    f32 m_comeInTimer;
    f32 m_comeOutTimer;
    i32 m_visitsLeft;
    f32 m_lookTarget = 0.0f;
    f32 m_lookTime = 0.0f;
    i32 m_lookSign = 0;
    sVector2 m_startPosition;
    sVector2 m_endPosition;
    f32 m_speed = 0.0f;
    UI::cPicture* m_tail = nullptr;
    f32 m_lookSpeed = 0.0f;
    // How far right of the cat's position its walking picture reaches.
    f32 m_walkingReach = 0.0f;
};
