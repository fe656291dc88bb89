// The level's pause, yes/no and message panels on a real window manager, over the level's game
// timer, with a made-up loop that records what the pause panel asks of it.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/Delegate.h"
#include "progress/UserData.h"
#include "restaurant/LevelFixture.h"
#include "restaurant/ShippedAssets.h"
#include "restaurant/effects/TrophyPopup.h"
#include "restaurant/panels/EndlessStartPanel.h"
#include "restaurant/panels/PausePanels.h"
#include "ui/Button.h"
#include "ui/ControlFactory.h"
#include "ui/Picture.h"
#include "ui/ShippedFiles.h"
#include "ui/Text.h"
#include "ui/TextFakes.h"
#include "ui/WindowManager.h"

namespace {

// These are keys shared by the three panel layouts. The folders name the appear and disappear
// curves that SetUp adds to the "panels" set.
const char kPausePanelKeys[] =
    "visible = 0\ncurve = panels\nappear_folder = appear\ndisappear_folder = disappear\n"
    "appear_sound = OPEN\ndisappear_sound = CLOSE\n";

// Builds a 40 by 20 button section at (x, 100). The layouts place their buttons by x alone.
std::string button(const char* section, int x) {
    return std::string("[") + section + "]\ncontrol = button\nbutton_type = button\nsize = 40, 20\nposition = " +
           std::to_string(x) + ", 100\n";
}

// Joins items with single spaces, so the calls or answers can be compared as one string; an empty
// list gives "".
std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : " ") + item;
    return out;
}

// What the pause panel asked of the loop, in order.
class cFakeLoop : public iPauseHost {
public:
    // The confirm panel and manager are owned by the fixture; this loop holds only references to
    // them.
    cFakeLoop(cWindowManager& manager, cGMConfirmPanel& confirm) : manager(manager), confirm(confirm) {}
    cWindowManager& getWindowManager() override { return manager; }
    cGMConfirmPanel& getConfirmPanel() override { return confirm; }
    // Each call is recorded. When an options window is set, it is pushed onto the stack over the
    // pause panel.
    void showOptions() override {
        calls.push_back("options");
        if (options) manager.showWindow(options);
    }
    void quitLevel() override { calls.push_back("quit"); }
    void leaveToMenu() override { calls.push_back("menu"); }
    // Records the result after "stats", e.g. "stats exit menu" when the menu is answered yes.
    void recordLevelStatistics(const LMH::String& result) override { calls.push_back("stats " + result.toUtf8()); }
    void resumeSounds() override { calls.push_back("sounds"); }

    cWindowManager& manager;
    cGMConfirmPanel& confirm;
    cGamePanel* options = nullptr;  // a window the options open over the pause panel
    std::vector<std::string> calls;
};

// Each listener tags its answer, so a test can tell which listeners heard it and how often.
struct sHeard {
    std::vector<std::string> answers;
    void first(bool yes) { answers.push_back(std::string("first:") + (yes ? "yes" : "no")); }
    void second(bool yes) { answers.push_back(std::string("second:") + (yes ? "yes" : "no")); }
    void closed() { answers.push_back("closed"); }
};

class PausePanelsTest : public levelfixture::LevelTest {
protected:
    // Built-in controls are unregistered and registered again for a fresh registry. The curves
    // last 0.1 s. confirm is built before the loop, which holds a reference to it, and the loop is
    // built before esc, which takes the loop.
    void SetUp() override {
        LevelTest::SetUp();
        UI::unregisterBuiltinControls();
        UI::registerBuiltinControls();
        resources->addCurve("panels", "appear.alpha", {{0.0f, 0.0f}, {0.1f, 255.0f}});
        resources->addCurve("panels", "disappear.alpha", {{0.0f, 255.0f}, {0.1f, 0.0f}});
        resources->addIni("config/game/interface/panel_esc.ini",
                          std::string("[COMMON]\n") + kPausePanelKeys + button("BUTTON_RESUME", 0) +
                              button("BUTTON_RESTART", 100) + button("BUTTON_OPTIONS", 200) +
                              button("BUTTON_MENU", 300));
        resources->addIni("config/game/interface/panel_confirm.ini",
                          std::string("[COMMON]\n") + kPausePanelKeys + "[TEXT]\nposition = 0, -40\n" +
                              "[FADE]\nposition = 0, 12\n" + button("BUTTON_YES", -100) +
                              button("BUTTON_NO", 100));
        resources->addIni("config/game/interface/panel_message.ini",
                          std::string("[COMMON]\n") + kPausePanelKeys + "[TEXT]\nposition = 5, 6\n" + button("BUTTON", 0));
        strings.add("game_confirm_restart", "Start the day again?");
        strings.add("game_confirm_menu", "Leave for the menu?");
        strings.add("game_confirm_restart_endless", "Start the shift again?");
        strings.add("game_confirm_menu_endless", "Leave the shift?");

        manager = new cWindowManager(root());
        manager->init();
        confirm = new cGMConfirmPanel(location);
        confirm->init();
        message = new cGMMessagePanel(location);
        message->init();
        loop.reset(new cFakeLoop(*manager, *confirm));
        esc = new cGMEscPanel(location, *loop);
        esc->init();
    }
    void TearDown() override {
        LevelTest::TearDown();
        // The builtin registry is emptied after the base teardown.
        UI::unregisterBuiltinControls();
    }

    // Frames until the stack's top window has opened (or the stack is empty), checking that the
    // game time stands still in each while the expectation says so.
    void settle(bool expectGameTimeStill = false) {
        // The loop runs at most 60 frames. A stack still moving after that fails the test instead
        // of hanging.
        for (int i = 0; i < 60; ++i) {
            frame();
            if (expectGameTimeStill) {
                EXPECT_EQ(gameTimer->getDelta(), 0.0f) << "frame " << i;
            }
            if (isSettled()) return;
        }
        FAIL() << "the window stack did not settle";
    }
    // Empty, or the top window open and every window below it put away.
    bool isSettled() const {
        const auto& stack = manager->getStack();
        if (stack.empty()) return true;
        const cGamePanel* top = stack.back().window;
        if (!top->isIdle() || !top->isVisible()) return false;
        // Every window below the top must be hidden and idle, i.e. done with its closing
        // animation.
        for (std::size_t i = 0; i + 1 < stack.size(); ++i)
            if (stack[i].window->isVisible() || !stack[i].window->isIdle()) return false;
        return true;
    }
    void openPause() {
        manager->showWindow(esc);
        // The time check is on from the first frame, because showing the pause panel must stop
        // game time at once.
        settle(true);
        ASSERT_EQ(manager->getTopWindow(), esc);
    }

    textfakes::cFakeStrings strings;
    cWindowManager* manager = nullptr;
    cGMConfirmPanel* confirm = nullptr;
    cGMMessagePanel* message = nullptr;
    cGMEscPanel* esc = nullptr;
    std::unique_ptr<cFakeLoop> loop;
    sHeard heard;
};

TEST_F(PausePanelsTest, ThePanelsTakeTheirControlsFromTheirOwnFiles) {
    EXPECT_EQ(confirm->getYesButton()->getParent(), confirm);
    EXPECT_EQ(confirm->getNoButton()->getPosition(), sVector2(100.0f, 100.0f));
    EXPECT_EQ(confirm->getText()->getPosition(), sVector2(0.0f, -40.0f));
    EXPECT_EQ(confirm->getFade()->getPosition(), sVector2(0.0f, 12.0f));
    EXPECT_EQ(message->getText()->getPosition(), sVector2(5.0f, 6.0f));
    EXPECT_EQ(message->getButton()->getParent(), message);
    EXPECT_EQ(esc->getMenuButton()->getPosition(), sVector2(300.0f, 100.0f));
    for (cGamePanel* panel : {static_cast<cGamePanel*>(confirm), static_cast<cGamePanel*>(message),
                              static_cast<cGamePanel*>(esc)}) {
        EXPECT_FALSE(panel->isVisible());
        EXPECT_EQ(panel->getCurveSetName(), LMH::String("panels"));
    }
    // Built but never shown, the pause panel does not hold the game time.
    EXPECT_FALSE(esc->isHoldingTime());
}

// Each showing of the question gets exactly one answer, heard by every listener given for it,
// and no listener is left for the next question.
TEST_F(PausePanelsTest, EveryQuestionGetsExactlyOneAnswer) {
    struct sCase {
        const char* name;
        bool twoListeners;
        const char* action;  // yes, no, owner hide, refused hide then yes, cleared while covered
        const char* expected;
    };
    const sCase cases[] = {
        {"no button", false, "no", "first:no"},
        {"yes button", false, "yes", "first:yes"},
        {"hidden by its owner", false, "hide", "first:no"},
        {"two listeners", true, "no", "first:no second:no"},
        {"hide refused while opening", false, "early hide then yes", "first:yes"},
        {"covered, then the stack cleared", false, "clear", "first:no"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        heard.answers.clear();
        // A second setQuestion before the showing adds its listener alongside the first, and both
        // hear the one answer.
        confirm->setQuestion(LMH::String("Sure?"), makeDelegate(&heard, &sHeard::first));
        if (c.twoListeners) confirm->setQuestion(LMH::String("Sure?"), makeDelegate(&heard, &sHeard::second));
        EXPECT_EQ(confirm->getText()->getText(), LMH::String("Sure?"));
        EXPECT_FALSE(confirm->isVisible()) << "asking does not open it";
        manager->showWindow(confirm);
        const std::string action = c.action;
        // A hide while the panel is still opening is refused: nothing is answered, and the later
        // yes still counts.
        if (action == "early hide then yes") {
            confirm->hide(true);
            EXPECT_TRUE(heard.answers.empty());
        }
        settle();
        if (action == "yes" || action == "early hide then yes") confirm->getYesButton()->fireClick();
        if (action == "no") confirm->getNoButton()->fireClick();
        // A hide by the owner counts as a no.
        if (action == "hide") confirm->hide(true);
        // The message covers the question, and clearing the stack then answers the covered
        // question with no.
        if (action == "clear") {
            manager->showWindow(message);
            settle();
            manager->clear();
        }
        EXPECT_EQ(joined(heard.answers), c.expected);
        EXPECT_FALSE(confirm->hasListeners());
        // A second hide, during or after closing, must not give another answer.
        confirm->hide(true);  // a second close while closing, or after
        settle();
        for (int i = 0; i < 30 && !manager->isEmpty(); ++i) frame();
        ASSERT_TRUE(manager->isEmpty());
        EXPECT_EQ(joined(heard.answers), c.expected) << "not answered again";
    }
}

// The close event fires on the message's own close, not when another window covers it, and its
// listener is dropped after it has fired once.
TEST_F(PausePanelsTest, TheMessageTellsItsCloseOnceAndNotWhenCovered) {
    message->getCloseEvent().subscribe(makeDelegate(&heard, &sHeard::closed));
    message->getText()->setText(LMH::String("Level up!"));
    manager->showWindow(message);
    settle();
    manager->showWindow(confirm);
    settle();
    EXPECT_FALSE(message->isVisible());
    EXPECT_TRUE(heard.answers.empty()) << "covered is not closed";

    confirm->getNoButton()->fireClick();
    settle();
    ASSERT_EQ(manager->getTopWindow(), message);
    message->getButton()->fireClick();
    EXPECT_EQ(joined(heard.answers), "closed");
    settle();
    EXPECT_TRUE(manager->isEmpty());

    manager->showWindow(message);
    settle();
    message->hide(true);
    settle();
    EXPECT_EQ(joined(heard.answers), "closed") << "the listener was dropped after its close";
}

// The pause panel holds the game time from its opening until it leaves the window stack;
// covering windows (a question, the options) do not let it run.
TEST_F(PausePanelsTest, TheGameTimeStandsStillUntilThePausePanelLeavesTheStack) {
    // A message panel under root serves as the options window, and its button closes it.
    cGMMessagePanel* options = new cGMMessagePanel(root());
    options->init();
    loop->options = options;
    struct sCase {
        const char* name;
        const char* close;
    };
    const sCase cases[] = {
        {"resume button", "resume"},
        {"escape", "escape"},
        {"restart answered no, then resume", "restart no"},
        {"options closed, then escape", "options"},
        {"covered by a question, then the stack cleared", "clear"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        loop->calls.clear();
        // One frame before the pause shows that time runs, so the zero deltas that follow come
        // from the panel.
        frame();
        EXPECT_GT(gameTimer->getDelta(), 0.0f) << "time runs before the pause";
        openPause();
        EXPECT_TRUE(esc->isHoldingTime());
        const std::string close = c.close;
        if (close == "restart no") {
            esc->getRestartButton()->fireClick();
            settle(true);
            ASSERT_EQ(manager->getTopWindow(), confirm);
            EXPECT_EQ(confirm->getText()->getText(), LMH::String("Start the day again?"));
            EXPECT_FALSE(esc->isVisible()) << "covered";
            confirm->getNoButton()->fireClick();
            settle(true);
            ASSERT_EQ(manager->getTopWindow(), esc) << "the pause panel stays open";
            EXPECT_TRUE(esc->isEnabled());
            EXPECT_EQ(joined(loop->calls), "") << "no answer reached the loop";
        }
        if (close == "options") {
            esc->getOptionsButton()->fireClick();
            settle(true);
            ASSERT_EQ(manager->getTopWindow(), options);
            options->getButton()->fireClick();
            settle(true);
            ASSERT_EQ(manager->getTopWindow(), esc);
            EXPECT_EQ(joined(loop->calls), "options");
            loop->calls.clear();
        }
        // The menu question covers the pause panel, and the stack is then cleared while both are
        // on it.
        if (close == "clear") {
            esc->getMenuButton()->fireClick();
            settle(true);
            manager->clear();
        } else if (close == "escape") {
            esc->hide(true);  // the loop's Escape on the open pause panel
        } else {
            esc->getResumeButton()->fireClick();
        }
        for (int i = 0; i < 30 && !manager->isEmpty(); ++i) frame();
        ASSERT_TRUE(manager->isEmpty());
        EXPECT_FALSE(esc->isHoldingTime());
        // Whatever path closed the panel, the loop hears resumeSounds exactly once and nothing
        // else.
        EXPECT_EQ(joined(loop->calls), "sounds") << "sounds resume once, no other call";
        frame();
        EXPECT_GT(gameTimer->getDelta(), 0.0f) << "time runs again";
    }
}

// Both modes take their question from the strings that SetUp added. Menu answered yes records
// "exit menu" statistics and resets the record to cash 0, lives 3, endless level 0. Restart yes
// only calls quitLevel.
TEST_F(PausePanelsTest, RestartAndMenuAnsweredYesReachTheLoop) {
    struct sCase {
        const char* name;
        bool menu;
        eGameMode mode;
        const char* question;
        const char* expected;
    };
    // The endless run asks in its own words.
    const sCase cases[] = {
        {"restart", false, eGameMode::CAREER, "Start the day again?", "quit"},
        {"menu", true, eGameMode::CAREER, "Leave for the menu?", "stats exit menu"},
        {"endless restart", false, eGameMode::ENDLESS, "Start the shift again?", "quit"},
        {"endless menu", true, eGameMode::ENDLESS, "Leave the shift?", "stats exit menu"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        userData->mode = c.mode;
        userData->cash = 450;
        userData->lives = 0;
        userData->endlessLevel = 4;
        loop->calls.clear();
        openPause();
        (c.menu ? esc->getMenuButton() : esc->getRestartButton())->fireClick();
        settle(true);
        EXPECT_EQ(confirm->getText()->getText(), LMH::String(c.question));
        confirm->getYesButton()->fireClick();
        EXPECT_EQ(joined(loop->calls), c.expected);
        if (c.menu) {
            // The record is cleared and set up for a new run.
            EXPECT_EQ(userData->cash, 0);
            EXPECT_EQ(userData->lives, 3);
            EXPECT_EQ(userData->endlessLevel, 0);
        } else {
            EXPECT_EQ(userData->cash, 450) << "a restart leaves the record to the loop";
        }
        // The stack is cleared, and up to 30 frames let the pause panel finish closing before the
        // next case.
        manager->clear();
        for (int i = 0; i < 30 && esc->isVisible(); ++i) frame();
    }
}

// The panels over the shipped files: their controls, questions and hints are all there, and a
// pause through a restart question answered no keeps the game time still. Texts go without their
// fonts (no font is loaded here); pictures stand in by name.
class ShippedDialogsTest : public levelfixture::LevelTest {
protected:
    // Loads the shipped layouts with fonts stripped, their textures and sampled curves. Then it
    // fills the strings from the tab-separated table: the key is before the first tab and the
    // value is the rest, and lines without a tab are skipped.
    void SetUp() override {
        LevelTest::SetUp();
        UI::unregisterBuiltinControls();
        UI::registerBuiltinControls();
        for (const char* name :
             {"config/game/interface/panel_esc.ini", "config/game/interface/panel_confirm.ini",
              "config/game/interface/panel_message.ini", "config/game/interface/panel_start_endless.ini",
              "config/game/interface/start_hint_endless.ini", "config/trophy/trophy_room.ini"})
            resources->addIni(name, shippedassets::withoutFonts(shippedassets::readShipped(name)));
        for (const char* folder : {"common", "game/level_dialogs"}) shippedassets::addShippedTextures(*resources, folder);
        for (const char* set : {"config/curves/panels.curve", "config/curves/level_dialogs.curve"})
            shippedassets::addSampledCurves(*resources, set);
        std::ifstream table(std::string(PV_SOURCE_DIR) + "/content/strings/strings.tsv");
        for (std::string line; std::getline(table, line);) {
            const std::size_t tab = line.find('\t');
            if (tab != std::string::npos) strings.add(line.substr(0, tab).c_str(), line.substr(tab + 1).c_str());
        }
    }
    void TearDown() override {
        LevelTest::TearDown();
        UI::unregisterBuiltinControls();
    }
    // Runs up to 100 frames of 50 ms and asserts game time stands still in each. An ASSERT in this
    // void helper returns only from the helper, so the test goes on after a failure.
    void runUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 100 && !done(); ++i) {
            frame(50);
            ASSERT_EQ(gameTimer->getDelta(), 0.0f);
        }
        ASSERT_TRUE(done());
    }

    textfakes::cFakeStrings strings;
};

TEST_F(ShippedDialogsTest, ThePanelsWorkOverTheShippedFiles) {
    cWindowManager* manager = new cWindowManager(root());
    manager->init();
    cGMConfirmPanel* confirm = new cGMConfirmPanel(location);
    confirm->init();
    cGMMessagePanel* message = new cGMMessagePanel(location);
    message->init();
    EXPECT_EQ(message->getButton()->getText(), LMH::String("OK"));
    cFakeLoop loop(*manager, *confirm);
    cGMEscPanel* esc = new cGMEscPanel(location, loop);
    esc->init();
    EXPECT_EQ(esc->getResumeButton()->getText(), LMH::String("Resume"));

    manager->showWindow(esc);
    // Waiting for idle and enabled means the opening animation has finished and the buttons take
    // clicks.
    runUntil([&] { return esc->isIdle() && esc->isEnabled(); });
    esc->getRestartButton()->fireClick();
    runUntil([&] { return confirm->isIdle() && confirm->isEnabled(); });
    EXPECT_EQ(confirm->getText()->getText(), LMH::String("Start this day over from the beginning?"));
    confirm->getNoButton()->fireClick();
    runUntil([&] { return manager->getTopWindow() == esc && esc->isIdle() && esc->isEnabled(); });
    esc->getResumeButton()->fireClick();
    // Up to 100 frames of 50 ms let the pause panel close and leave the stack.
    for (int i = 0; i < 100 && !manager->isEmpty(); ++i) frame(50);
    ASSERT_TRUE(manager->isEmpty());
    frame(50);
    EXPECT_GT(gameTimer->getDelta(), 0.0f);
    EXPECT_EQ(joined(loop.calls), "sounds");

    // The endless mode plays world 2: its three hints.
    userData->endlessRestaurant = 1;
    cGMStartEndlessPanel* start = new cGMStartEndlessPanel(location);
    start->init();
    start->show(true);
    EXPECT_EQ(start->getHints().pictures.size(), 3u);
    EXPECT_EQ(start->getHints().texts.size(), 3u);

    // The shipped popup has a positive show delay, so it is hovered every frame until it opens,
    // for at most 40 frames of 50 ms.
    cGMTrophyPopup* popup = createTrophyPopup(location);
    EXPECT_GT(popup->getShowDelay(), 0.0f);
    for (int i = 0; i < 40 && !popup->isVisible(); ++i) {
        frame(50);
        popup->setHovered(true);
    }
    EXPECT_TRUE(popup->isVisible());
}

}  // namespace
