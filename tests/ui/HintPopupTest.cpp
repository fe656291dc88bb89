// cHintPopup: the hover area (size, active area, transform), the countdown before the bubble
// opens, and the bubble closing when the mouse leaves or the area is switched off.
#include <functional>
#include <string>

#include "ButtonFixture.h"
#include "ui/CloudButton.h"
#include "ui/GamePanel.h"
#include "ui/HintPopup.h"
#include "ui/Text.h"

namespace {

// The area sits at (200, 100); the bubble's look is a 30 x 30 cloud with a caption.
const char kHintCloudKeys[] =
    "texture_normal = cloud.png\ntexture_hover = cloud.png\ntexture_pressed = cloud.png\n"
    "texture_disabled = cloud.png\nrect_center = 10, 10, 20, 20\nfont = fixed\n";

class HintPopupTest : public buttonfixture::ButtonTest {
protected:
    // 75 ms frames never land the countdown of a 0.5 s delay exactly on 0.
    static constexpr u32 kFrame = 75;

    void SetUp() override {
        ButtonTest::SetUp();
        resources->addTexture("cloud.png", 30, 30);
        strings.add("HINT_SOUP", "Soup");
    }

    cHintPopup* hint(const std::string& keys) {
        const std::string name = "hint" + std::to_string(++m_documents) + ".ini";
        resources->addIni(name, std::string("[h]\nposition = 200, 100\n") + kHintCloudKeys + keys);
        cHintPopup* made = static_cast<cHintPopup*>(createHintPopupControl(root()));
        made->load(*resources->getIni(LMH::String::fromUtf8(name)), "h");
        return made;
    }
    void rest() { input->mouse = sVector2(200.0f, 100.0f); }
    void leave() { input->mouse = sVector2(600.0f, 600.0f); }
    // Frames until the bubble is visible; -1 when it stays closed for the limit.
    int framesUntilOpen(cHintPopup* h, int limit = 40) {
        for (int i = 1; i <= limit; ++i) {
            frame(kFrame);
            if (h->getPopup()->isVisible()) return i;
        }
        return -1;
    }

    textfakes::cFakeStrings strings;

private:
    int m_documents = 0;
};

TEST_F(HintPopupTest, LoadPlacesTheAreaAndTheBubbleAndATemplateGivesTheSharedKeys) {
    resources->addIni("look.ini",
                      "[HINT]\ncurve = panels.curve\nappear_folder = up\ndisappear_folder = down\n"
                      "appear_delay = 0.5\nhint_offset = 0, -48\n");
    cHintPopup* h = hint("ini = look.ini\ntag = HINT\nappear_delay = 0.25\nsize = 40, 20\ndescription = HINT_SOUP\n");

    EXPECT_TRUE(h->isVisible() && h->isEnabled() && h->isActive());
    EXPECT_FLOAT_EQ(h->getPosition().x, 200.0f);
    EXPECT_FLOAT_EQ(h->getPosition().y, 100.0f);
    // The section's delay beats the template's; the countdown starts full.
    EXPECT_FLOAT_EQ(h->getAppearDelay(), 0.25f);
    EXPECT_FLOAT_EQ(h->getCountdown(), 0.25f);

    cGamePanel* popup = h->getPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getParent(), h);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(popup->getCurveSetName().toUtf8(), "panels.curve");
    EXPECT_EQ(popup->getAppearFolder().toUtf8(), "up");
    EXPECT_EQ(popup->getDisappearFolder().toUtf8(), "down");
    EXPECT_FLOAT_EQ(popup->getPosition().y, -48.0f);

    UI::cCloudButton* cloud = h->getCloud();
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->getParent(), popup);
    EXPECT_EQ(cloud->getTextKey().toUtf8(), "HINT_SOUP");
    EXPECT_EQ(cloud->getText().toUtf8(), "Soup");
    // The bubble hangs at the offset from the area, not at the area's position once more.
    EXPECT_FLOAT_EQ(cloud->getPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(cloud->getPosition().y, 0.0f);
}

TEST_F(HintPopupTest, TheBubbleOpensInTheFirstFrameTheCountdownFallsBelowZero) {
    cHintPopup* h = hint("appear_delay = 0.5\nhint_offset = 0, -50\n");
    rest();
    for (int i = 1; i <= 6; ++i) {
        frame(kFrame);
        SCOPED_TRACE(i);
        ASSERT_FALSE(h->getPopup()->isVisible());
        EXPECT_NEAR(h->getCountdown(), 0.5f - 0.075f * f32(i), 1e-4f);
        EXPECT_TRUE(graphics->sprites.empty());
    }
    frame(kFrame);  // 0.5 - 7 x 0.075 < 0
    EXPECT_TRUE(h->getPopup()->isVisible());
    // Without curves it is usable at once.
    EXPECT_TRUE(h->getPopup()->isEnabled());
    EXPECT_FLOAT_EQ(h->getCountdown(), 0.0f);
    frame(kFrame);
    ASSERT_FALSE(graphics->sprites.empty());
    // The cloud's centre is drawn at the offset from the area.
    bool centreAtOffset = false;
    for (const uifixture::sDrawnSprite& sprite : graphics->sprites)
        centreAtOffset |= sprite.texture && sprite.matrix.m6 == 200.0f && sprite.matrix.m7 == 50.0f;
    EXPECT_TRUE(centreAtOffset);
}

TEST_F(HintPopupTest, TheCountdownRunsOnTheGameStepUnlessTheHintUsesTheInterfaceStep) {
    struct sCase {
        const char* name;
        bool useGameTime;
        bool opens;
    } cases[] = {{"game time, paused", true, false}, {"interface time", false, true}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cHintPopup* h = hint("appear_delay = 0.5\n");
        h->setUseGameTime(c.useGameTime);
        time->setSpeed(0.0f);
        rest();
        EXPECT_EQ(framesUntilOpen(h, 10) != -1, c.opens);
        time->setSpeed(1.0f);
        UI::releaseControl(h);
        frame(kFrame);
    }
}

TEST_F(HintPopupTest, ADelayOfZeroOrLessOpensAtOnce) {
    for (const char* delay : {"0", "-1"}) {
        SCOPED_TRACE(delay);
        cHintPopup* h = hint(std::string("appear_delay = ") + delay + "\n");
        rest();
        EXPECT_EQ(framesUntilOpen(h), 1);
        EXPECT_FLOAT_EQ(h->getCountdown(), 0.0f);
        UI::releaseControl(h);
        leave();
        frame(kFrame);
    }
}

TEST_F(HintPopupTest, LeavingWhileTheBubbleOpensClosesItOnceItsAppearCurveHasEnded) {
    resources->addCurve("hint.curve", "up.alpha", {{0.0f, 0.0f}, {0.3f, 255.0f}});
    resources->addCurve("hint.curve", "down.alpha", {{0.0f, 255.0f}, {0.15f, 0.0f}});
    cHintPopup* h = hint("appear_delay = 0.1\ncurve = hint.curve\nappear_folder = up\ndisappear_folder = down\n");
    cGamePanel* popup = h->getPopup();
    rest();
    ASSERT_EQ(framesUntilOpen(h), 2);
    ASSERT_FALSE(popup->isIdle());
    EXPECT_FALSE(popup->isEnabled());

    leave();
    int opening = 0;
    while (!popup->isIdle() && opening < 20) {
        frame(kFrame);
        ++opening;
        // The bubble finishes opening first.
        ASSERT_TRUE(popup->isVisible());
    }
    ASSERT_TRUE(popup->isIdle());
    EXPECT_GE(opening, 3);
    EXPECT_FLOAT_EQ(h->getCountdown(), 0.0f);

    // The next frame starts the close.
    frame(kFrame);
    EXPECT_FALSE(popup->isIdle());
    EXPECT_FALSE(popup->isEnabled());
    EXPECT_FLOAT_EQ(h->getCountdown(), 0.1f);
    for (int i = 0; i < 20 && popup->isVisible(); ++i) frame(kFrame);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(popup->isIdle());
    EXPECT_TRUE(popup->isFinished());
}

TEST_F(HintPopupTest, SwitchingTheAreaOffClosesTheBubbleAndRestingAgainWaitsTheWholeDelay) {
    struct sCase {
        const char* name;
        std::function<void(cHintPopup*)> off, on;
    } cases[] = {
        {"disable", [](cHintPopup* h) { h->disable(); }, [](cHintPopup* h) { h->enable(); }},
        {"deactivate", [](cHintPopup* h) { h->deactivate(); }, [](cHintPopup* h) { h->activate(); }},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cHintPopup* h = hint("appear_delay = 0.5\n");
        rest();
        ASSERT_EQ(framesUntilOpen(h), 7);

        c.off(h);
        EXPECT_FALSE(h->getPopup()->isVisible());
        EXPECT_FLOAT_EQ(h->getCountdown(), 0.5f);
        for (int i = 0; i < 10; ++i) frame(kFrame);
        EXPECT_FALSE(h->getPopup()->isVisible());
        EXPECT_FLOAT_EQ(h->getCountdown(), 0.5f);

        // Switching on runs one hover step with the last frame's step, then the frames count.
        c.on(h);
        EXPECT_NEAR(h->getCountdown(), 0.425f, 1e-4f);
        EXPECT_EQ(framesUntilOpen(h), 6);
        UI::releaseControl(h);
        frame(kFrame);
    }
}

// The mouse is tested in the area's own coordinates: a size rectangle centred on it (edges
// included), or the active area when it has three points or more.
TEST_F(HintPopupTest, TheHoverAreaIsTheActiveAreaOrElseTheCentredSize) {
    struct sCase {
        const char* keys;
        f32 angle;
        f32 scale;
        sVector2 mouse;
        bool over;
    } cases[] = {
        {"", 0.0f, 1.0f, {200.0f, 100.0f}, true},
        {"", 0.0f, 1.0f, {200.01f, 100.0f}, false},
        {"", 0.0f, 1.0f, {200.0f, 99.99f}, false},
        {"size = 40, 20\n", 0.0f, 1.0f, {220.0f, 110.0f}, true},
        {"size = 40, 20\n", 0.0f, 1.0f, {180.0f, 90.0f}, true},
        {"size = 40, 20\n", 0.0f, 1.0f, {220.5f, 100.0f}, false},
        {"size = 40, 20\n", 0.0f, 1.0f, {200.0f, 111.0f}, false},
        // Turned a quarter, the rectangle stands 20 wide and 40 high on the screen.
        {"size = 40, 20\n", 90.0f, 1.0f, {200.0f, 115.0f}, true},
        {"size = 40, 20\n", 90.0f, 1.0f, {215.0f, 100.0f}, false},
        {"size = 40, 20\n", 0.0f, 2.0f, {235.0f, 118.0f}, true},
        {"size = 40, 20\n", 0.0f, 2.0f, {200.0f, 121.0f}, false},
        {"size = 40, 20\nactive_area = -10,-10, 10,-10, 0,10\n", 0.0f, 1.0f, {200.0f, 100.0f}, true},
        {"size = 40, 20\nactive_area = -10,-10, 10,-10, 0,10\n", 0.0f, 1.0f, {215.0f, 100.0f}, false},
        // Two points are no area: the size decides.
        {"size = 40, 20\nactive_area = -10,-10, 10,10\n", 0.0f, 1.0f, {215.0f, 105.0f}, true},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + "angle " + std::to_string(c.angle) + " scale " + std::to_string(c.scale) +
                     " at " + std::to_string(c.mouse.x) + ", " + std::to_string(c.mouse.y));
        cHintPopup* h = hint(c.keys);
        h->setAngle(c.angle);
        h->setScale(sVector2(c.scale, c.scale));
        input->mouse = c.mouse;
        EXPECT_EQ(h->isMouseOver(), c.over);
        UI::releaseControl(h);
    }
}

TEST_F(HintPopupTest, AHiddenDisabledOrInactiveAreaIsNeverUnderTheMouse) {
    const std::function<void(cHintPopup*)> switches[] = {
        [](cHintPopup* h) { h->hide(); }, [](cHintPopup* h) { h->disable(); }, [](cHintPopup* h) { h->deactivate(); },
        [this](cHintPopup*) { root()->disable(); }};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        cHintPopup* h = hint("size = 40, 20\n");
        rest();
        ASSERT_TRUE(h->isMouseOver());
        switches[i](h);
        EXPECT_FALSE(h->isMouseOver());
        root()->enable();
        UI::releaseControl(h);
    }
}

}  // namespace
