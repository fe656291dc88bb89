#pragma once
// One customer of a group: body, colour mask and three leg pictures (legs, their glow while the
// group is dragged over a table, their colour mask), one non-looped animation per customer state
// for the body and for the mask, the mask tinted by the customer's colour, a hello wave that
// follows the pointer resting on the group, and a rectangle for hit tests. The group sends the
// states; states that must not be cut short leave the next ones waiting in a queue.
#include <deque>
#include <memory>

#include "core/Color.h"
#include "core/Rect.h"
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "progress/EnumNames.h"
#include "restaurant/objects/GameplayObject.h"

class cAnimationSet;

class cHuman : public iGMObject {
public:
    // Customer states that have an animation of their own: STAND_WAIT to SIT_GLOW.
    static const i32 kAnimatedStates = i32(ePeopleState::SIT_GLOW) + 1;
    // The tints of the customer colours, keys "color_" + the lower-case colour name.
    static const char* const kPeopleIni;

    // Without state (DELETED), not seated, facing right.
    cHuman(UI::cControl* parent, eHumanLook look, eColor color);
    ~cHuman() override;

    eObjectKind getKind() const override { return eObjectKind::HUMAN; }
    // The five pictures and the two players, then loads "COMMON" of the look's file under
    // "config/game/characters/".
    void create() override;
    // The state animations, pictures, offsets, times, the tint and the hello length; the figure
    // ends deactivated until SHOWING.
    void load(const iIni& ini, const LMH::String& section) override;
    void update() override;
    void release() override;
    // The point minus the figure's position inside the collision rectangle, edges included.
    bool hitTest(const sVector2& point) override;
    // Moves without recomputing the depth (the group sets its members' depths itself).
    virtual void setPositionKeepDepth(const sVector2& position);

    void setState(ePeopleState state);
    ePeopleState getState() const { return m_state; }
    ePeopleState getPreviousState() const { return m_previousState; }
    const LMH::String& getStateName() const;
    // The group queues states behind one that may not be cut short.
    void pushState(ePeopleState state) { m_queue.push_back(state); }
    void clearStates() { m_queue.clear(); }
    const std::deque<ePeopleState>& getQueuedStates() const { return m_queue; }

    // 1 faces left (mirrored); anything else faces right.
    void setFacing(i32 facing);
    i32 getFacing() const { return m_facing; }
    i32 getChairIndex() const { return m_chairIndex; }
    void setChairIndex(i32 index) { m_chairIndex = index; }
    bool isHeld() const { return m_held; }
    void setHeld(bool held) { m_held = held; }

    // The body picture finished a cycle.
    void onAnimationFinished();

    eHumanLook getLook() const { return m_look; }
    eColor getCustomerColor() const { return m_color; }
    const sColor& getTint() const { return m_tint; }
    const sVector2& getOffsetOfChair() const { return m_offsetOfChair; }
    const sRect& getCollisionRect() const { return m_collisionRect; }
    f32 getAppearTime() const { return m_appearTime; }
    f32 getDisappearTime() const { return m_disappearTime; }
    f32 getDisappearTimer() const { return m_disappearTimer; }
    void setDisappearTimer(f32 seconds) { m_disappearTimer = seconds; }
    f32 getHelloTimer() const { return m_helloTimer; }
    f32 getHelloLength() const { return m_helloLength; }
    bool isPlaying() const { return m_playing; }
    f64 getIdleWait() const { return m_idleWait; }

    UI::cPicture* getBody() const { return m_body; }
    UI::cPicture* getBodyMask() const { return m_bodyMask; }
    UI::cPicture* getLegs() const { return m_legs; }
    UI::cPicture* getLegsGlow() const { return m_legsGlow; }
    UI::cPicture* getLegsMask() const { return m_legsMask; }

private:
    void idleRestart();
    // Both players put their selection on at time 0 facing the figure's way; the legs follow.
    void applyAnimation();
    void selectAnimation(ePeopleState state);
    // The front of the queue, removed and set.
    void takeNextState();
    void showLegs(bool legs, bool glow, bool mask);

    std::deque<ePeopleState> m_queue;
    eHumanLook m_look;
    eColor m_color;
    i32 m_facing = 0;
    i32 m_chairIndex = -1;
    ePeopleState m_state = ePeopleState::DELETED;
    ePeopleState m_previousState = ePeopleState::DELETED;
    f64 m_idleWait = 0.0;
    bool m_held = false;

    UI::cPicture* m_body = nullptr;
    UI::cPicture* m_bodyMask = nullptr;
    UI::cPicture* m_legs = nullptr;
    UI::cPicture* m_legsGlow = nullptr;
    UI::cPicture* m_legsMask = nullptr;
    std::unique_ptr<cAnimationSet> m_bodyPlayer;
    std::unique_ptr<cAnimationSet> m_maskPlayer;

    sVector2 m_legsOffset;
    sVector2 m_legsGlowOffset;
    sVector2 m_legsMaskOffset;
    sVector2 m_offsetOfChair;
    f32 m_delayMin[kAnimatedStates] = {};
    f32 m_delayMax[kAnimatedStates] = {};
    sRect m_collisionRect;
    sColor m_tint{1.0f, 1.0f, 1.0f, 1.0f};
    f32 m_appearTime = 0.0f;
    f32 m_disappearTime = 0.0f;
    f32 m_disappearTimer = 0.0f;
    f32 m_helloTimer = 0.0f;
    f32 m_helloLength = 0.0f;
    bool m_playing = false;
};
