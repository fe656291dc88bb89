// The scripted player's choices on a small location of three tables (2, 4 and 6 chairs, the
// 4-table with two red chairs), and the buttons it finds on open panels.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "MoveDriver.h"
#include "Pointers.h"
#include "ScriptedPlayer.h"
#include "core/Random.h"
#include "restaurant/LocationScene.h"
#include "restaurant/PanelFixture.h"
#include "restaurant/figures/CustomerFigure.h"
#include "restaurant/figures/PeopleList.h"
#include "restaurant/figures/Waiter.h"
#include "restaurant/level/Upgrades.h"
#include "restaurant/objects/Drive.h"
#include "restaurant/objects/Items.h"
#include "restaurant/objects/Kitchen.h"
#include "restaurant/objects/OrderTicket.h"
#include "restaurant/objects/Phone.h"
#include "restaurant/objects/Plate.h"
#include "restaurant/objects/Podium.h"
#include "restaurant/objects/Stations.h"
#include "restaurant/objects/Waypoints.h"
#include "restaurant/panels/LevelPanels.h"
#include "restaurant/panels/UpgradePanel.h"
#include "ui/Button.h"

namespace {

using scriptedplayer::eMoveKind;
using scriptedplayer::eStyle;
using scriptedplayer::sMove;

// Frames a group may take to step into line: many times what it needs.
const int kPlayerMaxFrames = 600;

// Fixture for the seating and waiter tests. SetUp builds one location, with its three tables and
// single red pair, that lasts the whole test. The table-driven tests call resetFloor before each
// case because every case shares that location and would otherwise inherit the previous case's
// locks, tasks, held items and queued targets.
class ScriptedPlayerTest : public locationscene::LocationTest {
protected:
    // The move seats group at table number table (from 1), or waits for table 0.
    void expectSeating(const sMove& move, cPeople* group, i32 table) {
        // Table 0 stands for no seating: only the move's kind is checked then, and a WAIT move's
        // group and target are not compared.
        if (table == 0) {
            EXPECT_EQ(int(move.kind), int(eMoveKind::WAIT)) << scriptedplayer::describe(move);
            return;
        }
        // ASSERT here returns only from this helper, so a wrong kind skips the group and target
        // checks for this case while the calling loop goes on to the next case.
        ASSERT_EQ(int(move.kind), int(eMoveKind::SEAT_GROUP)) << scriptedplayer::describe(move);
        EXPECT_EQ(move.group, group);
        // Table numbers start at 1 while the vector starts at 0, so table 2 is tables[1], the
        // order in which SetUp fills it.
        EXPECT_EQ(move.target, tables[table - 1]);
    }
    void SetUp() override {
        LocationTest::SetUp();
        // If the base SetUp hit a fatal assertion, the location is not built and the members stay
        // null or empty.
        if (HasFatalFailure()) return;
        sLevelData level = locationscene::floorLevel();
        sTableRecord colored = locationscene::table(1, 4, 16, 10);
        // The first two seats of the 4-chair table are red, so both of the red pair's colours find
        // a matching chair there.
        colored.seatValues[0] = colored.seatValues[1] = u32(eColor::RED);
        level.tables = {locationscene::table(1, 2, 10, 10), colored, locationscene::table(1, 6, 22, 10)};
        sGroupRecord reds = locationscene::group(2, 0);
        reds.colors[0] = reds.colors[1] = u32(eColor::RED);
        level.groups = {reds};
        // Phone, snack station, podium and an open drive are enabled so that the waiter test's
        // PHONE, SNACKS, PODIUM and DRIVE targets exist to be looked up.
        level.hasPhone = 1;
        level.hasSnackStation = 1;
        level.hasPodium = 1;
        level.driveOpen = 1;
        location = makeLocation(level);
        waiter = location->getWaiter();
        // tables[n - 1] holds table number n, which expectSeating, want and the cases' indexing
        // all rely on.
        for (i32 n = 1; n <= 3; ++n) tables.push_back(location->findTableByNumber(n));
    }

    // Frames run until a group of that kind stands in line; null when none came.
    cPeople* awaitGroupInLine(bool vip) {
        // Each of up to kPlayerMaxFrames rounds scans every slot of the line before running
        // frame(100), so a group already waiting is returned before any frame passes.
        for (int i = 0; i < kPlayerMaxFrames; ++i) {
            cPeopleList& line = *location->getPeopleList();
            for (u32 slot = 0; slot < line.getCapacity(); ++slot) {
                cPeople* group = line.getSlot(slot);
                // Empty slots come back null and are skipped; the first slot whose group has the
                // asked VIP flag and counts as waiting in line wins.
                if (group && group->isVip() == vip && scriptedplayer::isWaitingInLine(*group)) return group;
            }
            frame(100);
        }
        return nullptr;
    }

    // Every object back to rest: tasks as set up, hands empty, nothing queued or locked.
    void resetFloor() {
        // Each table loses its task, lock, VIP reservation and colour rule, the four table
        // settings the cases change.
        for (cTable* table : tables) {
            // The task is set through the iGMObject base, the same path want uses, so the reset
            // and a case's setup write the same state.
            table->iGMObject::setTaskState(TASK_NONE);
            table->setLocked(false);
            table->setVipReserved(false);
            table->setColorMatchRequired(false);
        }
        // Each of the waiter's hands is emptied: kNoItem as the item and table 0 as the table it
        // is for.
        for (i32 hand = 0; hand < cWaiter::kHands; ++hand) hold(hand, kNoItem, 0);
        location->getPhone()->iGMObject::setTaskState(TASK_NONE);
        location->getDriveObject()->iGMObject::setTaskState(TASK_NONE);
        location->getPodium()->iGMObject::setTaskState(TASK_NONE);
        // Only the kitchen's first plate is reset, the one plate the waiter cases fill and target.
        location->getKitchen()->getPlate(0)->setTaskState(kNoItem);
        // Unlocks the desk and the line, which the desk-locked, orders-kept and line-locked cases
        // lock.
        location->getOrder()->setLocked(false);
        location->getPeopleList()->setLocked(false);
        while (!waiter->getQueue().isEmpty()) waiter->getQueue().remove(waiter->getQueue().getMarker(0));
    }
    // Puts an item of the given type in a hand and records which table it is for; food for the
    // drive uses kDriveTable as that table.
    void hold(i32 hand, i32 type, i32 table) {
        waiter->getHand(hand).setTaskState(type);
        waiter->getHand(hand).setTaskTable(table);
    }
    // Sets the task state of table number table, counted from 1 like expectSeating.
    void want(i32 table, i32 taskState) { tables[table - 1]->iGMObject::setTaskState(taskState); }

    cGMLocation* location = nullptr;
    cWaiter* waiter = nullptr;
    std::vector<cTable*> tables;
};

// Each case is set up on a fresh floor and compared against one default-style move. With nothing
// in the way, the 4-table wins on its two red chairs. With it locked, the 2-table beats the
// 6-table, since the pair leaves no chair empty there and four at the 6-table. Tables that are
// VIP-reserved, need matching colours or wait for clearing are passed over. A busy waiter does not
// stop seating in this style, and a fully locked floor or a locked line gives WAIT.
TEST_F(ScriptedPlayerTest, AGroupGoesWhereItMatchesMostColoursThenWhereFewestChairsStayEmpty) {
    cPeople* reds = awaitGroupInLine(false);
    ASSERT_NE(reds, nullptr) << "no group stepped into line";
    struct sCase {
        const char* name;
        std::function<void()> setUp;
        i32 table;  // 0: no seating
    };
    const sCase cases[] = {
        {"both red chairs", [] {}, 2},
        {"the 4-table locked", [&] { tables[1]->setLocked(true); }, 1},
        {"the two small tables locked",
         [&] {
             tables[0]->setLocked(true);
             tables[1]->setLocked(true);
         },
         3},
        {"a table kept for a VIP group",
         [&] {
             tables[0]->setVipReserved(true);
             tables[1]->setLocked(true);
         },
         3},
        {"a table that wants matching colours",
         [&] {
             tables[0]->setColorMatchRequired(true);
             tables[1]->setLocked(true);
         },
         3},
        {"a table waiting to be cleared",
         [&] {
             want(1, TASK_CLEAR_TABLE);
             tables[1]->setLocked(true);
             // The desk is queued here as well, so this case also runs with the waiter busy.
             waiter->getQueue().push(*location->getOrder());
         },
         3},
        {"the waiter busy", [&] { waiter->getQueue().push(*location->getOrder()); }, 2},
        {"every table locked",
         [&] {
             for (cTable* table : tables) table->setLocked(true);
         },
         0},
        {"the line locked", [&] { location->getPeopleList()->setLocked(true); }, 0},
    };
    // SCOPED_TRACE tags any failure with the case name; the same waiting group is expected in
    // every case, as nextMove only computes a move and nothing carries it out.
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetFloor();
        c.setUp();
        const sMove move = scriptedplayer::nextMove(*location);
        expectSeating(move, reds, c.table);
    }
}

// The casual habits: no seating while the waiter still has a target, and the first table that fits
// in place of the best one.
TEST_F(ScriptedPlayerTest, CasualHabitsWaitForTheWaiterAndTakeTheFirstTableThatFits) {
    cPeople* reds = awaitGroupInLine(false);
    ASSERT_NE(reds, nullptr);
    struct sCase {
        const char* name;
        bool oneJob;
        bool firstFree;
        bool waiterBusy;
        bool firstLocked;
        i32 table;  // 0: no seating
    };
    // With one job at a time, a busy waiter means WAIT whatever else is set. With first free
    // table, the 2-table, listed first, is chosen over the red 4-table, and locking it moves the
    // choice to the 4-table, next in order.
    const sCase cases[] = {
        {"expert, waiter free", false, false, false, false, 2},
        {"expert, waiter busy", false, false, true, false, 2},
        {"one job at a time, waiter free", true, false, false, false, 2},
        {"one job at a time, waiter busy", true, false, true, false, 0},
        {"first free table", false, true, false, false, 1},
        {"first free table, the first locked", false, true, false, true, 2},
        {"both habits, waiter free", true, true, false, false, 1},
        {"both habits, waiter busy", true, true, true, false, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetFloor();
        // The desk pushed onto the waiter's queue is what gives the waiter a target still to
        // reach.
        if (c.waiterBusy) waiter->getQueue().push(*location->getOrder());
        // Set in both directions, so cases without firstLocked leave table 1 open.
        tables[0]->setLocked(c.firstLocked);
        // The habits are passed as {oneJob, firstFree}, in that order, alongside the CAREFUL
        // style.
        const sMove move = scriptedplayer::nextMove(*location, eStyle::CAREFUL, {c.oneJob, c.firstFree});
        expectSeating(move, reds, c.table);
    }
}

TEST_F(ScriptedPlayerTest, AVipGroupIsSeatedFirstAndOnlyAtItsReservedTable) {
    // An ordinary group is waited for first, so the line already holds a regular group when the
    // VIP group arrives.
    ASSERT_NE(awaitGroupInLine(false), nullptr);
    location->getPeopleList()->addReservation(2, 3, false);
    location->getPeopleList()->confirmReservation();
    cPeople* vip = awaitGroupInLine(true);
    ASSERT_NE(vip, nullptr) << "the booked group never stepped into line";
    // Confirming the booking marks table 3 as VIP-reserved, which the moves below depend on.
    ASSERT_TRUE(tables[2]->isVipReserved());

    // With the VIP group and the red pair both waiting, the first move must seat the VIP group at
    // its reserved table.
    sMove move = scriptedplayer::nextMove(*location);
    ASSERT_EQ(int(move.kind), int(eMoveKind::SEAT_GROUP));
    EXPECT_EQ(move.group, vip);
    EXPECT_EQ(move.target, tables[2]);
    // With the reserved table locked, the next seating must pick another group: the VIP group is
    // not moved to some other free table.
    tables[2]->setLocked(true);
    move = scriptedplayer::nextMove(*location);
    ASSERT_EQ(int(move.kind), int(eMoveKind::SEAT_GROUP));
    EXPECT_NE(move.group, vip) << "a VIP group sits nowhere else";
}

TEST_F(ScriptedPlayerTest, TheWaiterIsSentWhereTheFloorNeedsHimMostAndNeverWhileBusy) {
    cPeople* reds = awaitGroupInLine(false);
    ASSERT_NE(reds, nullptr);
    // The enum's order must match the targets array built in the loop, because a case's target is
    // used as an index into it.
    enum eTarget { NOTHING, TABLE_1, TABLE_2, TABLE_3, DESK, PLATE, PHONE, TRASH, SNACKS, DRIVE, PODIUM };
    struct sCase {
        const char* name;
        eStyle style;
        std::function<void()> setUp;
        eTarget target;
    };
    // In the CAREFUL style a bill outranks an order, and a carried order goes to the desk unless a
    // hand is still free for another order. Carried food and the phone outrank a bill. Ready food
    // is fetched only for a table waiting for it, and the podium is chosen only when the line's
    // mood is low. Held items are binned only when no table could still take them, and orders are
    // kept even when the desk is locked.
    const sCase cases[] = {
        {"an order to take", eStyle::CAREFUL, [&] { want(2, TASK_TAKE_ORDER); }, TABLE_2},
        {"a bill before an order",
         eStyle::CAREFUL,
         [&] {
             want(1, TASK_TAKE_ORDER);
             want(3, TASK_BILL);
         },
         TABLE_3},
        {"a carried order to the desk", eStyle::CAREFUL, [&] { hold(0, i32(eItemType::ORDER), 1); }, DESK},
        {"a second order on the way",
         eStyle::CAREFUL,
         [&] {
             hold(0, i32(eItemType::ORDER), 1);
             want(2, TASK_TAKE_ORDER);
         },
         TABLE_2},
        {"no hand for a second order",
         eStyle::CAREFUL,
         [&] {
             hold(0, i32(eItemType::ORDER), 1);
             hold(1, i32(eItemType::ORDER), 3);
             want(2, TASK_TAKE_ORDER);
         },
         DESK},
        {"carried food before a bill",
         eStyle::CAREFUL,
         [&] {
             hold(0, i32(eItemType::FOOD), 2);
             want(2, TASK_FOOD_DUE);
             want(1, TASK_BILL);
         },
         TABLE_2},
        {"ready food fetched",
         eStyle::CAREFUL,
         [&] {
             location->getKitchen()->getPlate(0)->setTaskState(i32(eItemType::FOOD));
             location->getKitchen()->getPlate(0)->setTaskTable(1);
             want(1, TASK_FOOD_DUE);
         },
         PLATE},
        {"food nobody waits for left",
         eStyle::CAREFUL,
         [&] {
             location->getKitchen()->getPlate(0)->setTaskState(i32(eItemType::FOOD));
             location->getKitchen()->getPlate(0)->setTaskTable(1);
         },
         NOTHING},
        {"the phone first",
         eStyle::CAREFUL,
         [&] {
             location->getPhone()->iGMObject::setTaskState(TASK_PHONE_RINGING);
             want(1, TASK_BILL);
         },
         PHONE},
        {"a car's order", eStyle::CAREFUL, [&] { location->getDriveObject()->setTaskState(TASK_TAKE_ORDER); }, DRIVE},
        {"carried food for the car",
         eStyle::CAREFUL,
         [&] {
             // kDriveTable marks the carried food as meant for the drive rather than a table.
             hold(0, i32(eItemType::FOOD), kDriveTable);
             location->getDriveObject()->setTaskState(TASK_DRIVE_FOOD_DUE);
             want(1, TASK_BILL);
         },
         DRIVE},
        {"a song for a sagging line",
         eStyle::CAREFUL,
         [&] {
             location->getPodium()->iGMObject::setTaskState(TASK_PERFORM);
             // Only the group's mood differs from the next case: mood 3 gets a song, mood 8 gets
             // none.
             reds->setMood(3);
         },
         PODIUM},
        {"no song for a happy line",
         eStyle::CAREFUL,
         [&] {
             location->getPodium()->iGMObject::setTaskState(TASK_PERFORM);
             reds->setMood(8);
         },
         NOTHING},
        {"a snack fetched", eStyle::CAREFUL, [&] { want(3, TASK_SNACK_WANTED); }, SNACKS},
        {"a free hand clears one more table",
         eStyle::CAREFUL,
         [&] {
             // With one hand still free, the waiter clears another table before going to the
             // trash.
             hold(0, i32(eItemType::DIRTY_PLATE), 0);
             want(1, TASK_CLEAR_TABLE);
         },
         TABLE_1},
        {"full hands of plates to the trash",
         eStyle::CAREFUL,
         [&] {
             hold(0, i32(eItemType::DIRTY_PLATE), 0);
             hold(1, i32(eItemType::DIRTY_PLATE), 0);
             want(1, TASK_CLEAR_TABLE);
         },
         TRASH},
        {"plates with nothing left to clear", eStyle::CAREFUL, [&] { hold(0, i32(eItemType::DIRTY_PLATE), 0); }, TRASH},
        {"a drink nobody is left to take", eStyle::CAREFUL, [&] { hold(0, i32(eItemType::DRINK), 0); }, TRASH},
        {"a snack nobody is left to take", eStyle::CAREFUL, [&] { hold(0, i32(eItemType::SNACK), 0); }, TRASH},
        {"a drink kept while a group eats",
         eStyle::CAREFUL,
         [&] {
             hold(0, i32(eItemType::DRINK), 0);
             // A table in TASK_SERVED keeps the drink in hand, unlike the previous case, where no
             // table is left for it.
             want(2, TASK_SERVED);
         },
         NOTHING},
        {"a locked table skipped",
         eStyle::CAREFUL,
         [&] {
             want(1, TASK_BILL);
             tables[0]->setLocked(true);
             want(2, TASK_TAKE_ORDER);
         },
         TABLE_2},
        {"the desk locked", eStyle::CAREFUL,
         [&] {
             hold(0, i32(eItemType::ORDER), 1);
             location->getOrder()->setLocked(true);
         },
         NOTHING},
        {"orders are never thrown away",
         eStyle::CAREFUL,
         [&] {
             hold(0, i32(eItemType::ORDER), 1);
             hold(1, i32(eItemType::ORDER), 2);
             location->getOrder()->setLocked(true);
         },
         NOTHING},
        {"the waiter busy",
         eStyle::CAREFUL,
         [&] {
             // Table 3 on the waiter's queue makes him busy, so even the bill on table 1 yields
             // WAIT.
             waiter->getQueue().push(*tables[2]);
             want(1, TASK_BILL);
         },
         NOTHING},
        {"careless: no bill, no order, no call",
         eStyle::CARELESS,
         [&] {
             // CARELESS ignores the bill, the order and the ringing phone alike, while the next
             // case shows it still clears tables.
             want(1, TASK_BILL);
             want(2, TASK_TAKE_ORDER);
             location->getPhone()->iGMObject::setTaskState(TASK_PHONE_RINGING);
         },
         NOTHING},
        {"careless: tables are cleared",
         eStyle::CARELESS,
         [&] {
             want(2, TASK_BILL);
             want(1, TASK_CLEAR_TABLE);
         },
         TABLE_1},
    };
    // The one group stays in line out of the way: every table waits for the waiter.
    location->getPeopleList()->setLocked(true);
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetFloor();
        // resetFloor unlocks the line, so it is locked again for each case before the case's own
        // setup.
        location->getPeopleList()->setLocked(true);
        c.setUp();
        // Built after the case's setup from the same location; NOTHING maps to nullptr, the target
        // a WAIT move is expected to carry.
        const iGMObject* const targets[] = {nullptr,
                                            tables[0],
                                            tables[1],
                                            tables[2],
                                            location->getOrder(),
                                            location->getKitchen()->getPlate(0),
                                            location->getPhone(),
                                            location->getTrash(),
                                            location->getSnackStation(),
                                            location->getDriveObject(),
                                            location->getPodium()};
        const sMove move = scriptedplayer::nextMove(*location, c.style);
        EXPECT_EQ(move.target, targets[c.target]) << scriptedplayer::describe(move);
        // Every expected target is a click; only NOTHING expects a wait.
        EXPECT_EQ(int(move.kind), int(c.target == NOTHING ? eMoveKind::WAIT : eMoveKind::CLICK));
    }
}

// Each point the player computes is fed back through the location's hover check, so the test fails
// if clickPoint, grabPoint or dropPoint aims at a spot that the game maps to another object.
TEST_F(ScriptedPlayerTest, ClicksAndDropsLandOnTheirObjects) {
    cPeople* reds = awaitGroupInLine(false);
    ASSERT_NE(reds, nullptr);
    for (cTable* table : tables) {
        sVector2 at;
        // clickPoint returns whether it found a point; the test stops before using at when it did
        // not.
        ASSERT_TRUE(scriptedplayer::clickPoint(*table, at));
        input->mouse = at;
        location->updateHover();
        EXPECT_EQ(location->getHoveredTable(), table) << "table " << table->getNumber();
    }
    sVector2 at;
    ASSERT_TRUE(scriptedplayer::clickPoint(*location->getTrash(), at));
    input->mouse = at;
    location->updateHover();
    EXPECT_EQ(location->getHoveredObject(), location->getTrash());

    // The grab takes the group; the drop point, over the table, hovers it.
    input->mouse = scriptedplayer::grabPoint(*reds);
    // A left press at the grab point must start dragging the group, the state a drop needs.
    input->fire(CONTROL_LEFT_DOWN);
    ASSERT_TRUE(reds->isDragged());
    ASSERT_TRUE(scriptedplayer::dropPoint(*tables[2], at));
    input->mouse = at;
    location->updateHover();
    EXPECT_EQ(location->getHoveredTable(), tables[2]);
}

// A panel built from a control map, with the game-over panel's two answers.
class cTwoAnswerPanel : public cLevelPanel {
public:
    // The panel reads its controls from test/answers.ini, which makeAnswers registers before
    // building it.
    explicit cTwoAnswerPanel(UI::cControl* parent) : cLevelPanel(parent, "test/answers.ini") {}
};

class ScriptedPlayerPanelTest : public panelfixture::PanelTest {
protected:
    cTwoAnswerPanel* makeAnswers() {
        // The ini holds the shared panel keys plus a quit button on the left and a try-again
        // button on the right, at the same height.
        resources->addIni("test/answers.ini", std::string(panelfixture::kPanelKeys) +
                                                  panelfixture::buttonSection("BUTTON_QUIT", "-100, 200") +
                                                  panelfixture::buttonSection("BUTTON_TRY_AGAIN", "100, 200"));
        return makePanel<cTwoAnswerPanel>();
    }
};

TEST_F(ScriptedPlayerPanelTest, ThePanelsButtonIsFoundAndPressedOnlyOnceItTakesAPress) {
    cTwoAnswerPanel* answers = makeAnswers();
    // With no choice given, panelButton returns try-again; the QUIT choice picks the other button.
    UI::iButton* again = scriptedplayer::panelButton(*answers);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again, answers->getControls().getButton(LMH::String("BUTTON_TRY_AGAIN")));
    EXPECT_EQ(scriptedplayer::panelButton(*answers, scriptedplayer::ePanelChoice::QUIT),
              answers->getControls().getButton(LMH::String("BUTTON_QUIT")));
    // A panel just built is hidden, so its button is not clickable until show and one frame have
    // run.
    EXPECT_FALSE(scriptedplayer::isClickable(*again)) << "a hidden panel";
    answers->show(false);
    frame();
    ASSERT_TRUE(scriptedplayer::isClickable(*again));
    // The pointer at buttonPoint must hover the chosen button and not its neighbour, 200 units to
    // the left.
    input->mouse = scriptedplayer::buttonPoint(*again);
    frame();
    EXPECT_TRUE(again->isMouseOver());
    EXPECT_FALSE(answers->getControls().getButton(LMH::String("BUTTON_QUIT"))->isMouseOver());

    // A hint: a panel whose close button sits below a picture; one without a button has none.
    resources->addIni("test/hint.ini", panelfixture::buttonSection("HINT_BUTTON", "10, 20"));
    cGamePanel* hint = makePanel<cGamePanel>();
    // The picture is a shown plain control between the panel and its button, so finding the button
    // means searching below the panel's direct children.
    UI::cControl* picture = new UI::cControl(hint);
    picture->show();
    // Before any button exists, the search finds nothing.
    EXPECT_EQ(scriptedplayer::panelButton(*hint), nullptr);
    UI::iButton* close = UI::createButton(*resources->getIni("test/hint.ini"), LMH::String("HINT_BUTTON"), picture);
    EXPECT_EQ(scriptedplayer::panelButton(*hint), close);
    close->hide();
    EXPECT_EQ(scriptedplayer::panelButton(*hint), nullptr) << "a hidden button is not the one to press";
}

TEST_F(ScriptedPlayerPanelTest, TheUpgradePanelIsAnsweredWithItsFirstOfferElseItsCloseButton) {
    // The host ignores applied upgrades; only which offer is shown matters here.
    struct sHost : iUpgradeHost {
        void applyUpgrade(eUpgrade) override {}
    } host;
    // The panel ini gives a close button, an upgrade button template with its icon section, and
    // three offer positions.
    resources->addIni(kUpgradePanelIni, std::string(panelfixture::kPanelKeys) +
                                            panelfixture::buttonSection("BUTTON", "0, 200") +
                                            "[BUTTON_UPGRADE]\nbutton_type = button\nsize = 80, 80\nfont = fixed\n"
                                            "[BUTTON_UPGRADE_ICON]\n"
                                            "[UPGRADE_BUTTONS]\nposition_1 = -200, 0\nposition_2 = 0, 0\n"
                                            "position_3 = 200, 0\n");
    // Only the waiter's upgrade may be drawn: one offer shows, the others stay hidden.
    std::string rules;
    // Every upgrade kind has probability 0 except WAITER at 10, so any offer drawn is the
    // waiter's.
    for (const char* name : {"TABLE", "PODIUM", "DRINK_STATION", "GAS", "WAITER", "MOOD"})
        rules += std::string("[") + name + "]\nprobability = " + (std::string(name) == "WAITER" ? "10" : "0") +
                 "\nunlock_level = 0\nupgrade_1 = icon.png\ntext_1 = caption\n";
    resources->addIni(kUpgradesIni, rules);
    // The icon texture and caption string named by the rules are registered so the offer can be
    // built.
    resources->addTexture("icon.png", 64, 64);
    strings.add("caption", "Faster");
    cGMUpgradePanel* panel = makePanel<cGMUpgradePanel>(static_cast<iUpgradeHost*>(&host));
    panel->show(false);
    UI::iButton* pressed = scriptedplayer::panelButton(*panel);
    ASSERT_NE(pressed, nullptr);
    // The pick must be an offer, not the close button, while an offer is shown.
    ASSERT_NE(pressed, panel->getCloseButton());
    EXPECT_TRUE(pressed->isVisible());
    // The pressed button's parent is the cUpgradeButton that carries the offer's upgrade.
    EXPECT_EQ(static_cast<cUpgradeButton*>(pressed->getParent())->getUpgrade(), i32(eUpgrade::WAITER));

    // With the waiter's upgrade at its top level nothing remains to offer, and after showOffer
    // only the close button is left to press.
    userData->upgradeLevels[i32(eUpgrade::WAITER)] = kTopUpgradeLevel;
    panel->showOffer();
    EXPECT_EQ(scriptedplayer::panelButton(*panel), panel->getCloseButton()) << "nothing left to offer";
}

// The same press sent as the window's events would bring it, through the input service proper.
class ScriptedPlayerInputTest : public ScriptedPlayerPanelTest {
protected:
    // The fixture's input is dropped and a cInputFeed built in its place, so presses reach the
    // buttons through the feed's input service.
    void SetUp() override {
        ScriptedPlayerPanelTest::SetUp();
        input.reset();
        feed = std::make_unique<scriptedplayer::cInputFeed>();
    }
    void TearDown() override {
        ScriptedPlayerPanelTest::TearDown();
        feed.reset();
    }
    std::unique_ptr<scriptedplayer::cInputFeed> feed;
};

TEST_F(ScriptedPlayerInputTest, TheDriverPressesTheButtonThroughTheInputService) {
    cTwoAnswerPanel* answers = makeAnswers();
    answers->show(false);
    UI::iButton* again = scriptedplayer::panelButton(*answers);
    buttonfixture::sRecorder againSeen, quitSeen;
    againSeen.listen(again);
    quitSeen.listen(answers->getControls().getButton(LMH::String("BUTTON_QUIT")));
    // The driver is given the feed and that same feed's input service.
    scriptedplayer::cMoveDriver driver(*feed, feed->getInput());
    driver.click(scriptedplayer::buttonPoint(*again), "press the button");
    int frames = 0;
    // Each round steps the driver, advances the clock by 16, then updates the input service and
    // the UI; at most 20 rounds run before the busy check.
    for (; frames < 20 && driver.isBusy(); ++frames) {
        driver.step();
        time->step(16);
        feed->getInput().update();
        UI::updateAll();
    }
    ASSERT_FALSE(driver.isBusy()) << driver.waitingFor();
    EXPECT_EQ(driver.getError(), "");
    // The try-again button must see a full press, release and click, and the quit button nothing.
    EXPECT_EQ(buttonfixture::joined(againSeen.events), "press release click");
    EXPECT_TRUE(quitSeen.events.empty());
    EXPECT_LE(frames, 4) << "a frame for the pointer, the press and the release each";
}

TEST_F(ScriptedPlayerInputTest, ThePointersWayTakesItsFixedTimePlusTheDistanceOverItsSpeed) {
    struct sCase {
        f64 fixed, speed;
        sVector2 from, to;
        f64 seconds;
    };
    // (0,0) to (300,400) is 500 apart, so 0.25 + 500/400 = 1.5. (500,300) to (100,600) is also 500
    // apart, and 250/500 = 0.5. The same start and end leave only the fixed 0.25, and a speed of 0
    // drops the distance term, giving 0 and 0.3.
    const sCase cases[] = {
        {0.0, 0.0, sVector2(0, 0), sVector2(300, 400), 0.0},
        {0.25, 400.0, sVector2(0, 0), sVector2(300, 400), 1.5},
        {0.25, 400.0, sVector2(100, 100), sVector2(100, 100), 0.25},
        {0.25, 400.0, sVector2(500, 300), sVector2(100, 600), 1.5},
        {0.0, 500.0, sVector2(10, 20), sVector2(10, 270), 0.5},
        {0.3, 0.0, sVector2(0, 0), sVector2(300, 400), 0.3},
    };
    for (const sCase& c : cases) {
        scriptedplayer::cMoveDriver driver(*feed, feed->getInput());
        driver.setTravel(c.fixed, c.speed);
        // A tolerance of 1e-9 means the time is computed exactly, with no frame rounding.
        EXPECT_NEAR(driver.travelTime(c.from, c.to), c.seconds, 1e-9) << c.fixed << " + d / " << c.speed;
    }
}

// The casual hand: the pointer is sent only once its way has taken its time on the caller's clock,
// and the press follows it; the instant player's pointer goes in the first frame.
TEST_F(ScriptedPlayerInputTest, ThePointerArrivesAfterItsTravelTime) {
    cTwoAnswerPanel* answers = makeAnswers();
    answers->show(false);
    UI::iButton* again = scriptedplayer::panelButton(*answers);
    const sVector2 at = scriptedplayer::buttonPoint(*again);
    // The pointer first rests 300 by 400 pixels away, 500 from the button.
    const sVector2 start = at - sVector2(300, 400);
    const f64 frameSeconds = 0.032;
    struct sCase {
        f64 fixed, speed, seconds;
    };
    // Expected times: 0 with neither term, 0.25 + 500/400 = 1.5, and 0.2 + 500/1000 = 0.7.
    for (const sCase& c : {sCase{0.0, 0.0, 0.0}, sCase{0.25, 400.0, 1.5}, sCase{0.2, 1000.0, 0.7}}) {
        SCOPED_TRACE(c.seconds);
        scriptedplayer::cMoveDriver driver(*feed, feed->getInput());
        // A first click, made before setTravel and with now held at 0, parks the pointer at start
        // so the timed move covers exactly 500 pixels.
        driver.click(start, "rest the pointer");
        f64 now = 0.0;
        for (int i = 0; i < 20 && driver.isBusy(); ++i) {
            driver.step(now);
            time->step(16);
            feed->getInput().update();
            UI::updateAll();
        }
        ASSERT_FALSE(driver.isBusy()) << driver.waitingFor();
        driver.setTravel(c.fixed, c.speed);
        f64 seenAt = -1.0, pressedAt = -1.0;
        driver.click(at, "press the button");
        // now advances 0.032 seconds each frame, and 200 frames allow 6.4 seconds, well past the
        // longest expected 1.5.
        for (int i = 0; i < 200 && driver.isBusy(); ++i, now += frameSeconds) {
            driver.step(now);
            time->step(16);
            feed->getInput().update();
            UI::updateAll();
            const sVector2 seen = feed->getInput().getMousePosition();
            // The pointer counts as arrived within 2 pixels of the button; only the first such
            // frame is recorded.
            if (seenAt < 0.0 && std::fabs(seen.x - at.x) <= 2.0f && std::fabs(seen.y - at.y) <= 2.0f) seenAt = now;
            if (pressedAt < 0.0 && feed->getInput().isButtonDown(CONTROL_LEFT_DOWN)) pressedAt = now;
        }
        ASSERT_FALSE(driver.isBusy()) << driver.waitingFor();
        EXPECT_EQ(driver.getError(), "");
        EXPECT_GE(seenAt, c.seconds - 1e-9) << "the pointer came too soon";
        // Arrival may come up to two frames after the travel time, as now only moves in 32 ms
        // ticks.
        EXPECT_LE(seenAt, c.seconds + 2 * frameSeconds + 1e-9) << "the pointer came late";
        // The press must be seen strictly after the pointer arrives, not in the same frame.
        EXPECT_GT(pressedAt, seenAt) << "the press follows the pointer";
    }
}

// The worse seating is drawn from the player's own generator: its share is the profile's, the
// same seed repeats the draws, and the game's generator is left as it was.
TEST_F(ScriptedPlayerInputTest, TheWorseSeatingComesWithItsShareAndRepeatsWithItsSeed) {
    // With 4000 draws, the fraction for share 0.5 has a standard deviation near 0.008, so the 0.03
    // tolerance leaves a wide margin.
    const int draws = 4000;
    for (f64 share : {0.0, 0.25, 0.5, 1.0}) {
        SCOPED_TRACE(share);
        scriptedplayer::sPace pace;
        pace.worseSeating = share;
        for (u32 seed : {101u, 2024u, 3141592653u}) {
            // Two players with the same seed and pace must draw identically.
            scriptedplayer::cAutoPlayer first(*feed, feed->getInput()), second(*feed, feed->getInput());
            first.setPace(pace, seed);
            second.setPace(pace, seed);
            // The game's generator is seeded at 77 and its next value saved, then reseeded at 77;
            // had the players' draws used it, the value read after the loop would differ.
            randomSeed(77);
            const i32 gameDraw = randomNext();
            randomSeed(77);
            int worse = 0, same = 0;
            for (int i = 0; i < draws; ++i) {
                const bool a = first.drawWorseSeating();
                worse += a;
                // same counts agreeing draws and must reach draws, every single one.
                same += a == second.drawWorseSeating();
            }
            EXPECT_EQ(same, draws) << "seed " << seed;
            EXPECT_NEAR(f64(worse) / draws, share, 0.03) << "seed " << seed;
            EXPECT_EQ(randomNext(), gameDraw) << "the game's generator moved";
        }
    }
    // Other seeds, other draws.
    scriptedplayer::sPace pace;
    pace.worseSeating = 0.5;
    scriptedplayer::cAutoPlayer one(*feed, feed->getInput()), other(*feed, feed->getInput());
    one.setPace(pace, 101);
    other.setPace(pace, 2024);
    int differ = 0;
    // With share 0.5 over 64 draws, seeds 101 and 2024 must disagree at least once.
    for (int i = 0; i < 64; ++i) differ += one.drawWorseSeating() != other.drawWorseSeating();
    EXPECT_GT(differ, 0);
}

}  // namespace
