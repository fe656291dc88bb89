/*
 * Tests the progress bar control, built through loadControls from a [BAR] section whose control
 * key names progress_bar. The bar holds a background picture and a progress picture. setValue
 * clamps the value to 0..1, hides the progress at 0, and otherwise cuts the fillable rect along
 * the chosen direction. It then moves the progress picture so that the anchored edge stays where
 * it is in the whole image. SetUp registers the built-in controls that the control key needs, and
 * TearDown unregisters them.
 */
#include <string>

#include "UiFixture.h"
#include "ui/ControlFactory.h"
#include "ui/Picture.h"
#include "ui/ProgressBar.h"

namespace {

// The progress image is 200 x 40 and the fillable rect (10, 5, 110, 25) of it is centred at
// (60, 15): the picture stands at (60 - 100, 15 - 20) to show the whole rect.
const sVector2 kBase(-40.0f, -5.0f);

class ProgressBarTest : public uifixture::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        resources->addTexture("bar_back.png", 220, 50);
        resources->addTexture("bar_fill.png", 200, 40);
        UI::registerBuiltinControls();
    }
    void TearDown() override {
        UI::unregisterBuiltinControls();
        UiTest::TearDown();
    }

    // A bar from "[BAR]" with the keys after "control = progress_bar".
    UI::cProgressBar* make(const std::string& keys) {
        const std::string name = "bar" + std::to_string(++m_documents) + ".ini";
        const iIni* ini = resources->addIni(name, "[BAR]\ncontrol = progress_bar\n" + keys);
        // The map is keyed by section name. dynamic_cast yields null for a control that is not a
        // progress bar, which the expectation reports.
        const UI::cControlMap map = UI::loadControls(root(), *ini);
        UI::cProgressBar* bar = dynamic_cast<UI::cProgressBar*>(map.find(LMH::String("BAR")));
        EXPECT_NE(bar, nullptr);
        return bar;
    }
    UI::cProgressBar* makeStandard(const std::string& more = "") {
        // The standard bar's fillable rect is 100 wide and 20 tall.
        return make("pic_background = bar_back.png\npic_progress = bar_fill.png\nrect = 10, 5, 110, 25\n" + more);
    }

private:
    int m_documents = 0;
};

void expectRect(const sRect& actual, const sRect& expected, const char* label) {
    EXPECT_FLOAT_EQ(actual.left, expected.left) << label;
    EXPECT_FLOAT_EQ(actual.top, expected.top) << label;
    EXPECT_FLOAT_EQ(actual.right, expected.right) << label;
    EXPECT_FLOAT_EQ(actual.bottom, expected.bottom) << label;
}

TEST_F(ProgressBarTest, LoadTakesTheTexturesAndPlacesTheWholeRectOnTheBarsOrigin) {
    UI::cProgressBar* bar = makeStandard();
    EXPECT_EQ(bar->getBackground()->getTextureName().toUtf8(), "bar_back.png");
    EXPECT_EQ(bar->getProgress()->getTextureName().toUtf8(), "bar_fill.png");
    EXPECT_FLOAT_EQ(bar->getBasePosition().x, kBase.x);
    EXPECT_FLOAT_EQ(bar->getBasePosition().y, kBase.y);
    EXPECT_EQ(bar->getDirection(), u32(UI::PROGRESS_RIGHTWARD));
    EXPECT_TRUE(bar->getBackground()->isVisible());
    EXPECT_FALSE(bar->getProgress()->isVisible()) << "nothing to show at 0";

    // Without a progress texture there is no image to centre.
    UI::cProgressBar* bare = make("rect = 10, 5, 110, 25\n");
    EXPECT_FLOAT_EQ(bare->getBasePosition().x, 0.0f);
    EXPECT_FLOAT_EQ(bare->getBasePosition().y, 0.0f);
    EXPECT_TRUE(bare->getProgress()->getTextureName().isEmpty());
}

TEST_F(ProgressBarTest, SetValueCutsTheRectAndKeepsTheAnchoredEdgeInPlace) {
    struct sCase {
        const char* label;
        u32 direction;
        f32 value;
        bool shown;
        f32 storedValue;
        sRect rect;
        sVector2 offset;  // from the base position
    };
    const sRect whole(10, 5, 110, 25);
    // For a rightward quarter, 25 of the 100 columns remain, 10..35. The centred picture moves
    // left by half of the 75 removed, 37.5. Leftward keeps the right 25, 85..110, and moves right
    // by 37.5. Upward half keeps the bottom 10 rows, 15..25, and moves down 5. Downward quarter
    // keeps rows 5..10 and moves up 7.5. Direction 7 shows the whole rect but still stores 0.25.
    const sCase cases[] = {
        {"over 1 shows all", UI::PROGRESS_RIGHTWARD, 1.5f, true, 1.0f, whole, sVector2(0, 0)},
        {"below 0 hides", UI::PROGRESS_RIGHTWARD, -0.2f, false, 0.0f, whole, sVector2(0, 0)},
        {"0 hides", UI::PROGRESS_RIGHTWARD, 0.0f, false, 0.0f, whole, sVector2(0, 0)},
        {"rightward quarter", UI::PROGRESS_RIGHTWARD, 0.25f, true, 0.25f, sRect(10, 5, 35, 25), sVector2(-37.5f, 0)},
        {"leftward quarter", UI::PROGRESS_LEFTWARD, 0.25f, true, 0.25f, sRect(85, 5, 110, 25), sVector2(37.5f, 0)},
        {"upward half", UI::PROGRESS_UPWARD, 0.5f, true, 0.5f, sRect(10, 15, 110, 25), sVector2(0, 5.0f)},
        {"downward quarter", UI::PROGRESS_DOWNWARD, 0.25f, true, 0.25f, sRect(10, 5, 110, 10), sVector2(0, -7.5f)},
        {"other direction shows all", 7, 0.25f, true, 0.25f, whole, sVector2(0, 0)},
    };
    for (const sCase& c : cases) {
        UI::cProgressBar* bar = makeStandard();
        bar->setDirection(c.direction);
        bar->setValue(0.6f);  // shown first, so a hiding value has something to hide
        bar->setValue(c.value);
        UI::cPicture* progress = bar->getProgress();
        EXPECT_FLOAT_EQ(bar->getValue(), c.storedValue) << c.label;
        EXPECT_EQ(progress->isVisible(), c.shown) << c.label;
        // A hidden progress has no cut to check.
        if (!c.shown) continue;
        expectRect(progress->getTextureRect(), c.rect, c.label);
        EXPECT_FLOAT_EQ(progress->getPosition().x, kBase.x + c.offset.x) << c.label;
        EXPECT_FLOAT_EQ(progress->getPosition().y, kBase.y + c.offset.y) << c.label;
    }
}

TEST_F(ProgressBarTest, TheProgressIsDrawnOverTheBackground) {
    UI::cProgressBar* bar = makeStandard("position = 300, 200\n");
    bar->setValue(0.25f);
    frame();
    // The background is drawn first and the progress over it.
    ASSERT_EQ(graphics->sprites.size(), 2u);
    EXPECT_EQ(graphics->sprites[0].texture, resources->getResource(LMH::String("bar_back.png")));
    EXPECT_EQ(graphics->sprites[1].texture, resources->getResource(LMH::String("bar_fill.png")));
    expectRect(graphics->sprites[1].rect, sRect(10, 5, 35, 25), "drawn part");
    // Centred 37.5 further left, the cut picture's columns stay where they are in the whole one.
    EXPECT_FLOAT_EQ(bar->getProgress()->getWorldPosition().x, 300.0f + kBase.x - 37.5f);
    EXPECT_FLOAT_EQ(bar->getProgress()->getWorldPosition().y, 200.0f + kBase.y);
}

TEST_F(ProgressBarTest, DirectionKeyReadsTheFourNamesAndKeepsTheDirectionOtherwise) {
    struct sCase {
        const char* keys;
        u32 before;
        u32 expected;
    };
    const sCase cases[] = {
        {"", UI::PROGRESS_RIGHTWARD, UI::PROGRESS_RIGHTWARD},
        {"direction = leftward\n", UI::PROGRESS_RIGHTWARD, UI::PROGRESS_LEFTWARD},
        {"direction = rightward\n", UI::PROGRESS_UPWARD, UI::PROGRESS_RIGHTWARD},
        {"direction = upward\n", UI::PROGRESS_RIGHTWARD, UI::PROGRESS_UPWARD},
        {"direction = downward\n", UI::PROGRESS_RIGHTWARD, UI::PROGRESS_DOWNWARD},
        {"direction = sideways\n", UI::PROGRESS_UPWARD, UI::PROGRESS_UPWARD},
        {"direction = Upward\n", UI::PROGRESS_DOWNWARD, UI::PROGRESS_DOWNWARD},
    };
    for (const sCase& c : cases) {
        UI::cProgressBar* bar = makeStandard();
        bar->setDirection(c.before);
        const iIni* ini = resources->addIni("again.ini", std::string("[BAR]\n") + c.keys);
        // Only the direction key is read again. The empty section and an unknown name both leave
        // the earlier direction, and names are matched by case, so Upward is rejected.
        bar->load(*ini, LMH::String("BAR"));
        EXPECT_EQ(bar->getDirection(), c.expected) << c.keys;
    }

    for (u32 direction = 0; direction < 4; ++direction) {
        u32 read = 99;
        // Each of the four directions survives the round trip from name to value.
        EXPECT_TRUE(UI::readProgressDirection(UI::getProgressDirectionName(direction), read));
        EXPECT_EQ(read, direction);
    }
    u32 kept = UI::PROGRESS_UPWARD;
    // A failed read leaves the output untouched.
    EXPECT_FALSE(UI::readProgressDirection(LMH::String("RIGHTWARD"), kept));
    EXPECT_EQ(kept, u32(UI::PROGRESS_UPWARD));
    // Direction 4 has no name.
    EXPECT_TRUE(UI::getProgressDirectionName(4).isEmpty());
}

TEST_F(ProgressBarTest, ShowingTheBarAgainReappliesTheValue) {
    UI::cProgressBar* bar = makeStandard();
    bar->setValue(0.25f);
    // While the bar is hidden, a direction change does not re-cut the picture. Showing the bar
    // re-applies the stored 0.25 leftward.
    bar->hide();
    // Changed while hidden: nothing re-cuts the picture until the bar shows again.
    bar->setDirection(UI::PROGRESS_LEFTWARD);
    expectRect(bar->getProgress()->getTextureRect(), sRect(10, 5, 35, 25), "still rightward");
    bar->show();
    EXPECT_TRUE(bar->getProgress()->isVisible());
    expectRect(bar->getProgress()->getTextureRect(), sRect(85, 5, 110, 25), "re-applied");
    EXPECT_FLOAT_EQ(bar->getProgress()->getPosition().x, kBase.x + 37.5f);

    // A bar at 0 keeps its progress hidden when shown.
    bar->setValue(0.0f);
    bar->hide();
    // Showing the progress directly does not last: showing the bar at 0 hides it again.
    bar->getProgress()->show();
    bar->show();
    EXPECT_FALSE(bar->getProgress()->isVisibleOwn());
}

}  // namespace
