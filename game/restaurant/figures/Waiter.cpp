/*
 * Drives the player's waiter. Clicked objects go into a waypoint queue, and startNextTarget takes
 * the head and asks the path finder for a route. walk moves him along that route each frame, and
 * arrive passes the reached object to act, or to the podium and phone handlers, which may keep the
 * target over several frames. Two hands hold item types as task states, each with a table number
 * and a count; performAction puts items in or takes them out, and compactHands moves a lone item
 * into hand 0. Each update first marks and times out items whose table or car has gone, then
 * moves, animates, places the hands on the body and updates tiredness.
 */
#include "restaurant/figures/Waiter.h"

#include <algorithm>
#include <cmath>

#include "core/Conversions.h"
#include "core/Ini.h"
#include "core/LogHook.h"
#include "progress/UserData.h"
#include "restaurant/effects/Effects.h"
#include "restaurant/effects/SeatingFx.h"
#include "restaurant/figures/CustomerGroup.h"
#include "restaurant/level/LevelContext.h"
#include "restaurant/level/Pathfind.h"
#include "restaurant/level/Upgrades.h"
#include "restaurant/objects/AnimationSet.h"
#include "restaurant/objects/Drive.h"
#include "restaurant/objects/Items.h"
#include "restaurant/objects/Kitchen.h"
#include "restaurant/objects/Podium.h"
#include "restaurant/objects/Table.h"
#include "restaurant/objects/Waypoints.h"
#include "ui/DebugText.h"
#include "ui/Picture.h"
#include "ui/UIResources.h"
#include "ui/UISettings.h"

namespace {

// The code uses item type values as task codes too: an object whose task state is one of them
// offers that item, so such a code can go straight into a hand.
const i32 kFood = i32(eItemType::FOOD);
const i32 kDrink = i32(eItemType::DRINK);
const i32 kSnack = i32(eItemType::SNACK);
const i32 kDirtyPlate = i32(eItemType::DIRTY_PLATE);
const i32 kOrder = i32(eItemType::ORDER);
// Codes from 0 up to below this name an item; itemGiven and performAction's default case reject
// any other.
const i32 kItemTypes = kOrder + 1;
// The mood scored for a bill when the table has no group left to ask.
const i32 kBestMood = 9;
// A frame's time left below this is spent.
const f32 kTimeEpsilon = 0.00001f;
// Two seconds from stale to dropped.
const f64 kStaleStart = 1.0;
// The countdown loses this much per second, so kStaleStart of 1.0 lasts 1.0 / 0.5 = 2 seconds.
const f64 kStaleRate = 0.5;

// These values index the name table in play, so both lists must keep the same order.
enum eSound : i32 {
    SOUND_FOOD_TAKE, SOUND_CLEAR, SOUND_ORDER_BRING, SOUND_ORDER_TAKE, SOUND_SNACK_TAKE, SOUND_DRINK_TAKE,
    SOUND_SNACK_BRING, SOUND_SPEAK, SOUND_SING_1
};

// Built once, so playing allocates nothing.
void play(eSound sound) {
    static const LMH::String names[] = {"WAITER_FOOD_TAKE",  "WAITER_CLEAR",      "WAITER_ORDER_BRING",
                                        "WAITER_ORDER_TAKE", "WAITER_SNACK_TAKE", "WAITER_DRINK_TAKE",
                                        "WAITER_SNACK_BRING", "WAITER_SPEAK",     "WAITER_SING_1"};
    UI::getSoundHook()(names[sound]);
}

bool isIdleAnim(eWaiterAnim anim) {
    return anim == eWaiterAnim::STAND || anim == eWaiterAnim::STAND_1 || anim == eWaiterAnim::STAND_2;
}

// Carried items are shown only in these looks (see placeHands); singing, speaking and the tired
// look hide them.
bool isCarryingAnim(eWaiterAnim anim) {
    return isIdleAnim(anim) || anim == eWaiterAnim::RUN || anim == eWaiterAnim::RUN_1 || anim == eWaiterAnim::RUN_2;
}

// Any other state means the group is still there and waiting.
bool hasLeft(const iSeatedGroup* group) {
    return group->getState() == ePeopleState::EXIT_ANGRY || group->getState() == ePeopleState::DELETED;
}

// The item a visit to the object puts into a free hand; kNoItem for none. A table that keeps its
// dirty plates gives none.
i32 itemGiven(const iGMObject& object) {
    const i32 task = object.getTaskState();
    if (task < 0 || task >= kItemTypes) return kNoItem;
    // A table that keeps its dirty plates is skipped here as act skips it, so countHandsToHold
    // reserves no hand for it.
    if (task == TASK_CLEAR_TABLE && object.getKind() == eObjectKind::TABLE &&
        static_cast<const cTable&>(object).keepDirtyPlates())
        return kNoItem;
    return task;
}

// A visit that takes from the hands whatever they hold for it by then.
bool takesFromHands(i32 task) {
    return task == TASK_TRASH || task == TASK_ORDER_TICKET || task == TASK_FOOD_DUE || task == TASK_DRIVE_FOOD_DUE ||
           task == TASK_SERVED || task == TASK_SNACK_WANTED;
}

template <class T>
void readKey(const iIni& ini, const LMH::String& section, const char* key, T& value) {
    LMH::fromString(ini.getValue(section, key), value);
}

}  // namespace

const char* const cWaiter::kIniName = "config/game/waiter.ini";

// Each new waiter restarts the saved chain counters from zero; without user data nothing is reset.
cWaiter::cWaiter(UI::cControl* parent) : iGMObject(parent) {
    if (cUserData* user = cUserData::getInstance())
        for (i32& counter : user->chainCounters) counter = 0;
}

cWaiter::~cWaiter() = default;

// The order matters: the queue must exist before anything queues a target, and load must add the
// packs before STAND is chosen as the pack.
void cWaiter::create() {
    iGMObject::create();
    m_queue.reset(new cGMWaypointQueue());
    load(UI::requireIni(LMH::String(kIniName)), "COMMON");
    for (cGMItem*& hand : m_hands) {
        hand = new cGMItem(this);
        hand->init();
    }
    setAnimation(eWaiterAnim::STAND);
}

void cWaiter::load(const iIni& ini, const LMH::String& section) {
    iGMObject::load(ini, section);
    if (ini.hasSection("PICTURE_BODY")) getPicture()->load(ini, "PICTURE_BODY");
    const cEnumNameTable<eWaiterAnim>& names = enumNames<eWaiterAnim>();
    // Animation values up to RUN_2 are loaded. Those from RUN on need all eight facing directions,
    // the rest need a section of their own, and one whose data is missing is skipped and keeps any
    // pack it had.
    for (i32 anim = 0; anim <= i32(eWaiterAnim::RUN_2); ++anim) {
        const LMH::String& name = names.getName(eWaiterAnim(anim));
        cAnimationPack pack;
        const bool run = anim >= i32(eWaiterAnim::RUN);
        if (run ? !pack.loadEightDirections(ini, name) : !ini.hasSection(name)) continue;
        if (run) {
            pack.setDirectionMode(cAnimationPack::DIRECTIONS_EIGHT);
        } else {
            pack.getEntry(0).load(ini, name);
            pack.setDirectionMode(cAnimationPack::DIRECTIONS_SINGLE);
        }
        // findOrAddPack replaces a pack of the same name, so a later load overrides an earlier
        // one.
        getAnimationSet().findOrAddPack(name) = std::move(pack);
    }
    readKey(ini, section, "moving_speed", m_movingSpeed);
    // The speed gained per WAITER upgrade level; getSpeed multiplies it by the current level.
    m_speedStep = getUpgradeValue(eUpgrade::WAITER);
    getAnimationSet().setPackName(names.getName(eWaiterAnim::STAND));
    readKey(ini, section, "effect_score_offset", m_scoreOffset);
    readKey(ini, section, "effect_combo_offset", m_comboOffset);
    readKey(ini, section, "time_speak", m_talkTime);
    m_scoreValues.load(UI::requireIni(LMH::String(kScoreIni)));
    readKey(ini, "TIRED", "actions_to_activate", m_actionsToTire);
    readKey(ini, "TIRED", "active_time", m_tiredTime);
    // Sections MOTION_BLUR_EFFECT_1 to _3 fill entries 0 to 2; walk reads entry level - 1 for
    // WAITER levels 1 to 3.
    for (i32 level = 0; level < kBlurLevels; ++level) {
        const LMH::String blur = "MOTION_BLUR_EFFECT_" + LMH::toString(level + 1);
        readKey(ini, blur, "delay", m_blurDelay[level]);
        readKey(ini, blur, "start_alpha", m_blurStartAlpha[level]);
        readKey(ini, blur, "speed_alpha", m_blurSpeedAlpha[level]);
    }
}

// ---- the hands ----

i32 cWaiter::freeHand() const {
    // Hand 0 is tried first; -1 means both hands are full.
    for (i32 hand = 0; hand < kHands; ++hand)
        if (m_hands[hand]->getTaskState() == kNoItem) return hand;
    return -1;
}

void cWaiter::emptyHand(i32 hand) {
    m_hands[hand]->setTaskState(kNoItem);
    m_hands[hand]->setTaskTable(0);
    m_hands[hand]->setTaskCount(0);
    m_snackReserved[hand] = false;
    m_stale[hand] = false;
    // The full countdown is restored so the next item to go stale gets its whole two seconds.
    m_staleCountdown[hand] = kStaleStart;
}

void cWaiter::compactHands() {
    cGMItem& first = *m_hands[0];
    cGMItem& second = *m_hands[1];
    // Only hand 1 moving into an empty hand 0 is handled; two items, or an empty hand 1, stay as
    // they are, so a single item is drawn at hand 0's place.
    if (first.getTaskState() != kNoItem || second.getTaskState() == kNoItem) return;
    first.setTaskState(second.getTaskState());
    first.setTaskTable(second.getTaskTable());
    first.setTaskCount(second.getTaskCount());
    // What is promised or stale about the item goes with it.
    m_snackReserved[0] = m_snackReserved[1];
    m_stale[0] = m_stale[1];
    m_staleCountdown[0] = m_staleCountdown[1];
    emptyHand(1);
}

i32 cWaiter::findHand(i32 type, i32 table) const {
    for (i32 hand = 0; hand < kHands; ++hand)
        if (m_hands[hand]->getTaskState() == type && (table < 0 || m_hands[hand]->getTaskTable() == table))
            return hand;
    return -1;
}

bool cWaiter::dropFirst(i32 type, i32 table) {
    const i32 hand = findHand(type, table);
    if (hand < 0) return false;
    emptyHand(hand);
    // Compacting right after keeps a remaining item in hand 0.
    compactHands();
    return true;
}

// Fills the first free hand. The table number comes from the source only when withTable is set, so
// dirty plates carry table 0, while the count is copied from any source. With both hands full
// nothing changes and false is returned.
bool cWaiter::take(i32 type, const iGMObject* from, bool withTable) {
    const i32 hand = freeHand();
    if (hand < 0) return false;
    m_hands[hand]->setTaskState(type);
    m_hands[hand]->setTaskTable(from && withTable ? from->getTaskTable() : 0);
    m_hands[hand]->setTaskCount(from ? from->getTaskCount() : 0);
    return true;
}

bool cWaiter::performAction(i32 code) {
    // The object being visited; with none, items are taken with table 0 and count 0.
    const iGMObject* from = getCurrentTarget();
    switch (code) {
    case TASK_FOOD_READY:
        if (!take(kFood, from, true)) return false;
        play(SOUND_FOOD_TAKE);
        return true;
    case TASK_CLEAR_TABLE:
        if (!take(kDirtyPlate, from, false)) return false;
        play(SOUND_CLEAR);
        return true;
    case TASK_TRASH: {
        // Orders are never thrown away.
        bool dropped = false;
        // Every item that isn't an order is dropped and the hands are compacted once; false when
        // only orders, or nothing, were held.
        for (i32 hand = 0; hand < kHands; ++hand) {
            const i32 type = m_hands[hand]->getTaskState();
            if (type == kOrder || type == kNoItem) continue;
            dropped = true;
            emptyHand(hand);
        }
        compactHands();
        return dropped;
    }
    case TASK_ORDER_TICKET: {
        bool had = false;
        while (dropFirst(kOrder)) had = true;
        if (had) play(SOUND_ORDER_BRING);
        return had;
    }
    case TASK_FOOD_DUE:
    case TASK_DRIVE_FOOD_DUE:
        // Only food for this target's table leaves the hands; with no target the number 0 is
        // looked for exactly, because findHand treats only negative numbers as any table.
        return dropFirst(kFood, from ? from->getTaskTable() : 0);
    case TASK_SERVED:
        // Any drink, whatever table it was taken for.
        return dropFirst(kDrink);
    case TASK_SNACK_WANTED:
        if (!dropFirst(kSnack)) return false;
        play(SOUND_SNACK_BRING);
        return true;
    case TASK_BILL:
        // The bill needs a free hand, but nothing is put into it.
        return freeHand() >= 0;
    default:
        // Only codes that are item types are taken into a hand.
        if (code < 0 || code >= kItemTypes || !take(code, from, true)) return false;
        if (code == kOrder) play(SOUND_ORDER_TAKE);
        if (code == kSnack) play(SOUND_SNACK_TAKE);
        if (code == kDrink) play(SOUND_DRINK_TAKE);
        return true;
    }
}

// ---- targets ----

i32 cWaiter::countHandsToHold(i32 type) const {
    i32 held = 0;
    i32 free = 0;
    for (const cGMItem* hand : m_hands) {
        if (hand->getTaskState() == type) ++held;
        if (hand->getTaskState() == kNoItem) ++free;
    }
    i32 coming = 0;
    const u32 count = m_queue->getCount();
    for (u32 i = 0; i < count; ++i) {
        const iGMObject* object = m_queue->getMarker(i)->getTarget();
        // Clicked twice, an object still gives one.
        if (!object || itemGiven(*object) != type) continue;
        bool earlier = false;
        // Earlier markers are searched for the same object, so each object counts only at its
        // first visit.
        for (u32 j = 0; j < i && !earlier; ++j) earlier = m_queue->getMarker(j)->getTarget() == object;
        if (!earlier) ++coming;
    }
    // Queued items can fill only the hands free now. Example: holding one food with one hand free
    // and two different food sources queued gives 1 + min(1, 2) = 2.
    return held + std::min(free, coming);
}

void cWaiter::addTarget(iGMObject& object) {
    if (object.isLocked()) return;
    // Under the single-target rule a click is ignored while anything is queued, the current target
    // included.
    if (m_singleTarget && !m_queue->isEmpty()) return;
    if (m_noRepeatTarget && repeatsQueuedVisit(object)) return;
    const eObjectKind kind = object.getKind();
    // Each queued snack-station visit is counted so that reserveSnack can promise the snack it
    // will bring to a table clicked later.
    if (kind == eObjectKind::SNACK_STATION) ++m_pendingSnackVisits;
    // Only a plate is kept from being queued twice; any other object may get several markers.
    if (kind != eObjectKind::PLATE || !m_queue->hasMarkerFor(object)) m_queue->push(object);
    // Clicking a table tries to promise it a snack while at least one hand is still unpromised.
    if (kind == eObjectKind::TABLE && (!m_snackReserved[0] || !m_snackReserved[1])) reserveSnack(object);
}

bool cWaiter::repeatsQueuedVisit(const iGMObject& object) const {
    // From the back: the object's last visit, and whether a later one hands him an item.
    bool handedLater = false;
    // i-- > 0 tests before it decrements, so i runs from count - 1 down to 0 and an empty queue
    // returns false.
    for (u32 i = m_queue->getCount(); i-- > 0;) {
        const iGMObject* queued = m_queue->getMarker(i)->getTarget();
        // Example: with the trash queued and a food pickup queued after it, a second click on the
        // trash is no repeat, because the trash will then have food to take; without that later
        // pickup it counts as a repeat.
        if (queued == &object) return !handedLater || !takesFromHands(object.getTaskState());
        if (queued && itemGiven(*queued) != kNoItem) handedLater = true;
    }
    return false;
}

void cWaiter::dropTargets() {
    // Read before the path is cleared, since clearing it makes isWalking false; only a walking
    // waiter gets a standing look, so a song or a call keeps its animation.
    const bool walking = isWalking();
    m_queue->clear();
    m_target = nullptr;
    m_path.clear();
    m_pathIndex = 0;
    m_pendingSnackVisits = 0;
    if (walking) setAnimationMode(false);
}

void cWaiter::reserveSnack(iGMObject& object) {
    // Callers pass only tables. A promise holds only if the table reports a snack order after
    // markSnackOrder; a refused promise leaves the hand open for the next table.
    cTable& table = static_cast<cTable&>(object);
    auto wish = [&table]() {
        table.markSnackOrder();
        return table.hasSnackOrder();
    };
    for (i32 hand = 0; hand < kHands; ++hand) {
        if (m_hands[hand]->getTaskState() != kSnack || m_snackReserved[hand]) continue;
        m_snackReserved[hand] = wish();
        // Only the first carried snack without a promise is tried, whether the table accepts it or
        // not.
        break;
    }
    // Free hands are promised only against pending snack-station visits; each accepted promise
    // uses one up, never going below zero.
    if (m_pendingSnackVisits < 1) return;
    for (i32 hand = 0; hand < kHands; ++hand) {
        if (m_hands[hand]->getTaskState() != kNoItem || m_snackReserved[hand]) continue;
        m_snackReserved[hand] = wish();
        if (m_snackReserved[hand]) m_pendingSnackVisits = std::max(0, m_pendingSnackVisits - 1);
        break;
    }
}

iGMObject* cWaiter::getCurrentTarget() const { return m_target ? m_target->getTarget() : nullptr; }

void cWaiter::startNextTarget() {
    if (m_queue->isEmpty()) return;
    // The head of the queue becomes the target; its marker stays queued until finishTarget removes
    // it.
    m_target = m_queue->getMarker(0);
    iGMObject& object = *m_target->getTarget();
    m_path.clear();
    m_pathIndex = 0;
    iLevelContext* context = getLevelContext();
    cPathfind* finder = context ? context->getPathfind() : nullptr;
    // Without a way to find, or standing at the goal already, he arrives next frame.
    if (!finder || !finder->find(cPathfind::getCellAt(getPosition()), object.getControlPoint(), m_found)) return;
    if (m_found.getPointCount() < 2) {
        // The goal can't be reached: he stays rather than walk on the spot for ever.
        Debug::logLine("game", LEVEL_NOTICE,
                       "The waiter can't reach the " + enumNames<eObjectKind>().getName(object.getKind()) +
                           "; the target is dropped.");
        finishTarget();
        return;
    }
    // Point 0 is the start cell; walk heads for point 1 first, from wherever he stands.
    m_path.assign(m_found.getPoints().begin(), m_found.getPoints().end());
    // A route switches to the running look, counted by the items he carries.
    setAnimationMode(true);
}

f32 cWaiter::getSpeed() const {
    const cUserData* user = cUserData::getInstance();
    const i32 level = user ? user->upgradeLevels[i32(eUpgrade::WAITER)] : 0;
    // Example: moving_speed 200 with a step of 25 at WAITER level 2 gives 200 + 2 × 25 = 250;
    // without user data level 0 is used.
    return m_movingSpeed + f32(level) * m_speedStep;
}

void cWaiter::walk(f32 dt) {
    const cUserData* user = cUserData::getInstance();
    const i32 level = user ? user->upgradeLevels[i32(eUpgrade::WAITER)] : 0;
    // Motion blur runs only for WAITER levels 1 to kBlurLevels. The countdown keeps its remainder
    // between walks and starts at 0, so the first trail comes at once.
    if (level > 0 && level <= kBlurLevels) {
        m_blurCountdown -= dt;
        if (m_blurCountdown <= 0.0f) {
            m_blurCountdown = m_blurDelay[level - 1];
            iLevelContext* context = getLevelContext();
            if (UI::cControl* location = context ? context->getLocationControl() : nullptr)
                (new cFXMotionBlur(location, getPicture(), m_blurSpeedAlpha[level - 1], m_blurStartAlpha[level - 1]))
                    ->init();
        }
    }

    // The negated test below also stops on a NaN speed, since any comparison with NaN is false.
    const f32 speed = getSpeed();
    // A speed of 0 (or less) goes nowhere and never divides by it.
    if (!(speed > 0.0f)) return;
    // Taken once, before the loop can clear the path; the modulo keeps the index inside it.
    const u32 count = u32(m_path.size());
    sVector2 position = getPosition();
    sVector2 step;
    f32 left = dt;
    // The frame's time is spent segment by segment. Example: speed 100 and dt 0.05 give 5 units;
    // with the next point 3 units away he reaches it, 0.02 s remain, and he goes 2 units along the
    // following segment.
    while (left > kTimeEpsilon && !m_path.empty()) {
        const sVector2& next = m_path[(m_pathIndex + 1) % count];
        const sVector2 toNext = next - position;
        const f32 distance = std::sqrt(toNext.x * toNext.x + toNext.y * toNext.y);
        if (distance > left * speed) {
            step = toNext * (left * speed / distance);
            position += step;
            break;
        }
        // A zero-length segment keeps the facing of the last real step.
        if (distance > 0.0f) step = toNext;
        position = next;
        ++m_pathIndex;
        left -= distance / speed;
        // Reaching the last point empties the path, which ends the walk, and update calls arrive
        // in the same frame.
        if (m_pathIndex + 1 >= count) m_path.clear();
    }
    setPosition(position);
    // He faces along the last step taken this frame.
    getAnimationSet().setDirection(step);
}

// ---- arrival ----

void cWaiter::arrive(f32 dt) {
    // update calls this only while m_target is set.
    iGMObject& object = *getCurrentTarget();
    const eObjectKind kind = object.getKind();
    // Reaching the snack station cancels every pending snack visit, however many were queued, so
    // no later table gets a snack promised from them.
    if (kind == eObjectKind::SNACK_STATION) m_pendingSnackVisits = 0;
    // The podium and the phone finish the target themselves, possibly frames later; every other
    // object is acted on and finished at once.
    if (kind == eObjectKind::PODIUM) return arriveAtPodium(object);
    if (kind == eObjectKind::PHONE) return arriveAtPhone(object, dt);
    act(object);
    setAnimationMode(false);
    finishTarget();
}

void cWaiter::arriveAtPodium(iGMObject& object) {
    cPodium& podium = static_cast<cPodium&>(object);
    const i32 state = podium.getTaskState();
    // While the performance runs he keeps this target and starts it each frame; the song and the
    // ENTERTAIN look begin only on the first such frame.
    if (state == TASK_PERFORM) {
        podium.startPerformance();
        if (m_anim == eWaiterAnim::ENTERTAIN) return;
        const cUserData* user = cUserData::getInstance();
        // In endless mode the PODIUM upgrade level picks the song, for example WAITER_SING_2 at
        // level 2.
        if (user && user->mode == eGameMode::ENDLESS)
            UI::getSoundHook()("WAITER_SING_" + LMH::toString(user->upgradeLevels[i32(eUpgrade::PODIUM)]));
        else
            play(SOUND_SING_1);
        setAnimation(eWaiterAnim::ENTERTAIN);
        return;
    }
    // A performance is cancelled when the podium wants something else, or when he is still
    // standing because none was sung; one that ended while he sang is left alone.
    if (state != TASK_NONE || isIdleAnim(m_anim)) podium.cancelPerformance();
    setAnimationMode(false);
    finishTarget();
}

void cWaiter::arriveAtPhone(iGMObject& phone, f32 dt) {
    // Example: with time_speak 2 and 0.5 s frames, the first frame picks up, the next four add to
    // the timer until it reaches 2.0, and the sixth frame hangs up.
    switch (phone.getTaskState()) {
    case TASK_PHONE_RINGING:
        if (m_anim != eWaiterAnim::SPEAK) {
            setAnimation(eWaiterAnim::SPEAK);
            play(SOUND_SPEAK);
        }
        // A zero timer marks a call not yet picked up; the numbers are cleared before the code, as
        // act does.
        if (m_talkTimer == 0.0f) {
            phone.setTaskTable(0);
            phone.setTaskCount(0);
            phone.setTaskState(TASK_PHONE_PICKED_UP);
        }
        return;
    case TASK_PHONE_PICKED_UP:
        if (m_talkTimer < m_talkTime) {
            m_talkTimer += dt;
            return;
        }
        m_talkTimer = 0.0f;
        phone.setTaskTable(0);
        phone.setTaskCount(0);
        phone.setTaskState(TASK_NONE);
        break;
    case TASK_NONE:
        break;
    // In any other phone state he waits at the phone.
    default:
        return;
    }
    setAnimationMode(false);
    finishTarget();
}

void cWaiter::act(iGMObject& object) {
    const i32 state = object.getTaskState();
    const bool atTable = object.getKind() == eObjectKind::TABLE;
    i32 value = object.getTaskCount();
    switch (state) {
    // arrive still finishes a target that has nothing to do.
    case TASK_NONE:
        return;
    case TASK_DRINK_READY:
        // One drink at a time.
        if (findHand(kDrink) >= 0) return;
        break;
    case TASK_CLEAR_TABLE:
        if (atTable && static_cast<cTable&>(object).keepDirtyPlates()) return;
        break;
    // These kitchen calls must come before performAction, which empties the hands and loses the
    // table numbers.
    case TASK_TRASH:
        // Thrown-away food is cooked again for its table.
        if (m_kitchen)
            for (const cGMItem* hand : m_hands)
                if (hand->getTaskState() == kFood) m_kitchen->addOrder(hand->getTaskTable());
        break;
    case TASK_ORDER_TICKET:
        if (m_kitchen)
            for (const cGMItem* hand : m_hands)
                if (hand->getTaskState() == kOrder) m_kitchen->addOrder(hand->getTaskTable());
        break;
    case TASK_DRIVE_FOOD_DUE:
        // The drive's mood is scored instead of the task count.
        if (object.getKind() == eObjectKind::DRIVE) value = static_cast<cDrive&>(object).getMood();
        break;
    case TASK_BILL:
        if (atTable) {
            const iSeatedGroup* group = static_cast<cTable&>(object).getGroup();
            // The bill is scored by the seated group's mood, or kBestMood when nobody is seated.
            value = group ? group->getMood() : kBestMood;
        }
        break;
    default:
        break;
    }
    // A failed act leaves the object's task as it was, so it can be visited again. At a table
    // wanting an order, food or a snack, a carried drink is served instead.
    if (!performAction(state)) {
        const bool servesDrink = state == TASK_TAKE_ORDER || state == TASK_FOOD_DUE || state == TASK_SNACK_WANTED;
        if (servesDrink && atTable) serveDrinkInstead(static_cast<cTable&>(object));
        return;
    }
    // Both integers first, the code last: a table or the drive sets its own number on code 7.
    object.setTaskTable(0);
    object.setTaskCount(0);
    object.setTaskState(TASK_NONE);
    // Handing items in at the trash or the order desk scores nothing; every other act that
    // succeeds is scored with value.
    if (state != TASK_TRASH && state != TASK_ORDER_TICKET) scoreWaiterAction(state, *this, value);
}

void cWaiter::serveDrinkInstead(cTable& table) {
    // A table whose group has just left keeps nobody to drink it.
    if (!table.getGroup() || findHand(kDrink) < 0) return;
    dropFirst(kDrink);
    table.serveDrink();
}

void cWaiter::finishTarget() {
    // Every finished target adds one to m_actionsDone, whether the act succeeded or not and even
    // when the target was unreachable; updateTiredness compares the count with
    // actions_to_activate.
    m_queue->remove(m_target);
    m_target = nullptr;
    m_path.clear();
    ++m_actionsDone;
}

// ---- per frame ----

void cWaiter::update() {
    iGMObject::update();
    const f32 dt = getGameTimeDelta();
    // Stale items are marked and timed out before he moves, so an item dropped this frame is not
    // counted in the look chosen on arrival.
    checkStaleItems();
    countDownStale(dt);
    if (isWalking()) {
        walk(dt);
        if (!isWalking()) arrive(dt);
    } else {
        // With no route, a held target (the podium, the phone, or a route that was never found) is
        // handled here; once it is finished, the next target starts in the same frame.
        if (m_target) arrive(dt);
        if (!m_target) startNextTarget();
    }
    // The pack follows m_anim each frame before animating.
    getAnimationSet().setPackName(enumNames<eWaiterAnim>().getName(m_anim));
    animate(dt);
    // Placed after animate, so the hands use the entry shown this frame.
    placeHands();
    if (isGameplayDebugDraw()) Debug::addDebugLine("Waiter deep :" + LMH::toString(getDeep()));
    // Tiredness is checked last, after this frame's target may have finished.
    updateTiredness(dt);
}

// A linear search by table number; null without a level context or without a match.
cTable* cWaiter::findTable(i32 number) const {
    iLevelContext* context = getLevelContext();
    if (!context) return nullptr;
    for (cTable* table : context->getTables())
        if (table && table->getNumber() == number) return table;
    return nullptr;
}

bool cWaiter::isFoodStale(i32 number) const {
    iLevelContext* context = getLevelContext();
    // The drive-through number is checked against the car only when a drive exists; otherwise it
    // is looked up like any table.
    if (number == kDriveTable && context && context->getDrive())
        return context->getDriveCarState() != cDrive::CAR_AT_WINDOW;
    const cTable* table = findTable(number);
    return !table || !table->getGroup() || hasLeft(table->getGroup());
}

bool cWaiter::isOrderStale(i32 number) const {
    iLevelContext* context = getLevelContext();
    if (number == kDriveTable && context && context->getDrive()) {
        const i32 car = context->getDriveCarState();
        // An order for a car still arriving or waiting stays good.
        return car == cDrive::CAR_NONE || car == cDrive::CAR_LEAVING_ANGRY || car == cDrive::CAR_DRIVING_OFF;
    }
    const cTable* table = findTable(number);
    if (!table) return true;
    // An empty table keeps the order only while it still has a task.
    if (!table->getGroup()) return table->getTaskState() == TASK_NONE;
    return hasLeft(table->getGroup());
}

void cWaiter::checkStaleItems() {
    compactHands();
    for (i32 hand = 0; hand < kHands; ++hand) {
        const i32 type = m_hands[hand]->getTaskState();
        const i32 table = m_hands[hand]->getTaskTable();
        // Marking goes one way: a stale item stays stale until countDownStale empties its hand.
        if ((type == kFood && isFoodStale(table)) || (type == kOrder && isOrderStale(table))) m_stale[hand] = true;
    }
    compactHands();
}

void cWaiter::countDownStale(f32 dt) {
    for (i32 hand = 0; hand < kHands; ++hand) {
        if (!m_stale[hand]) continue;
        // Example: at 60 frames per second each frame takes 0.5 / 60 off, so the hand empties
        // after 120 frames.
        if (m_staleCountdown[hand] > 0.0) m_staleCountdown[hand] -= kStaleRate * f64(dt);
        if (m_staleCountdown[hand] > 0.0) continue;
        // Emptying hand 0 can leave an item in hand 1; the next checkStaleItems compacts it.
        emptyHand(hand);
        // The look follows the emptier hands; a song or a call plays on.
        if (isCarryingAnim(m_anim)) setAnimationMode(isWalking());
    }
}

void cWaiter::setAnimation(eWaiterAnim anim) {
    m_anim = anim;
    // m_anim and the pack name are kept in step; update also reapplies the name each frame.
    getAnimationSet().setPackName(enumNames<eWaiterAnim>().getName(anim));
}

void cWaiter::setAnimationMode(bool run) {
    i32 carried = 0;
    for (const cGMItem* hand : m_hands)
        if (hand && hand->getTaskState() != kNoItem) ++carried;
    // The tired look shows only when he stands empty-handed.
    if (!run && carried == 0 && m_tired) return setAnimation(eWaiterAnim::TIRED);
    const i32 base = i32(run ? eWaiterAnim::RUN : eWaiterAnim::STAND);
    // The item count is added to the base look: running with two items gives RUN + 2, which is
    // taken as RUN_2, and standing empty-handed gives STAND.
    setAnimation(eWaiterAnim(base + carried));
}

void cWaiter::placeHands() {
    const sAnimationPackEntry* entry = getAnimationSet().getCurrentEntry();
    const UI::cPicture& body = *getPicture();
    const bool carrying = isCarryingAnim(m_anim);
    for (i32 hand = 0; hand < kHands; ++hand) {
        // The entry's offsets already face its way (mirrored entries carry mirrored offsets).
        sVector2 offset;
        f32 deep = 0.0f;
        // An entry with fewer offsets or depths than hands leaves that hand at the body's position
        // and depth.
        if (entry && u32(hand) < entry->itemOffsets.size()) offset = entry->itemOffsets[hand];
        if (entry && u32(hand) < entry->itemDepths.size()) deep = entry->itemDepths[hand];
        cGMItem& item = *m_hands[hand];
        item.setPosition(body.getPosition() + offset);
        item.setDeep(body.getDeep() + deep);
        // A stale hand's alpha is not set here; any other hand shows its item only in a standing
        // or running look.
        if (!m_stale[hand]) item.setAlpha(carrying ? 1.0f : 0.0f);
    }
}

void cWaiter::updateTiredness(f32 dt) {
    const bool queueEmpty = m_queue->isEmpty();
    if (!m_tired) {
        // He tires only while standing empty-handed with nothing queued, after at least
        // m_actionsToTire finished targets. Example: with 3, three targets finished back to back
        // and then an empty queue tire him; two do not.
        if (queueEmpty && m_actionsDone >= m_actionsToTire && m_anim == eWaiterAnim::STAND) {
            m_tired = true;
            m_tiredTimer = 0.0f;
            setAnimation(eWaiterAnim::TIRED);
        }
        // The count restarts whenever the queue is empty, so only an unbroken run of work counts;
        // a run that ends while he still holds items is forgotten.
        if (queueEmpty) m_actionsDone = 0;
        return;
    }
    // A new target, or m_tiredTime seconds, ends the tiredness; the look is restored only if
    // nothing else has replaced TIRED.
    if (!queueEmpty || m_tiredTimer >= m_tiredTime) {
        m_tired = false;
        if (m_anim == eWaiterAnim::TIRED) setAnimationMode(false);
        return;
    }
    m_tiredTimer += dt;
}

// ---- highlights and effects ----

void cWaiter::highlightTables() {
    iLevelContext* context = getLevelContext();
    if (!context) return;
    iGMObject* drive = context->getDrive();
    // Every mark is cleared first, so only current destinations stay marked.
    for (cTable* table : context->getTables())
        if (table) table->setHighlighted(false);
    if (drive) drive->setHighlighted(false);
    // kDriveTable names the drive-through; the result is true when a destination was found.
    auto mark = [&](i32 number) {
        iGMObject* destination = number == kDriveTable ? drive : findTable(number);
        if (destination) destination->setHighlighted(true);
        return destination != nullptr;
    };
    for (const cGMItem* hand : m_hands)
        if (hand->getTaskState() == kFood) mark(hand->getTaskTable());
    for (u32 i = 0; i < m_queue->getCount(); ++i) {
        const iGMObject* object = m_queue->getMarker(i)->getTarget();
        // Only queued plates that hold an item mark their table.
        if (!object || object->getKind() != eObjectKind::PLATE || object->getTaskState() == kNoItem) continue;
        if (!mark(object->getTaskTable()))
            Debug::logLine("game", LEVEL_WARNING, LMH::String("Plate has incorrect table number"));
    }
    // The plate under the cursor keeps its table marked.
    if (m_kitchen && m_kitchen->getHighlightedDestination() != cKitchen::kNoDestination)
        mark(m_kitchen->getHighlightedDestination());
}

void cWaiter::flyScore(const LMH::String& text, bool atComboPlace) {
    // Opaque white text, placed at the combo or the score offset in location coordinates.
    spawnFlyScore(text, toLocation(*this, atComboPlace ? m_comboOffset : m_scoreOffset), sColor(1.0f, 1.0f, 1.0f, 1.0f),
                  0.0f);
}
