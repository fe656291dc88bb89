/*
 * Builds and runs one restaurant level. loadLevel picks the level from the user data or the
 * "-start_level" option, then reads the pack and ini files. It then creates the pictures, tables,
 * groups, stations, waiter and path links in that order, because later steps read what earlier
 * ones made. Each frame, updateClosingTime sets the user's speed, shows the closed sign and
 * refreshes the hover state that onMouseClick turns into waiter targets. The location is the level
 * context from the start of loadLevel until release or destruction. applyUpgrade reveals extra
 * tables or builds stations during play.
 */
#include "restaurant/play/Location.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "core/CommandLine.h"
#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Ini.h"
#include "core/Matrix3.h"
#include "media/ResourceManager.h"
#include "progress/UserData.h"
#include "restaurant/effects/Effects.h"
#include "restaurant/figures/Cat.h"
#include "restaurant/figures/CustomerGroup.h"
#include "restaurant/figures/FigureLooks.h"
#include "restaurant/figures/PeopleList.h"
#include "restaurant/figures/Waiter.h"
#include "restaurant/level/Pathfind.h"
#include "restaurant/objects/Drive.h"
#include "restaurant/objects/Kitchen.h"
#include "restaurant/objects/OrderTicket.h"
#include "restaurant/objects/Phone.h"
#include "restaurant/objects/Plate.h"
#include "restaurant/objects/Podium.h"
#include "restaurant/objects/Speakers.h"
#include "restaurant/objects/Stations.h"
#include "restaurant/objects/Table.h"
#include "restaurant/play/LocationTutorialWorld.h"
#include "restaurant/tutorial/Tutorial.h"
#include "ui/CurveController.h"
#include "ui/DebugText.h"
#include "ui/Picture.h"
#include "ui/Text.h"
#include "ui/UIResources.h"
#include "ui/UISettings.h"

// The layout file that loadLevel passes to load, read under its COMMON section.
const char* const cGMLocation::kCommonIni = "config/game/locations/common.ini";

namespace {

// Holds the game-wide multiplier that loadLevel applies to every pack's speed.
const char kSpeedIni[] = "config/game/game_speed.ini";
// The path finder's first link when the level has no drink station.
const sPoint kNoDrinkLink(22, 9);

// The whole text as a whole number of at least 0; false otherwise.
bool parseLevelIndex(const LMH::String& text, i32& index) {
    const std::string digits = text.toUtf8();
    // Any sign, space or other non-digit fails, so "-3", "+3" and " 3" are refused and strtol only
    // ever sees plain digits.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    // Cleared first so that a stale errno from an earlier call can't fail a good number.
    errno = 0;
    const long value = std::strtol(digits.c_str(), nullptr, 10);
    // Overflow past long, or anything above the i32 maximum, fails: "2147483647" passes,
    // "2147483648" does not.
    if (errno != 0 || value > 0x7FFFFFFFL) return false;
    index = i32(value);
    return true;
}

// The seated states in which changeSeatedMoods plays a reaction; a group ordering a snack reacts
// only to a raise, since withSnackOrder is delta > 0.
bool isSeatedReactionState(ePeopleState state, bool withSnackOrder) {
    switch (state) {
    case ePeopleState::SIT_ORDER_FOOD:
    case ePeopleState::SIT_EAT:
    case ePeopleState::SIT_DRINK:
    case ePeopleState::SIT_HELLO:
        return true;
    case ePeopleState::SIT_ORDER_SNACK:
        return withSnackOrder;
    default:
        return false;
    }
}

// Makes a control fully live, being shown, enabled and activated together; every object the
// location builds or reveals goes through it.
void showControl(UI::cControl* control) {
    control->show();
    control->enable();
    control->activate();
}

}  // namespace

// Only the figure looks are made here; everything else waits for init, which runs loadLevel.
cGMLocation::cGMLocation(UI::cControl* parent, iLocationHost* host)
    : UI::cControl(parent), m_host(host), m_figureLooks(new cFigureLooks()) {}

// Clears the level context only while it still points here, so a context set by another object is
// left alone.
cGMLocation::~cGMLocation() {
    if (getLevelContext() == this) setLevelContext(nullptr);
}

sLevelChoice cGMLocation::chooseLevel(const cUserData& user, const LMH::String* startLevel) {
    sLevelChoice choice;
    const LMH::String world = user.getWorldNumberText();
    if (startLevel) {
        if (!parseLevelIndex(*startLevel, choice.index))
            throw Debug::Exception(LMH::String("Bad -start_level '") + *startLevel + "'.");
        // A chosen level always comes from the career pack "0.pvk", in either mode, and endless
        // stays false.
        choice.pack = "packs/" + world + "/0.pvk";
    } else if (user.mode == eGameMode::CAREER) {
        // Career plays the user's stored level index.
        choice.index = user.level;
        choice.pack = "packs/" + world + "/0.pvk";
    } else if (user.mode == eGameMode::ENDLESS) {
        choice.index = 0;
        // Endless always reads index 0 of the world's endless pack.
        choice.pack = "packs/" + world + "/endless.pvk";
        choice.endless = true;
    } else {
        throw Debug::Exception(LMH::String("The level's mode is neither career nor endless."));
    }
    // The endless mode reads its world's ENDLESS section even with a chosen level.
    choice.worldIni = "config/game/locations/world_" + world + ".ini";
    const i32 number = choice.index + 1;
    // The section number is the index plus one, zero-padded below 10: index 0 gives "Level_01" and
    // index 9 gives "Level_10".
    choice.section = user.mode == eGameMode::ENDLESS
                         ? LMH::String("ENDLESS")
                         : LMH::String(number < 10 ? "Level_0" : "Level_") + LMH::toString(number);
    return choice;
}

// The world number is read from the user data on each call, not cached.
LMH::String cGMLocation::objectIni(const char* file) const {
    return "config/game/objects/world_" + cUserData::getInstance()->getWorldNumberText() + "/" + file;
}

void cGMLocation::loadLevel() {
    // Registered before any object below is built, so the context is already in place while they
    // initialise.
    setLevelContext(this);
    setLevelTutorialWorld(&runningLocationTutorialWorld);
    show();
    enable();
    activate();
    if (m_host) m_host->resetTutorial();

    // All six controls must exist before load at the end of this block, which dereferences each of
    // them.
    m_previousBackground = static_cast<UI::cPicture*>(UI::createPicture(this));
    m_background = static_cast<UI::cPicture*>(UI::createPicture(this));
    m_previousBar = static_cast<UI::cPicture*>(UI::createPicture(this));
    m_bar = static_cast<UI::cPicture*>(UI::createPicture(this));
    m_closedPicture = static_cast<UI::cPicture*>(UI::createPicture(this));
    m_closedText = static_cast<UI::cText*>(UI::createText(m_closedPicture));
    for (UI::cControl* control : {static_cast<UI::cControl*>(m_previousBackground),
                                  static_cast<UI::cControl*>(m_background), static_cast<UI::cControl*>(m_previousBar),
                                  static_cast<UI::cControl*>(m_bar), static_cast<UI::cControl*>(m_closedPicture),
                                  static_cast<UI::cControl*>(m_closedText)})
        showControl(control);

    cGMItem::loadItemPictures();
    // Runs before loadLook because it stores the blink curve and folder that lookPicture hands to
    // each appear curve.
    load(UI::requireIni(LMH::String(kCommonIni)), "COMMON");

    cUserData& user = *cUserData::getInstance();
    const cCommandLine* commandLine = cCommandLine::getInstance();
    const LMH::String option("-start_level");
    // With no command line or no option, a null pointer makes chooseLevel go by the mode.
    const bool chosen = commandLine && commandLine->hasOption(option);
    m_choice = chooseLevel(user, chosen ? &commandLine->getOption(option) : nullptr);
    // The speed-up values are read only with the endless pack. An endless run started with
    // -start_level keeps a delay of 0, so updateClosingTime never speeds it up.
    if (m_choice.endless) {
        const iIni& endless = UI::requireIni("config/game/endless_" + user.getWorldNumberText() + ".ini");
        LMH::fromString(endless.getValue("COMMON", "delay_speed_up"), m_speedUpDelay);
        LMH::fromString(endless.getValue("COMMON", "koef_speed_up"), m_speedUpStep);
    }
    if (!readLevelPack(m_level, m_choice.pack, m_choice.index))
        throw Debug::Exception("Level " + LMH::toString(m_choice.index) + " of '" + m_choice.pack +
                               "' can't be read.");

    const iIni& world = UI::requireIni(m_choice.worldIni);
    loadLook(world, m_choice.section);

    // Created before the stations and links that write into it; the walkable grid is filled after
    // linkPathfind.
    m_pathfind.reset(new cPathfind());

    bool catOn = false;
    f32 comeIn = 0.0f;
    f32 comeOut = 0.0f;
    i32 visits = 0;
    LMH::fromString(world.getValue(m_choice.section, "cat"), catOn);
    LMH::fromString(world.getValue(m_choice.section, "cat_time_come_in"), comeIn);
    LMH::fromString(world.getValue(m_choice.section, "cat_time_come_out"), comeOut);
    LMH::fromString(world.getValue(m_choice.section, "count_comes"), visits);
    // A cat exists only when the section's "cat" reads true; its come-in and come-out times and
    // visit count go to its constructor.
    if (catOn) {
        m_cat = new cCat(this, comeIn, comeOut, visits);
        m_cat->init();
        m_cat->setup(UI::requireIni(LMH::String(cCat::kIni)), "COMMON");
    }

    if (user.mode == eGameMode::ENDLESS)
        user.resetLevelRecord();
    else
        user.clearLevelRecord();
    f32 multiplier = 1.0f;
    LMH::fromString(UI::requireIni(LMH::String(kSpeedIni)).getValue("SPEED", "multiplier"), multiplier);
    user.speedMultiplier = multiplier;
    // Pack speed times the multiplier over ten: a speed of 12 with a multiplier of 1.5 gives 1.8.
    // levelSpeed keeps this base value, which career play rescales every frame.
    user.speed = user.levelSpeed = f32(m_level.speed) * multiplier / 10.0f;
    user.timeLeft = user.levelTime = f32(m_level.time);
    user.goal = i32(m_level.goal);
    user.expertGoal = i32(m_level.expertGoal);
    user.lostCustomerCashChange = 0;

    // The order matters. Tables come before stations, because the phone counts shown tables and
    // its calls look tables up by number. Groups come before stations, because the podium and
    // phone take the people list. The waiter needs the order desk and kitchen, and linkPathfind
    // needs all four linked stations.
    createTables();
    createGroups();
    createStations();
    createWaiter();
    linkPathfind();
    for (u32 cell = 0; cell < LevelPackLayout::kGridCells; ++cell) {
        // Cells are stored row by row: on a grid 20 wide, cell 45 is (5, 2).
        const sPoint point(i32(cell % LevelPackLayout::kGridWidth), i32(cell / LevelPackLayout::kGridWidth));
        m_pathfind->setWalkable(point, m_level.walkGrid[cell] != 0);
    }
    // A named station that the level has gets the new-object blink; an unknown name or a missing
    // station finds null and nothing blinks.
    if (!m_addingObject.isEmpty())
        if (iGMObject* adding = findStation(m_addingObject)) adding->startNewObjectBlink();
}

void cGMLocation::load(const iIni& ini, const LMH::String& section) {
    UI::cControl::load(ini, section);
    m_background->load(ini, "BACKGROUND");
    m_previousBackground->load(ini, "BACKGROUND_PREV");
    m_bar->load(ini, "BAR");
    m_previousBar->load(ini, "BAR_PREV");
    m_closedPicture->load(ini, "PICTURE_CLOSED");
    // The closed sign starts hidden; only updateClosingTime shows it.
    m_closedPicture->hide();
    m_closedText->load(ini, "TEXT_CLOSED");
    m_blinkCurve = ini.getValue("BLINK_EFFECT", "curve");
    m_blinkFolder = ini.getValue("BLINK_EFFECT", "folder");
}

void cGMLocation::loadLook(const iIni& world, const LMH::String& section) {
    const LMH::String& previousBackground = world.getValue(section, "prev_background");
    m_pictureGroup = world.getValue(section, "picture");
    // prev_background names another section of the world file, whose picture group is loaded too
    // so that the previous look can be drawn.
    if (!previousBackground.isEmpty()) m_previousPictureGroup = world.getValue(previousBackground, "picture");
    iResourceManager* resources = iResourceManager::getInstance();
    if (!m_pictureGroup.isEmpty()) resources->load(m_pictureGroup);
    if (!m_previousPictureGroup.isEmpty()) resources->load(m_previousPictureGroup);
    // The background's previous look loads from the section named by prev_background, while the
    // bar's comes from the prev_bar key itself.
    if (lookPicture(m_background, m_previousBackground, world, world.getValue(section, "background"),
                    previousBackground))
        m_backgroundAppear->finishedEvent.subscribe(makeDelegate(this, &cGMLocation::onBackgroundAppeared));
    if (lookPicture(m_bar, m_previousBar, world, world.getValue(section, "bar"), world.getValue(section, "prev_bar")))
        m_barAppear->finishedEvent.subscribe(makeDelegate(this, &cGMLocation::onBarAppeared));
    // Read here but used only at the end of loadLevel, after the stations exist.
    m_addingObject = world.getValue(section, "adding_object");
}

// The picture takes the section's look; with a previous look, the previous picture shows it just
// under the new one until the new one's appear curve has run. True with a previous look.
bool cGMLocation::lookPicture(UI::cPicture* picture, UI::cPicture* previous, const iIni& world,
                              const LMH::String& key, const LMH::String& previousKey) {
    // An empty key leaves the picture as load set it from the common file.
    if (!key.isEmpty()) picture->load(world, key);
    if (previousKey.isEmpty()) {
        previous->hide();
        return false;
    }
    previous->load(world, previousKey);
    previous->setDeep(picture->getDeep() - 1.0f);
    // The controller destroys itself when done, and the finished handlers null the member that
    // points to it.
    cCurveController* appear = createCurveController(picture, CURVE_USE_GAME_TIMER | CURVE_AUTO_DESTROY);
    appear->setCurve(m_blinkCurve, m_blinkFolder);
    (picture == m_background ? m_backgroundAppear : m_barAppear) = appear;
    return true;
}

void cGMLocation::onBackgroundAppeared(cCurveController*) {
    m_previousBackground->hide();
    m_backgroundAppear = nullptr;
}

void cGMLocation::onBarAppeared(cCurveController*) {
    m_previousBar->hide();
    m_barAppear = nullptr;
}

void cGMLocation::createTables() {
    // The number rises for every record, skipped ones included, so the third record is table 3
    // even when the second is dropped.
    i32 number = 0;
    for (const sTableRecord& record : m_level.tables) {
        ++number;
        // Placement 1 is a table shown from the start, and 0 is one held back for the TABLE
        // upgrade; any other value makes no table.
        if (record.placement != 0 && record.placement != 1) continue;
        cTable* table = createTable(this, record, number);
        // A null table is skipped, but its number is still used up.
        if (!table) continue;
        if (record.placement == 1) {
            showControl(table);
            m_tables.push_back(table);
            m_objects.push_back(table);
        } else {
            table->hide();
            table->disable();
            table->deactivate();
            m_extraTables.push_back(table);
        }
    }
}

void cGMLocation::createGroups() {
    // The list exists before any group is made, and every group in the pack is then handed to it
    // with its arrival time.
    m_peopleList = new cPeopleList(this);
    m_peopleList->init();
    m_peopleList->setStartMood(i32(m_level.startMood));
    for (const sGroupRecord& record : m_level.groups) {
        cPeople* group = new cPeople(this, record);
        group->init();
        m_peopleList->scheduleGroup(group, f32(record.arrivalTime));
    }
}

template <class T>
T* cGMLocation::createObject(const char* file, bool listed) {
    // The file comes from the level world's object folder; each object loads its COMMON section
    // and goes live at once.
    const iIni& ini = UI::requireIni(objectIni(file));
    T* object = new T(this);
    object->init();
    object->load(ini, "COMMON");
    showControl(object);
    // Listed objects take part in hovering and clicks; every call here keeps the default of true.
    if (listed) m_objects.push_back(object);
    return object;
}

void cGMLocation::createStations() {
    m_trash = createObject<cTrash>("trash.ini");
    m_order = createObject<cOrder>("order.ini");
    // The drive always exists but is in use, with its car times, only when the level opens it.
    m_drive = createObject<cDrive>("drive.ini");
    if (m_level.driveOpen) {
        m_drive->setInUse(true);
        for (u32 seconds : m_level.carTimes) m_drive->addCarTime(f64(seconds));
    }
    if (m_level.hasPodium) {
        m_podium = createObject<cPodium>("podium.ini");
        m_podium->setLine(m_peopleList);
    }
    if (m_level.hasDrinkStation) m_drinkStation = createObject<cDrinkStation>("drink_station.ini");
    // The snack station is made before the phone, so addPhoneCalls can see whether it exists.
    if (m_level.hasSnackStation) m_snackStation = createObject<cSnackStation>("snack_station.ini");
    if (m_level.hasPhone) {
        m_phone = createObject<cPhone>("phone.ini");
        m_phone->setPeopleList(m_peopleList);
        m_phone->setTableCount(i32(m_tables.size()));
        // Runs after the table count is set, and tables exist by then.
        addPhoneCalls();
    }
    m_kitchen = createObject<cKitchen>("kitchen.ini");
    m_speakers = createObject<cSpeakers>("kitchen.ini");
}

// Career calls: a running time over the records that name a group and a table standing from the
// start; each books its group with the line. The endless phone deals its own.
void cGMLocation::addPhoneCalls() {
    if (cUserData::getInstance()->mode == eGameMode::ENDLESS) return;
    f64 due = 0.0;
    for (const sPhoneCallRecord& call : m_level.phoneCalls) {
        // Calls without a group, or for a table not shown from the start, are skipped; extra
        // tables are not searched.
        if (call.groupSize == 0 || !findTableByNumber(call.tableNumber)) continue;
        // Delays add up: delays of 10, 5 and 20 book calls at 10, 15 and 35.
        due += f64(call.delay);
        m_phone->addCall(due);
        m_peopleList->addReservation(call.groupSize, call.tableNumber, m_snackStation != nullptr);
    }
}

void cGMLocation::createWaiter() {
    const sPoint cell = m_order->getControlPoint();
    m_waiter = new cWaiter(this);
    // The cell is turned to location units: with a cell size of 40, cell (3, 4) gives (140, 180).
    m_waiter->setPosition(sVector2(f32(cell.x * cPathfind::kCellSize + 20), f32(cell.y * cPathfind::kCellSize + 20)));
    m_waiter->init();
    showControl(m_waiter);
    m_waiter->setKitchen(m_kitchen);
}

void cGMLocation::linkPathfind() {
    // Slot 0 gets a fixed cell when there is no drink station; applyUpgrade moves it once a drink
    // station is built.
    m_pathfind->setLink(0, m_drinkStation ? m_drinkStation->getControlPoint() : kNoDrinkLink);
    m_pathfind->setLink(1, m_kitchen->getControlPoint());
    m_pathfind->setLink(2, m_order->getControlPoint());
    m_pathfind->setLink(3, m_trash->getControlPoint());
}

void cGMLocation::update() {
    // The waiter highlights tables before the children update.
    if (m_waiter) m_waiter->highlightTables();
    UI::cControl::update();
    static const LMH::String info("Location Info\n");
    Debug::addDebugLine(info);
    if (m_showPathDebug && m_pathfind) {
        const sMatrix3& world = getWorldMatrix();
        // The origin is the matrix translation, and the scale is the length of (m0, m1): a scale
        // of s rotated by any angle still gives s.
        m_pathfind->drawDebug(sVector2(world.m6, world.m7), std::sqrt(world.m0 * world.m0 + world.m1 * world.m1));
    }
}

void cGMLocation::release() {
    if (getLevelContext() == this) setLevelContext(nullptr);
    // Picture groups loaded by loadLook are unloaded after the children release; a missing
    // resource manager skips this.
    UI::cControl::release();
    iResourceManager* resources = iResourceManager::getInstance();
    if (resources && !m_pictureGroup.isEmpty()) resources->unload(m_pictureGroup);
    if (resources && !m_previousPictureGroup.isEmpty()) resources->unload(m_previousPictureGroup);
}

void cGMLocation::updateClosingTime() {
    cUserData& user = *cUserData::getInstance();
    const bool endless = user.mode == eGameMode::ENDLESS;
    if (endless) {
        // The remainder is kept on each step: with a delay of 30 and a timer of 31, speed rises by
        // one step and 1 carries over. At most one step happens per frame.
        m_speedUpTimer += getGameTimeDelta();
        if (m_speedUpDelay > 0.0f && m_speedUpTimer >= m_speedUpDelay) {
            m_speedUpTimer -= m_speedUpDelay;
            user.speed += m_speedUpStep;
        }
    } else {
        // Career speed is recomputed each frame from the base speed, so factors never pile up.
        user.speed = user.levelSpeed * m_peopleList->getTimeFactor();
    }

    // Endless stays open while lives remain, and career while time is left.
    const bool open = endless ? user.lives > 0 : user.timeLeft > 0.0f;
    if (open) {
        m_closedPicture->hide();
    } else if (!m_closedPicture->isVisible()) {
        m_closedPicture->show();
        static const LMH::String closeTime("CLOSE_TIME");
        UI::getSoundHook()(closeTime);
    }
    if (m_drive) m_drive->step();
    updateHover();
}

sVector2 cGMLocation::mouseInLocation() {
    sMatrix3 inverse;
    getWorldMatrix().inverse(inverse);
    // The mouse is taken into the location's own coordinates through the inverse of its world
    // matrix.
    return getMousePosition() * inverse;
}

void cGMLocation::updateHover() {
    const sVector2 mouse = mouseInLocation();
    // A dragged group is dropped on a table, never on a cloud, a station or a plate: while one is
    // held nothing else lights under it.
    const bool pointing = !m_draggedGroup;
    // A thought cloud is drawn over the objects around it: the pointer on it is on its owner.
    iGMObject* cloudOwner = nullptr;
    // The first listed object whose cloud is under the mouse owns it.
    if (pointing)
        for (iGMObject* object : m_objects)
            if (object->cloudHitTest(mouse)) {
                cloudOwner = object;
                break;
            }

    // Reset every frame. Tables are skipped in this loop and handled below; without a cloud, the
    // first object in list order under the mouse wins and later ones stay unlit.
    m_hoveredObject = nullptr;
    for (iGMObject* object : m_objects) {
        if (object->getKind() == eObjectKind::TABLE) continue;
        const bool hovered =
            pointing && (cloudOwner ? object == cloudOwner : !m_hoveredObject && object->isMouseOver());
        if (hovered) m_hoveredObject = object;
        object->setHovered(hovered);
    }
    // Plates are tried only when nothing else is hovered and the kitchen is not busy; otherwise
    // their highlight is cleared.
    if (pointing && !m_hoveredObject && !cloudOwner && m_kitchen && !m_kitchen->isBusy())
        m_hoveredObject = m_kitchen->highlightPlateUnderMouse(true);
    else if (m_kitchen)
        m_kitchen->highlightPlateUnderMouse(false);

    m_hoveredTable = nullptr;
    // A table's cloud makes that table the hovered one, which skips the hit tests below.
    if (cloudOwner && cloudOwner->getKind() == eObjectKind::TABLE) m_hoveredTable = static_cast<cTable*>(cloudOwner);
    // A dragged group goes where the pointer is, onto the table under it (its picture and chairs),
    // wherever the group is drawn below the pointer.
    for (cTable* table : m_tables) {
        if (cloudOwner || m_hoveredTable) break;
        // While a group is dragged, only the table's own area counts; the first table hit wins.
        if (m_draggedGroup ? table->hitTestOwnArea(mouse) : table->hitTest(mouse)) m_hoveredTable = table;
    }
    // Where two tables' areas meet the point is the first one's: only the table a release would
    // seat the group at lights its chairs.
    for (cTable* table : m_tables) {
        if (table == m_hoveredTable)
            table->updateHoveredChair(mouse);
        else
            table->clearHoveredChair();
        table->setHovered(table == m_hoveredTable);
    }
}

void cGMLocation::onMouseClick() {
    // Hover is refreshed at the click point so the click acts on where the mouse is now, not on
    // the last frame.
    m_mousePoint = mouseInLocation();
    updateHover();
    if (!isEnabled() || !m_waiter) return;
    // A table takes priority over an object; a disabled location or a missing waiter ignores
    // clicks.
    if (m_hoveredTable)
        m_waiter->addTarget(*m_hoveredTable);
    else if (m_hoveredObject)
        m_waiter->addTarget(*m_hoveredObject);
}

bool cGMLocation::isIdle() const {
    for (const cTable* table : m_tables)
        if (table->getGroup() || table->getTaskState() != TASK_NONE) return false;
    if (m_peopleList && !m_peopleList->isEmpty()) return false;
    if (m_waiter && m_waiter->getHand(0).getTaskState() != kNoItem) return false;
    // With no drive, this check passes.
    return !m_drive || m_drive->getServedCarCount() == 0;
}

iSeatedGroup* cGMLocation::getDraggedGroup() const { return m_draggedGroup; }

void cGMLocation::changeSeatedMoods(i32 delta) {
    for (cTable* table : m_tables) {
        cPeople* group = static_cast<cPeople*>(table->getGroup());
        if (!group) continue;
        group->setMood(group->getMood() + delta);
        // Every seated group's mood changes, but only the listed states show a reaction.
        if (isSeatedReactionState(group->getState(), delta > 0))
            group->react(delta > 0 ? ePeopleState::SIT_HAPPY : ePeopleState::SIT_ANGRY);
    }
    if (m_peopleList) m_peopleList->changeMood(delta, true);
}

void cGMLocation::raiseAllMoods() { changeSeatedMoods(1); }

void cGMLocation::lowerAllMoods() { changeSeatedMoods(-1); }

void cGMLocation::applyUpgrade(i32 upgrade) {
    if (!canApplyUpgrade(upgrade)) return;
    cUserData& user = *cUserData::getInstance();
    i32& level = user.upgradeLevels[upgrade];
    // The level is clamped to 0..3: a level of 3 stays 3, and a negative level becomes 0.
    const auto raise = [&level] { level = std::min(3, std::max(0, level + 1)); };
    switch (eUpgrade(upgrade)) {
    case eUpgrade::TABLE: {
        // The first extra table in pack order goes live and joins both lists; no phone calls are
        // booked for it.
        cTable* table = m_extraTables.front();
        m_extraTables.erase(m_extraTables.begin());
        showControl(table);
        m_tables.push_back(table);
        m_objects.push_back(table);
        if (m_phone) m_phone->setTableCount(i32(m_tables.size()));
        raise();
        table->startNewObjectBlink();
        break;
    }
    case eUpgrade::PODIUM:
        raise();
        // A bought podium that already exists only blinks; otherwise it is built, joined to the
        // line and shown as new.
        if (m_podium) {
            m_podium->startBlink();
        } else {
            m_podium = createObject<cPodium>("podium.ini");
            m_podium->setLine(m_peopleList);
            m_podium->startNewObjectBlink();
        }
        break;
    case eUpgrade::DRINK_STATION:
        raise();
        if (m_drinkStation) {
            m_drinkStation->startBlink();
        } else {
            m_drinkStation = createObject<cDrinkStation>("drink_station.ini");
            m_drinkStation->startNewObjectBlink();
            // The drink path link moves from the fixed cell to the new station.
            m_pathfind->setLink(0, m_drinkStation->getControlPoint());
        }
        break;
    case eUpgrade::GAS:
        raise();
        m_kitchen->getGasBlinkTarget().startBlink();
        break;
    case eUpgrade::WAITER:
        raise();
        m_waiter->startBlink();
        break;
    case eUpgrade::MOOD:
        raise();
        // Level 1 after the raise means the first purchase, which gets the new-object blink; later
        // levels just blink.
        if (level == 1)
            m_speakers->startNewObjectBlink();
        else
            m_speakers->startBlink();
        break;
    }
}

bool cGMLocation::canApplyUpgrade(i32 upgrade) const {
    // Negative numbers or numbers of kUpgrades and above are refused; TABLE also needs an extra
    // table waiting.
    if (upgrade < 0 || upgrade >= cUserData::kUpgrades) return false;
    return eUpgrade(upgrade) != eUpgrade::TABLE || !m_extraTables.empty();
}

iGMObject* cGMLocation::findStation(const LMH::String& name) const {
    // Names must match exactly; a station the level lacks returns null.
    if (name == "DRINK") return m_drinkStation;
    if (name == "SNACK") return m_snackStation;
    if (name == "PODIUM") return m_podium;
    if (name == "PHONE") return m_phone;
    if (name == "DRIVE") return m_drive;
    return nullptr;
}

cTable* cGMLocation::findTableByNumber(i32 number) const {
    // Only shown tables are searched, so extra tables are not found until the TABLE upgrade
    // reveals them.
    for (cTable* table : m_tables)
        if (table->getNumber() == number) return table;
    return nullptr;
}

cFXMessage* cGMLocation::levelUp(UI::cControl* parent) {
    cFXMessage* message = new cFXMessage(parent, LMH::String("LEVEL_UP"));
    message->init();
    return message;
}

f32 cGMLocation::getGameSpeed() const {
    const cUserData& user = *cUserData::getInstance();
    // The user's current speed scaled by the user's game speed factor.
    return user.speed * user.gameSpeedFactor;
}

// Without a host, this and the two other host queries are false.
bool cGMLocation::isTimeFrozen() const { return m_host && m_host->isTimeFrozen(); }

bool cGMLocation::isTutorialRunning() const { return m_host && m_host->isTutorialRunning(); }

bool cGMLocation::isWaiterEntertaining() const {
    return m_waiter && m_waiter->getAnimation() == eWaiterAnim::ENTERTAIN;
}

// Null when there is no waiter.
const cGMWaypointQueue* cGMLocation::getWaiterQueue() const { return m_waiter ? &m_waiter->getQueue() : nullptr; }

bool cGMLocation::isWindowOpen() const { return m_host && m_host->isWindowOpen(); }

iGMObject* cGMLocation::getDrive() const { return m_drive; }

// 0 when there is no drive.
i32 cGMLocation::getDriveCarState() const { return m_drive ? m_drive->getCarState() : 0; }
