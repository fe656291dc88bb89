#pragma once
// One group of customers: one to six figures with a shared mood (0..9, 9 the best) and a state
// machine. Its timers decide when the mood falls, when the meal is chosen, when it has been eaten
// and when a snack is wanted; when one runs out the group calls the waiter through its table's
// task state. At mood 0 the group walks out angrily, after paying happily; leaving updates the
// level's counters, lives and cash.
#include <vector>

#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "progress/EnumNames.h"
#include "restaurant/level/LevelPack.h"
#include "restaurant/objects/SeatedGroup.h"

class cChair;
class cGMProgress;
class cHuman;
class cTable;

class cPeople : public iSeatedGroup {
public:
    static constexpr i32 kMaxMood = 9;
    static constexpr i32 kMaxMembers = 6;
    enum eTimerKind : i32 { TIMER_STAND, TIMER_SIT, TIMER_CHOOSE, TIMER_EAT, TIMER_SNACK, TIMER_KINDS };
    // A visit inside the bonus window raises the mood by this much.
    static constexpr i32 kBonusMood = 3;
    // The file every group reads.
    static const char* const kIni;

    // Under the parent, from the record (member count clamped to 1..6; looks and colours out of
    // their tables become GIRL_1 and NO_COLOR, each with a warning); one figure per member.
    cPeople(UI::cControl* parent, const sGroupRecord& record);
    ~cPeople() override;

    eObjectKind getKind() const override { return eObjectKind::PEOPLE; }
    // The mood bar, then the people file; hidden, enabled and inactive until it appears.
    void create() override;
    void load(const iIni& ini, const LMH::String& section) override;
    void update() override;
    // The base rule, except that a leaving or returning group keeps its depth.
    void updateDepth() override;

    void setState(ePeopleState state, bool queued) override;
    ePeopleState getState() const override { return m_state; }
    ePeopleState getPreviousState() const { return m_previousState; }
    void raiseMood(i32 delta);
    void lowerMood();
    void startTimer();
    // Every member stands waiting at once.
    void resetToStanding();
    // The members show the reaction (with its sound), then go back to the group's state; the
    // group's state and timers stay as they are.
    void react(ePeopleState reaction);
    void appear();
    void disappear();
    // The hover test in line: the first member under the cursor; false when not allowed.
    bool updateHover(bool allowed);
    // The hovered member becomes the grabbed one and the group the location's dragged group.
    void beginDrag();
    // Ends a drag without a drop: marks cleared, the group flies back to its slot.
    void endDrag();
    // While dragged: follows the cursor, shown on the chairs of the location's hovered table when
    // it may sit there, else free under the cursor. The frame's update runs it; a drop runs it
    // again where the button rose.
    void placeAtPointer();
    // A free table with enough chairs, for a VIP its reserved one; never while leaving.
    bool acceptsTable(const cTable* table) const override;

    // In line: STAND_WAIT to STAND_HELLO.
    static bool isStandingState(ePeopleState state) { return i32(state) <= i32(ePeopleState::STAND_HELLO); }
    // Paid or walked out: fading out, then gone until its table lets it go.
    static bool hasLeftTable(ePeopleState state) {
        return state == ePeopleState::EXIT_HAPPY || state == ePeopleState::EXIT_ANGRY || state == ePeopleState::DELETED;
    }

    i32 getMood() const override { return m_mood; }
    // Clamped to 0..9; nothing else happens.
    void setMood(i32 mood) override;
    i32 getMemberCount() const override { return i32(m_members.size()); }
    cHuman* getMember(i32 index) const { return m_members[index]; }
    bool isVip() const { return m_vip; }
    bool isSeated() const { return m_seated; }
    void setSeated(bool on) { m_seated = on; }
    bool isDragged() const { return m_dragged; }
    void setDragged(bool on) { m_dragged = on; }
    bool isReturning() const { return m_returning; }
    void setReturning(bool on) { m_returning = on; }
    i32 getGrabbedMember() const { return m_grabbedMember; }
    void setGrabbedMember(i32 index) { m_grabbedMember = index; }
    i32 getHoveredMember() const { return m_hoveredMember; }
    void setHoveredMember(i32 index) { m_hoveredMember = index; }
    cTable* getTable() const { return m_table; }
    void setTable(cTable* table) { m_table = table; }
    cTable* getReservedTable() const { return m_reservedTable; }
    void setReservedTable(cTable* table) { m_reservedTable = table; }
    i32 getReservedTableNumber() const override { return m_reservedTableNumber; }
    void setReservedTableNumber(i32 number) { m_reservedTableNumber = number; }
    bool hasSnackOrder() const override { return m_snackOrder; }
    void setSnackOrder(bool on) override { m_snackOrder = on; }
    void setSilentHappy(bool on) { m_silentHappy = on; }
    bool isSilentHappy() const { return m_silentHappy; }
    i32 getTimerKind() const { return m_timerKind; }
    f32 getTimerLeft() const override { return m_timerLeft; }
    // A script may set the running timer directly.
    void setTimerLeft(f32 seconds) { m_timerLeft = seconds; }
    f32 getTimerLength() const override { return m_timerLength; }
    f32 getBonusWindow() const { return m_bonusWindow; }
    void setBonusWindow(f32 seconds) override { m_bonusWindow = seconds; }
    bool isFoodWindowArmed() const override { return m_foodWindowArmed; }
    void setFoodWindowArmed(bool on) override { m_foodWindowArmed = on; }
    // On the first level of a restaurant while the tutorial runs, the four looks wait as long as
    // it takes and earn no bonus windows; the VIPs keep theirs. Asked at load and again when the
    // tutorial starts, since the level's groups are made before it.
    void decideTutorialPatience();
    // The length of timer kind k for this group (before the mood upgrade).
    f32 getTimerSetting(i32 kind) const { return m_timers[kind]; }
    // inc_mood_order, inc_mood_snack, inc_mood_food, inc_mood_pay.
    f32 getIncMoodFood() const override { return m_incMoodFood; }
    i32 getVipSeatScore() const { return m_vipSeatScore; }
    const LMH::String& getVipSeatDescription() const { return m_vipSeatDescription; }
    const sVector2& getPenaltyOffset() const { return m_penaltyOffset; }
    const sVector2& getVipScoreOffset() const { return m_vipScoreOffset; }
    const sVector2& getVipDescriptionOffset() const { return m_vipDescriptionOffset; }
    cGMProgress* getMoodBar() const { return m_moodBar; }

    // The best start chair for the members' colours on a table of these chair colours: member j
    // sits on chair (start + j) mod count. Most matches, then fewest mismatches, then lowest start.
    struct sSeating {
        i32 start = 0;
        i32 matches = 0;
        i32 mismatches = 0;
    };
    static sSeating bestSeating(const eColor* members, i32 memberCount, const eColor* chairs, i32 chairCount);

private:
    enum eLayout : i32 { LAYOUT_LINE, LAYOUT_DRAGGED, LAYOUT_TABLE };

    void showState(ePeopleState state, bool queued);
    // The state becomes the current one (the old one the previous), shown; then its timer.
    void enterState(ePeopleState state, bool queued, bool timer);
    void queueState(ePeopleState state);
    void setMembersNow(ePeopleState state);
    void standByMood(bool queued);
    void stepTimer(f32 step);
    void onTimerExpired();
    void stepSnackTimers(f32 step);
    void playStateSounds();
    void layOutInLine();
    static void placeOnChair(cHuman& member, const cChair& chair);
    void placeInLine();
    void placeDragged();
    bool placeOnPreview(cTable* table);
    void placeSeated();
    void placeMoodBar();
    bool isFemale() const;
    bool moodTimerPaused() const;
    void onAppearEnd(cCurveController* controller);
    void onDisappearEnd(cCurveController* controller);
    f32 gameStep() const;

    std::vector<cHuman*> m_members;
    ePeopleState m_state = ePeopleState::DELETED;
    ePeopleState m_previousState = ePeopleState::DELETED;
    i32 m_timerKind = TIMER_STAND;
    f32 m_timerLeft = 0.0f;
    f32 m_timerLength = 0.0f;
    f32 m_bonusWindow = 0.0f;
    i32 m_grabbedMember = -1;
    i32 m_hoveredMember = -1;
    f32 m_moodUpgrade = 0.0f;
    bool m_seated = false;
    cTable* m_table = nullptr;
    cTable* m_reservedTable = nullptr;
    i32 m_mood = -1;
    bool m_snackOrder = false;
    i32 m_reservedTableNumber = -1;
    bool m_vip = false;
    bool m_foodWindowArmed = true;
    bool m_snackWhileChoosing = false;
    f32 m_choosingDelay = 0.0f;
    bool m_snackWhileEating = false;
    f32 m_eatingDelay = 0.0f;
    bool m_choosingArmed = false;
    bool m_eatingArmed = false;
    ePeopleState m_savedState = ePeopleState::DELETED;
    i32 m_savedTimerKind = TIMER_STAND;
    f32 m_savedTimerLeft = 0.0f;
    i32 m_lastSoundState = i32(ePeopleState::DELETED);
    bool m_sitSound = true;
    bool m_eatSound = true;
    bool m_silentHappy = false;
    i32 m_layout = LAYOUT_LINE;
    cGMProgress* m_moodBar = nullptr;
    bool m_dragged = false;
    bool m_returning = false;

    // Timer lengths by kind and the four bonus windows.
    f32 m_timers[TIMER_KINDS] = {};
    f32 m_incMoodOrder = 0.0f;
    f32 m_incMoodFood = 0.0f;
    f32 m_incMoodPay = 0.0f;
    // inc_mood_snack: the first member's look's, also for a VIP group.
    f32 m_lookIncMoodSnack = 0.0f;

    sVector2 m_memberSpacing;
    sVector2 m_dragShift;
    sVector2 m_moodOffsetInLine;
    sVector2 m_moodOffsetAtTable[3];
    f32 m_lineDeepStep = 0.0f;
    sVector2 m_penaltyOffset;
    sVector2 m_vipScoreOffset;
    sVector2 m_vipDescriptionOffset;
    sVector2 m_dragPoint;
    sVector2 m_grabOffset;
    f32 m_closedSpeedFactor = 1.0f;
    i32 m_chairColorCombo = 0;
    i32 m_vipSeatScore = 0;
    LMH::String m_appearCurve, m_appearFolder;
    LMH::String m_disappearCurve, m_disappearFolder;
    LMH::String m_lowMoodCurve, m_lowMoodFolder;
    f32 m_lowMoodTime = 0.0f;
    bool m_lowMoodShown = false;
    LMH::String m_vipSeatDescription;
    f32 m_moodShown = -1.0f;
    bool m_disappearing = false;
};
