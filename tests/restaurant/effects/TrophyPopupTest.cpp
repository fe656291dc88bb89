// The trophy popup's hover timing, over the unpaused frame time the owner's update sees.
#include <string>
#include <vector>

#include "restaurant/LevelFixture.h"
#include "restaurant/effects/TrophyPopup.h"
#include "ui/CloudButton.h"

namespace {

using levelfixture::playedSounds;

class TrophyPopupTest : public levelfixture::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // A 0.1 s appear curve and no disappear folder: the popup closes at once.
        resources->addCurve("popup", "appear.alpha", {{0.0f, 0.0f}, {0.1f, 255.0f}});
        gameTimer->setPaused(true);  // the game-over panel's popups run on unpaused time
    }

    // Writes the trophy room ini with the case's show_delay as text before each build, so every
    // case reads its own delay. The panel starts hidden and names a POPUP appear sound.
    cGMTrophyPopup* make(const std::string& delay) {
        resources->addIni("config/trophy/trophy_room.ini",
                          "[POPUP_PANEL]\nvisible = 0\nalign_hor = CENTER\nalign_ver = CENTER\n"
                          "curve = popup\nappear_folder = appear\nappear_sound = POPUP\nshow_delay = " +
                              delay + "\n[POPUP_BACKGROUND]\nbutton_type = cloud_button\nborder = 8, 4\n");
        return createTrophyPopup(location);
    }
};

TEST_F(TrophyPopupTest, ItReadsItsPanelAndBodyAndStaysWhereItsOwnerPutsIt) {
    cGMTrophyPopup* popup = make("0.25");
    EXPECT_FLOAT_EQ(popup->getShowDelay(), 0.25f);
    ASSERT_NE(popup->getBackground(), nullptr);
    EXPECT_EQ(popup->getBackground()->getParent(), popup);
    EXPECT_EQ(popup->getBackground()->getBorder(), sVector2(8.0f, 4.0f));
    EXPECT_FALSE(popup->isVisible());

    // Place sets the position that show keeps. The panel's CENTER alignment must not move it, and
    // the base position follows the same point.
    popup->place(sVector2(30.0f, -40.0f));
    popup->show(false);
    EXPECT_EQ(popup->getPosition(), sVector2(30.0f, -40.0f)) << "its own align does not move it";
    EXPECT_EQ(popup->getBasePosition(), sVector2(30.0f, -40.0f));
}

// Frames of the owner: each moves the clock, runs the update pass, then reports the hover.
TEST_F(TrophyPopupTest, HoveredTimeOpensItAndLeavingClosesItOnceIdle) {
    // One frame of the owner: the clock moves by ms, then the hover state is reported.
    struct sStep {
        bool hovered;
        u32 ms;
    };
    struct sCase {
        const char* name;
        const char* delay;
        std::vector<sStep> steps;
        const char* visibleAfterEach;
    };
    // visibleAfterEach lists the visibility after each step, separated by spaces. In the last case
    // the appear curve lasts 0.1 s: 16 + 16 + 50 ms is still under it, so the popup stays open.
    // The next 50 ms frame ends the appearing, and only then, idle, does it close.
    const sCase cases[] = {
        {"no delay: the first hovered frame", "0", {{true, 16}}, "1"},
        {"the delay reached", "0.1", {{true, 40}, {true, 40}, {true, 40}}, "0 0 1"},
        {"hovers add up across a pause", "0.45", {{true, 100}, {true, 100}, {true, 100}, {false, 50}, {true, 100}, {true, 100}},
         "0 0 0 0 0 1"},
        {"leaving while it appears, closed the frame it is idle", "0",
         {{true, 16}, {false, 16}, {false, 50}, {false, 50}},
         "1 1 1 0"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cGMTrophyPopup* popup = make(c.delay);
        // The sound list is cleared per case, so a sound from an earlier case cannot hide one
        // played by this popup.
        playedSounds().clear();
        std::string seen;
        for (const sStep& step : c.steps) {
            frame(step.ms);
            popup->setHovered(step.hovered);
            seen += std::string(seen.empty() ? "" : " ") + (popup->isVisible() ? "1" : "0");
        }
        EXPECT_EQ(seen, c.visibleAfterEach);
        EXPECT_TRUE(playedSounds().empty()) << "the popup opens and closes without sound";
        // Each case's popup is released before the next one is built from a rewritten ini.
        UI::releaseControl(popup);
    }
}

}  // namespace
