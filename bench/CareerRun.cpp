// A whole career played by the scripted player through the game's own entry: the platform run
// with the game's hooks on the shipped assets, from a fresh player, the main menu's career button,
// the level select's play button, every cut-scene, every level's panels and floor, with the
// casual player's pace and habits (HumanPace.h), until the last cut-scene brings the menu back.
// Then, as a player after medals, each level won below its expert goal is chosen again in the
// level select and played with the expert's pace (the level the win goes on to is left from its
// pause panel), and one endless game is played to its end by the casual player. Nothing needs a display or a sound card: the window
// is a stand-in, the frames draw on the recording device, nothing sounds, and the pointer's
// records go straight to the input service. The clock moves 16 ms a frame and the level runs at
// twice that, the balance tool's step, and the frames run back to back. Every level starts from
// a fixed seed, the balance run's seeds in order for the tries, so the log is the same on every run. It writes
// one line per level played, then the summary:
//   world  level  goal  expert_goal  score  passed  expert  trophies
//   career_run OUT.log
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BalanceSeeds.h"
#include "GameProgram.h"
#include "HumanPace.h"
#include "MoveDriver.h"
#include "Pointers.h"
#include "ShellLoops.h"
#include "core/Exception.h"
#include "core/Random.h"
#include "core/Time.h"
#include "host/InputDevices.h"
#include "host/RecordingGraphicsDevice.h"
#include "online/HttpSession.h"
#include "online/OnlineServices.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "progress/EnumNames.h"
#include "progress/TrophyManager.h"
#include "progress/UserData.h"
#include "restaurant/panels/PausePanels.h"
#include "restaurant/panels/StatusPanel.h"
#include "restaurant/play/GameLoop.h"
#include "services/DefaultServices.h"
#include "shell/GameEntry.h"
#include "shell/GeneralLoop.h"
#include "shell/LevelSelect.h"
#include "shell/MainScreen.h"
#include "shell/MenuLoop.h"
#include "ui/UIPlatformServices.h"
#include "ui/WindowManager.h"

namespace {

using namespace humanpace;

// Guards, many times what a working run takes.
const long kLevelFrames = 100000;
const long kScreenFrames = 20000;
const i32 kMostAttempts = 3;
// Tries of a level, the first one included, for a player after its expert medal: the expert
// reaches each expert goal in at least half of the fitting seeds, not in every one. With all the
// fitting seeds, one of them reaches it.
const i32 kMostExpertAttempts = i32(balanceseeds::kFittingSeedCount);

// Try k of a level plays the balance run's k-th fitting seed.
u32 seedOfAttempt(i32 attempt) {
    return balanceseeds::kFittingSeeds[std::size_t(attempt - 1) % balanceseeds::kFittingSeedCount];
}

// A window nobody sees: the platform needs one to exist, the recording device draws without it.
class cHeadlessWindow : public iPlatformWindow {
public:
    bool create(const LMH::String&, u32, u32, std::string&) override { return true; }
    void setIcon(const LMH::String&) override {}
    void show() override {}
    void hide() override {}
    void restore() override {}
    void raise() override {}
    bool isMinimized() override { return false; }
};

struct sLevelLine {
    i32 world = 0;
    i32 level = 0;
    i32 goal = 0;
    i32 expertGoal = 0;
    i32 score = -1;
};

using shellloops::gameLoop;
using shellloops::isRunning;

i32 trophiesEarned() {
    const cTrophyManager* trophies = cTrophyManager::getInstance();
    i32 count = 0;
    if (trophies)
        for (const cTrophyManager::sEntry& entry : trophies->entries) count += entry.earned;
    return count;
}

class cCareer {
public:
    cCareer(FILE* log, scriptedplayer::cRecordPointer& pointer) : m_log(log), m_pointer(pointer) {}

    // device: the recording device, whose records are dropped now and then.
    void run(cPlatform& platform, u32& now, Host::RecordingGraphicsDevice*& device) {
        seedEveryLevel();
        std::fprintf(m_log, "world\tlevel\tgoal\texpert_goal\tscore\tpassed\texpert\ttrophies\n");
        long idle = 0;
        while (m_error.empty()) {
            const bool inLevel = followLevel();
            if (!inLevel) {
                if (m_complete && shellloops::mainScreenShown() && !nextReplay()) {
                    if (m_endlessPlayed) break;
                    m_wantEndless = true;
                }
                driveMenu();
                if (++idle > kScreenFrames) fail("stuck outside a level");
            } else {
                idle = 0;
            }
            now += kFrameMs;
            if (!platform.stepFrame()) fail("the game ended");
            if (++m_frames % 256 == 0 && device) device->clearRecords();
        }
        if (m_error.empty()) writeSummary();
    }

    const std::string& getError() const { return m_error; }
    long getFrames() const { return m_frames; }

private:
    // The game loop made as the shell makes it, after the seed of its level and try: what the
    // menus and loading did before can't change a level's groups.
    void seedEveryLevel() {
        cGeneralLoop& general = *cGeneralLoop::getInstance();
        cGeneralLoop::sLoopKindEntry entry = general.getLoopKind(LOOP_GAME);
        const auto create = entry.create;
        entry.create = [this, create](cGeneralLoop& owner) {
            const cUserData& user = *cUserData::getInstance();
            const i32 index = user.restaurant * cUserData::kLevelsPerRestaurant + user.level;
            if (user.mode == eGameMode::ENDLESS)
                randomSeed(1);
            else
                randomSeed(seedOfAttempt(m_attempt = ++m_attempts[index]));
            return create(owner);
        };
        general.setLoopKind(LOOP_GAME, entry);
    }

    // Plays the level running now; false outside one. A level's line is written once its loop
    // leaves.
    bool followLevel() {
        cGameLoop* loop = gameLoop();
        const bool leaving = !loop || loop->getState() == eGameLoopState::LEAVING || loop->isFinished();
        if (m_player && leaving) endLevel();
        if (m_leaveSeen && leaving) m_leaving = m_leaveSeen = false;
        if (!loop || leaving) return false;
        if (m_leaving && !m_player) {
            leaveLevel(*loop);
            return true;
        }
        if (!m_player) startLevel();
        cUserData& user = *cUserData::getInstance();
        loop->getTimer()->setSpeed(kGameScale);
        const eGameLoopState state = loop->getState();
        if (state == eGameLoopState::PLAYING || state == eGameLoopState::RESULT ||
            state == eGameLoopState::GAME_OVER) {
            m_line.score = user.cash;
            m_line.goal = user.goal;
            m_line.expertGoal = user.expertGoal;
        }
        const u32 happy = cTrophyManager::getInstance()->entries[u32(eTrophy::HAPPY_COIN)].done;
        if (happy > m_happyLast) m_happyGained += happy - m_happyLast;
        else m_happyLost += m_happyLast - happy;
        m_happyLast = happy;
        m_player->step(*loop->getLocation(), loop->getWindowManager().getTopWindow(), m_levelClock);
        m_levelClock += f64(kFrameMs) * f64(kGameScale) / 1000.0;
        if (++m_levelFrames > kLevelFrames)
            fail("world " + std::to_string(m_line.world) + " level " + std::to_string(m_line.level) +
                 " never ended; the player was waiting for " + m_player->waitingFor(*loop->getLocation()));
        return true;
    }

    void startLevel() {
        const cUserData& user = *cUserData::getInstance();
        m_player.reset(new scriptedplayer::cAutoPlayer(m_pointer, *iInput::getInstance()));
        m_menuDriver.reset();
        m_inEndless = user.mode == eGameMode::ENDLESS;
        m_expertPlays = m_replay >= 0 && !m_inEndless;
        m_player->setPace(m_expertPlays ? expertPace() : casualPace(), m_inEndless ? 1u : seedOfAttempt(m_attempt));
        // The game over panel's way out: back to the menu.
        if (m_inEndless) m_player->setPanelChoice(scriptedplayer::ePanelChoice::QUIT);
        m_levelClock = 0.0;
        m_levelFrames = 0;
        m_line = sLevelLine();
        m_line.world = user.restaurant + 1;
        m_line.level = user.level + 1;
        m_started = std::chrono::steady_clock::now();
    }

    void endLevel() {
        if (m_inEndless) {
            m_endlessScore = m_line.score;
            m_endlessPlayed = true;
            m_wantEndless = false;
            std::printf("endless: score %d after %.0f s\n", m_line.score, m_levelClock);
            m_player.reset();
            return;
        }
        const bool passed = m_line.score >= 0 && m_line.score >= m_line.goal;
        const bool expert = m_line.score >= 0 && m_line.score >= m_line.expertGoal;
        std::fprintf(m_log, "%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\n", m_line.world, m_line.level, m_line.goal,
                     m_line.expertGoal, m_line.score, int(passed), int(expert), trophiesEarned());
        std::fflush(m_log);
        const f64 seconds = std::chrono::duration<f64>(std::chrono::steady_clock::now() - m_started).count();
        const cTrophyManager& trophies = *cTrophyManager::getInstance();
        // Customers served and the happy payments' count (with its gains and losses) so far.
        std::printf("world %d level %2d try %d (seed %u), %s: %s, score %d of %d (expert %d); served %u, happy %u "
                    "(+%u -%u); %.1f s\n",
                    m_line.world, m_line.level, m_attempt, seedOfAttempt(m_attempt),
                    m_expertPlays ? "expert" : "casual", passed ? "passed" : "FAILED", m_line.score, m_line.goal,
                    m_line.expertGoal, trophies.entries[u32(eTrophy::RESTAURATEUR)].done,
                    trophies.entries[u32(eTrophy::HAPPY_COIN)].done, m_happyGained, m_happyLost, seconds);
        std::fflush(stdout);
        if (!passed && m_attempt >= kMostAttempts)
            fail("world " + std::to_string(m_line.world) + " level " + std::to_string(m_line.level) + " failed " +
                 std::to_string(m_attempt) + " times");
        if (passed && m_line.world == cUserData::kRestaurants && m_line.level == cUserData::kLevelsPerRestaurant)
            m_complete = true;
        // A replay goes on to the next level, unless it was the career's last.
        const i32 index = (m_line.world - 1) * cUserData::kLevelsPerRestaurant + m_line.level - 1;
        if (m_replay == index) {
            m_leaving = passed && index + 1 < cUserData::kLevels;
            m_replay = -1;
        }
        m_player.reset();
    }

    // The next level without its expert medal that has a seed left; false when none.
    bool nextReplay() {
        if (m_replay >= 0) return true;
        if (!m_replaysListed) {
            m_replaysListed = true;
            std::fprintf(m_log, "# played again for the expert goal\n");
        }
        const cUserData& user = *cUserData::getInstance();
        for (i32 index = 0; index < cUserData::kLevels; ++index) {
            const i32 world = index / cUserData::kLevelsPerRestaurant, level = index % cUserData::kLevelsPerRestaurant;
            if (!user.expertLevels[world][level] && m_attempts[index] < kMostExpertAttempts) {
                m_replay = index;
                return true;
            }
        }
        return false;
    }

    // The level a won replay went on to, left as a player leaves it: started, then the status
    // panel's menu button, the pause panel's menu button and yes.
    void leaveLevel(cGameLoop& loop) {
        m_leaveSeen = true;
        if (!handFree()) return;
        UI::cControl* top = loop.getWindowManager().getTopWindow();
        UI::iButton* button = nullptr;
        if (top && top == loop.getEscPanel())
            button = loop.getEscPanel()->getMenuButton();
        else if (top && top == &loop.getConfirmPanel())
            button = loop.getConfirmPanel().getYesButton();
        else if (top)
            button = scriptedplayer::panelButton(*top);
        else if (loop.getState() == eGameLoopState::PLAYING)
            button = loop.getStatusPanel()->getControls().getButton(LMH::String("BUTTON_MENU"));
        press(button, "leave");
    }

    // The hand on the mouse outside the floor's play, made anew after each level.
    scriptedplayer::cMoveDriver& menuDriver() {
        if (!m_menuDriver) m_menuDriver.reset(new scriptedplayer::cMoveDriver(m_pointer, *iInput::getInstance()));
        return *m_menuDriver;
    }

    // The hand's frame: true once the last click is done and the screen had time to take it.
    bool handFree() {
        menuDriver().step();
        if (m_menuDriver->isBusy()) return false;
        if (!m_menuDriver->getError().empty()) {
            fail(m_menuDriver->getError());
            return false;
        }
        return m_menuWait-- <= 0;
    }

    void press(UI::iButton* button, const char* what) {
        if (!button || !scriptedplayer::isClickable(*button)) return;
        m_menuDriver->click(scriptedplayer::buttonPoint(*button), what);
        // Room for the screen to take the click before the next one.
        m_menuWait = 30;
    }

    // The menu as a player goes through it: the career button, then the current level chosen
    // and played. Cut-scenes play by themselves.
    void driveMenu() {
        if (!handFree()) return;
        cMenuLoop* menu = isRunning(LOOP_MENU) ? cMenuLoop::getInstance() : nullptr;
        if (!menu || menu->isFinished()) return;
        UI::iButton* button = nullptr;
        const char* what = "";
        if (cMainScreen* screen = shellloops::mainScreenShown()) {
            button = m_wantEndless ? screen->getEndlessButton() : screen->getCareerButton();
            what = m_wantEndless ? "endless" : "career";
        } else if (cLevelSelectPanel* select = menu->getLevelSelect()) {
            if (menu->getWindowManager().getTopWindow() != select || !select->isVisible() || !select->isIdle()) return;
            const cUserData& user = *cUserData::getInstance();
            const i32 wanted =
                m_replay >= 0 ? m_replay : user.restaurant * cUserData::kLevelsPerRestaurant + user.level;
            cLevelButton* current = select->findButton(wanted);
            if (current && select->getSelectedButton() != current) {
                button = current;
                what = "level";
            } else {
                button = select->getPlayButton();
                what = "play";
            }
        }
        press(button, what);
    }

    void writeSummary() {
        const cUserData& user = *cUserData::getInstance();
        const i32 worlds =
            std::min(cUserData::kRestaurants, user.highestUnlockedLevel / cUserData::kLevelsPerRestaurant + 1);
        std::fprintf(m_log, "# worlds unlocked: %d of %d\n", worlds, cUserData::kRestaurants);
        std::string earned, missing;
        const cTrophyManager* trophies = cTrophyManager::getInstance();
        for (u32 i = 0; trophies && i < cTrophyManager::kTrophies; ++i) {
            const std::string name = enumNames<eTrophy>().getName(eTrophy(i)).toLower().toUtf8();
            const cTrophyManager::sEntry& entry = trophies->entries[i];
            std::string& list = entry.earned ? earned : missing;
            list += (list.empty() ? "" : " ") + name;
            if (!entry.earned && entry.need != cTrophyManager::kNoNeed)
                list += " (" + std::to_string(entry.done) + " of " + std::to_string(entry.need) + ")";
        }
        std::fprintf(m_log, "# trophies earned: %d of %u: %s\n", trophiesEarned(), cTrophyManager::kTrophies,
                     earned.c_str());
        std::fprintf(m_log, "# trophies not earned: %s\n", missing.empty() ? "none" : missing.c_str());
        std::fprintf(m_log, "# total score: %u\n", user.getTotalScore());
        std::fprintf(m_log, "# then one endless game: score %d\n", m_endlessScore);
    }

    void fail(const std::string& reason) {
        if (m_error.empty()) m_error = reason;
    }

    FILE* m_log;
    scriptedplayer::cRecordPointer& m_pointer;
    std::unique_ptr<scriptedplayer::cAutoPlayer> m_player;
    std::unique_ptr<scriptedplayer::cMoveDriver> m_menuDriver;
    i32 m_menuWait = 0;
    sLevelLine m_line;
    f64 m_levelClock = 0.0;
    long m_levelFrames = 0;
    long m_frames = 0;
    i32 m_attempts[cUserData::kLevels] = {};
    i32 m_attempt = 0;
    // After the career: the level played again for its expert goal now, and the level the won
    // replay went on to, left at once.
    i32 m_replay = -1;
    // The level running is such a replay, played by the expert.
    bool m_expertPlays = false;
    bool m_leaving = false;
    bool m_leaveSeen = false;
    bool m_complete = false;
    bool m_replaysListed = false;
    // Once the career is done, one endless game, as the main menu offers it.
    bool m_wantEndless = false;
    bool m_inEndless = false;
    bool m_endlessPlayed = false;
    i32 m_endlessScore = -1;
    u32 m_happyLast = 0, m_happyGained = 0, m_happyLost = 0;
    std::chrono::steady_clock::time_point m_started;
    std::string m_error;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: career_run OUT.log\n");
        return 2;
    }
    FILE* log = std::fopen(argv[1], "w");
    if (!log) {
        std::fprintf(stderr, "career_run: cannot write %s\n", argv[1]);
        return 1;
    }
    const std::string assets = std::string(PV_SOURCE_DIR) + "/assets";
    // A fresh player in scratch user folders, the game's first start already behind it.
    gameprogram::cGameProgram scratch{gameprogram::sProgramSetup()};
    if (scratch.getScratchFolder().empty() || !scratch.addPlayers({"Career"}, assets)) {
        std::fprintf(stderr, "career_run: no scratch player: %s\n", scratch.getError().c_str());
        return 1;
    }
    for (const auto& variable : gameprogram::scratchEnvironment(scratch.getScratchFolder()))
        setenv(variable.first.c_str(), variable.second.c_str(), 1);

    const auto started = std::chrono::steady_clock::now();
    u32 now = 1000;
    scriptedplayer::cRecordPointer pointer;
    cCareer career(log, pointer);
    sPlatformServices services = makeDefaultPlatformServices();
    services.checkOpenGl = [](std::string&) { return eVideoCheck::Ready; };
    services.createWindow = []() -> std::unique_ptr<iPlatformWindow> { return std::make_unique<cHeadlessWindow>(); };
    Host::RecordingGraphicsDevice* device = nullptr;
    services.createGraphics = [&device](cPlatform&) -> std::unique_ptr<iPlatformGraphics> {
        return std::make_unique<cGraphics>([&device](std::string&) -> std::unique_ptr<Host::GraphicsDevice> {
            std::unique_ptr<Host::RecordingGraphicsDevice> made(new Host::RecordingGraphicsDevice());
            made->describeDesktop(1920, 1080);
            device = made.get();
            return made;
        });
    };
    services.createInput = [&pointer](cPlatform& platform) -> std::unique_ptr<iPlatformInput> {
        return std::make_unique<cInput>(platform.deactivateEvent, [&pointer] {
            return Host::createPumpInputDevices(
                [&pointer](std::vector<Host::InputRecord>& records) { pointer.take(records); }, true);
        });
    };
    // Silent: a sound ends when the sound card has played it, a time no frame count gives, and
    // what follows a sound's end (the ambient sounds' random pauses) would differ run to run.
    services.createSound = nullptr;
    services.clock = [&now] { return now; };
    services.openUrl = [](const std::string&) {};
    services.mainLoop = [&](cPlatform& platform) { career.run(platform, now, device); };
    UI::installPlatformServices(services);
    online::installHttpSession(services);
    // The system cursor is made from the window's pictures; there is no window.
    services.createCursor = []() -> iPlatformCursor* { return nullptr; };
    online::cOnlineServices onlineServices;
    online::setServices(&onlineServices);
    int status = 0;
    try {
        const std::string commandLine = "-assets=\"" + assets + "," + PV_SOURCE_DIR + "/assets-pc\"";
        runPlatform(LMH::String::fromUtf8(commandLine), 666, getGameHooks(), services);
    } catch (const Debug::Exception& exception) {
        std::printf("career_run: the run threw: %s\n", exception.getMessage().toUtf8().c_str());
        status = 1;
    }
    online::setServices(nullptr);
    std::fclose(log);
    if (!career.getError().empty()) {
        std::printf("career_run: %s\n", career.getError().c_str());
        status = 1;
    }
    const f64 seconds = std::chrono::duration<f64>(std::chrono::steady_clock::now() - started).count();
    std::printf("career_run: %ld frames in %.0f s\n", career.getFrames(), seconds);
    return status;
}
