#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Capture.h"
#include "GameProgram.h"

namespace {

using gameprogram::cCapture;
using gameprogram::cGameProgram;
using gameprogram::sRgb;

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

bool near(const cCapture& shot, const sRect& where, sRgb colour, int tolerance = 30) {
    return gameprogram::isNear(shot.meanColour(where), colour, tolerance);
}

// An area of the logical 1024 x 768 screen by its corner and size.
sRect area(f32 x, f32 y, f32 width, f32 height) { return sRect(x, y, x + width, y + height); }

// The screens, told apart by a few areas of their art.
const sRect kSplashDome = area(400, 280, 220, 60), kSplashUnderline = area(300, 585, 420, 6);
const sRect kStartOk = area(450, 465, 120, 25), kStartBoard = area(280, 250, 460, 30);
const sRect kCareer = area(20, 215, 150, 40), kNamePlate = area(380, 705, 260, 25);
const sRect kOptions = area(20, 471, 150, 40), kQuit = area(20, 535, 150, 40);
const sRect kOptionsOk = area(270, 555, 120, 30), kMusicThumb = area(624, 252, 14, 22);
const sRect kQuitYes = area(345, 458, 130, 22);
const sRgb kGreen{80, 155, 92}, kDimmedGreen{36, 68, 41};

bool isSplash(const cCapture& c) {
    return near(c, kSplashDome, sRgb{214, 219, 226}) && near(c, kSplashUnderline, sRgb{217, 83, 79});
}
bool isStartScreen(const cCapture& c) {
    return near(c, kStartOk, kGreen) && near(c, kStartBoard, sRgb{125, 81, 48});
}
bool isMainScreen(const cCapture& c) {
    return near(c, kCareer, kGreen) && near(c, kNamePlate, sRgb{235, 221, 197});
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
    setup.environment = {{"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1:strict_string_checks=1"}};
    cGameProgram program(setup);
    ASSERT_TRUE(program.start()) << program.getError();
    ASSERT_TRUE(program.waitForWindow()) << program.getError() << "\n" << program.getLog();
    // A screen takes clicks once its fade or opening animation has ended: the area it is
    // recognised by has then stood still for a while.
    auto reach = [&](bool (*screen)(const cCapture&), const char* name, const sRect& still) {
        cCapture shot = program.waitFor(screen, name);
        if (!shot.isEmpty()) shot = program.waitUntilStill(std::chrono::milliseconds(300), &still);
        if (!shot.isEmpty() && !screen(shot)) shot = cCapture();
        // What was there instead, when the screen never came.
        keep(shot.isEmpty() ? program.capture() : shot, name);
        return !shot.isEmpty();
    };

    // The game reads the buttons before the pointer's position each frame, so a click sent with
    // its move in one frame lands where the pointer was. The button's hover picture shows that a
    // frame has seen the pointer over it: then the click goes.
    auto clickButton = [&](const sVector2& at, const sRect& button) {
        const cCapture before = program.capture();
        if (before.isEmpty() || !program.moveTo(at)) return false;
        const sRgb normal = before.meanColour(button);
        const cCapture hovered = program.waitFor(
            [&](const cCapture& c) { return !gameprogram::isNear(c.meanColour(button), normal, 8); }, "a hover");
        return !hovered.isEmpty() && program.clickAt(at);
    };
    // A place without a hover picture (the music track): the pointer leaves a button first; the
    // frame that drops the button's hover has read the pointer's new place.
    auto clickLeaving = [&](const sVector2& at, const sVector2& buttonAt, const sRect& button) {
        const cCapture before = program.capture();
        if (before.isEmpty()) return false;
        const sRgb normal = before.meanColour(button);
        if (!program.moveTo(buttonAt) ||
            program.waitFor([&](const cCapture& c) { return !gameprogram::isNear(c.meanColour(button), normal, 8); },
                            "a hover").isEmpty())
            return false;
        if (!program.moveTo(at) ||
            program.waitFor([&](const cCapture& c) { return gameprogram::isNear(c.meanColour(button), normal, 4); },
                            "the hover gone").isEmpty())
            return false;
        return program.clickAt(at);
    };

    ASSERT_TRUE(reach(&isSplash, "splash", kSplashDome)) << program.getError() << "\n" << program.getLog();
    ASSERT_TRUE(program.clickAt({512, 700})) << program.getError();
    ASSERT_TRUE(reach(&isStartScreen, "start-screen", kStartOk)) << program.getError();
    ASSERT_TRUE(program.typeText("Ann") && program.pressKey("Return")) << program.getError();
    ASSERT_TRUE(reach(&isMainScreen, "main-screen", kCareer)) << program.getError();

    ASSERT_TRUE(clickButton({94, 490}, kOptions)) << program.getError();
    ASSERT_TRUE(reach(&isOptionsOverMain, "options", kOptionsOk)) << program.getError();
    ASSERT_TRUE(clickLeaving({520, 263}, {331, 572}, kOptionsOk)) << program.getError();
    const cCapture moved = program.waitFor(
        [](const cCapture& c) { return isOptionsOverMain(c) && !near(c, kMusicThumb, sRgb{72, 150, 88}); },
        "the music thumb moved");
    keep(moved, "options-music");
    ASSERT_FALSE(moved.isEmpty()) << program.getError();
    ASSERT_TRUE(clickButton({331, 572}, kOptionsOk)) << program.getError();
    ASSERT_TRUE(reach(&isMainScreen, "main-again", kCareer)) << program.getError();

    ASSERT_TRUE(clickButton({94, 554}, kQuit)) << program.getError();
    ASSERT_TRUE(reach(&isQuitConfirm, "quit-confirm", kQuitYes)) << program.getError();
    ASSERT_TRUE(program.pressKey("Return")) << program.getError();
    const gameprogram::sExit end = program.waitForExit();
    EXPECT_TRUE(end.isClean()) << end.describe() << "\n" << program.getLog();

    const gameprogram::sSaveData saved =
        gameprogram::readSaveData(program.getScratchFolder(), std::string(PV_SOURCE_DIR) + "/assets");
    EXPECT_EQ(saved.players, std::vector<std::string>{"Ann"});
    EXPECT_GT(saved.musicVolume, 0.05f);
    EXPECT_LT(saved.musicVolume, 0.4f);
}

}  // namespace
