/*
 * The kitchen queues orders, cooks them all at once and sets each finished one on a free counter
 * plate; the cook beside it only acts the work out. addOrder queues an order with the current
 * cooking time and tells the cook. On every update the kitchen first drops dishes and orders whose
 * group has left or whose car is not at the window, then counts the rest down. The cook, a child
 * of the kitchen, starts his walk through the work points only from IDLE, and reads the kitchen's
 * queue to keep his pot running.
 */
#include "restaurant/objects/Kitchen.h"

#include "core/Conversions.h"
#include "core/Ini.h"
#include "progress/UserData.h"
#include "restaurant/level/LevelContext.h"
#include "restaurant/level/Upgrades.h"
#include "restaurant/objects/AnimationSet.h"
#include "restaurant/objects/Items.h"
#include "restaurant/objects/Plate.h"
#include "restaurant/objects/SeatedGroup.h"
#include "restaurant/objects/Table.h"
#include "ui/Picture.h"
#include "ui/UIResources.h"
#include "ui/UISettings.h"

namespace {

// The car waits at the window for its food.
const i32 kCarAtWindow = 6;

// A static empty list is returned when there is no level context, so callers loop over nothing;
// being static, the returned reference stays valid after the call.
const std::vector<cTable*>& levelTables() {
    static const std::vector<cTable*> none;
    const iLevelContext* level = getLevelContext();
    return level ? level->getTables() : none;
}

// Shows, enables and activates a new control, and returns it with its own type so it can be
// created and set up in one expression.
template <class T>
T* shown(T* control) {
    control->show();
    control->enable();
    control->activate();
    return control;
}

UI::cPicture* makePicture(UI::cControl* parent) {
    return shown(static_cast<UI::cPicture*>(UI::createPicture(parent)));
}

}  // namespace

// ---- cook ----

const char* const cGMCook::kIniName = "config/game/characters/cook.ini";

cGMCook::cGMCook(UI::cControl* parent) : iGMObject(parent) {}

void cGMCook::create() {
    iGMObject::create();
    // The pot and the refrigerator door stand still in the kitchen while he walks; the food is
    // in his hands.
    UI::cControl* kitchen = getParent() ? getParent() : this;
    m_pot = makePicture(kitchen);
    m_food = makePicture(this);
    m_refrigerator = makePicture(kitchen);
    load(UI::requireIni(LMH::String(kIniName)), "COMMON");
    // These copy what load just read, so load must run before them.
    m_walkSpeed = m_speed;
    m_boardTime = m_timeCooking;
    // He starts at the IDLE point, which matches m_reached and m_target, so no walk begins until
    // an order arrives.
    setPosition(m_points[i32(eCookAction::IDLE)]);
    setDeep(0.0f);
    m_anim = eCookAnim::STAND;
    getAnimationSet().setPackName(enumNames<eCookAnim>().getName(m_anim));
    animate(0.0f);
    m_food->hide();
}

void cGMCook::load(const iIni& ini, const LMH::String&) {
    const LMH::String common("COMMON");
    iGMObject::load(ini, common);
    getPicture()->load(ini, "BODY_BASE");
    for (i32 v = 0; v < 5; ++v) {
        const LMH::String point = "POINT_" + enumNames<eCookAction>().getName(eCookAction(v));
        LMH::fromString(ini.getValue(point, "position"), m_points[v]);
    }
    for (i32 v = 0; v < 4; ++v) {
        const LMH::String& name = enumNames<eCookAnim>().getName(eCookAnim(v));
        // One section, or eight with the direction suffixes; a name with neither is skipped.
        cAnimationPack pack;
        if (pack.loadFromSection(ini, name)) getAnimationSet().findOrAddPack(name) = std::move(pack);
    }
    const LMH::String world = cUserData::getInstance()->getWorldNumberText();
    m_pot->load(ini, "PICTURE_POT_" + world);
    m_refrigerator->load(ini, "PICTURE_REFRIGERATOR_" + world);
    m_food->load(ini, "PICTURE_FOOD");
    LMH::fromString(ini.getValue(common, "speed"), m_speed);
    LMH::fromString(ini.getValue(common, "time_cooking"), m_timeCooking);
}

// Orders that arrive during a cycle merge into one pending cycle, and the pot time is that of the
// last order.
void cGMCook::onOrder(f32 cookingTime) {
    m_orderPending = true;
    m_potTime = cookingTime;
}

void cGMCook::update() {
    setDeep(0.0f);
    iGMObject::update();
    const f32 dt = getGameTimeDelta();

    // An order starts a cycle only at IDLE; otherwise the cook finishes his loop first. The
    // velocity is cleared so that walk works out a new direction.
    if (m_orderPending && m_reached == eCookAction::IDLE) {
        m_orderPending = false;
        m_target = eCookAction::GET_ORDER;
        m_velocity = sVector2();
    }

    const cKitchen* kitchen = dynamic_cast<const cKitchen*>(getParent());
    // The pot keeps running while it has time left or the kitchen has orders, even if the time
    // goes negative. Once both are used up it stops and rewinds.
    if (m_potTime > 0.0f || (kitchen && !kitchen->getOrders().empty())) {
        m_potTime -= dt;
    } else {
        m_potTime = 0.0f;
        m_potRunning = false;
        m_pot->setAnimationTime(0.0f);
    }

    // The work timer keeps him at BOARD, because walk returns early while it is still above 0.
    m_workTimer = m_workTimer > 0.0f ? m_workTimer - dt : 0.0f;

    if (m_reached != m_target) walk(dt);

    if (m_refrigeratorRunning) {
        m_refrigerator->advanceAnimation(dt);
        // The door plays once.
        if (m_refrigerator->getAnimationTime() > m_refrigerator->getAnimationLength()) {
            m_refrigeratorRunning = false;
            m_refrigerator->setAnimationTime(0.0f);
        }
    }
    if (m_potRunning) m_pot->advanceAnimation(dt);

    getAnimationSet().setDirection(m_velocity);
    animate(dt);

    if (m_anim == eCookAnim::COOKING) {
        m_food->show();
        m_food->advanceAnimation(dt);
    } else {
        m_food->hide();
    }
}

// While moving, he steps and then checks for arrival; while standing, he waits for the work timer
// and then sets out toward the target.
void cGMCook::walk(f32 dt) {
    const sVector2& target = m_points[i32(m_target)];
    if (m_velocity.x != 0.0f || m_velocity.y != 0.0f) {
        setPosition(getPosition() + m_velocity * (m_walkSpeed * dt));
        setDeep(0.0f);
        // Reached or passed along the walk: the rest no longer points the way he goes. Deciding
        // on y alone would never end a walk between two points at the same height.
        const sVector2 rest = target - getPosition();
        // For example, with velocity (1,0), a target at x 10 and the cook at x 10.3, rest.x is
        // -0.3 and the dot product is -0.3, so arrive snaps him back to 10.
        if (rest.x * m_velocity.x + rest.y * m_velocity.y <= 0.0f) arrive();
        return;
    }
    if (m_workTimer > 0.0f) return;
    const sVector2 way = target - getPosition();
    if (way.x == 0.0f && way.y == 0.0f) {
        // Already there: a zero vector has no direction to walk.
        arrive();
        return;
    }
    // The direction is normalized so that m_walkSpeed is in units per second. A purely horizontal
    // walk (y exactly 0) keeps the animation it already had.
    m_velocity = way.normalized();
    if (m_velocity.y < 0.0f) setAnimation(eCookAnim::RUN_U);
    else if (m_velocity.y > 0.0f) setAnimation(eCookAnim::RUN_D);
}

void cGMCook::arrive() {
    setPosition(m_points[i32(m_target)]);
    setDeep(0.0f);
    m_velocity = sVector2();
    m_reached = m_target;
    eCookAnim anim = eCookAnim::STAND;
    // Each point names the next one: GET_ORDER, REFRIGERATOR, BOARD, GAS, then IDLE. The fridge
    // door plays at REFRIGERATOR, COOKING with the board timer at BOARD, and the pot starts at
    // GAS.
    switch (m_reached) {
    case eCookAction::IDLE:
        break;
    case eCookAction::GET_ORDER:
        m_target = eCookAction::REFRIGERATOR;
        break;
    case eCookAction::REFRIGERATOR:
        m_target = eCookAction::BOARD;
        m_refrigeratorRunning = true;
        break;
    case eCookAction::BOARD:
        m_target = eCookAction::GAS;
        m_workTimer = m_boardTime;
        anim = eCookAnim::COOKING;
        break;
    case eCookAction::GAS:
        m_target = eCookAction::IDLE;
        m_potRunning = true;
        break;
    }
    setAnimation(anim);
}

// The animation set is told only when the animation changes, and m_anim always matches its pack
// name.
void cGMCook::setAnimation(eCookAnim anim) {
    if (anim == m_anim) return;
    m_anim = anim;
    getAnimationSet().setPackName(enumNames<eCookAnim>().getName(anim));
}

// ---- kitchen ----

cKitchen::cKitchen(UI::cControl* parent) : iGMObject(parent) {
    // Room for a busy level's orders, so a frame never grows the queue's storage.
    m_orders.reserve(16);
}

cKitchen::~cKitchen() = default;

// Until load runs, every plate place is null, so load must come before update, hover checks or
// hasNoWaitingFood.
void cKitchen::create() {
    iGMObject::create();
    // The cook's parent is the kitchen, which lets his update cast getParent to cKitchen and see
    // the order queue.
    m_cook = new cGMCook(this);
    m_cook->init();
    shown(m_cook);
    m_plates.assign(kPlateCount, nullptr);
    m_bar = makePicture(this);
}

void cKitchen::load(const iIni& ini, const LMH::String& section) {
    iGMObject::load(ini, section);
    for (i32 i = 0; i < kPlateCount; ++i) {
        cPlate* plate = new cPlate(this);
        plate->init();
        m_plates[i] = shown(plate);
        // Section names count from 1: index 0 loads PLATE_1.
        plate->load(ini, "PLATE_" + LMH::toString(i + 1));
    }
    LMH::fromString(ini.getValue(section, "cooking_time"), m_baseCookingTime);
    // The GAS bonus is read once here, but getCookingTime reads the upgrade level on every call.
    m_gasBonus = getUpgradeValue(eUpgrade::GAS);
    m_bar->load(ini, "BAR_STAND");
    setVisualState(eVisualState::IDLE);
    animate(0.0f);
}

f64 cKitchen::getCookingTime() const {
    const i32 level = cUserData::getInstance()->upgradeLevels[i32(eUpgrade::GAS)];
    // For example, a base of 10, a bonus of 1.5 and level 2 give 7 seconds. There is no lower
    // bound, so a result at or below 0 is served on the next update.
    return f64(m_baseCookingTime - m_gasBonus * f32(level));
}

void cKitchen::addOrder(i32 destination) {
    const f64 time = getCookingTime();
    m_orders.push_back(sOrder{time, destination});
    // Made once: a name built per order would allocate.
    static const LMH::String sound("KITCHEN");
    UI::getSoundHook()(sound);
    if (m_cook) m_cook->onOrder(f32(time));
}

void cKitchen::update() {
    iGMObject::update();
    animate(getGameTimeDelta());
    // Stale work is removed before serving, so a dish is never set out in the same frame for a
    // group that has already gone.
    dropStaleWork();
    serveReadyOrders(f64(getGameTimeDelta()));
}

bool cKitchen::isStale(i32 destination) const {
    // The drive-through is stale only when the level has a drive and its car is not at the window.
    // Without a level or a drive it is never stale.
    if (destination == kDriveTable) {
        const iLevelContext* level = getLevelContext();
        return level && level->getDrive() && level->getDriveCarState() != kCarAtWindow;
    }
    // A number that matches no table is never stale. A matching table with no group, or with an
    // angry or deleted one, is stale.
    for (const cTable* table : levelTables()) {
        if (table->getNumber() != destination) continue;
        const iSeatedGroup* group = table->getGroup();
        if (!group || group->getState() == ePeopleState::EXIT_ANGRY || group->getState() == ePeopleState::DELETED)
            return true;
    }
    return false;
}

void cKitchen::dropStaleWork() {
    for (cPlate* plate : m_plates) {
        // Only ready dishes fade. A plate already fading ignores the repeat call, because
        // startDisappear returns early.
        if (plate->getTaskState() == TASK_FOOD_READY && isStale(plate->getTaskTable())) plate->startDisappear();
    }
    for (auto it = m_orders.begin(); it != m_orders.end();) {
        if (isStale(it->destination)) it = m_orders.erase(it);
        else ++it;
    }
}

void cKitchen::serveReadyOrders(f64 dt) {
    // Every order counts down at the same time, not one after another.
    for (auto it = m_orders.begin(); it != m_orders.end();) {
        it->remaining -= dt;
        if (it->remaining > 0.0) {
            ++it;
            continue;
        }
        // An order waiting for a plate is held at 0 instead of drifting further below.
        it->remaining = 0.0;
        cPlate* free = nullptr;
        for (cPlate* plate : m_plates) {
            // A fading plate still shows its dish until its disappear curve finishes and empties
            // it, so it is not free.
            if (plate->getTaskState() == kNoItem && !plate->isDisappearing()) {
                free = plate;
                break;
            }
        }
        // With no free plate the order stays in its place and is tried again next frame.
        if (!free) {
            ++it;
            continue;
        }
        free->setTaskState(TASK_FOOD_READY);
        free->setTaskCount(1);
        free->setTaskTable(it->destination);
        free->startAppear();
        // The destination is copied first because erase invalidates the element.
        const i32 destination = it->destination;
        it = m_orders.erase(it);
        // Only seated groups have a food window, so the drive-through is skipped.
        if (destination != kDriveTable) startFoodWindow(destination);
    }
}

void cKitchen::startFoodWindow(i32 destination) {
    for (cTable* table : levelTables()) {
        iSeatedGroup* group = table->getGroup();
        if (table->getNumber() != destination || !group) continue;
        // An armed group gets its food mood increment as the bonus window once and is then
        // disarmed; otherwise its window is 0. Every table with this number is visited.
        if (group->isFoodWindowArmed()) {
            group->setBonusWindow(group->getIncMoodFood());
            group->setFoodWindowArmed(false);
        } else {
            group->setBonusWindow(0.0f);
        }
    }
}

iGMObject* cKitchen::findDestination(i32 destination) const {
    if (destination == kDriveTable) {
        const iLevelContext* level = getLevelContext();
        return level ? level->getDrive() : nullptr;
    }
    for (cTable* table : levelTables()) {
        if (table->getNumber() == destination) return table;
    }
    return nullptr;
}

cPlate* cKitchen::highlightPlateUnderMouse(bool active) {
    // The last highlight is cleared first, using the number stored in m_highlighted, even when the
    // call is inactive.
    if (m_highlighted != kNoDestination) {
        if (iGMObject* object = findDestination(m_highlighted)) object->setHighlighted(false);
        m_highlighted = kNoDestination;
    }
    cPlate* hovered = nullptr;
    // The highest index is checked first and wins. Every plate's hover is reset, and only the
    // first non-empty plate under the cursor is hovered.
    for (i32 i = kPlateCount - 1; i >= 0; --i) {
        cPlate* plate = m_plates[i];
        plate->setHovered(false);
        if (!active || hovered || plate->getTaskState() == kNoItem || !plate->isMouseOver()) continue;
        plate->setHovered(true);
        hovered = plate;
        m_highlighted = plate->getTaskTable();
        if (iGMObject* object = findDestination(m_highlighted)) object->setHighlighted(true);
    }
    return hovered;
}

bool cKitchen::hasNoWaitingFood() const {
    for (const cPlate* plate : m_plates) {
        // A ready dish that is fading still counts as waiting, because its state changes only when
        // the disappear curve finishes.
        if (plate->getTaskState() == TASK_FOOD_READY) return false;
    }
    return true;
}
