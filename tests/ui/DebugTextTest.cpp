// The debug overlay over the made-up services: its switches, the text it composes, the
// background that follows the text, its key commands and its life as a singleton.
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "TextFakes.h"
#include "UiFixture.h"
#include "ui/DebugText.h"
#include "ui/Picture.h"
#include "ui/Text.h"

namespace {

using Debug::DebugText;

// The overlay's file as the game ships it.
std::string shippedIni() {
    // Uses the same lookup as the GL test: three directories above this source file, read whole.
    // An unreadable file gives an empty string, which SetUp rejects.
    const std::filesystem::path root = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    std::ifstream in(root / "assets/config/common/debug_text.ini", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Compares exactly, so the channels must be stored as exactly 1.0 and the expected alpha: 0.5 for
// translucent, 1.0 for opaque.
bool isWhite(const sColor& color, f32 alpha) {
    return color.r == 1.0f && color.g == 1.0f && color.b == 1.0f && color.a == alpha;
}

// A function-local list, because recordUpdate is passed as a plain function pointer and cannot
// capture. SetUp empties it for each test.
std::vector<UI::cControl*>& updatedControls() {
    static std::vector<UI::cControl*> list;
    return list;
}
// Records the control, then still updates it, so the frame runs as it would with updateControl.
void recordUpdate(UI::cControl* control) {
    updatedControls().push_back(control);
    control->update();
}

class DebugTextTest : public uifixture::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Swaps the resources for fakes and supplies what the overlay loads: font metrics and
        // texture, the background picture and the shipped ini. Layout therefore follows the real
        // ini.
        files = textfakes::replaceWithFontResources(resources);
        metrics = std::make_unique<textfakes::cFakeFontMetrics>("fonts/system.lnf");
        metrics->fillGrid(0.0625f, 0.0625f, 0.0625f);
        files->metrics["fonts/system.lnf"] = metrics.get();
        files->addTexture("fonts/system.png", 128, 128);
        files->addTexture("common/debug_back.png", 8, 8);
        const std::string ini = shippedIni();
        ASSERT_FALSE(ini.empty());
        files->addIni("config/common/debug_text.ini", ini);
        fonts = std::make_unique<textfakes::cFakeFontManager>();
        // Registers the font under the name "system". The font case of the missing-resource test
        // clears this to provoke the invalid-name error.
        fonts->add("system", "fonts/system.lnf", "fonts/system.png", 14, "fonts/system.lnf", "fonts/system.png", 14);
        // Debug features default to on; the switch test overrides or erases this key.
        setDebug("enable_debug_features", "1");
        updatedControls().clear();
    }
    // The overlay goes first, while the fake fonts and the UI fixture still exist. The metrics go
    // last, since files keeps a raw pointer to them.
    void TearDown() override {
        overlay.reset();
        fonts.reset();
        UiTest::TearDown();
        metrics.reset();
    }

    void setDebug(const char* key, const char* value) { settings->values[std::make_pair("Debug", key)] = value; }
    // The sections of the text; custom lines on.
    void showSections(bool fps, bool cursor, bool triangles, bool custom = true) {
        setDebug("show_fps", fps ? "1" : "0");
        setDebug("show_cursor_pos", cursor ? "1" : "0");
        setDebug("show_triangles", triangles ? "1" : "0");
        setDebug("show_custom_info", custom ? "1" : "0");
    }
    // The old overlay is destroyed before the new one is built, because constructing a second live
    // overlay throws.
    DebugText& make() {
        overlay.reset();
        overlay = std::make_unique<DebugText>();
        return *overlay;
    }
    // The frame as the platform runs it: update pass, overlay, draw pass.
    void runFrame() {
        time->step(16);
        UI::updateAll();
        overlay->updateText(&DebugText::updateControl);
        graphics->sprites.clear();
        UI::drawAll();
    }
    void middleButton() { input->fire(CONTROL_MIDDLE_DOWN); }
    // Held keys are entered as CONTROL_KEY_UP plus the key code. They are emptied after F1 so no
    // modifier carries into the next press.
    void pressF1(std::initializer_list<u32> heldKeys) {
        for (u32 key : heldKeys) input->held.insert(CONTROL_KEY_UP + key);
        input->fire(CONTROL_KEY_DOWN + KEY_F1);
        input->held.clear();
    }
    std::string shownText() const { return overlay->getText()->getText().toUtf8(); }
    // Text size plus a 10-pixel margin on each axis: an 84 by 28 text gives 94 by 38.
    sVector2 expectedBackground() const {
        const sVector2 size = overlay->getText()->getTextSize();
        return sVector2(size.x + 10.0f, size.y + 10.0f);
    }

    textfakes::cFontResources* files = nullptr;
    std::unique_ptr<textfakes::cFakeFontMetrics> metrics;
    std::unique_ptr<textfakes::cFakeFontManager> fonts;
    std::unique_ptr<DebugText> overlay;
};

// ---- switches ----

TEST_F(DebugTextTest, DebugFeaturesSettingDecidesWhetherAnythingToggles) {
    struct Case {
        const char* name;
        const char* setting;  // null: not set
        bool toggles;
    };
    // A missing key behaves like "0": nothing toggles.
    const Case cases[] = {{"off", "0", false}, {"not set", nullptr, false}, {"on", "1", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.setting) {
            setDebug("enable_debug_features", c.setting);
        } else {
            settings->values.erase(std::make_pair("Debug", "enable_debug_features"));
        }
        showSections(true, true, true);
        make();
        // The middle-button handler is registered only when features are on.
        EXPECT_EQ(input->handlerCount(CONTROL_MIDDLE_DOWN), c.toggles ? 1u : 0u);
        middleButton();
        EXPECT_EQ(overlay->isShown(), c.toggles);
        runFrame();
        // Only a shown overlay puts sprites into the draw pass.
        EXPECT_EQ(graphics->sprites.empty(), !c.toggles);
        middleButton();
        EXPECT_FALSE(overlay->isShown());
        pressF1({KEY_ALT});
        // The middle-button press above hid it, so Alt+F1 shows it again, but only when features
        // are on.
        EXPECT_EQ(overlay->isShown(), c.toggles);
        // Hidden or not: the text shows nothing while the features are off.
        EXPECT_EQ(overlay->getText()->isVisible(), c.toggles);
    }
}

TEST_F(DebugTextTest, KeyCommandsOnF1FollowTheHeldKeys) {
    struct Case {
        const char* name;
        std::initializer_list<u32> held;
        bool shownBefore;
        bool shown;
        i32 mode;
        bool custom;
    };
    // Modes as the cycling test bears out: 1 is translucent and the starting mode, 2 opaque, 0
    // none. Alt acts before Ctrl and Shift. So Alt with Ctrl shows and then cycles, while Alt with
    // Shift hides first and skips the Shift switch, which needs a shown overlay.
    const Case cases[] = {
        {"F1 alone", {}, true, true, 1, true},
        {"Alt shows", {KEY_ALT}, false, true, 1, true},
        {"Alt hides", {KEY_ALT}, true, false, 1, true},
        {"Ctrl cycles the background", {KEY_CTRL}, true, true, 2, true},
        {"Ctrl while hidden", {KEY_CTRL}, false, false, 1, true},
        {"Shift switches the custom lines", {KEY_SHIFT}, true, true, 1, false},
        {"Shift while hidden", {KEY_SHIFT}, false, false, 1, true},
        {"Alt and Ctrl: shown first, then cycled", {KEY_ALT, KEY_CTRL}, false, true, 2, true},
        {"Alt and Shift: hidden first, so no switch", {KEY_ALT, KEY_SHIFT}, true, false, 1, true},
    };
    // All sections are off, so only the key switches are under test.
    showSections(false, false, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make();
        // The middle button shows the overlay before F1 is pressed.
        if (c.shownBefore) middleButton();
        pressF1(c.held);
        EXPECT_EQ(overlay->isShown(), c.shown);
        EXPECT_EQ(overlay->getBackgroundMode(), c.mode);
        EXPECT_EQ(overlay->isShowingCustomInfo(), c.custom);
    }
}

// ---- the text ----

TEST_F(DebugTextTest, TextIsComposedFromTheSectionsThenTheCustomLines) {
    struct Case {
        const char* name;
        bool fps, cursor, triangles;
        const char* text;
    };
    const Case cases[] = {
        {"custom lines only", false, false, false, "note\n"},
        {"frame rate", true, false, false, "FPS: 41\n\nnote\n"},
        {"pointer, truncated", false, true, false, "X: 123\nY: -4\n\nnote\n"},
        {"counts", false, false, true, "Triangles: 300\nChunks: 7\n\nnote\n"},
        {"everything", true, true, true, "FPS: 41\nX: 123\nY: -4\nTriangles: 300\nChunks: 7\n\nnote\n"},
    };
    // 41 frames within a second and a bit: 41 frames per second.
    for (int i = 0; i < 41; ++i) time->step(25);
    // Makes sure the frame-rate section will read 41.
    ASSERT_EQ(time->getFps(), 41u);
    // Shown truncated toward zero: 123.7 becomes 123 and -4.2 becomes -4, not the -5 that flooring
    // would give.
    input->mouse = sVector2(123.7f, -4.2f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showSections(c.fps, c.cursor, c.triangles);
        make();
        // These counts appear as the Triangles and Chunks lines.
        overlay->setFrameCounts(300, 7);
        middleButton();
        // The free function adds to the live overlay, just as addLine does.
        Debug::addDebugLine(LMH::String("note"));
        runFrame();
        // Enabled sections come first, then one blank line, then the custom lines. With no section
        // enabled there is no blank line.
        EXPECT_EQ(shownText(), c.text);
    }
}

TEST_F(DebugTextTest, CustomLinesLiveOneShownFrame) {
    showSections(false, false, false);
    make();
    // Added while hidden, so it is dropped before the first shown frame.
    overlay->addLine(LMH::String("while hidden"));
    middleButton();
    runFrame();
    EXPECT_EQ(shownText(), "");

    overlay->addLine(LMH::String("one"));
    Debug::addDebugLine(LMH::String("two"));
    // Lines from addLine and addDebugLine appear together, in the order they were added.
    runFrame();
    EXPECT_EQ(shownText(), "one\ntwo\n");
    // The next frame has no lines left.
    runFrame();
    EXPECT_EQ(shownText(), "");

    // Switched off between the line and the frame: the line does not come back later.
    overlay->addLine(LMH::String("late"));
    middleButton();
    runFrame();
    middleButton();
    runFrame();
    EXPECT_EQ(shownText(), "");

    // Shift+F1 turns custom lines off while the overlay is shown, so the next line is ignored.
    pressF1({KEY_SHIFT});
    overlay->addLine(LMH::String("custom lines off"));
    runFrame();
    EXPECT_EQ(shownText(), "");

    overlay.reset();
    Debug::addDebugLine(LMH::String("no overlay"));  // nothing to add to, nothing happens
    EXPECT_EQ(DebugText::getInstance(), nullptr);
}

// ---- the background ----

TEST_F(DebugTextTest, BackgroundGrowsToTheLargestTextSinceTheToggle) {
    showSections(false, false, false);
    make();
    middleButton();
    overlay->addLine(LMH::String("a rather long line"));
    runFrame();
    // The stored size and the background picture's scale both equal the text size plus the margin.
    const sVector2 wide = expectedBackground();
    EXPECT_EQ(overlay->getBackgroundSize(), wide);
    EXPECT_EQ(overlay->getBackground()->getScale(), wide);

    // Shorter: nothing shrinks.
    overlay->addLine(LMH::String("short"));
    runFrame();
    // Confirms the new text really is narrower, so the unchanged size shows the background did not
    // shrink.
    ASSERT_LT(overlay->getText()->getTextSize().x + 10.0f, wide.x);
    EXPECT_EQ(overlay->getBackgroundSize(), wide);

    // Taller but narrower: each side keeps its largest.
    overlay->addLine(LMH::String("a"));
    overlay->addLine(LMH::String("b"));
    overlay->addLine(LMH::String("c"));
    runFrame();
    const sVector2 tall = expectedBackground();
    ASSERT_GT(tall.y, wide.y);
    // The width is kept from the first text and the height from the taller one: a maximum per
    // axis.
    EXPECT_EQ(overlay->getBackgroundSize(), sVector2(wide.x, tall.y));

    // A toggle starts over.
    middleButton();
    // Hiding and showing again resets the maximum, so the size matches the short text alone.
    middleButton();
    overlay->addLine(LMH::String("short"));
    runFrame();
    EXPECT_EQ(overlay->getBackgroundSize(), expectedBackground());
}

TEST_F(DebugTextTest, CyclingTheBackgroundGoesThroughOpaqueAndNone) {
    struct Step {
        i32 mode;
        f32 alpha;
        bool backgroundShown;
    };
    // Each Ctrl+F1 moves one step from the starting translucent mode 1: to opaque 2 at alpha 1, to
    // none 0 with the picture hidden, then back to 1 at alpha 0.5.
    const Step steps[] = {{2, 1.0f, true}, {0, 1.0f, false}, {1, 0.5f, true}};
    showSections(false, false, false);
    make();
    EXPECT_TRUE(isWhite(overlay->getBackground()->getColor(), 0.5f));
    middleButton();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.mode);
        overlay->addLine(LMH::String("grown"));
        runFrame();
        // Without a background nothing sizes it.
        EXPECT_EQ(overlay->getBackgroundSize() != sVector2(), overlay->getBackgroundMode() != 0);
        pressF1({KEY_CTRL});
        EXPECT_EQ(overlay->getBackgroundMode(), step.mode);
        EXPECT_TRUE(isWhite(overlay->getBackground()->getColor(), step.alpha));
        EXPECT_EQ(overlay->getBackground()->isVisible(), step.backgroundShown);
        EXPECT_TRUE(overlay->getText()->isVisible());
        // Cycling resets the grown size to zero until the next frame grows it again.
        if (step.mode != 0) {
            EXPECT_EQ(overlay->getBackgroundSize(), sVector2());
        }
        // Switching off and on again keeps the mode's look.
        middleButton();
        middleButton();
        EXPECT_EQ(overlay->getBackground()->isVisible(), step.backgroundShown);
    }
}

TEST_F(DebugTextTest, FrameUpdatesTheShownControlsOnly) {
    showSections(true, false, false);
    make();
    // While hidden, the overlay updates nothing.
    overlay->updateText(&recordUpdate);
    EXPECT_TRUE(updatedControls().empty());
    middleButton();
    overlay->updateText(&recordUpdate);
    // Shown: the text first, then the background, each exactly once.
    EXPECT_EQ(updatedControls(), (std::vector<UI::cControl*>{overlay->getText(), overlay->getBackground()}));
    updatedControls().clear();
    // Two presses from mode 1 reach mode 0, where the hidden background is not updated.
    pressF1({KEY_CTRL});
    pressF1({KEY_CTRL});
    ASSERT_EQ(overlay->getBackgroundMode(), 0);
    overlay->updateText(&recordUpdate);
    EXPECT_EQ(updatedControls(), (std::vector<UI::cControl*>{overlay->getText()}));
}

TEST_F(DebugTextTest, BackgroundIsDrawnUnderTheTextWithAMargin) {
    showSections(false, false, false);
    make();
    middleButton();
    overlay->addLine(LMH::String("Hello"));
    runFrame();
    const sVector2 size = expectedBackground();
    // At least the background and one glyph.
    ASSERT_GT(graphics->sprites.size(), 1u);
    // The lowest depth first: the background, tinted, then the glyphs.
    const uifixture::sDrawnSprite& back = graphics->sprites[0];
    EXPECT_EQ(back.texture, files->getResource(LMH::String("common/debug_back.png")));
    EXPECT_TRUE(isWhite(back.color, 0.5f));
    // The sprite's quad is centred on its rectangle.
    const f32 halfW = (back.rect.right - back.rect.left) * 0.5f, halfH = (back.rect.bottom - back.rect.top) * 0.5f;
    const sVector2 topLeft = sVector2(-halfW, -halfH) * back.matrix;
    const sVector2 bottomRight = sVector2(halfW, halfH) * back.matrix;
    EXPECT_NEAR(topLeft.x, 0.0f, 0.001f);
    EXPECT_NEAR(topLeft.y, 0.0f, 0.001f);
    EXPECT_NEAR(bottomRight.x, size.x, 0.001f);
    EXPECT_NEAR(bottomRight.y, size.y, 0.001f);
    // No glyph sprite uses the background picture.
    for (std::size_t i = 1; i < graphics->sprites.size(); ++i)
        EXPECT_NE(graphics->sprites[i].texture, back.texture) << "sprite " << i;
}

// ---- life ----

TEST_F(DebugTextTest, SecondOverlayThrowsAndLeavesTheFirstAlone) {
    showSections(false, false, false);
    make();
    middleButton();
    // Counts the drawn controls before the failed construction, to show that it adds none.
    const std::size_t filed = UI::getDrawSetSize();
    try {
        // Constructing a second overlay while one exists throws Debug::Exception.
        DebugText second;
        FAIL() << "a second overlay was made";
    } catch (const Debug::Exception& e) {
        EXPECT_EQ(e.getMessage().toUtf8(), "Object already exists.");
    }
    EXPECT_EQ(DebugText::getInstance(), overlay.get());
    EXPECT_EQ(UI::getDrawSetSize(), filed);
    // Still one middle-button handler, so the failed constructor registered none.
    EXPECT_EQ(input->handlerCount(CONTROL_MIDDLE_DOWN), 1u);
}

TEST_F(DebugTextTest, MissingResourceThrowsAndLeavesNothingBehind) {
    struct Case {
        const char* name;
        // Each case removes one resource and then puts it back, so the next case fails only on its
        // own resource.
        std::function<void()> takeAway;
        std::function<void()> putBack;
        const char* message;
    };
    const Case cases[] = {
        {"overlay file", [&] { files->inis.erase("config/common/debug_text.ini"); },
         [&] { files->addIni("config/common/debug_text.ini", shippedIni()); },
         "Resource 'config/common/debug_text.ini' is not loaded."},
        {"background picture", [&] { files->textures.erase("common/debug_back.png"); },
         [&] { files->addTexture("common/debug_back.png", 8, 8); },
         "Resource 'common/debug_back.png' is not loaded."},
        {"font", [&] { fonts->fonts.clear(); },
         [&] {
             fonts->add("system", "fonts/system.lnf", "fonts/system.png", 14, "fonts/system.lnf", "fonts/system.png",
                        14);
         },
         "Invalid font name: 'system'"},
    };
    showSections(true, true, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.takeAway();
        try {
            DebugText failed;
            ADD_FAILURE() << "made without its " << c.name;
        } catch (const Debug::Exception& e) {
            EXPECT_EQ(e.getMessage().toUtf8(), c.message);
        }
        // After the throw nothing is left behind: no instance, no control under the root, no
        // pending release and no handler.
        EXPECT_EQ(DebugText::getInstance(), nullptr);
        EXPECT_EQ(filedBelowRoot(), 0u);
        EXPECT_EQ(UI::getPendingReleaseCount(), 0u);
        EXPECT_EQ(input->handlerCount(CONTROL_MIDDLE_DOWN), 0u);
        c.putBack();
    }
    // With every resource back, construction succeeds.
    make();
    EXPECT_EQ(DebugText::getInstance(), overlay.get());
}

TEST_F(DebugTextTest, DeletingTheOverlayLeavesNoControlAndNoHandler) {
    showSections(true, true, true);
    // Measured before the overlay exists, for comparison after it is deleted.
    const std::size_t filedBefore = UI::getDrawSetSize();
    make();
    middleButton();
    overlay->addLine(LMH::String("glyphs to delete"));
    runFrame();
    // More than the text and the background are registered, so deletion is checked with the line's
    // glyphs present.
    ASSERT_GT(UI::getDrawSetSize(), filedBefore + 2);
    overlay.reset();
    EXPECT_EQ(DebugText::getInstance(), nullptr);
    // Deleting brings the draw set back to its size before construction and queues nothing for
    // release.
    EXPECT_EQ(UI::getDrawSetSize(), filedBefore);
    EXPECT_EQ(UI::getPendingReleaseCount(), 0u);
    EXPECT_EQ(input->handlerCount(CONTROL_MIDDLE_DOWN), 0u);
    // The F1 handler is removed as well.
    EXPECT_EQ(input->handlerCount(CONTROL_KEY_DOWN + KEY_F1), 0u);
    // A new one can be made once the old one is gone (leaks are LeakSanitizer's to find).
    make();
    EXPECT_EQ(DebugText::getInstance(), overlay.get());
}

TEST_F(DebugTextTest, PlatformServiceRunsTheOverlay) {
    showSections(false, false, true, false);
    // The factory constructs the overlay as the singleton, reachable through getInstance.
    std::unique_ptr<iPlatformDebugText> service = UI::createPlatformDebugText();
    DebugText* made = DebugText::getInstance();
    ASSERT_NE(made, nullptr);
    // The service passes the counts and the per-frame update on to that overlay.
    service->setFrameCounts(12, 3);
    middleButton();
    service->updateText();
    // Custom lines are off, yet the blank line after the sections still ends the text.
    EXPECT_EQ(made->getText()->getText().toUtf8(), "Triangles: 12\nChunks: 3\n\n");
    EXPECT_EQ(made->getBackgroundSize(), sVector2(made->getText()->getTextSize().x + 10.0f,
                                                  made->getText()->getTextSize().y + 10.0f));
    // Destroying the service destroys the overlay and its controls.
    service.reset();
    EXPECT_EQ(DebugText::getInstance(), nullptr);
    EXPECT_EQ(filedBelowRoot(), 0u);
}

}  // namespace
