// The tutorial manager: which levels have a tutorial, the hints and arrows of a step, skipping.
#include <gtest/gtest.h>

#include "TutorialFixture.h"
#include "ui/Text.h"

namespace {

using tutorialfixture::TutorialTest;

TEST_F(TutorialTest, TutorialLevelsAndTheEndlessTutorialUntilThePlayerHasDoneIt) {
    tutorialfixture::cCountingPrefs prefs;
    prefs.addUser(LMH::String("done"));
    prefs.addUser(LMH::String("new"));
    prefs.setCurrentUser(0);
    // The cases below expect the endless tutorial for player 1 only, so this completion mark has
    // to stay with player 0, the user who is current when it is written.
    prefs.setString(LMH::String("ENDLESS_TUTORIAL_COMPLETE"), LMH::String("1"), -2);
    struct sCase {
        eGameMode mode;
        i32 world, level, player;
        bool has, skippable;
    };
    const sCase cases[] = {
        {eGameMode::CAREER, 0, 0, 0, true, true},    {eGameMode::CAREER, 0, 2, 0, true, true},
        {eGameMode::CAREER, 0, 4, 0, true, true},    {eGameMode::CAREER, 0, 10, 0, true, false},
        {eGameMode::CAREER, 0, 12, 0, true, false},  {eGameMode::CAREER, 0, 13, 0, true, false},
        {eGameMode::CAREER, 0, 1, 0, false, false},  {eGameMode::CAREER, 0, 14, 0, false, false},
        {eGameMode::CAREER, 1, 0, 0, false, false},  {eGameMode::CAREER, 2, 4, 0, false, false},
        {eGameMode::ENDLESS, 1, 0, 0, false, false}, {eGameMode::ENDLESS, 1, 0, 1, true, true},
        {eGameMode(7), 0, 0, 1, false, false},
    };
    // Each row sets mode, world, level and player before calling start(), so start() judges that
    // row alone. In career world 0, levels 0, 2 and 4 have skippable tutorials, levels 10, 12 and
    // 13 have tutorials that cannot be skipped, and levels 1 and 14 have none. Later worlds have
    // none. An out-of-range mode such as 7 has none either.
    for (const sCase& c : cases) {
        userData->mode = c.mode;
        userData->restaurant = c.world;
        userData->level = c.level;
        prefs.setCurrentUser(c.player);
        manager->start();
        const std::string row = "mode " + std::to_string(i32(c.mode)) + " world " + std::to_string(c.world) +
                                " level " + std::to_string(c.level) + " player " + std::to_string(c.player);
        EXPECT_EQ(manager->hasTutorial(), c.has) << row;
        EXPECT_EQ(manager->isSkippable(), c.skippable) << row;
        // A level with a tutorial is active straight after start(), yet no step is chosen until
        // one is set, so the step stays -1.
        EXPECT_EQ(manager->isActive(), c.has) << row;
        EXPECT_EQ(manager->getStep(), -1) << row;
    }
}

TEST_F(TutorialTest, TheNextHintAndItsArrowsWaitUntilTheOpenHintIsClosedAndSwept) {
    useIni("[L1_WELCOME]\ntext = tutorial_L1_WELCOME\n"
           "[L1_HERE_ARE_TWO_TABLES]\ntext = tutorial_L1_HERE_ARE_TWO_TABLES\narrow_1_position = 5, 6\n");
    manager->start();
    // Step 0 is the L1_WELCOME section. Step 1, L1_HERE_ARE_TWO_TABLES, is the one reached by
    // nextStep().
    manager->setStep(0);
    manager->showStep();
    EXPECT_EQ(shownHint(), "tutorial_L1_WELCOME");

    // The hint is asked to close, but it is still there: nothing new yet.
    manager->nextStep();
    manager->showStep();
    // The change stays pending while the old hint is on screen. showStep() keeps the old text and
    // creates none of the next step's arrows.
    EXPECT_TRUE(manager->isStepChanged());
    EXPECT_EQ(shownHint(), "tutorial_L1_WELCOME");
    EXPECT_TRUE(cGMTutorialArrow::getLiveArrows().empty());

    play();  // the hint closes
    manager->showStep();
    // Closing alone is not enough: the closed hint still counts as shown until a later frame
    // sweeps it.
    EXPECT_EQ(shownHint(), "tutorial_L1_WELCOME") << "closed but not swept yet";
    play();  // swept
    manager->showStep();
    EXPECT_FALSE(manager->isStepChanged());
    EXPECT_EQ(shownHint(), "tutorial_L1_HERE_ARE_TWO_TABLES");
    // The new step's single arrow comes from its arrow_1_position key.
    EXPECT_EQ(cGMTutorialArrow::getLiveArrows().size(), 1u);
}

TEST_F(TutorialTest, AHintAppearsAfterItsDelayAndClosesByItselfOrByItsButton) {
    useIni("[LATE]\nappear_delay = 0.5\n"
           "[THREE]\ndelay = 3\n"
           "[STAYS]\ndelay = 0\n"
           "[EXACT]\ndelay = 0.2\n"
           "[BUTTON]\nclose = 1\n");
    struct sCase {
        const char* section;
        u32 frameMs;
        i32 frames;
        bool click;
        bool visible, alive;
    };
    // Worked timings: LATE appears after 0.5 s, so 4 frames of 100 ms (0.4 s) leave it hidden and
    // 7 frames (0.7 s) show it. THREE closes after 3 s, so it is alive at 2.9 s and gone at 3.3 s.
    // STAYS, with delay 0, is still open after 100 s. BUTTON only closes when clicked.
    const sCase cases[] = {
        {"LATE", 100, 4, false, false, true},  // 0.4 s: not yet
        {"LATE", 100, 7, false, true, true},   // 0.7 s: shown
        {"THREE", 100, 29, false, true, true},
        {"THREE", 100, 33, false, false, false},
        {"STAYS", 1000, 100, false, true, true},
        // Frames over the clock's 0.1 s cap step exactly 0.1: 0.2 lands on 0 and still closes.
        {"EXACT", 200, 5, false, false, false},
        {"BUTTON", 100, 50, false, true, true},
        {"BUTTON", 100, 2, true, false, false},
    };
    for (const sCase& c : cases) {
        cGMTutorialHint* hint = cGMTutorialHint::createForStep(level, LMH::String(c.section));
        // Only a section with close = 1 gets a close button.
        EXPECT_EQ(hint->getCloseButton() != nullptr, std::string(c.section) == "BUTTON") << c.section;
        for (i32 i = 0; i < c.frames; ++i) play(c.frameMs);
        if (c.click) run("in down up frame");
        // A closed hint leaves the live set only through a sweep and the frame after it. Without
        // these two steps, a hint closed by time or by click would still count as alive.
        cGMTutorialHint::sweepClosed();
        play();
        const bool alive = cGMTutorialHint::getLiveHints().count(hint) != 0;
        EXPECT_EQ(alive, c.alive) << c.section << " after " << c.frames << " frames";
        // The hint pointer is read only while the hint is still in the live set.
        if (alive) {
            EXPECT_EQ(hint->isVisible(), c.visible) << c.section << " after " << c.frames << " frames";
        }
        // Every case ends with no live hints, so the next case's count starts from a fresh hint.
        cGMTutorialHint::closeAll();
        play();
        cGMTutorialHint::sweepClosed();
        play();
        EXPECT_TRUE(cGMTutorialHint::getLiveHints().empty()) << c.section;
    }
}

TEST_F(TutorialTest, ArrowsStopAtTheFirstMissingNumberAndTurnToTheirDirection) {
    useIni("[TWO_GAPPED]\narrow_1_position = 10, 20\narrow_1_direction = UP\narrow_3_position = 1, 1\n"
           "[LEFT]\narrow_1_position = 1, 2\narrow_1_direction = LEFT\n"
           "[RIGHT]\narrow_1_position = 1, 2\narrow_1_direction = RIGHT\n"
           "[DOWN]\narrow_1_position = 1, 2\narrow_1_direction = DOWN\n"
           "[NONE]\narrow_1_position = 1, 2\n"
           "[NO_ARROWS]\narrow_2_position = 1, 2\n");
    struct sCase {
        const char* section;
        u32 count;
        f32 angle;
    };
    // Arrows are numbered from 1, and reading stops at the first missing number. TWO_GAPPED has 1
    // and 3, so it yields one arrow. NO_ARROWS has only 2, so it yields none. The angles are UP
    // 180, LEFT 90, RIGHT 270 and DOWN 0, and an arrow with no direction defaults to 0.
    const sCase cases[] = {{"TWO_GAPPED", 1, 180.0f}, {"LEFT", 1, 90.0f}, {"RIGHT", 1, 270.0f},
                           {"DOWN", 1, 0.0f},         {"NONE", 1, 0.0f},  {"NO_ARROWS", 0, 0.0f}};
    for (const sCase& c : cases) {
        cGMTutorialArrow::createForStep(level, LMH::String(c.section));
        ASSERT_EQ(cGMTutorialArrow::getLiveArrows().size(), c.count) << c.section;
        if (c.count) {
            cGMTutorialArrow* arrow = *cGMTutorialArrow::getLiveArrows().begin();
            EXPECT_FLOAT_EQ(arrow->getAngle(), c.angle) << c.section;
            EXPECT_TRUE(arrow->isVisible()) << c.section;
        }
        // hideAll() plus one frame removes the arrows, so each case starts with none.
        cGMTutorialArrow::hideAll();
        play();
        EXPECT_TRUE(cGMTutorialArrow::getLiveArrows().empty()) << c.section;
    }
    cGMTutorialArrow::createForStep(level, LMH::String("TWO_GAPPED"));
    cGMTutorialArrow* arrow = *cGMTutorialArrow::getLiveArrows().begin();
    // The arrow's place is checked after a frame has run. It equals arrow_1_position, (10, 20),
    // exactly.
    play();
    EXPECT_FLOAT_EQ(arrow->getPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(arrow->getPosition().y, 20.0f);
    cGMTutorialArrow::hideAll();
    play();
}

TEST_F(TutorialTest, ADelayedArrowAppearsByItselfAndGoesEvenBeforeItHasAppeared) {
    // The second text gives the arrows an appear delay of 0.3 s.
    useIni("[ONE]\narrow_1_position = 1, 2\n", "appear_delay = 0.3\n");
    for (i32 hideAfter : {5, 1}) {
        cGMTutorialArrow::createForStep(level, LMH::String("ONE"));
        ASSERT_EQ(cGMTutorialArrow::getLiveArrows().size(), 1u);
        cGMTutorialArrow* arrow = *cGMTutorialArrow::getLiveArrows().begin();
        for (i32 i = 0; i < hideAfter; ++i) play(100);
        // Five 100 ms frames (0.5 s) pass the 0.3 s delay and one frame (0.1 s) does not. In both
        // cases hideAll() and two frames remove the arrow.
        EXPECT_EQ(arrow->isVisible(), hideAfter == 5) << hideAfter;
        cGMTutorialArrow::hideAll();
        play();
        play();
        EXPECT_TRUE(cGMTutorialArrow::getLiveArrows().empty()) << hideAfter;
    }
}

// An arrow that follows a figure: hidden until it is told where the figure stands, its tip then
// that far from it; out of sight while the figure stands nowhere, back with it, and gone with its
// step even while out of sight. A fixed arrow never moves with a target.
TEST_F(TutorialTest, AFollowingArrowPointsFromItsTargetsPlaceAndWaitsOutOfSightWithoutOne) {
    // Arrow 1 follows PAIR with an offset of (5, -7). Arrow 2 has no follows key, so it stays
    // fixed at (1, 2).
    useIni("[FOLLOW]\narrow_1_follows = PAIR\narrow_1_position = 5, -7\narrow_2_position = 1, 2\n");
    cGMTutorialArrow::createForStep(level, LMH::String("FOLLOW"));
    ASSERT_EQ(cGMTutorialArrow::getLiveArrows().size(), 2u);
    cGMTutorialArrow* follower = nullptr;
    cGMTutorialArrow* fixed = nullptr;
    for (cGMTutorialArrow* arrow : cGMTutorialArrow::getLiveArrows())
        (arrow->getFollowedTarget() == LMH::String("PAIR") ? follower : fixed) = arrow;
    ASSERT_TRUE(follower && fixed);
    const auto expectAt = [&](f32 x, f32 y, const char* what) {
        EXPECT_TRUE(follower->isVisible()) << what;
        EXPECT_FLOAT_EQ(follower->getPosition().x, x) << what;
        EXPECT_FLOAT_EQ(follower->getPosition().y, y) << what;
    };
    play();
    EXPECT_FALSE(follower->isVisible()) << "nowhere to point yet";
    const sVector2 elsewhere(300.0f, 300.0f);
    cGMTutorialArrow::followTarget(LMH::String("OTHER"), &elsewhere);
    play();
    // A place given for a different target leaves the follower hidden.
    EXPECT_FALSE(follower->isVisible()) << "another target's place";

    const sVector2 first(100.0f, 200.0f), second(50.0f, 60.0f);
    cGMTutorialArrow::followTarget(LMH::String("PAIR"), &first);
    play();
    // The tip is the target's place plus the offset: 100 + 5 = 105 and 200 - 7 = 193.
    expectAt(105.0f, 193.0f, "placed");
    cGMTutorialArrow::followTarget(LMH::String("PAIR"), nullptr);
    play();
    play();
    EXPECT_FALSE(follower->isVisible()) << "its target stands nowhere";
    // A null place hides the follower but keeps it, so both arrows stay live.
    EXPECT_EQ(cGMTutorialArrow::getLiveArrows().size(), 2u);
    cGMTutorialArrow::followTarget(LMH::String("PAIR"), &second);
    play();
    // With the new place: 50 + 5 = 55 and 60 - 7 = 53.
    expectAt(55.0f, 53.0f, "back");
    // A fixed arrow follows nothing, so an empty target moves no arrow.
    cGMTutorialArrow::followTarget(LMH::String(), &elsewhere);
    play();
    expectAt(55.0f, 53.0f, "an empty target's place");
    EXPECT_TRUE(fixed->isVisible());
    EXPECT_FLOAT_EQ(fixed->getPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(fixed->getPosition().y, 2.0f);

    // The follower is sent out of sight first, to show that hideAll() still removes it while
    // hidden.
    cGMTutorialArrow::followTarget(LMH::String("PAIR"), nullptr);
    play();
    cGMTutorialArrow::hideAll();
    play();
    play();
    EXPECT_TRUE(cGMTutorialArrow::getLiveArrows().empty());
}

TEST_F(TutorialTest, SkippingLetsGoOfEverythingButTheFinishedMark) {
    useIni(tutorialfixture::everyStep());
    world->addTables(2);
    world->addObjects({eTutorialObject::LINE, eTutorialObject::TRASH, eTutorialObject::ORDER,
                       eTutorialObject::KITCHEN, eTutorialObject::DRIVE, eTutorialObject::PODIUM,
                       eTutorialObject::SNACK, eTutorialObject::DRINK, eTutorialObject::PHONE});
    // Every object, table flag, world hold and the host freeze are switched on, so stop() has to
    // release each one of them.
    for (auto& object : world->objects) object.second = true;
    for (tutorialfixture::sFakeTable& table : world->tables) table.locked = table.keepDirtyPlates = table.colorMatch = true;
    world->arrivalsHeld = world->singleTarget = world->noRepeatTarget = world->ringingHeld = true;
    world->speedFactor = 0.0f;
    host.frozen = true;
    userData->restaurant = 0;
    userData->level = 0;
    manager->start();
    manager->setStep(5);
    play();
    ASSERT_EQ(shownHint(), "tutorial_L1_CUSTOMERS_TAKE_ORDER");
    // The finished mark is set before stop(), which must keep it while clearing the step and the
    // active state.
    manager->setFinished(true);

    manager->stop();
    EXPECT_EQ(manager->getStep(), -1);
    EXPECT_FALSE(manager->isActive());
    EXPECT_TRUE(manager->isFinished());
    // holds() returns an empty string when nothing is held any more.
    EXPECT_EQ(world->holds(host.frozen), "") << "kept plates would leave their tables taken for good";
    play();
    play();
    EXPECT_EQ(shownHint(), "") << "the hint closes and no script runs any more";

    // Shown again: the level starts over with its tutorial from the beginning.
    world->lineGroups = 1;
    manager->start();
    play();
    play();
    // After a new start() and two frames, the tutorial begins again at step 0 and shows its first
    // hint.
    EXPECT_EQ(manager->getStep(), 0);
    EXPECT_EQ(shownHint(), "tutorial_L1_WELCOME");
}

TEST_F(TutorialTest, AStepWithoutASectionNamesItInTheError) {
    // Only L1_WELCOME exists, so step 1 finds no section. The update's error message names the
    // missing section and the file it was looked for in.
    useIni("[L1_WELCOME]\n");
    userData->restaurant = 0;
    userData->level = 0;
    manager->start();
    manager->setStep(1);
    EXPECT_EQ(testsupport::messageOf([&] { manager->update(); }),
              "Tutorial section -L1_HERE_ARE_TWO_TABLES - not found in config/game/tutorial.ini!");
}

}  // namespace
