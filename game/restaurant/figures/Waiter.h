#pragma once
// The figure the player directs. Every object the player clicks joins his queue of targets; he
// walks the path finder's way to each in turn and, on arrival, does what the object asks for:
// takes an order, food, a drink or a snack, serves it, clears plates, takes the bill, answers
// the phone, sings at the podium, throws things away. He has two hands, tires after a run of
// acts, and scores every paying act.
#include <memory>
#include <vector>

#include "core/Polygon.h"
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "progress/EnumNames.h"
#include "restaurant/figures/Scoring.h"
#include "restaurant/objects/GameplayObject.h"

class cGMItem;
class cGMWaypoint;
class cGMWaypointQueue;
class cKitchen;
class cTable;

class cWaiter : public iGMObject, public iScoreDisplay {
public:
    static constexpr i32 kHands = 2;
    static constexpr i32 kBlurLevels = 3;

    explicit cWaiter(UI::cControl* parent);
    ~cWaiter() override;

    eObjectKind getKind() const override { return eObjectKind::WAITER; }
    // The queue, "COMMON" of the waiter's file, the two empty hands; he stands.
    void create() override;
    // The object keys, the body, the animation packs, his speeds and offsets, the score values,
    // the tiredness and the motion blur of each WAITER level.
    void load(const iIni& ini, const LMH::String& section) override;
    void update() override;
    // The waiter's act: changes the hands for the code (an object's task state); true when it
    // could be done.
    bool setTaskState(i32 code) override { return performAction(code); }
    bool performAction(i32 code);

    // A clicked object joins the queue, unless the click rules refuse it.
    void addTarget(iGMObject& object);
    // The day is over: every pending target is dropped with its marker, and he stops where he is.
    void dropTargets();
    // Marks the tables (and the drive-through) the carried food and the queued plates are for.
    void highlightTables();

    // Given by the location; may stay null.
    void setKitchen(cKitchen* kitchen) { m_kitchen = kitchen; }

    // The tutorial's click rules: only while the queue is empty; never a repeat of a queued visit.
    // A click on a queued object that takes from his hands (the trash, the order desk, a table to
    // serve) is no repeat once something he picks up is queued after that visit: it has more to take.
    void setSingleTarget(bool on) { m_singleTarget = on; }
    void setNoRepeatTarget(bool on) { m_noRepeatTarget = on; }

    // Hand 0 or 1.
    cGMItem& getHand(i32 hand) const { return *m_hands[hand]; }
    // Hands holding the item type once the queued targets are carried out: what he holds, and a
    // free hand for each queued object that hands him one.
    i32 countHandsToHold(i32 type) const;
    bool isSnackReserved(i32 hand) const { return m_snackReserved[hand]; }
    bool isHandStale(i32 hand) const { return m_stale[hand]; }
    i32 getPendingSnackVisits() const { return m_pendingSnackVisits; }
    cGMWaypointQueue& getQueue() const { return *m_queue; }
    iGMObject* getCurrentTarget() const;
    bool isWalking() const { return !m_path.empty(); }
    const std::vector<sVector2>& getPath() const { return m_path; }
    eWaiterAnim getAnimation() const { return m_anim; }
    bool isTired() const { return m_tired; }
    i32 getActionsDone() const { return m_actionsDone; }
    f32 getTalkTimer() const { return m_talkTimer; }
    // The plain moving speed plus the WAITER level's steps.
    f32 getSpeed() const;
    UI::cPicture* getBody() const { return getPicture(); }

    const sScoreValues& getScoreValues() const { return m_scoreValues; }
    sScoreChain& getScoreChain() { return m_chain; }
    // A flying score over the waiter, at one of his two effect places.
    void flyScore(const LMH::String& text, bool atComboPlace) override;

    static const char* const kIniName;

private:
    // The object is queued, and that visit already does what a new one would.
    bool repeatsQueuedVisit(const iGMObject& object) const;
    i32 freeHand() const;
    // The item and what was promised or stale about it.
    void emptyHand(i32 hand);
    void compactHands();
    // The first hand holding the type (and, for a table number of 0 or more, that number); -1.
    i32 findHand(i32 type, i32 table = -1) const;
    // The item leaves its hand; the hands are compacted.
    bool dropFirst(i32 type, i32 table = -1);
    bool take(i32 type, const iGMObject* from, bool withTable);

    void reserveSnack(iGMObject& object);
    void checkStaleItems();
    bool isFoodStale(i32 table) const;
    bool isOrderStale(i32 table) const;
    void countDownStale(f32 dt);

    void startNextTarget();
    void walk(f32 dt);
    void arrive(f32 dt);
    void arriveAtPodium(iGMObject& podium);
    void arriveAtPhone(iGMObject& phone, f32 dt);
    void act(iGMObject& object);
    void serveDrinkInstead(cTable& table);
    void finishTarget();

    void setAnimationMode(bool run);
    void setAnimation(eWaiterAnim anim);
    void placeHands();
    void updateTiredness(f32 dt);
    cTable* findTable(i32 number) const;

    f32 m_movingSpeed = 0.0f;
    std::vector<sVector2> m_path;
    cPolygon m_found;
    u32 m_pathIndex = 0;
    eWaiterAnim m_anim = eWaiterAnim::STAND;
    cGMItem* m_hands[kHands] = {};
    cKitchen* m_kitchen = nullptr;
    sScoreChain m_chain;
    sVector2 m_scoreOffset;
    sVector2 m_comboOffset;
    bool m_snackReserved[kHands] = {};
    i32 m_pendingSnackVisits = 0;
    f32 m_talkTimer = 0.0f;
    f32 m_talkTime = 0.0f;
    bool m_stale[kHands] = {};
    f64 m_staleCountdown[kHands] = {1.0, 1.0};
    i32 m_actionsDone = 0;
    i32 m_actionsToTire = 3;
    f32 m_tiredTime = 3.0f;
    f32 m_tiredTimer = 0.0f;
    bool m_tired = false;
    f32 m_speedStep = 0.0f;
    std::unique_ptr<cGMWaypointQueue> m_queue;
    cGMWaypoint* m_target = nullptr;
    sScoreValues m_scoreValues;
    f32 m_blurCountdown = 0.0f;
    f32 m_blurDelay[kBlurLevels] = {};
    f32 m_blurStartAlpha[kBlurLevels] = {};
    f32 m_blurSpeedAlpha[kBlurLevels] = {};
    bool m_singleTarget = false;
    bool m_noRepeatTarget = false;
};
