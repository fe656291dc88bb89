// The shipped confirm dialog in a real window: it opens on a window manager laid out from the
// shipped content along its appear curve, is answered by a click on yes sent through the X
// server, closes along its disappear curve and is taken off the stack. The frames run on a clock
// the test moves; the event pump is polled in bounded loops.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "TestSupport.h"
#include "ShippedFiles.h"
#include "UiFakes.h"
#include "UiWindowFixture.h"
#include "core/Delegate.h"
#include "core/Device.h"
#include "core/FileManager.h"
#include "core/Ini.h"
#include "core/Prefs.h"
#include "core/StartupConfig.h"
#include "core/StringManager.h"
#include "host/GlGraphicsDevice.h"
#include "media/FontManager.h"
#include "media/ResourceManager.h"
#include "platform/Graphics.h"
#include "platform/GraphicsFakes.h"
#include "platform/XdoTool.h"
#include "ui/Button.h"
#include "ui/CommonDialogs.h"
#include "ui/ControlFactory.h"
#include "ui/UIPasses.h"
#include "ui/WindowManager.h"

namespace {

using uifixture::cShippedFiles;
using uifixture::kPatience;

struct sAnswers {
    int yes = 0;
    int no = 0;
    int emptied = 0;
    void onYes() { ++yes; }
    void onNo() { ++no; }
    void onEmptied() { ++emptied; }
};

class DialogWindow : public uifixture::UiWindowTest {
protected:
    void SetUp() override {
        UiWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        settings.values[{"Graphics", "width"}] = "320";
        settings.values[{"Graphics", "height"}] = "240";
        SDL_Window* native = m_window.native();
        graphics = std::make_unique<cGraphics>(
            [native](std::string& reason) { return Host::createGlGraphicsDevice(native, reason); });
    }
    void TearDown() override {
        releaseRoot();
        UI::unregisterBuiltinControls();
        strings.reset();
        fonts.reset();
        resources.reset();
        shipped.reset();
        graphics.reset();
        UiWindowTest::TearDown();
    }

    // One frame of the main loop on the manual clock: the window's events, the input service,
    // the update pass, then the draw pass into the window.
    void step() {
        time.step(kFrameMs);
        pump();
        m_input->update();
        UI::updateAll();
        graphics->beginFrame();
        graphics->lockBatch();
        UI::drawAll();
        graphics->unlockBatch();
        graphics->present();
    }
    template <class Condition>
    bool stepUntil(Condition condition) {
        for (int i = 0; i < kPatience && !condition(); ++i) step();
        return condition();
    }

    static constexpr u32 kFrameMs = 20;
    uifixture::cManualTime time;
    graphicsfixture::cTableSettings settings;
    cPrefs prefs{false};
    cDevice device;
    std::unique_ptr<cGraphics> graphics;
    std::unique_ptr<cShippedFiles> shipped;
    std::unique_ptr<cResourceManager> resources;
    std::unique_ptr<cFontManager> fonts;
    std::unique_ptr<cStringManager> strings;
};

TEST_F(DialogWindow, AShippedConfirmDialogOpensIsAnsweredYesByAClickClosesAndIsPopped) {
    shipped = std::make_unique<cShippedFiles>();
    resources = std::make_unique<cResourceManager>();
    for (const char* name : {"common", "fonts", "config/fonts.ini", "config/curves/panels.curve",
                             "config/common/panel_confirm.ini", "config/common/window_manager.ini"})
        resources->load(LMH::String(name));
    fonts = std::make_unique<cFontManager>(*resources->getIni(LMH::String("config/fonts.ini")));
    strings = std::make_unique<cStringManager>();
    UI::clearControlCreators();
    UI::registerBuiltinControls();

    cWindowManager* manager = new cWindowManager(m_root);
    manager->init();
    manager->load(*resources->getIni(LMH::String("config/common/window_manager.ini")), LMH::String("COMMON"));
    ConfirmPanel* dialog = new ConfirmPanel(m_root);
    dialog->init();
    ASSERT_FALSE(dialog->isVisible()) << "the shipped dialog starts closed";
    sAnswers answers;
    manager->emptiedEvent.subscribe(makeDelegate(&answers, &sAnswers::onEmptied));
    dialog->setQuestion(LMH::String("Leave the restaurant?"), makeDelegate(&answers, &sAnswers::onYes),
                        makeDelegate(&answers, &sAnswers::onNo));

    focusWindow();
    if (HasFatalFailure()) return;

    manager->showWindow(dialog);
    EXPECT_EQ(manager->getTopWindow(), dialog);
    EXPECT_EQ(dialog->getDeep(), manager->getStartDeep());
    step();
    // The appear curve runs: the dialog grows and fades in, taking no input meanwhile.
    ASSERT_NE(dialog->getRunningCurve(), nullptr);
    EXPECT_FALSE(dialog->isEnabled());
    EXPECT_LT(dialog->getAlpha(), 1.0f);
    EXPECT_LT(dialog->getScale().x, 1.0f);
    ASSERT_TRUE(stepUntil([&] { return dialog->isIdle(); }));
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_FLOAT_EQ(dialog->getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(dialog->getScale().x, 1.0f);

    // The pointer comes to rest on yes first: a click acts on where the pointer was seen.
    UI::iButton* yes = dialog->getYesButton();
    const sVector2 at = yes->getWorldPosition();
    movePointer(int(at.x), int(at.y), [this] { step(); });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepUntil([&] { return yes->isHovered(); }))
        << "pointer at " << m_input->getMousePosition().x << ", " << m_input->getMousePosition().y << ", yes at "
        << at.x << ", " << at.y;

    ASSERT_EQ(xdotool({"click", "1"}), 0);
    ASSERT_TRUE(stepUntil([&] { return answers.yes > 0; }));
    EXPECT_FALSE(dialog->isEnabled()) << "closing at once";
    // The disappear curve runs: the dialog fades out, still on the stack.
    ASSERT_NE(dialog->getRunningCurve(), nullptr);
    step();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_LT(dialog->getAlpha(), 1.0f);
    EXPECT_EQ(manager->getTopWindow(), dialog);

    ASSERT_TRUE(stepUntil([&] { return manager->isEmpty(); }));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(dialog->isFinished());
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(answers.yes, 1);
    EXPECT_EQ(answers.no, 0);
    EXPECT_EQ(answers.emptied, 1);
}

}  // namespace
