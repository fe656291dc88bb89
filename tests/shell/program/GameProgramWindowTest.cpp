#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Capture.h"
#include "FlowScreens.h"
#include "GameProgram.h"

// Last: Xlib defines None and Bool, which GoogleTest's headers use as names.
#include <X11/Xlib.h>

namespace {

using gameprogram::cCapture;
using gameprogram::cGameProgram;
using gameprogram::sRgb;
using gameprogram::sScreenMapping;

bool hasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// The logical screen in windows of its own shape, narrower (bars left and right) and taller (bars
// above and below): its corners land where the graphics service draws them.
TEST(ScreenMapping, FitsTheLogicalScreenAsTheGraphicsServiceDoes) {
    struct Case {
        sPoint window;
        f32 scale;
        sPoint topLeft, bottomRight;
    } cases[] = {
        {{1024, 768}, 1.0f, {0, 0}, {1024, 768}},
        {{480, 300}, 0.390625f, {40, 0}, {440, 300}},
        {{1024, 1024}, 1.0f, {0, 128}, {1024, 896}},
        {{512, 384}, 0.5f, {0, 0}, {512, 384}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.x) + "x" + std::to_string(c.window.y));
        const sScreenMapping mapping = sScreenMapping::fit(c.window, sPoint(1024, 768));
        EXPECT_FLOAT_EQ(mapping.scale, c.scale);
        const sPoint topLeft = mapping.toPixel(sVector2(0, 0));
        const sPoint bottomRight = mapping.toPixel(sVector2(1024, 768));
        EXPECT_EQ(topLeft.x, c.topLeft.x);
        EXPECT_EQ(topLeft.y, c.topLeft.y);
        EXPECT_EQ(bottomRight.x, c.bottomRight.x);
        EXPECT_EQ(bottomRight.y, c.bottomRight.y);
    }
}

// A plain X window of a known colour, read back: the channels come in RGB order, the logical
// screen maps onto the window, and a repaint in another colour shows in every pixel.
TEST(WindowCapture, ReadsAWindowsColoursBack) {
    if (!hasDisplay()) GTEST_SKIP() << "needs an X display";
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const int screen = DefaultScreen(display);
    auto pixelOf = [&](unsigned short r, unsigned short g, unsigned short b) {
        XColor colour;
        colour.red = u16(r * 257);
        colour.green = u16(g * 257);
        colour.blue = u16(b * 257);
        colour.flags = DoRed | DoGreen | DoBlue;
        XAllocColor(display, DefaultColormap(display, screen), &colour);
        return colour.pixel;
    };
    const Window window =
        XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 64, 48, 0, 0, pixelOf(200, 100, 30));
    XSelectInput(display, window, ExposureMask);
    XMapWindow(display, window);
    XEvent event;
    // The server paints the background before it reports the exposure.
    XWindowEvent(display, window, ExposureMask, &event);

    cCapture first;
    std::string error;
    ASSERT_TRUE(gameprogram::captureWindow(display, window, sPoint(32, 24), first, error)) << error;
    EXPECT_EQ(first.getWidth(), 64);
    EXPECT_EQ(first.getHeight(), 48);
    const sRgb want{200, 100, 30};
    EXPECT_TRUE(gameprogram::isNear(first.meanColour(sRect(0, 0, 32, 24)), want, 1))
        << gameprogram::toText(first.meanColour(sRect(0, 0, 32, 24)));
    const sRgb corner = first.at(sVector2(31, 23));
    EXPECT_TRUE(gameprogram::isNear(corner, want, 1)) << gameprogram::toText(corner);

    XSetWindowBackground(display, window, pixelOf(30, 100, 200));
    XClearWindow(display, window);
    XSync(display, False);
    cCapture second;
    ASSERT_TRUE(gameprogram::captureWindow(display, window, sPoint(32, 24), second, error)) << error;
    EXPECT_EQ(second.countDifferences(first), 64 * 48);
    EXPECT_EQ(second.countDifferences(second), 0);
    const sRgb repainted = second.pixel(0, 0);
    EXPECT_TRUE(gameprogram::isNear(repainted, sRgb{30, 100, 200}, 1)) << gameprogram::toText(repainted);

    XDestroyWindow(display, window);
    XCloseDisplay(display);
}

// Any program's output is read as it comes, standard error and output alike, lines without the
// log's "\r": waits in a row match lines in order, a wait for a line that can no longer come ends
// with the output, and the end's status is collected.
TEST(ProgramLog, WaitsMatchLinesInOrderUntilTheOutputEnds) {
    gameprogram::sProgramSetup setup;
    setup.program = "/bin/sh";
    setup.arguments = {"-c", "echo one; printf 'two\\r\\n' >&2; printf three; exit 3"};
    cGameProgram program(setup);
    ASSERT_TRUE(program.start()) << program.getError();
    EXPECT_TRUE(program.waitForLog("two")) << program.getError();
    EXPECT_FALSE(program.waitForLog("one")) << "a line before the last match";
    EXPECT_TRUE(program.hasLogged("one"));
    const gameprogram::sExit end = program.waitForExit();
    EXPECT_TRUE(end.exited && end.status == 3) << end.describe();
    EXPECT_EQ(program.getLog(), "one\ntwo\nthree\n");
}

// The scratch folder is a private one made where the system keeps temporary files ($TMPDIR, else
// /tmp, also when TMPDIR is empty), and goes with the driver.
TEST(ProgramScratch, IsAPrivateFolderUnderTheTemporaryFolderGoneWithTheDriver) {
    char own[] = "/tmp/pv_tmpdir_XXXXXX";
    ASSERT_NE(mkdtemp(own), nullptr);
    const char* saved = std::getenv("TMPDIR");
    const std::string kept = saved ? saved : "";
    const struct {
        const char* tmpdir;  // null: unset
        std::string parent;
    } cases[] = {{own, own}, {"", "/tmp"}, {nullptr, "/tmp"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tmpdir ? c.tmpdir : "(unset)");
        if (c.tmpdir) setenv("TMPDIR", c.tmpdir, 1);
        else unsetenv("TMPDIR");
        std::string folder;
        {
            cGameProgram program{gameprogram::sProgramSetup()};
            folder = program.getScratchFolder();
            ASSERT_EQ(folder.rfind(c.parent + "/pv_program_", 0), 0u) << folder << ": " << program.getError();
            struct stat info {};
            ASSERT_EQ(stat(folder.c_str(), &info), 0) << folder;
            EXPECT_TRUE(S_ISDIR(info.st_mode));
            EXPECT_EQ(info.st_mode & 0777, 0700u);
        }
        EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
    }
    if (saved) setenv("TMPDIR", kept.c_str(), 1);
    else unsetenv("TMPDIR");
    std::filesystem::remove_all(own);
}

// The players written before a start are in the save file the game reads from its user folder, the
// first one current.
TEST(ProgramPlayers, AreInTheSaveFileOfTheUserFolder) {
    const std::string assets = std::string(PV_SOURCE_DIR) + "/assets";
    gameprogram::sProgramSetup setup;
    setup.program = "/bin/true";
    cGameProgram program(setup);
    ASSERT_TRUE(program.addPlayers({"Ann", "Bo"}, assets)) << program.getError();

    const gameprogram::sSaveData saved = gameprogram::readSaveData(program.getScratchFolder(), assets);
    EXPECT_EQ(saved.players, (std::vector<std::string>{"Ann", "Bo"}));
    EXPECT_EQ(saved.currentPlayer, 0);
}

// The whole program on the shipped assets with its own user folders: its window is found and read
// back at its size, a click and a key reach it, and its close button ends it cleanly with the
// whole shut-down logged. A sanitized build in the test suite, so a clean exit also says no
// memory error or undefined behaviour was met on the way.
TEST(GameProgramWindow, StartsTakesInputAndClosesFromItsWindow) {
    if (!hasDisplay()) GTEST_SKIP() << "needs an X display";
    gameprogram::sProgramSetup setup;
    setup.program = PV_GAME_PROGRAM;
    // Without the leak check at exit. Once the game has drawn, Mesa's software renderer
    // (swrast_dri.so) holds two blocks of 56 bytes that only its own data points to, and the GL
    // loader unloads it before the check. They are then reported with calloc's caller in the
    // unmapped library as the only frame (Mesa keeps no frame pointers), named after whatever is
    // mapped there now: no suppression can name them. The in-process end-to-end tests keep the
    // libraries loaded, and the leak check.
    setup.environment = {gameprogram::withoutLeakCheck()};
    cGameProgram program(setup);
    ASSERT_TRUE(program.start()) << program.getError();
    ASSERT_TRUE(program.waitForLog("Engine is created.")) << program.getError() << "\n" << program.getLog();
    ASSERT_TRUE(program.waitForWindow()) << program.getError() << "\n" << program.getLog();
    EXPECT_EQ(program.getWindowSize().x, 1024);
    EXPECT_EQ(program.getWindowSize().y, 768);

    const cCapture shot = program.capture();
    ASSERT_FALSE(shot.isEmpty()) << program.getError();
    EXPECT_EQ(shot.getWidth(), program.getWindowSize().x);
    EXPECT_EQ(shot.getHeight(), program.getWindowSize().y);

    EXPECT_TRUE(program.clickAt({512, 400})) << program.getError();
    EXPECT_TRUE(program.typeText("Ann")) << program.getError();
    EXPECT_TRUE(program.pressKey("Return")) << program.getError();
    // The game draws on: its picture moves away from the first one read.
    EXPECT_FALSE(program.waitForChange(shot).isEmpty()) << program.getError();
    EXPECT_TRUE(program.isRunning()) << program.getLog();

    ASSERT_TRUE(program.closeWindow()) << program.getError();
    const gameprogram::sExit end = program.waitForExit();
    EXPECT_TRUE(end.isClean()) << end.describe() << "\n" << program.getLog();
    EXPECT_TRUE(program.hasLogged("Release command line data...")) << program.getLog();
    EXPECT_FALSE(program.hasLogged("Sanitizer")) << program.getLog();
}

// A window taken away from outside, unasked, ends the game as its close button does: its X
// connection killed, as xkill does, or the window destroyed by another client. The whole
// shut-down runs and writes the save again, the report folder goes from the game's temporary
// folder, and the status is 0.
TEST(GameProgramWindow, TakenAwayFromOutsideEndsTheGameInOrder) {
    if (!hasDisplay()) GTEST_SKIP() << "needs an X display";
    const std::string assets = std::string(PV_SOURCE_DIR) + "/assets";
    const struct {
        const char* what;
        bool (cGameProgram::*takeAway)();
    } cases[] = {{"its connection killed", &cGameProgram::killClient},
                 {"its window destroyed", &cGameProgram::destroyWindow}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        char temporary[] = "/tmp/pv_tmpdir_XXXXXX";
        ASSERT_NE(mkdtemp(temporary), nullptr);
        gameprogram::sProgramSetup setup;
        setup.program = PV_GAME_PROGRAM;
        // Without the leak check at exit, as above.
        setup.environment = {gameprogram::withoutLeakCheck(), {"TMPDIR", temporary}};
        {
            cGameProgram program(setup);
            ASSERT_TRUE(program.addPlayers({"Ann"}, assets)) << program.getError();
            ASSERT_TRUE(program.start()) << program.getError();
            ASSERT_TRUE(program.waitForWindow()) << program.getError() << "\n" << program.getLog();
            // The menu's end is what saves.
            ASSERT_FALSE(program.waitFor(&flowscreens::isMainScreen, "the main screen").isEmpty())
                << program.getError();
            const std::string save = program.getScratchFolder() + "/data/Plattervale/data.fnsv";
            struct stat before {};
            ASSERT_EQ(stat(save.c_str(), &before), 0) << save;

            ASSERT_TRUE((program.*c.takeAway)()) << program.getError();
            const gameprogram::sExit end = program.waitForExit();
            EXPECT_TRUE(end.isClean()) << end.describe() << "\n" << program.getLog();
            EXPECT_TRUE(program.hasLogged("Release command line data...")) << program.getLog();
            struct stat after {};
            ASSERT_EQ(stat(save.c_str(), &after), 0) << save;
            EXPECT_TRUE(after.st_mtim.tv_sec != before.st_mtim.tv_sec || after.st_mtim.tv_nsec != before.st_mtim.tv_nsec)
                << "the save wasn't written at the end";
            EXPECT_EQ(gameprogram::readSaveData(program.getScratchFolder(), assets).players,
                      std::vector<std::string>{"Ann"});
        }
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(temporary))
            left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{}) << "left in the temporary folder";
        std::filesystem::remove_all(temporary);
    }
}

}  // namespace
