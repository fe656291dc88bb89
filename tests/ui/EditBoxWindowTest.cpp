// An edit box in a real window, typed into through the X server's test extension: the text travels
// the event pump (UTF-8 decoded into UTF-16 units, Backspace made up as character 8), the input
// service's character queue and the focused box's filter, and Enter reaches the accept listeners
// once.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <signal.h>
#include <stdlib.h>
#include <spawn.h>
#include <sys/wait.h>

#include <memory>
#include <string>
#include <vector>

#include "UiWindowFixture.h"
#include "TextFakes.h"
#include "core/Delegate.h"
#include "core/Ini.h"
#include "host/HostEvents.h"
#include "host/HostWindow.h"
#include "host/InputDevices.h"
#include "platform/GraphicsLibraries.h"
#include "platform/Input.h"
#include "platform/XdoTool.h"
#include "ui/EditBox.h"
#include "ui/Text.h"
#include "ui/UIPasses.h"

extern char** environ;

namespace {

using uifixture::kPatience;

// Starts xdotool with a UTF-8 locale, so it sends 'é' as that character; -1 when it can't start.
// It runs while the window keeps taking events: xdotool binds a spare key to 'é' only while it
// types it, and a window that reads its events late would find the key unbound.
pid_t startXdotoolUtf8(const std::vector<std::string>& arguments) {
    std::vector<std::string> all = {"env", "LC_ALL=C.UTF-8", "xdotool"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "env", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

// Whether the process has ended; its exit status then goes to status.
bool hasEnded(pid_t pid, int& status) {
    int raw = 0;
    if (waitpid(pid, &raw, WNOHANG) != pid) return false;
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return true;
}

struct sAccepts {
    int count = 0;
    LMH::String text;
    void onAccept(UI::cEditBox* box) {
        ++count;
        text = box->getText();
    }
};

class EditBoxWindow : public uifixture::UiWindowTest {
protected:
    void SetUp() override {
        // The game runs with a UTF-8 locale: the X input method then hands SDL 'é' as UTF-8.
        setenv("LC_ALL", "C.UTF-8", 1);
        // A font of printable ASCII and 'é', 10 px a letter.
        m_resources.reset(new textfakes::cFontResources());
        m_resources->addTexture("font.png", 100, 50);
        m_metrics.fillGrid(0.1f, 0.4f, 0.1f);
        m_metrics.symbols[0xE9].advance = 0.1f;
        m_metrics.symbols[0xE9].rect = sRect(0.0f, 0.0f, 0.1f, 0.4f);
        m_resources->metrics["main.lnf"] = &m_metrics;
        m_fonts.add("main", "main.lnf", "font.png", 20, "", "", 0);
        UiWindowTest::SetUp();
    }
    void TearDown() override {
        UiWindowTest::TearDown();
        m_resources.reset();
    }

    std::unique_ptr<textfakes::cFontResources> m_resources;
    textfakes::cFakeFontMetrics m_metrics{"main.lnf"};
    textfakes::cFakeFontManager m_fonts;
};

TEST_F(EditBoxWindow, ATypedNameReachesTheFocusedBoxAndEnterAcceptsItOnce) {
    cIni ini(LMH::String("window_edit_box.ini"), false);
    const std::string text =
        "[NAME]\nfont = main\nposition = 160, 120\nsize = 200, 40\nmax_text_size = 190\nadd_letters = 1\n";
    ini.parse(text.data(), text.size());
    UI::cEditBox* box = static_cast<UI::cEditBox*>(UI::createEditBoxControl(m_root));
    box->load(ini, LMH::String("NAME"));
    box->show();
    box->enable();
    box->activate();
    box->setFocus();
    sAccepts accepts;
    box->acceptListeners.subscribe(makeDelegate(&accepts, &sAccepts::onAccept));

    focusWindow();
    if (HasFatalFailure()) return;

    // Frames run while xdotool types, then until the box shows the expected result.
    struct sStep {
        std::vector<std::string> arguments;
        const char* text;
    };
    const sStep steps[] = {
        {{"type", "--delay", "100", "Zoéx"}, "Zoéx"},
        {{"key", "BackSpace"}, "Zoé"},
        {{"key", "Return"}, "Zoé"},
    };
    for (const sStep& step : steps) {
        SCOPED_TRACE(step.arguments.back());
        const pid_t pid = startXdotoolUtf8(step.arguments);
        ASSERT_GT(pid, 0);
        int status = -1;
        // As long as xdotool takes, whatever the machine's speed, up to the rounds that bound a
        // failing test (each waits for the window's next event); one that never ends is stopped.
        bool ended = hasEnded(pid, status);
        for (int i = 0; i < kPatience && !ended; ++i) {
            frame();
            ended = hasEnded(pid, status);
        }
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            FAIL() << "xdotool never ended";
        }
        ASSERT_EQ(status, 0);
        awaitServer();
        const LMH::String expected = LMH::String::fromUtf8(step.text);
        for (int i = 0; i < kPatience && box->getText() != expected; ++i) frame();
        ASSERT_EQ(box->getText().toUtf8(), step.text);
    }
    for (int i = 0; i < kPatience && accepts.count == 0; ++i) frame();
    // A few more frames: nothing may come late or twice.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(accepts.count, 1);
    EXPECT_EQ(accepts.text.toUtf8(), "Zoé");
    EXPECT_FALSE(box->isFocused());
    EXPECT_EQ(box->getText().toUtf8(), "Zoé");
}

}  // namespace
