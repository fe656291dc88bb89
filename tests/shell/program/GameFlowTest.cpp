#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Capture.h"
#include "FlowScreens.h"
#include "GameProgram.h"

namespace {

using gameprogram::cCapture;
using gameprogram::cGameProgram;
using gameprogram::sRgb;
using namespace flowscreens;

bool hasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// With PV_FLOW_CAPTURES set to a folder, every step's picture is kept there as a PPM file, to see
// what the test saw.
void keep(const cCapture& shot, const char* name) {
    const char* folder = std::getenv("PV_FLOW_CAPTURES");
    if (!folder || !*folder || shot.isEmpty()) return;
    FILE* file = std::fopen((std::string(folder) + "/" + name + ".ppm").c_str(), "wb");
    if (!file) return;
    std::fprintf(file, "P6\n%d %d\n255\n", shot.getWidth(), shot.getHeight());
    for (int y = 0; y < shot.getHeight(); ++y)
        for (int x = 0; x < shot.getWidth(); ++x) {
            const sRgb p = shot.pixel(x, y);
            const unsigned char bytes[3] = {static_cast<unsigned char>(p.r), static_cast<unsigned char>(p.g),
                                            static_cast<unsigned char>(p.b)};
            std::fwrite(bytes, 1, 3, file);
        }
    std::fclose(file);
}

// The screens, told apart by a few areas of their art.
const sRect kSplashDome = area(400, 280, 220, 60), kSplashUnderline = area(300, 585, 420, 6);
const sRect kStartOk = area(450, 465, 120, 25), kStartBoard = area(280, 250, 460, 30);
// The name box's left edge: its frame is yellow while the box has the focus.
const sRect kNameBoxFrame = area(333, 362, 2, 24);
const sRect kOptionsOk = area(270, 555, 120, 30), kMusicThumb = area(624, 252, 14, 22);
const sRect kQuitYes = area(345, 458, 130, 22);

bool isSplash(const cCapture& c) {
    return near(c, kSplashDome, sRgb{214, 219, 226}) && near(c, kSplashUnderline, sRgb{217, 83, 79});
}
bool isStartScreenTyping(const cCapture& c) {
    return near(c, kStartOk, kGreen) && near(c, kStartBoard, sRgb{125, 81, 48}) &&
           near(c, kNameBoxFrame, sRgb{247, 201, 72});
}
bool isOptionsOverMain(const cCapture& c) { return near(c, kOptionsOk, kGreen) && near(c, kCareer, kDimmedGreen); }
// The quit confirmation dims the main screen as the options panel does, with its own buttons.
bool isQuitConfirm(const cCapture& c) {
    return near(c, kCareer, kDimmedGreen) && near(c, kQuitYes, kGreen) && !near(c, kOptionsOk, kGreen);
}

// A first start as a player meets it, with real input through the X server: the splash, skipped
// by a click; the start screen, where the typed name goes to the box at once and Enter confirms
// it; the main menu with the new player's name; the options panel, where a click on the music
// track lowers the volume and OK keeps it; the quit confirmation, answered with Enter. Each screen
// is read back before the next step; the save data is read back after the end.
TEST(GameFlow, FirstStartToQuit) {
    if (!hasDisplay()) GTEST_SKIP() << "needs an X display";
    gameprogram::sProgramSetup setup;
    setup.program = PV_GAME_PROGRAM;
    // Without the leak check at exit, as the program window test explains.
    setup.environment = {gameprogram::withoutLeakCheck()};
    cGameProgram program(setup);
    ASSERT_TRUE(program.start()) << program.getError();
    ASSERT_TRUE(program.waitForWindow()) << program.getError() << "\n" << program.getLog();
    auto reach = [&](bool (*screen)(const cCapture&), const char* name) {
        const cCapture shot = program.waitFor(screen, name);
        // What was there instead, when the screen never came.
        keep(shot.isEmpty() ? program.capture() : shot, name);
        return !shot.isEmpty();
    };
    // A screen shows before it takes input (its fade or opening animation), and the game reads
    // the buttons before the pointer's place each frame, so a click sent with its move lands where
    // the pointer was. A click is therefore sent again until the screen it leads to shows; the
    // extra clicks fall where nothing answers them.
    const auto kRetry = std::chrono::milliseconds(1000);
    auto clickUntil = [&](const sVector2& at, const std::function<bool(const cCapture&)>& next, const char* name) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (!program.clickAt(at)) return false;
            const cCapture shot = program.waitFor(next, kRetry);
            if (!shot.isEmpty()) {
                keep(shot, name);
                return true;
            }
        }
        keep(program.capture(), name);
        return false;
    };

    ASSERT_TRUE(reach(&isSplash, "splash")) << program.getError() << "\n" << program.getLog();
    // The splash goes by itself too; the click only hurries it.
    ASSERT_TRUE(program.clickAt({512, 700})) << program.getError();
    // The name box shows its focus frame once it takes the typing.
    ASSERT_TRUE(reach(&isStartScreenTyping, "start-screen")) << program.getError();
    ASSERT_TRUE(program.typeText("Ann") && program.pressKey("Return")) << program.getError();
    ASSERT_TRUE(reach(&isMainScreen, "main-screen")) << program.getError();

    ASSERT_TRUE(clickUntil({94, 490}, &isOptionsOverMain, "options")) << program.getError();
    ASSERT_TRUE(clickUntil(
        {520, 263}, [](const cCapture& c) { return isOptionsOverMain(c) && !near(c, kMusicThumb, sRgb{72, 150, 88}); },
        "options-music"))
        << program.getError();
    ASSERT_TRUE(clickUntil({331, 572}, &isMainScreen, "main-again")) << program.getError();
    ASSERT_TRUE(clickUntil({94, 554}, &isQuitConfirm, "quit-confirm")) << program.getError();
    // Enter answers yes once the question takes keys: pressed again until the program ends.
    for (int attempt = 0; attempt < 100 && program.isRunning(); ++attempt) {
        program.pressKey("Return");
        program.waitFor([&](const cCapture&) { return !program.isRunning(); }, kRetry);
    }
    const gameprogram::sExit end = program.waitForExit();
    EXPECT_TRUE(end.isClean()) << end.describe() << "\n" << program.getLog();

    const gameprogram::sSaveData saved =
        gameprogram::readSaveData(program.getScratchFolder(), std::string(PV_SOURCE_DIR) + "/assets");
    EXPECT_EQ(saved.players, std::vector<std::string>{"Ann"});
    EXPECT_GT(saved.musicVolume, 0.05f);
    EXPECT_LT(saved.musicVolume, 0.4f);
}

}  // namespace
