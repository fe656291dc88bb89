/*
 * Runs one customer group. It builds its members from a record, loads timings and offsets, and
 * steps a single timer whose kind follows the state: mood loss while standing or seated, choosing,
 * eating and waiting for a snack. setState is the central switch. It sets the group's state, the
 * timer kind and the bonus window, and either sets the members' states now or queues them behind a
 * reaction. Each update steps that timer, sounds the front member's shown state, sends the group
 * out at mood 0 and runs the snack delays. It then places the members in line, under the pointer,
 * previewed on a table or seated, and places the mood bar.
 */
#include "restaurant/figures/CustomerGroup.h"

#include "core/Conversions.h"
#include "core/Ini.h"
#include "core/Log.h"
#include "core/Matrix3.h"
#include "core/Random.h"
#include "core/StringManager.h"
#include "progress/TrophyManager.h"
#include "progress/UserData.h"
#include "restaurant/effects/Progress.h"
#include "restaurant/figures/CustomerFigure.h"
#include "restaurant/figures/PeopleList.h"
#include "restaurant/level/LevelContext.h"
#include "restaurant/level/Upgrades.h"
#include "restaurant/objects/Chair.h"
#include "restaurant/objects/Table.h"
#include "restaurant/objects/Waypoints.h"
#include "ui/CurveController.h"
#include "ui/UIResources.h"
#include "ui/UISettings.h"

namespace {

const char kScoreIni[] = "config/game/score.ini";
// Patience long enough that a tutorial group does not lose mood to waiting.
const f32 kTutorialPatience = 999999.0f;
const f32 kDragDeep = 4000.0f;

// One key per timer kind, in the kinds' index order; m_timers is filled from these keys by index.
const char* const kTimerKeys[cPeople::TIMER_KINDS] = {"dec_mood_stand", "dec_mood_sit", "order_food", "eat_food",
                                                       "order_snack"};

// Holds mood within 0 to kMaxMood. A mood of 0 is what makes update send the group out angrily.
i32 clampMood(i32 mood) { return mood < 0 ? 0 : (mood > cPeople::kMaxMood ? cPeople::kMaxMood : mood); }

// Sound names are made once: a frame allocates nothing.
const LMH::String& soundName(const char* name) {
    // Entries are found by the name's pointer, not its text, so each call site reuses its entry as
    // long as it passes the same literal.
    static std::vector<std::pair<const char*, LMH::String>> names;
    for (const auto& entry : names)
        if (entry.first == name) return entry.second;
    names.emplace_back(name, LMH::String(name));
    return names.back().second;
}

void play(const char* name) { UI::getSoundHook()(soundName(name)); }

}  // namespace

const char* const cPeople::kIni = "config/game/people.ini";

// An eating delay missing from the record reuses the choosing delay, which is itself 0 when the
// record has none.
cPeople::cPeople(UI::cControl* parent, const sGroupRecord& record) : iSeatedGroup(parent) {
    m_snackWhileChoosing = record.hasSnackOrderDelay != 0;
    m_choosingDelay = m_snackWhileChoosing ? f32(record.snackOrderDelay) : 0.0f;
    m_snackWhileEating = record.hasSnackEatDelay != 0;
    m_eatingDelay = m_snackWhileEating ? f32(record.snackEatDelay) : m_choosingDelay;
    u32 count = record.memberCount;
    // A count outside the range is clamped: 0 becomes 1 and 9 becomes kMaxMembers.
    if (count < 1 || count > u32(kMaxMembers)) {
        Debug::logLine("game", LEVEL_WARNING,
                       "A group of " + LMH::toString(count) + " members is kept within 1 to 6.");
        count = count < 1 ? 1 : u32(kMaxMembers);
    }
    for (u32 i = 0; i < count; ++i) {
        u32 look = record.looks[i];
        u32 color = record.colors[i];
        // An unknown look falls back to value 0, and an unknown colour to value 0.
        if (look > u32(eHumanLook::MAN_2)) {
            Debug::logLine("game", LEVEL_WARNING, "Customer look " + LMH::toString(look) + " is unknown; GIRL_1 stands in.");
            look = 0;
        }
        if (color > u32(eColor::VIP)) {
            Debug::logLine("game", LEVEL_WARNING, "Customer colour " + LMH::toString(color) + " is unknown; none is used.");
            color = 0;
        }
        cHuman* member = new cHuman(this, eHumanLook(look), eColor(color));
        member->init();
        m_members.push_back(member);
    }
    // The front member's colour decides VIP for the whole group. After clamping, members always
    // has at least one entry.
    m_vip = m_members.front()->getCustomerColor() == eColor::VIP;
}

cPeople::~cPeople() = default;

// The mood bar must exist before load, because load loads it from MOOD. The group then stays
// hidden and inactive until appear.
void cPeople::create() {
    iGMObject::create();
    m_moodBar = new cGMProgress(this);
    m_moodBar->init();
    load(UI::requireIni(LMH::String(kIni)), LMH::String());
    hide();
    enable();
    deactivate();
}

void cPeople::load(const iIni& ini, const LMH::String& section) {
    iGMObject::load(ini, section);
    m_appearCurve = ini.getValue("APPEAR_EFFECT", "curve");
    m_appearFolder = ini.getValue("APPEAR_EFFECT", "folder");
    m_disappearCurve = ini.getValue("DISAPPEAR_EFFECT", "curve");
    m_disappearFolder = ini.getValue("DISAPPEAR_EFFECT", "folder");
    m_lowMoodCurve = ini.getValue("LOW_MOOD_EFFECT", "curve");
    m_lowMoodFolder = ini.getValue("LOW_MOOD_EFFECT", "folder");
    LMH::fromString(ini.getValue("LOW_MOOD_EFFECT", "time"), m_lowMoodTime);
    m_vipSeatDescription = getText(ini.getValue("VIP_SEAT_DESCRIPTION", "text"));

    const eHumanLook look = m_members.front()->getLook();
    const LMH::String lookSection = enumNames<eHumanLook>().getName(look);
    // VIP groups take their timings from the VIP section and other groups from the section named
    // after the front member's look. The snack bonus always comes from the look's section.
    const LMH::String timings = m_vip ? LMH::String("VIP") : lookSection;
    for (i32 k = 0; k < TIMER_KINDS; ++k) LMH::fromString(ini.getValue(timings, kTimerKeys[k]), m_timers[k]);
    LMH::fromString(ini.getValue(timings, "inc_mood_order"), m_incMoodOrder);
    LMH::fromString(ini.getValue(timings, "inc_mood_food"), m_incMoodFood);
    LMH::fromString(ini.getValue(timings, "inc_mood_pay"), m_incMoodPay);
    LMH::fromString(ini.getValue(lookSection, "inc_mood_snack"), m_lookIncMoodSnack);

    LMH::fromString(ini.getValue("OFFSET", "offset"), m_memberSpacing);
    LMH::fromString(ini.getValue("OFFSET", "offset_people_drag"), m_dragShift);
    LMH::fromString(ini.getValue("OFFSET", "offset_mood_of_human"), m_moodOffsetInLine);
    // One bar offset per table size, indexed by the table's size in placeMoodBar.
    LMH::fromString(ini.getValue("OFFSET", "offset_mood_of_table2"), m_moodOffsetAtTable[0]);
    LMH::fromString(ini.getValue("OFFSET", "offset_mood_of_table4"), m_moodOffsetAtTable[1]);
    LMH::fromString(ini.getValue("OFFSET", "offset_mood_of_table6"), m_moodOffsetAtTable[2]);
    LMH::fromString(ini.getValue("OFFSET", "deep_offset_for_people_in_queue"), m_lineDeepStep);
    LMH::fromString(ini.getValue("OFFSET", "effect_penalty_offset"), m_penaltyOffset);
    LMH::fromString(ini.getValue("OFFSET", "effect_vip_seat_score_offset"), m_vipScoreOffset);
    LMH::fromString(ini.getValue("OFFSET", "effect_vip_seat_score_description_offset"), m_vipDescriptionOffset);
    m_moodBar->load(ini, "MOOD");

    m_moodUpgrade = getUpgradeValue(eUpgrade::MOOD);
    // VIP snack delays are drawn from ranges and replace the record's delays. With
    // order_snack_delay "10, 20" and a random unit of 0.25, the delay is 12.5 s.
    if (m_vip) {
        std::pair<f32, f32> order(0.0f, 0.0f), eat(0.0f, 0.0f);
        sVector2 range;
        LMH::fromString(ini.getValue("VIP", "order_snack_delay"), range);
        order = {range.x, range.y};
        range = sVector2();
        LMH::fromString(ini.getValue("VIP", "eat_snack_delay"), range);
        eat = {range.x, range.y};
        m_choosingDelay = order.first + (order.second - order.first) * randomUnit();
        m_eatingDelay = eat.first + (eat.second - eat.first) * randomUnit();
    }
    LMH::fromString(ini.getValue("COMMON", "closed_speed_factor"), m_closedSpeedFactor);

    // This runs after the timings are read, because it overwrites them.
    decideTutorialPatience();
    const iIni& score = UI::requireIni(LMH::String(kScoreIni));
    LMH::fromString(score.getValue("SCORE", "chair_color_combo"), m_chairColorCombo);
    LMH::fromString(score.getValue("SCORE", "vip_seat"), m_vipSeatScore);
}

// Only a non-VIP group in career level 0, with the tutorial running, gets near-endless patience
// and no mood bonuses.
void cPeople::decideTutorialPatience() {
    const cUserData& user = *cUserData::getInstance();
    iLevelContext* context = getLevelContext();
    if (!m_vip && user.mode == eGameMode::CAREER && user.level == 0 && context && context->isTutorialRunning()) {
        m_timers[TIMER_STAND] = m_timers[TIMER_SIT] = kTutorialPatience;
        m_incMoodOrder = m_incMoodFood = m_incMoodPay = 0.0f;
        m_lookIncMoodSnack = 0.0f;
        // A group due at once stands in line before play begins: its patience starts over.
        if (isStandingState(m_state) && m_timerKind == TIMER_STAND) startTimer();
    }
}

f32 cPeople::gameStep() const { return getLevelTimeStep(*this); }

bool cPeople::isFemale() const {
    const eHumanLook look = m_members.front()->getLook();
    return look == eHumanLook::GIRL_1 || look == eHumanLook::GIRL_2;
}

void cPeople::setMood(i32 mood) { m_mood = clampMood(mood); }

// ---- members ----

void cPeople::showState(ePeopleState state, bool queued) {
    // When queued, each member's queue is replaced by this single state. A held member's queue is
    // left empty instead.
    for (cHuman* member : m_members) {
        if (queued) {
            member->clearStates();
            if (!member->isHeld()) member->pushState(state);
        } else {
            member->setState(state);
        }
    }
}

void cPeople::enterState(ePeopleState state, bool queued, bool timer) {
    m_previousState = m_state;
    m_state = state;
    showState(state, queued);
    if (timer) startTimer();
}

// Shows a reaction now and queues the group's own state to follow it.
void cPeople::react(ePeopleState reaction) {
    setMembersNow(reaction);
    queueState(m_state);
}

void cPeople::queueState(ePeopleState state) {
    for (cHuman* member : m_members)
        if (!member->isHeld()) member->pushState(state);
}

void cPeople::setMembersNow(ePeopleState state) {
    for (cHuman* member : m_members) member->setState(state);
}

// ---- mood ----

void cPeople::raiseMood(i32 delta) {
    // Standing, happy and then wait are both queued, and STAND_WAIT then resolves by mood in
    // standByMood. In SIT_WAIT, the cheer shows now and waiting follows. In any other state only
    // the number changes.
    m_mood = clampMood(m_mood + delta);
    if (isStandingState(m_state)) {
        setState(ePeopleState::STAND_HAPPY, true);
        setState(ePeopleState::STAND_WAIT, true);
    } else if (m_state == ePeopleState::SIT_WAIT) {
        setState(ePeopleState::SIT_HAPPY, false);
        setState(ePeopleState::SIT_WAIT, true);
    }
}

// Setting STAND_WAIT derives the standing state again from the lowered mood, which may queue a
// very angry reaction first. SIT_WAIT restarts the sit timer through enterState.
void cPeople::lowerMood() {
    m_mood = clampMood(m_mood - 1);
    if (isStandingState(m_state))
        setState(ePeopleState::STAND_WAIT, true);
    else if (m_state == ePeopleState::SIT_WAIT)
        setState(ePeopleState::SIT_WAIT, true);
}

// Mood timers are lengthened by the mood upgrade: an upgrade value of 0.1 at level 3 turns 20 s
// into 26 s. Every other kind uses its ini length as is.
void cPeople::startTimer() {
    f32 length = m_timers[m_timerKind];
    if (m_timerKind == TIMER_STAND || m_timerKind == TIMER_SIT)
        length *= 1.0f + m_moodUpgrade * f32(cUserData::getInstance()->upgradeLevels[i32(eUpgrade::MOOD)]);
    m_timerLength = length;
    m_timerLeft = length;
}

void cPeople::resetToStanding() {
    setMembersNow(ePeopleState::STAND_WAIT);
    setState(ePeopleState::STAND_WAIT, true);
}

// ---- states ----

void cPeople::standByMood(bool queued) {
    // The timer kind is set even at mood 0, where nothing else changes because update sends the
    // group out.
    m_timerKind = TIMER_STAND;
    m_sitSound = true;
    if (m_mood <= 0) return;
    // Mood 7 and above waits, 4 to 6 is ANGRY_1, and 1 to 3 is ANGRY_2.
    const ePeopleState target = m_mood >= 7 ? ePeopleState::STAND_WAIT
                                : m_mood >= 4 ? ePeopleState::STAND_ANGRY_1
                                              : ePeopleState::STAND_ANGRY_2;
    // Stepping down from wait to ANGRY_1, or from ANGRY_1 to ANGRY_2, plays STAND_VERY_ANGRY
    // first; any other change goes straight to the target.
    const bool throughVeryAngry = (target == ePeopleState::STAND_ANGRY_1 && m_state == ePeopleState::STAND_WAIT) ||
                                  (target == ePeopleState::STAND_ANGRY_2 && m_state == ePeopleState::STAND_ANGRY_1);
    m_previousState = m_state;
    m_state = target;
    if (queued) {
        if (throughVeryAngry) queueState(ePeopleState::STAND_VERY_ANGRY);
        queueState(target);
    } else if (throughVeryAngry) {
        setMembersNow(ePeopleState::STAND_VERY_ANGRY);
        queueState(target);
    } else {
        setMembersNow(target);
    }
    startTimer();
}

void cPeople::setState(ePeopleState state, bool queued) {
    const ePeopleState before = m_state;
    // A group that has left angrily only disappears. The waiter may still reach its table in the
    // frame it leaves, before the table lets it go: serving it must not seat it again, or it would
    // vanish from a table left waiting on it, and be counted as lost twice.
    if (before == ePeopleState::EXIT_ANGRY && state != ePeopleState::DELETED) return;
    cUserData& user = *cUserData::getInstance();
    switch (state) {
    case ePeopleState::STAND_WAIT:
    case ePeopleState::STAND_ANGRY_1:
    case ePeopleState::STAND_ANGRY_2:
        standByMood(queued);
        return;
    // The group's state becomes STAND_VERY_ANGRY either way, but the members show it only below
    // mood 7.
    case ePeopleState::STAND_VERY_ANGRY:
        m_previousState = before;
        m_state = state;
        if (m_mood < 7) showState(state, queued);
        return;
    case ePeopleState::STAND_HAPPY:
        enterState(state, queued, false);
        return;
    case ePeopleState::SIT_WAIT:
        m_timerKind = TIMER_SIT;
        m_previousState = before;
        // Leaving a hello inside its bonus window raises mood. raiseMood still sees the hello as
        // the state, so it only changes the number, and the cheer is set here instead.
        if (before == ePeopleState::SIT_HELLO && m_bonusWindow > 0.0f) {
            raiseMood(kBonusMood);
            setMembersNow(ePeopleState::SIT_HAPPY);
            queueState(ePeopleState::SIT_WAIT);
            m_state = state;
            startTimer();
        } else {
            enterState(state, queued, true);
        }
        return;
    case ePeopleState::SIT_ORDER_FOOD:
        m_timerKind = TIMER_CHOOSE;
        // The choosing snack delay is armed only while some of it is left; stepSnackTimers counts
        // it only in SIT_ORDER_FOOD.
        if (m_choosingDelay > 0.0f) m_choosingArmed = true;
        enterState(state, queued, true);
        return;
    case ePeopleState::SIT_ORDER_SNACK:
        m_timerKind = TIMER_SNACK;
        // The snack task carries the current mood as its count.
        if (m_table) {
            m_table->setTaskState(TASK_SNACK_WANTED);
            m_table->setTaskCount(m_mood);
        }
        // The snack bonus window opens for inc_mood_snack seconds, and update counts it down.
        m_bonusWindow = m_lookIncMoodSnack;
        enterState(state, queued, true);
        return;
    // Eating arms its snack delay only while some of it is left. A bonus window still open makes
    // the members cheer before they eat.
    case ePeopleState::SIT_EAT:
        if (m_eatingDelay > 0.0f) m_eatingArmed = true;
        m_previousState = before;
        m_state = state;
        if (m_bonusWindow > 0.0f) {
            raiseMood(kBonusMood);
            setMembersNow(ePeopleState::SIT_HAPPY);
            queueState(ePeopleState::SIT_EAT);
        } else {
            setMembersNow(ePeopleState::SIT_EAT);
        }
        m_timerKind = TIMER_EAT;
        startTimer();
        return;
    case ePeopleState::SIT_DRINK:
        // A drink is ignored while one is already on. m_state is not changed here, so the members
        // return to the state the group keeps.
        if (before == ePeopleState::SIT_DRINK) return;
        if (before == ePeopleState::SIT_WAIT && m_bonusWindow > 0.0f) {
            // Only the members drink: the group itself goes on waiting for its food. Left in the
            // drink, its next mood loss would keep it angry until the food came.
            showState(state, queued);
        } else {
            showState(state, queued);
            queueState(ePeopleState::SIT_HAPPY);
        }
        queueState(before);
        // Of all the timers, only the sit timer restarts on a drink.
        if (m_timerKind == TIMER_SIT) startTimer();
        return;
    case ePeopleState::SIT_HELLO:
        m_timerKind = TIMER_SIT;
        // The hello opens a bonus window for the step it answers: food after waiting (once per
        // arming), the order after choosing, and the bill after eating. The window is read when
        // the group leaves the hello.
        if (before == ePeopleState::SIT_WAIT) {
            m_bonusWindow = m_foodWindowArmed ? m_incMoodFood : 0.0f;
            m_foodWindowArmed = false;
        } else if (before == ePeopleState::SIT_ORDER_FOOD) {
            m_bonusWindow = m_incMoodOrder;
        } else if (before == ePeopleState::SIT_EAT) {
            m_bonusWindow = m_incMoodPay;
        }
        enterState(state, queued, true);
        return;
    case ePeopleState::SIT_ANGRY:
    case ePeopleState::SIT_HAPPY:
        m_timerKind = TIMER_SIT;
        enterState(state, queued, true);
        return;
    // Restores the state, timer kind and time left saved when the snack began. The group's own
    // state therefore never holds RETURN_FROM_ORDER_SNACK.
    case ePeopleState::RETURN_FROM_ORDER_SNACK:
        m_snackOrder = false;
        m_previousState = before;
        m_state = m_savedState;
        m_timerKind = m_savedTimerKind;
        m_timerLeft = m_savedTimerLeft;
        // Mood is raised directly rather than through raiseMood, so no reactions are queued
        // besides the cheer.
        if (m_bonusWindow > 0.0f) {
            m_mood = clampMood(m_mood + kBonusMood);
            setMembersNow(ePeopleState::SIT_HAPPY);
            queueState(m_savedState);
        } else {
            showState(m_savedState, queued);
        }
        if (m_table) m_table->setTaskState(TASK_SERVED);
        return;
    // The loss is counted once, since a repeat returns early. It frees a VIP reservation, costs a
    // life and the lost-customer cash change, and cash is not allowed below 0.
    case ePeopleState::EXIT_ANGRY:
        if (before == ePeopleState::EXIT_ANGRY) return;
        m_timerKind = TIMER_STAND;
        if (m_vip) {
            ++user.vipLost;
            if (m_reservedTable) m_reservedTable->setVipReserved(false);
            m_reservedTable = nullptr;
        } else {
            ++user.customersLost;
        }
        user.lives -= 1;
        m_previousState = before;
        m_state = state;
        setMembersNow(state);
        startTimer();
        disappear();
        user.cash += user.lostCustomerCashChange;
        if (user.cash < 0) user.cash = 0;
        play(isFemale() ? "PEOPLE_EXIT_ANGRY_F" : "PEOPLE_EXIT_ANGRY_M");
        return;
    // A bonus window still open adds its mood before the group leaves.
    case ePeopleState::EXIT_HAPPY:
        m_timerKind = TIMER_SIT;
        if (m_vip) {
            if (m_reservedTable) m_reservedTable->setVipReserved(false);
            m_reservedTable = nullptr;
            ++user.vipServed;
        } else {
            ++user.customersServed;
        }
        if (m_bonusWindow > 0.0f) m_mood = clampMood(m_mood + kBonusMood);
        m_previousState = before;
        m_state = state;
        setMembersNow(state);
        startTimer();
        if (cTrophyManager* trophies = cTrophyManager::getInstance()) trophies->onCustomerServed();
        disappear();
        play(isFemale() ? "PEOPLE_EXIT_HAPPY_F" : "PEOPLE_EXIT_HAPPY_M");
        return;
    case ePeopleState::DELETED:
        m_previousState = before;
        m_state = state;
        setMembersNow(state);
        return;
    default:
        return;
    }
}

// ---- timers ----

bool cPeople::moodTimerPaused() const {
    // Mood loss stops while the group is dragged or returning, while the waiter's queue holds a
    // marker for its table, while the waiter entertains, and while the tutorial has frozen time.
    if (m_dragged || m_returning) return true;
    iLevelContext* context = getLevelContext();
    if (!context) return false;
    if (m_table) {
        const cGMWaypointQueue* queue = context->getWaiterQueue();
        if (queue && queue->hasMarkerFor(*m_table)) return true;
    }
    if (context->isWaiterEntertaining()) return true;
    return context->isTutorialRunning() && context->isTimeFrozen();
}

void cPeople::stepTimer(f32 step) {
    const bool moodTimer = m_timerKind == TIMER_STAND || m_timerKind == TIMER_SIT;
    if (moodTimer && moodTimerPaused()) return;
    m_timerLeft -= step;
    // When the level's time is below 0 and no group is left in line, eating runs
    // closed_speed_factor times as fast: with a factor of 3, each frame takes 3 steps off in all.
    if (m_timerKind == TIMER_EAT && cUserData::getInstance()->timeLeft < 0.0f) {
        cPeopleList* line = cPeopleList::getInstance();
        if (!line || line->getGroupCount() == 0) m_timerLeft -= step * (m_closedSpeedFactor - 1.0f);
    }
    // The low-mood effect plays at most once per group, when mood 1 is about to run out.
    if (moodTimer && m_timerLeft < m_lowMoodTime && m_mood == 1 && !m_lowMoodShown) {
        m_lowMoodShown = true;
        cCurveController* effect = createCurveController(this, CURVE_USE_GAME_TIMER | CURVE_AUTO_DESTROY);
        effect->setCurve(m_lowMoodCurve, m_lowMoodFolder);
    }
    if (m_timerLeft <= 0.0f) onTimerExpired();
}

void cPeople::onTimerExpired() {
    switch (m_timerKind) {
    // Standing: a mood point is lost, the timer restarts, and the standing state is derived again
    // from the new mood.
    case TIMER_STAND:
        lowerMood();
        startTimer();
        setState(ePeopleState::STAND_WAIT, true);
        break;
    // Seated: the members flash SIT_ANGRY now. setState SIT_ANGRY overwrites the group's state,
    // and back restores it as the queued state that follows.
    case TIMER_SIT: {
        lowerMood();
        startTimer();
        const ePeopleState back = m_state;
        setState(ePeopleState::SIT_ANGRY, false);
        setState(back, true);
        break;
    }
    // Choosing is over. The hello calls the waiter to take the order for this table, with a task
    // count of 1.
    case TIMER_CHOOSE:
        startTimer();
        setState(ePeopleState::SIT_HELLO, false);
        if (m_table) {
            m_table->setTaskState(TASK_TAKE_ORDER);
            m_table->setTaskTable(m_table->getNumber());
            m_table->setTaskCount(1);
        }
        play("PEOPLE_MENU_DOWN");
        break;
    // Eating is over, and the bill task carries the current mood as its count.
    case TIMER_EAT:
        startTimer();
        setState(ePeopleState::SIT_HELLO, false);
        if (m_table) {
            m_table->setTaskState(TASK_BILL);
            m_table->setTaskTable(m_table->getNumber());
            m_table->setTaskCount(m_mood);
        }
        break;
    // An unserved snack costs a mood point. If it was ordered while choosing, another may still
    // come while eating. While m_snackOrder is set the order is asked again with a fresh snack
    // timer; otherwise the saved stage resumes.
    case TIMER_SNACK:
        if (m_savedState == ePeopleState::SIT_ORDER_FOOD) m_snackWhileEating = true;
        lowerMood();
        setState(ePeopleState::SIT_ANGRY, false);
        if (m_snackOrder) {
            setState(ePeopleState::SIT_ORDER_SNACK, true);
            m_timerKind = TIMER_SNACK;
            startTimer();
        } else {
            setState(ePeopleState::RETURN_FROM_ORDER_SNACK, true);
        }
        break;
    default:
        break;
    }
}

// A snack interrupts choosing or eating and resumes it, so its delay runs only in that state: one
// that fired later would restore a stage the group has left, or call a paid table back to serve.
void cPeople::stepSnackTimers(f32 step) {
    // Each delay fires once. It saves the state, timer kind and time left, so that
    // RETURN_FROM_ORDER_SNACK can resume exactly where the group stopped.
    if (m_choosingArmed && m_snackWhileChoosing && m_state == ePeopleState::SIT_ORDER_FOOD) {
        m_choosingDelay -= step;
        if (m_choosingDelay <= 0.0f) {
            m_savedState = ePeopleState::SIT_ORDER_FOOD;
            m_savedTimerKind = TIMER_CHOOSE;
            m_savedTimerLeft = m_timerLeft;
            m_choosingArmed = false;
            setState(ePeopleState::SIT_ORDER_SNACK, false);
        }
    }
    if (m_eatingArmed && m_snackWhileEating && m_state == ePeopleState::SIT_EAT) {
        m_eatingDelay -= step;
        if (m_eatingDelay <= 0.0f) {
            m_savedState = ePeopleState::SIT_EAT;
            m_savedTimerKind = TIMER_EAT;
            m_savedTimerLeft = m_timerLeft;
            m_eatingArmed = false;
            setState(ePeopleState::SIT_ORDER_SNACK, false);
        }
    }
}

void cPeople::playStateSounds() {
    // Sounds play once per change of the front member's shown state, not once per frame.
    const i32 shown = i32(m_members.front()->getState());
    if (shown == m_lastSoundState) return;
    m_lastSoundState = shown;
    const eHumanLook look = m_members.front()->getLook();
    switch (ePeopleState(shown)) {
    case ePeopleState::STAND_VERY_ANGRY:
    case ePeopleState::SIT_ANGRY:
        play(isFemale() ? "PEOPLE_ANGRY_F" : "PEOPLE_ANGRY_M");
        break;
    case ePeopleState::STAND_HAPPY:
        // m_silentHappy mutes a single standing happy sound and then clears.
        if (m_silentHappy) {
            m_silentHappy = false;
            break;
        }
        // fall through
    case ePeopleState::SIT_HAPPY: {
        // Indexed by the front member's look.
        static const char* const happy[] = {"PEOPLE_HAPPY_F_1", "PEOPLE_HAPPY_M_1", "PEOPLE_HAPPY_F_2",
                                            "PEOPLE_HAPPY_M_2"};
        play(happy[i32(look)]);
        break;
    }
    // Whether the sit sound plays depends on m_sitSound, which standByMood sets.
    case ePeopleState::SIT_ORDER_FOOD:
        if (m_sitSound) play("PEOPLE_SIT");
        break;
    case ePeopleState::SIT_EAT:
        if (m_eatSound) play("PEOPLE_EAT");
        break;
    case ePeopleState::SIT_DRINK:
        play("PEOPLE_DRINK");
        break;
    default:
        break;
    }
}

// ---- frame ----

void cPeople::update() {
    iGMObject::update();
    const f32 step = gameStep();
    // Sounds still play in the frame the group is DELETED; everything after that stops there.
    if (m_state != ePeopleState::DELETED) stepTimer(step);
    playStateSounds();
    if (m_state == ePeopleState::DELETED) return;

    // At mood 0 the group leaves angrily, drops any drag, and clears hover and hold on every
    // member.
    if (m_mood == 0) {
        setState(ePeopleState::EXIT_ANGRY, true);
        if (m_grabbedMember >= 0 && m_dragged) {
            m_dragged = false;
            m_returning = false;
            // The floor lets go too: it would otherwise keep a group that is released once gone.
            iLevelContext* context = getLevelContext();
            if (context && context->getDraggedGroup() == this) context->setDraggedGroup(nullptr);
        }
        m_grabbedMember = -1;
        m_hoveredMember = -1;
        for (cHuman* member : m_members) {
            member->setHovered(false);
            member->setHeld(false);
        }
    }
    // The window counts down by the step. A value that falls below 0 is zeroed on the following
    // frame.
    m_bonusWindow = m_bonusWindow > 0.0f ? m_bonusWindow - step : 0.0f;
    stepSnackTimers(step);

    // Placement priority: seated first, then in line when not dragged, then under the pointer.
    if (m_seated)
        placeSeated();
    else if (!m_dragged)
        placeInLine();
    else
        placeAtPointer();
    placeMoodBar();
}

// The pointer is turned into the location's space. Over a table that takes the group, the members
// preview on its chairs; otherwise they follow the pointer in a line.
void cPeople::placeAtPointer() {
    iLevelContext* context = getLevelContext();
    UI::cControl* location = context ? context->getLocationControl() : nullptr;
    if (location) {
        sMatrix3 inverse;
        location->getWorldMatrix().inverse(inverse);
        m_dragPoint = getMousePosition() * inverse;
    } else {
        m_dragPoint = getMousePosition();
    }
    cTable* table = context ? context->getHoveredTable() : nullptr;
    if (!(table && acceptsTable(table) && placeOnPreview(table))) placeDragged();
}

void cPeople::updateDepth() {
    // Groups that are leaving or returning keep their depth.
    if (m_state == ePeopleState::EXIT_ANGRY || m_state == ePeopleState::EXIT_HAPPY || m_returning) return;
    iGMObject::updateDepth();
}

// ---- placement ----

void cPeople::layOutInLine() {
    // The first member stands furthest right: with 3 members and a spacing of 40, the x values are
    // 80, 40 and 0. Depth steps the same way by deep_offset_for_people_in_queue.
    const i32 n = getMemberCount();
    for (i32 i = 0; i < n; ++i) {
        cHuman* member = m_members[i];
        member->setPositionKeepDepth(sVector2(f32(n - 1 - i) * m_memberSpacing.x, 0.0f));
        member->setFacing(0);
        member->setDeep(f32(n - 1 - i) * m_lineDeepStep);
    }
}

void cPeople::placeOnChair(cHuman& member, const cChair& chair) {
    // A chair facing 0 negates the seat's x: a seat offset of (10, -5) becomes the chair position
    // plus (-10, -5).
    const sVector2& seat = member.getOffsetOfChair();
    // The chair's place is relative to the table, where the group stands.
    member.setPositionKeepDepth(chair.getPosition() + sVector2(chair.getFacing() == 0 ? -seat.x : seat.x, seat.y));
    member.setDeep(chair.getDeep());
}

void cPeople::placeInLine() {
    layOutInLine();
    // The state is reset only when the layout changes, not on every frame.
    if (m_layout != LAYOUT_LINE) {
        m_layout = LAYOUT_LINE;
        setState(ePeopleState::STAND_WAIT, false);
    }
}

void cPeople::placeDragged() {
    // Only the grab's x offset is kept; the height follows the pointer less the drag shift.
    UI::cControl::setPosition(m_dragPoint - m_dragShift + sVector2(m_grabOffset.x, 0.0f));
    layOutInLine();
    // Not over a table, so no group is marked as dropped.
    if (iLevelContext* context = getLevelContext()) context->setDroppedGroup(nullptr);
    m_members.front()->setHovered(true);
    setDeep(m_dragPoint.y + kDragDeep);
    if (m_layout != LAYOUT_DRAGGED) {
        m_layout = LAYOUT_DRAGGED;
        setState(ePeopleState::STAND_WAIT, false);
    }
}

// A table takes the group when it has enough chairs, no group and no task, and the group is
// neither leaving angrily nor deleted. A VIP group takes only the reserved table with its reserved
// number.
bool cPeople::acceptsTable(const cTable* table) const {
    if (table->getChairCount() < getMemberCount() || table->getGroup() || table->getTaskState() != TASK_NONE)
        return false;
    if (m_state == ePeopleState::EXIT_ANGRY || m_state == ePeopleState::DELETED) return false;
    if (m_vip) return table->isVipReserved() && table->getNumber() == m_reservedTableNumber;
    return true;
}

// Tries each rotation of the members around the chairs. More matches win, then fewer mismatches,
// and the earliest start wins ties. A member without a colour never matches, and a chair without
// one never mismatches. For members {A, none} on chairs {B, A, none}: start 0 gives 0 matches and
// 2 mismatches, start 1 gives 1 and 0, start 2 gives 0 and 1, so start 1 wins.
cPeople::sSeating cPeople::bestSeating(const eColor* members, i32 memberCount, const eColor* chairs, i32 chairCount) {
    sSeating best;
    best.mismatches = 9999999;
    for (i32 s = 0; s < chairCount; ++s) {
        sSeating candidate;
        candidate.start = s;
        for (i32 j = 0; j < memberCount; ++j) {
            const eColor chair = chairs[(s + j) % chairCount];
            if (members[j] != eColor::NO_COLOR && members[j] == chair)
                ++candidate.matches;
            else if (chair != eColor::NO_COLOR && chair != members[j])
                ++candidate.mismatches;
        }
        if (candidate.matches > best.matches ||
            (candidate.matches == best.matches && candidate.mismatches < best.mismatches))
            best = candidate;
    }
    return best;
}

bool cPeople::placeOnPreview(cTable* table) {
    const i32 chairs = table->getChairCount();
    eColor memberColors[kMaxMembers];
    eColor chairColors[cTable::kMaxChairs];
    for (i32 j = 0; j < getMemberCount(); ++j) memberColors[j] = m_members[j]->getCustomerColor();
    for (i32 c = 0; c < chairs; ++c) chairColors[c] = table->getChair(c)->getChairColor();
    const sSeating best = bestSeating(memberColors, getMemberCount(), chairColors, chairs);
    // The combo count is the score per match times the number of matches.
    if (best.matches > 0) table->setComboCount(m_chairColorCombo * best.matches);
    for (i32 j = 0; j < getMemberCount(); ++j) {
        // Seats wrap around, so with 4 chairs and start 3, member 1 sits on chair 0.
        const i32 index = (best.start + j) % chairs;
        cChair* chair = table->getChair(index);
        cHuman* member = m_members[j];
        member->setFacing(chair->getFacing());
        placeOnChair(*member, *chair);
        member->setChairIndex(index);
    }
    if (iLevelContext* context = getLevelContext()) context->setDroppedGroup(this);
    if (m_layout != LAYOUT_TABLE) {
        m_layout = LAYOUT_TABLE;
        setState(ePeopleState::SIT_WAIT, false);
    }
    UI::cControl::setPosition(table->getPosition());
    setDeep(table->getDeep());
    return true;
}

void cPeople::placeSeated() {
    // Members go back to the chairs they were given in the preview. An index with no chair leaves
    // that member where it is.
    if (!m_table) return;
    for (cHuman* member : m_members) {
        if (const cChair* chair = m_table->getChair(member->getChairIndex())) placeOnChair(*member, *chair);
    }
}

void cPeople::placeMoodBar() {
    iLevelContext* context = getLevelContext();
    const cTable* table = m_table;
    if (!table && m_dragged && context) table = context->getHoveredTable();
    // At a table, or dragged over one, the bar uses the offset for that table's size; in line it
    // uses the offset above the people.
    m_moodBar->setPosition(table ? m_moodOffsetAtTable[i32(table->getSize())] : m_moodOffsetInLine);
    // While the front member is still appearing, the bar is neither shown nor updated.
    if (m_members.front()->getState() == ePeopleState::SHOWING) return;
    m_moodBar->show();
    // The bar fills as mood falls: mood 9 gives 0 and mood 3 gives 2/3. setProgress is called only
    // when the fraction changes.
    const f32 fraction = 1.0f - f32(m_mood) / 9.0f;
    if (fraction != m_moodShown) {
        m_moodShown = fraction;
        m_moodBar->setProgress(fraction);
    }
}

// ---- line ----

void cPeople::appear() {
    cCurveController* effect = createCurveController(this, CURVE_USE_GAME_TIMER | CURVE_AUTO_DESTROY);
    effect->setCurve(m_appearCurve, m_appearFolder);
    effect->finishedEvent.subscribe(makeDelegate(this, &cPeople::onAppearEnd));
    show();
    enable();
    activate();
    for (cHuman* member : m_members) {
        member->setState(ePeopleState::SHOWING);
        member->show();
        member->enable();
        member->activate();
    }
    play(isFemale() ? "PEOPLE_APPEAR_F" : "PEOPLE_APPEAR_M");
}

// When the appear curve ends, the members stand waiting and the group derives its standing state
// from its mood.
void cPeople::onAppearEnd(cCurveController*) { resetToStanding(); }

void cPeople::disappear() {
    // Only the first call starts the fade, and the group is deleted when the fade ends.
    if (m_disappearing) return;
    m_disappearing = true;
    cCurveController* effect = createCurveController(this, CURVE_USE_GAME_TIMER | CURVE_AUTO_DESTROY);
    effect->setCurve(m_disappearCurve, m_disappearFolder);
    effect->finishedEvent.subscribe(makeDelegate(this, &cPeople::onDisappearEnd));
}

void cPeople::onDisappearEnd(cCurveController*) { setState(ePeopleState::DELETED, true); }

// Hover is refused while seated (SIT_WAIT to SIT_HAPPY) and while appearing, and no member is
// tested while the line is locked. Only the front member shows the hover, whichever member was
// hit; the return value says whether any member was.
bool cPeople::updateHover(bool allowed) {
    const i32 state = i32(m_state);
    if (state >= i32(ePeopleState::SIT_WAIT) && state <= i32(ePeopleState::SIT_HAPPY)) allowed = false;
    if (m_members.front()->getState() == ePeopleState::SHOWING) allowed = false;
    m_hoveredMember = -1;
    if (allowed) {
        sMatrix3 inverse;
        getWorldMatrix().inverse(inverse);
        const sVector2 point = getMousePosition() * inverse;
        const cPeopleList* line = cPeopleList::getInstance();
        const bool locked = line && line->isLocked();
        for (i32 i = 0; i < getMemberCount() && !locked; ++i) {
            if (m_members[i]->hitTest(point)) {
                m_hoveredMember = i;
                break;
            }
        }
    }
    for (i32 i = 0; i < getMemberCount(); ++i) m_members[i]->setHovered(i == 0 && m_hoveredMember >= 0);
    return m_hoveredMember >= 0;
}

// A drag needs a hovered member. The grab offset is measured in the location's space, the same
// space as placeAtPointer's drag point; m_returning pauses mood loss and keeps the depth.
void cPeople::beginDrag() {
    if (m_hoveredMember < 0 || m_dragged) return;
    if (iLevelContext* context = getLevelContext()) {
        context->setDraggedGroup(this);
        if (UI::cControl* location = context->getLocationControl()) {
            sMatrix3 inverse;
            location->getWorldMatrix().inverse(inverse);
            m_grabOffset = getMousePosition() * inverse - getPosition();
        }
    }
    m_grabbedMember = m_hoveredMember;
    m_members[m_grabbedMember]->setHeld(true);
    m_hoveredMember = -1;
    m_dragged = true;
    m_returning = true;
}

// m_returning stays set. The context's dragged group is cleared only when it is this group.
void cPeople::endDrag() {
    if (m_grabbedMember >= 0) m_members[m_grabbedMember]->setHeld(false);
    iLevelContext* context = getLevelContext();
    if (context && context->getDraggedGroup() == this) context->setDraggedGroup(nullptr);
    m_grabbedMember = -1;
    m_hoveredMember = -1;
    m_dragged = false;
}

