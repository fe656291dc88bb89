// The game's own entry in this process on a real window, played with real clicks through the X
// server: from the main menu through the level select and cut-scene 1 into the career's first
// level, the level played to its result, on into the next level and from its pause panel back to
// the menu. Each step is read back on screen. With the statistics on, each level's record goes to
// a loopback server as the upload address's multipart form. With the test promotion content, the
// main menu shows the promotion service's full-screen ad and a click on it opens its link.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "FlowScreens.h"
#include "InProcessGame.h"
#include "LoopbackServer.h"
#include "MoveDriver.h"
#include "Pointers.h"
#include "ShellLoops.h"
#include "core/File.h"
#include "core/FileManager.h"
#include "core/Random.h"
#include "core/Time.h"
#include "online/Banner.h"
#include "online/HttpSession.h"
#include "online/MetricsRecords.h"
#include "platform/Graphics.h"
#include "platform/ImageReader.h"
#include "platform/Input.h"
#include "progress/UserData.h"
#include "restaurant/panels/LevelPanels.h"
#include "restaurant/panels/PausePanels.h"
#include "restaurant/panels/StatusPanel.h"
#include "restaurant/play/GameLoop.h"
#include "shell/GeneralLoop.h"
#include "shell/LevelSelect.h"
#include "shell/MainScreen.h"
#include "shell/MenuLoop.h"
#include "shell/SceneLayers.h"
#include "shell/SceneLoop.h"
#include "shell/SceneStage.h"
#include "ui/Button.h"
#include "ui/ControlMap.h"
#include "ui/WindowManager.h"

namespace {

using gameprogram::cCapture;
using gameprogram::sRgb;
using inprocess::cInProcessGame;
using shellloops::gameLoop;
using shellloops::isRunning;
using shellloops::mainScreenShown;

// A frame moves the clock 100 ms, the longest step the timer takes: the screens' fades and
// animations take few frames. A level frame is 0.6 s of play, at 6 times the speed.
const u32 kFrameStep = 100;
const f32 kGameScale = 6.0f;
// Frame guards, each several times what a working run takes.
const int kScreenFrames = 1500;
const int kLevelFrames = 4000;

bool hasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// The level's loop waiting on its start panel, fully shown.
cGameLoop* levelAtItsStart(const char* section) {
    cGameLoop* loop = gameLoop();
    if (!loop || loop->getState() != eGameLoopState::INTRO) return nullptr;
    if (loop->getLocation()->getLevelChoice().section != LMH::String(section)) return nullptr;
    cGMStartPanel* panel = loop->getStartPanel();
    return panel->isVisible() && panel->isIdle() ? loop : nullptr;
}

// A picture file's pixels, RGBA rows top to bottom.
struct sImage {
    sPoint size;
    std::vector<u8> pixels;
    sRgb at(int x, int y) const {
        const u8* p = &pixels[(std::size_t(y) * std::size_t(size.x) + std::size_t(x)) * 4];
        return sRgb{p[0], p[1], p[2]};
    }
};

sImage readRgba(const char* name) {
    PngReader reader{LMH::String(name)};
    sImage image;
    if (!reader.setOutputFormat(TF_RGBA_8)) return image;
    image.size = reader.getSize();
    image.pixels.resize(std::size_t(image.size.x) * std::size_t(image.size.y) * 4);
    for (int row = 0; row < image.size.y; ++row) reader.readRow(&image.pixels[std::size_t(row) * image.size.x * 4]);
    return image;
}

// A picture stands on screen around the control's place: at these points of the picture (kept
// clear of what lies over it and of its edges, the window being half the design size) the window
// shows the file's colours.
bool showsPicture(const cCapture& shot, UI::cControl& control, const sImage& picture,
                  std::initializer_list<sPoint> points) {
    if (picture.pixels.empty()) return false;
    const sVector2 centre = control.getWorldPosition();
    for (const sPoint& at : points) {
        const sPoint pixel = scriptedplayer::windowPixel(
            centre + sVector2(f32(at.x) - f32(picture.size.x) * 0.5f, f32(at.y) - f32(picture.size.y) * 0.5f));
        if (!gameprogram::isNear(shot.pixel(pixel.x, pixel.y), picture.at(at.x, at.y), 12)) return false;
    }
    return true;
}

// The level's dialog picture (the tall one or the start panel's short one): its frame and plain
// inside, away from texts and buttons.
bool showsDialog(const cCapture& shot, cGamePanel& panel, const sImage& back) {
    const i32 w = back.size.x, h = back.size.y;
    return w == 480 && (h == 300 || h == 180) &&
           showsPicture(shot, panel, back,
                        {sPoint(8, h / 2), sPoint(w - 10, h / 2), sPoint(30, 40), sPoint(w - 30, 40),
                         sPoint(30, h - 35), sPoint(w - 30, h - 35)});
}

// The player's hand on the mouse: real clicks at a button's middle once it takes one.
class cClicker {
public:
    explicit cClicker(cInProcessGame& game)
        : m_pointer(game.getWindowId(), game.getWindowDisplay()),
          m_driver(m_pointer, *iInput::getInstance()),
          m_game(game) {}

    // Clicks the button once it takes a click, then runs frames until the click is done and done
    // holds; the click goes again when it came before the button took it.
    bool click(const std::function<UI::iButton*()>& button, const std::function<bool()>& done, const char* what) {
        return clickAt(
            [&button](sVector2& point) {
                UI::iButton* target = button();
                if (!target || !scriptedplayer::isClickable(*target)) return false;
                point = scriptedplayer::buttonPoint(*target);
                return true;
            },
            done, what);
    }
    // The same at the point the target gives once it gives one.
    bool clickAt(const std::function<bool(sVector2& point)>& target, const std::function<bool()>& done,
                 const char* what) {
        int idle = 0;
        bool clicked = false;
        const bool ok = m_game.stepUntil(
            [&] {
                if (clicked && !m_driver.isBusy() && done()) return true;
                sVector2 point;
                if (!m_driver.isBusy() && target(point) && idle-- <= 0) {
                    m_driver.click(point, what);
                    clicked = true;
                    idle = 60;
                }
                m_driver.step();
                return false;
            },
            kScreenFrames);
        return ok && m_driver.getError().empty();
    }
    const std::string& getError() const { return m_driver.getError(); }

private:
    scriptedplayer::cXdoPointer m_pointer;
    scriptedplayer::cMoveDriver m_driver;
    cInProcessGame& m_game;
};

// Frames until ready holds, each frame first waiting a little for the game's network traffic: a
// slow answer costs waiting, not the frame guard.
bool stepUntilAnswered(cInProcessGame& game, const std::function<bool()>& ready) {
    return game.stepUntil(
        [&] {
            if (ready()) return true;
            if (online::HttpSession* session = online::HttpSession::getInstance()) session->waitForActivity(50);
            return false;
        },
        kScreenFrames);
}

// ---- the statistics upload ----

// Where the test's metrics address goes: the loopback server through the connect-to hook, so the
// address keeps the port the game would use.
const char kMetricsHost[] = "metrics.plattervale.test";

// The uploads the server has received so far.
std::vector<PvTest::RecordedRequest> uploads(const PvTest::LoopbackServer& server) {
    std::vector<PvTest::RecordedRequest> posts;
    for (const auto& request : server.requests())
        if (request.method == "POST") posts.push_back(request);
    return posts;
}

// The record's pairs read back from a multipart body; false when the body isn't one record's.
bool readRecord(const std::string& body, online::tMetricsRecord& record) {
    const std::string head = "\r\n--DeLiMiteR\r\nContent-Disposition: form-data; name=\"data\"\r\n\r\n{";
    const std::string tail = "}\r\n--DeLiMiteR--\r\n";
    if (body.size() < head.size() + tail.size() || body.compare(0, head.size(), head) != 0 ||
        body.compare(body.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    const std::string pairs = body.substr(head.size(), body.size() - head.size() - tail.size());
    std::size_t at = 0;
    while (at < pairs.size()) {
        const std::size_t keyEnd = pairs.find("\":\"", at + 1);
        const std::size_t valueEnd = pairs.find('"', keyEnd + 3);
        if (pairs[at] != '"' || keyEnd == std::string::npos || valueEnd == std::string::npos) return false;
        record[LMH::String(pairs.substr(at + 1, keyEnd - at - 1))] =
            LMH::String(pairs.substr(keyEnd + 3, valueEnd - keyEnd - 3));
        at = valueEnd + 1;
        if (at < pairs.size() && pairs.compare(at, 2, ", ") != 0) return false;
        if (at < pairs.size()) at += 2;
    }
    return true;
}

// The upload is the record the level made, byte for byte the form the queue formats, sent to the
// configured address with the player's name, the product and the version in it.
void expectUpload(const PvTest::RecordedRequest& upload, const char* result, const char* level) {
    online::tMetricsRecord record;
    ASSERT_TRUE(readRecord(upload.body, record)) << upload.body;
    EXPECT_EQ(online::formatMetricsRecord(record), upload.body);
    EXPECT_EQ(record.size(), 20u);
    EXPECT_EQ(record[LMH::String("result")].toUtf8(), result);
    EXPECT_EQ(record[LMH::String("level")].toUtf8(), level);
    EXPECT_EQ(upload.target.rfind("/status/200?udid=", 0), 0u) << upload.target;
    EXPECT_NE(upload.target.find("&user=Ann&product=Plattervale&ver=const"), std::string::npos) << upload.target;
    EXPECT_NE(upload.headers.find("Content-Type: multipart/form-data; boundary=DeLiMiteR"), std::string::npos);
    EXPECT_NE(upload.headers.find("MIME-version: 1.0"), std::string::npos);
    EXPECT_NE(upload.headers.find("Host: " + std::string(kMetricsHost)), std::string::npos) << upload.headers;
}

// ---- the steps of the flow ----

// The main menu's Career button, then the level select it opens, fully shown.
void openLevelSelect(cInProcessGame& game, cClicker& clicker) {
    ASSERT_TRUE(clicker.click([] { return mainScreenShown() ? mainScreenShown()->getCareerButton() : nullptr; },
                              [] { return !mainScreenShown(); }, "career"))
        << "career took no click " << clicker.getError();
    cMenuLoop* menu = cMenuLoop::getInstance();
    cLevelSelectPanel* select = menu->getLevelSelect();
    ASSERT_NE(select, nullptr) << "no level select";
    ASSERT_TRUE(game.stepUntil(
        [&] { return menu->getWindowManager().getTopWindow() == select && select->isVisible() && select->isIdle(); },
        kScreenFrames))
        << "the level select never opened";
}

// The level select: Career opens it on the current level's page; world 1's level 1 is clicked,
// then play. The chosen page stands in front, in its own colours.
void chooseWorldOneLevelOne(cInProcessGame& game, cClicker& clicker) {
    openLevelSelect(game, clicker);
    if (::testing::Test::HasFatalFailure()) return;
    cMenuLoop* menu = cMenuLoop::getInstance();
    cLevelSelectPanel* select = menu->getLevelSelect();
    const sImage page = readRgba("menu/levelselect/page_1.png");
    ASSERT_EQ(page.size, sPoint(360, 480));
    ASSERT_FALSE(game.stepUntilShown(
                         [&](const cCapture& c) {
                             return showsPicture(c, *select->getStagePage(0), page,
                                                 {sPoint(30, 30), sPoint(330, 30), sPoint(30, 450), sPoint(330, 450)});
                         },
                         kScreenFrames)
                     .isEmpty())
        << "the first page isn't on screen " << game.getError();
    cLevelButton* first = select->findButton(0);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(clicker.click([first] { return first; },
                              [&] { return select->getSelectedButton() == first && first->isSelected(); }, "level 1"))
        << clicker.getError();
    ASSERT_TRUE(clicker.click([select] { return select->getPlayButton(); }, [menu] { return menu->isFinished(); },
                              "play"))
        << clicker.getError();
}

// The cut-scene of that number begun with its stages, its first stage's full-screen backdrop read
// back on screen once the stage has faded in: the sky, clear of the other layers, the texts' band
// and the buttons.
void showCutscene(cInProcessGame& game, i32 number, std::size_t stages, const char* backdrop) {
    ASSERT_TRUE(game.stepUntil([] { return isRunning(LOOP_CUTSCENE) && cSceneLoop::getInstance(); }, kScreenFrames))
        << "the cut-scene never began";
    cSceneLoop& scene = *cSceneLoop::getInstance();
    EXPECT_EQ(cSceneLoop::getSceneNumber(), number);
    ASSERT_EQ(scene.getStages().size(), stages);
    ASSERT_FALSE(scene.getStages()[0]->getPictures().empty());
    const sImage picture = readRgba(backdrop);
    ASSERT_EQ(picture.size, sPoint(1024, 768));
    ASSERT_FALSE(game.stepUntilShown(
                         [&](const cCapture& c) {
                             return scene.getCurrent() == 0 && !scene.getStages()[0]->isFadingIn() &&
                                    showsPicture(c, *scene.getStages()[0]->getPictures()[0], picture,
                                                 {sPoint(60, 60), sPoint(300, 120), sPoint(600, 200), sPoint(80, 350)});
                         },
                         kScreenFrames)
                     .isEmpty())
        << "the first stage isn't on screen " << game.getError();
}

// The career's first level opens with cut-scene 1, played to its end by itself: its first stage's
// backdrop read back on screen once the stage has faded in, then every stage in turn.
void playCutsceneOne(cInProcessGame& game) {
    showCutscene(game, 1, 3, "cutscenes/cutscene01/dawn.png");
    if (::testing::Test::HasFatalFailure()) return;
    u32 lastStage = 0;
    bool inOrder = true;
    ASSERT_TRUE(game.stepUntil(
        [&] {
            if (!isRunning(LOOP_CUTSCENE)) return true;
            const u32 current = cSceneLoop::getInstance()->getCurrent();
            inOrder = inOrder && (current == lastStage || current == lastStage + 1);
            lastStage = current;
            return false;
        },
        kScreenFrames))
        << "the cut-scene never ended, at stage " << lastStage;
    EXPECT_TRUE(inOrder);
    // Past the last stage the index stands one beyond it while the loop finishes.
    EXPECT_GE(lastStage, 2u) << "not every stage played";
}

// The level's won result: its panel fully shown, read back on screen.
void showWonPanel(cInProcessGame& game, cGameLoop& loop, const sImage& back) {
    cGMContinuePanel& result = *loop.getContinuePanel();
    ASSERT_FALSE(game.stepUntilShown(
                         [&](const cCapture& c) {
                             return result.isVisible() && result.isIdle() && showsDialog(c, result, back);
                         },
                         kScreenFrames)
                     .isEmpty())
        << "the won level's panel isn't on screen " << game.getError();
}

// The player on the floor until done holds, pressing the level's panels' buttons as they come.
bool playUntil(cInProcessGame& game, scriptedplayer::cAutoPlayer& player, const std::function<bool()>& done,
               int frames = kLevelFrames) {
    return game.stepUntil(
        [&] {
            if (done()) return true;
            cGameLoop* loop = gameLoop();
            if (loop) player.step(*loop->getLocation(), loop->getWindowManager().getTopWindow());
            return false;
        },
        frames);
}

// From the level waiting on its start panel: into play, then the status panel's menu button, the
// pause panel's menu button and yes, back to the main menu on screen.
void leaveForTheMenu(cInProcessGame& game, cClicker& clicker, cGameLoop* loop) {
    ASSERT_TRUE(clicker.click(
        [loop] { return loop->getStartPanel()->getControls().getButton(LMH::String("BUTTON")); },
        [loop] { return loop->getState() == eGameLoopState::PLAYING; }, "start"))
        << clicker.getError();
    cGMEscPanel& pause = *loop->getEscPanel();
    ASSERT_TRUE(clicker.click(
        [loop] { return loop->getStatusPanel()->getControls().getButton(LMH::String("BUTTON_MENU")); },
        [&pause] { return pause.isVisible() && pause.isIdle(); }, "pause"))
        << clicker.getError();
    cGMConfirmPanel& confirm = loop->getConfirmPanel();
    ASSERT_TRUE(clicker.click([&pause] { return pause.getMenuButton(); },
                              [&confirm] { return confirm.isVisible() && confirm.isIdle(); }, "menu"))
        << clicker.getError();
    // The level goes with the answer: the button is looked up while the level is there.
    ASSERT_TRUE(clicker.click(
        [loop] { return gameLoop() == loop ? loop->getConfirmPanel().getYesButton() : nullptr; },
        [] { return mainScreenShown() != nullptr; }, "yes"))
        << "the menu never came back " << clicker.getError();
    ASSERT_FALSE(game.stepUntilShown(&flowscreens::isMainScreen, kScreenFrames).isEmpty())
        << "the main menu isn't on screen again " << game.getError();
}

TEST(GameEndToEnd, CareerFromTheMenuThroughTheFirstLevelAndBackToTheMenu) {
    if (!hasDisplay()) GTEST_SKIP() << "needs an X display";
    PvTest::LoopbackServer server;
    ASSERT_TRUE(server.ok()) << "no loopback server";
    testsupport::SavedVariable connectTo("PV_TEST_HTTP_CONNECT_TO");
    setenv("PV_TEST_HTTP_CONNECT_TO",
           (std::string(kMetricsHost) + ":80:127.0.0.1:" + std::to_string(server.httpPort())).c_str(), 1);
    cInProcessGame game({"Ann"});
    game.setFrameStep(kFrameStep);
    // The statistics on for this player, and an upload address for them.
    ASSERT_TRUE(game.addUserFiles({{"config.ini", "[Statistics]\nuse = 1\n"}})) << game.getError();
    const std::string address =
        "http://" + std::string(kMetricsHost) + "/status/200?udid=%udid%&user=%user%&product=%product%&ver=%ver%";
    // Quoted: "//" outside quotes starts a comment.
    ASSERT_TRUE(game.replaceAssetFile("config/metrics.ini", "[METRICS]\nurl = \"" + address + "\"\n"))
        << game.getError();
    const bool ran = game.run([&] {
        // The saved player skips the start screen: the splash, then the main menu.
        ASSERT_TRUE(game.stepUntil([] { return mainScreenShown() != nullptr; }, kScreenFrames))
            << "the main menu never came";
        ASSERT_FALSE(game.stepUntilShown(&flowscreens::isMainScreen, kScreenFrames).isEmpty())
            << "the main menu isn't on screen " << game.getError();
        // The game leaves a still screen to the window instead of drawing it every frame; every
        // picture read back in this run comes through that.
        const cGraphics* graphics = dynamic_cast<const cGraphics*>(iGraphics::getInstance());
        ASSERT_NE(graphics, nullptr);
        EXPECT_TRUE(graphics->isSkippingUnchangedFrames());
        iTime::getInstance()->getTimer(LMH::String(cGameLoop::kTimerName))->setSpeed(kGameScale);
        // The same groups and looks on every run.
        randomSeed(1);

        cClicker clicker(game);
        chooseWorldOneLevelOne(game, clicker);
        if (::testing::Test::HasFatalFailure()) return;
        playCutsceneOne(game);
        if (::testing::Test::HasFatalFailure()) return;

        // World 1's level 1, played the first time.
        ASSERT_TRUE(game.stepUntil([] { return levelAtItsStart("Level_01") != nullptr; }, kScreenFrames))
            << "the first level never opened";
        cGameLoop* loop = gameLoop();
        const cUserData& user = *cUserData::getInstance();
        EXPECT_EQ(user.restaurant, 0);
        EXPECT_EQ(user.level, 0);
        EXPECT_EQ(user.mode, eGameMode::CAREER);
        const sImage back = readRgba("common/dialog_back.png");
        ASSERT_EQ(back.size, sPoint(480, 300));
        auto showsStartPanel = [&](const cCapture& c) { return showsDialog(c, *loop->getStartPanel(), back); };
        ASSERT_FALSE(game.stepUntilShown(showsStartPanel, kScreenFrames).isEmpty())
            << "the start panel isn't on screen " << game.getError();

        // The player presses the start panel's button and plays to the result.
        cGMLocation& location = *loop->getLocation();
        scriptedplayer::cXdoPointer pointer(game.getWindowId(), game.getWindowDisplay());
        scriptedplayer::cAutoPlayer player(pointer, *iInput::getInstance());
        auto play = [&](const std::function<bool()>& until) { return playUntil(game, player, until); };
        ASSERT_TRUE(play([&] { return loop->getState() == eGameLoopState::RESULT; }))
            << "at frame " << game.getFrames() << " in state " << int(loop->getState()) << ", " << user.timeLeft
            << " s left, the player was waiting for " << player.waitingFor(location);
        EXPECT_EQ(player.getDriver().getError(), "");
        EXPECT_GE(user.cash, user.goal) << player.getMovesDone() << " moves";
        showWonPanel(game, *loop, back);
        if (::testing::Test::HasFatalFailure()) return;
        ASSERT_TRUE(stepUntilAnswered(game, [&] { return uploads(server).size() == 1; }))
            << "the won level's statistics never reached the server";
        expectUpload(uploads(server)[0], "win", "1");

        // Its button: the career goes on to the next level.
        ASSERT_TRUE(play([&] { return loop->getState() != eGameLoopState::RESULT; }))
            << "the result panel's button took no press";
        ASSERT_TRUE(game.stepUntil([] { return levelAtItsStart("Level_02") != nullptr; }, kScreenFrames))
            << "the next level never opened";
        loop = gameLoop();
        EXPECT_EQ(user.level, 1);
        ASSERT_FALSE(game.stepUntilShown(showsStartPanel, kScreenFrames).isEmpty())
            << "the next level's start panel isn't on screen " << game.getError();

        leaveForTheMenu(game, clicker, loop);
        if (::testing::Test::HasFatalFailure()) return;
        // The left level's record follows; the queue is empty once the server has taken it.
        ASSERT_TRUE(stepUntilAnswered(
            game, [&] { return uploads(server).size() == 2 && online::pendingMetricsRecords().empty(); }))
            << uploads(server).size() << " uploads, " << online::pendingMetricsRecords().size() << " queued";
        expectUpload(uploads(server)[1], "exit", "2");
    });
    EXPECT_TRUE(ran) << game.getError();
}

// ---- from world 1's last level into world 2 ----

const i32 kLastLevel = cUserData::kLevelsPerRestaurant - 1;
// World 1's last level asks for quicker hands than the first levels: a frame is 0.1 s of its play
// (at 0.2 s the player loses it); world 2's first is played at 0.4 s a frame. Each wins by a fair
// margin so (about 300 and 450 above the goals).
const f32 kLastLevelScale = 1.0f;
const f32 kWorldTwoScale = 4.0f;

// Played so far: world 1's levels 1 to 19 won, each with its score, and its last level open.
void wonWorldOneButItsLastLevel(cUserData& data) {
    data.restaurant = 0;
    data.level = kLastLevel;
    data.highestUnlockedLevel = kLastLevel;
    for (i32 level = 0; level < kLastLevel; ++level) {
        data.levelScores[0][level] = u32(1000 + level);
        data.totalScore += 1000 + level;
    }
}

// The level in front, from its start panel to its won result on screen, then on through the
// result panel's button.
void winLevel(cInProcessGame& game, const char* section, i32 restaurant, f32 scale, i32& score) {
    ASSERT_TRUE(game.stepUntil([section] { return levelAtItsStart(section) != nullptr; }, kScreenFrames))
        << section << " never opened";
    iTime::getInstance()->getTimer(LMH::String(cGameLoop::kTimerName))->setSpeed(scale);
    cGameLoop* loop = gameLoop();
    const cUserData& user = *cUserData::getInstance();
    ASSERT_EQ(user.restaurant, restaurant);
    // A day without hints opens the short start panel.
    cGMStartPanel& start = *loop->getStartPanel();
    const sImage startBack = readRgba(start.getTextureName().toUtf8().c_str());
    ASSERT_FALSE(game.stepUntilShown([&](const cCapture& c) { return showsDialog(c, start, startBack); },
                                     kScreenFrames)
                     .isEmpty())
        << "the start panel isn't on screen " << game.getError();
    scriptedplayer::cXdoPointer pointer(game.getWindowId(), game.getWindowDisplay());
    scriptedplayer::cAutoPlayer player(pointer, *iInput::getInstance());
    ASSERT_GT(user.levelTime, 0.0f);
    // Twice the level's time in frames, and the panels'.
    const int frames = int(2.0f * user.levelTime / (f32(kFrameStep) * 0.001f * scale)) + kScreenFrames;
    ASSERT_TRUE(playUntil(game, player, [loop] { return loop->getState() == eGameLoopState::RESULT; }, frames))
        << "at frame " << game.getFrames() << " in state " << int(loop->getState()) << ", " << user.timeLeft
        << " s left, the player was waiting for " << player.waitingFor(*loop->getLocation());
    EXPECT_EQ(player.getDriver().getError(), "");
    ASSERT_GE(user.cash, user.goal) << section << " lost after " << player.getMovesDone() << " moves";
    score = user.cash;
    showWonPanel(game, *loop, readRgba("common/dialog_back.png"));
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(playUntil(game, player, [loop] { return gameLoop() != loop; }))
        << "the result panel's button took no press";
}

// Cut-scene 2 comes between the worlds: its first stage read back on screen, then skipped with a
// click, so its second stage never starts.
void skipCutsceneTwo(cInProcessGame& game, cClicker& clicker) {
    showCutscene(game, 2, 2, "cutscenes/cutscene02/evening.png");
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_EQ(cUserData::getInstance()->cutsceneNumber, 2);
    u32 lastStage = 0;
    bool secondStarted = false;
    ASSERT_TRUE(clicker.click(
        [] {
            cSceneLoop* shown = isRunning(LOOP_CUTSCENE) ? cSceneLoop::getInstance() : nullptr;
            return shown && shown->getCurrent() == 0 ? shown->getSkipButton() : nullptr;
        },
        [&] {
            cSceneLoop* shown = isRunning(LOOP_CUTSCENE) ? cSceneLoop::getInstance() : nullptr;
            if (!shown) return true;
            lastStage = shown->getCurrent();
            secondStarted = secondStarted || shown->getStages()[1]->isVisible();
            return false;
        },
        "skip"))
        << "the cut-scene never ended " << clicker.getError();
    EXPECT_EQ(lastStage, 2u) << "not skipped";
    EXPECT_FALSE(secondStarted) << "played on after the skip";
}

TEST(GameEndToEnd, WorldOnesLastLevelThroughCutsceneTwoIntoWorldTwo) {
    if (!hasDisplay()) GTEST_SKIP() << "needs an X display";
    cInProcessGame game({"Ann"});
    game.setFrameStep(kFrameStep);
    ASSERT_TRUE(game.addProgress(&wonWorldOneButItsLastLevel)) << game.getError();
    i32 worldTwoScore = 0;
    const bool ran = game.run([&] {
        ASSERT_TRUE(game.stepUntil([] { return mainScreenShown() != nullptr; }, kScreenFrames))
            << "the main menu never came";
        randomSeed(1);

        // Career opens the level select on the saved level, chosen already: play.
        cClicker clicker(game);
        openLevelSelect(game, clicker);
        if (::testing::Test::HasFatalFailure()) return;
        cMenuLoop* menu = cMenuLoop::getInstance();
        cLevelSelectPanel* select = menu->getLevelSelect();
        ASSERT_TRUE(clicker.click(
            [select] { return select->getSelectedButton() == select->findButton(kLastLevel) ? select->getPlayButton() : nullptr; },
            [menu] { return menu->isFinished(); }, "play"))
            << clicker.getError();

        i32 lastScore = 0;
        winLevel(game, "Level_20", 0, kLastLevelScale, lastScore);
        if (::testing::Test::HasFatalFailure()) return;
        skipCutsceneTwo(game, clicker);
        if (::testing::Test::HasFatalFailure()) return;
        winLevel(game, "Level_01", 1, kWorldTwoScale, worldTwoScore);
        if (::testing::Test::HasFatalFailure()) return;

        // World 2's level 2 opens next; from it back to the menu and into the level select.
        ASSERT_TRUE(game.stepUntil([] { return levelAtItsStart("Level_02") != nullptr; }, kScreenFrames))
            << "world 2's next level never opened";
        EXPECT_EQ(cUserData::getInstance()->restaurant, 1);
        leaveForTheMenu(game, clicker, gameLoop());
        if (::testing::Test::HasFatalFailure()) return;
        openLevelSelect(game, clicker);
        if (::testing::Test::HasFatalFailure()) return;
        select = cMenuLoop::getInstance()->getLevelSelect();
        // World 2's page in front with its restaurant open, level 1 done and level 2 chosen.
        const sImage page = readRgba("menu/levelselect/page_2.png");
        const sImage stage = readRgba("menu/levelselect/stage_2.png");
        ASSERT_FALSE(game.stepUntilShown(
                             [&](const cCapture& c) {
                                 return showsPicture(c, *select->getStagePage(1), page,
                                                     {sPoint(30, 30), sPoint(330, 30), sPoint(30, 450),
                                                      sPoint(330, 450)}) &&
                                        showsPicture(c, *select->getStagePicture(1), stage,
                                                     {sPoint(40, 75), sPoint(160, 75), sPoint(98, 85)});
                             },
                             kScreenFrames)
                         .isEmpty())
            << "world 2's open page isn't on screen " << game.getError();
        EXPECT_FALSE(select->getLockedStagePicture(1)->isVisible());
        EXPECT_TRUE(select->getLockedStagePicture(2)->isVisible());
        EXPECT_GT(select->getStagePage(1)->getDeep(), select->getStagePage(0)->getDeep());
        cLevelButton* done = select->findButton(cUserData::kLevelsPerRestaurant);
        cLevelButton* next = select->findButton(cUserData::kLevelsPerRestaurant + 1);
        EXPECT_TRUE(scriptedplayer::isClickable(*done));
        EXPECT_EQ(select->getSelectedButton(), next);
        EXPECT_FALSE(scriptedplayer::isClickable(*select->findButton(cUserData::kLevelsPerRestaurant + 2)));
    });
    EXPECT_TRUE(ran) << game.getError();
    // The save the run left: world 2 open, its first level won with its score, world 1's kept.
    ASSERT_TRUE(game.readProgress([worldTwoScore](const cUserData& saved) {
        EXPECT_EQ(saved.restaurant, 1);
        EXPECT_EQ(saved.level, 1);
        EXPECT_EQ(saved.highestUnlockedLevel, cUserData::kLevelsPerRestaurant + 1);
        EXPECT_EQ(saved.cutsceneNumber, 2);
        EXPECT_GT(worldTwoScore, 0);
        EXPECT_EQ(saved.levelScores[1][0], u32(worldTwoScore));
        EXPECT_EQ(saved.levelScores[1][1], 0u);
        EXPECT_GT(saved.levelScores[0][kLastLevel], 0u);
        EXPECT_EQ(saved.levelScores[0][3], 1003u);
    })) << game.getError();
}

// ---- the promotion service ----

const char kAdsHost[] = "ads.plattervale.test";
const char kAdLink[] = "https://soup.plattervale.test/today";

std::string adsAddress(const std::string& path) { return "http://" + std::string(kAdsHost) + path; }

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The test z/ tree and a marketing ini whose init reply, given in its address, lists one
// full-screen ad with the tree's sample picture, served by the loopback server.
bool addPromotionContent(cInProcessGame& game) {
    const std::filesystem::path fixture = std::string(PV_SOURCE_DIR) + "/tests/online/z_fixture";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fixture / "z"))
        if (entry.is_regular_file() &&
            !game.replaceAssetFile(std::filesystem::relative(entry.path(), fixture).string(), fileText(entry.path())))
            return false;
    const std::string image = adsAddress("/file/ads/soup.png?f=" + (fixture / "z/ad_ui/sample_ad.png").string());
    const std::string reply = R"({"ads":[{"type":"fullscreen","img":")" + image +
                              R"(","description":"Soup of the day","link":")" + kAdLink + R"(","id":"77"}]})";
    std::string ini = "[PRODUCT]\n";
    for (const char* kind : {"pc", "tablet", "phone", "dev"}) ini += "full_" + std::string(kind) + " = pv.test\n";
    // Quoted: "//" outside quotes starts a comment.
    ini += "init_url = \"" +
           adsAddress("/body/init?b=" + online::percentEncoded(LMH::String::fromUtf8(reply)).toUtf8() +
                      "&udid=%udid%") +
           "\"\nad_url = \"" + adsAddress("/status/200/ping?ad=%adid%") + "\"\n";
    return game.replaceAssetFile("z/marketing.ini", ini);
}

// The full-screen ad on top of the main menu, fully shown.
Marketing::Banner* adShown() {
    cMenuLoop* menu = isRunning(LOOP_MENU) ? cMenuLoop::getInstance() : nullptr;
    if (!menu || menu->isFinished()) return nullptr;
    Marketing::Banner* banner = dynamic_cast<Marketing::Banner*>(menu->getWindowManager().getTopWindow());
    return banner && banner->isVisible() && banner->isIdle() && banner->isEnabled() ? banner : nullptr;
}

std::string gameLogText() {
    std::unique_ptr<iFile> log = iFileManager::getInstance()->open(LMH::String("user:game.log"), 0);
    std::string text(log ? log->getSize() : 0, '\0');
    if (!text.empty()) text.resize(log->read(&text[0], u32(text.size())));
    return text;
}

TEST(GameEndToEnd, TheMainMenuShowsTheFullScreenAdAndAClickOpensItsLink) {
    if (!hasDisplay()) GTEST_SKIP() << "needs an X display";
    PvTest::LoopbackServer server;
    ASSERT_TRUE(server.ok()) << "no loopback server";
    testsupport::SavedVariable connectTo("PV_TEST_HTTP_CONNECT_TO");
    setenv("PV_TEST_HTTP_CONNECT_TO",
           (std::string(kAdsHost) + ":80:127.0.0.1:" + std::to_string(server.httpPort())).c_str(), 1);
    cInProcessGame game({"Ann"});
    game.setFrameStep(kFrameStep);
    ASSERT_TRUE(addPromotionContent(game)) << game.getError();
    std::vector<std::string> opened;
    game.setUrlOpener([&opened](const std::string& url) { opened.push_back(url); });
    // The show and the click reported to the service, sorted: either may reach it first.
    const auto pings = [&server] {
        std::vector<std::string> found;
        for (const auto& request : server.requests())
            if (request.target.find("/ping?") != std::string::npos) found.push_back(request.target);
        std::sort(found.begin(), found.end());
        return found;
    };
    const bool ran = game.run([&] {
        ASSERT_TRUE(stepUntilAnswered(game, [] { return adShown() != nullptr; }))
            << "the full-screen ad never came";
        Marketing::Banner& banner = *adShown();
        EXPECT_EQ(banner.getLink().toUtf8(), kAdLink);
        const sImage picture = readRgba("z/ad_ui/sample_ad.png");
        ASSERT_EQ(picture.size, sPoint(96, 64));
        ASSERT_FALSE(game.stepUntilShown(
                             [&](const cCapture& c) {
                                 return adShown() == &banner &&
                                        showsPicture(c, *banner.getImage(), picture,
                                                     {sPoint(20, 20), sPoint(76, 20), sPoint(20, 44), sPoint(76, 44)});
                             },
                             kScreenFrames)
                         .isEmpty())
            << "the ad's picture isn't on screen " << game.getError();
        cClicker clicker(game);
        ASSERT_TRUE(clicker.clickAt(
            [&banner](sVector2& point) {
                if (adShown() != &banner) return false;
                point = banner.getImage()->getWorldPosition();
                return true;
            },
            [&opened] { return !opened.empty(); }, "the ad"))
            << "the ad took no click " << clicker.getError();
        EXPECT_EQ(opened, std::vector<std::string>{kAdLink});
        EXPECT_NE(gameLogText().find("Opening " + std::string(kAdLink)), std::string::npos);
        ASSERT_TRUE(stepUntilAnswered(game, [&] { return mainScreenShown() != nullptr && pings().size() == 2; }))
            << "the ad never went";
        EXPECT_EQ(pings(), (std::vector<std::string>{"/status/200/ping?ad=77", "/status/200/ping?ad=77&show"}));
    });
    EXPECT_TRUE(ran) << game.getError();
}

}  // namespace
