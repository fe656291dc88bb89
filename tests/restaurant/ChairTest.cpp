/*
 * Checks what seating one customer does to a chair: the colour it ends with, its combo level, the
 * cash paid into the fixture's userData and the base picture it shows. Each test builds chairs
 * through makeChair on the SeatingTest fixture's location. The table-driven test gives every case
 * a fresh chair, sets its level, seats one customer, checks the result and releases the chair.
 */
#include <gtest/gtest.h>

#include "SeatingScene.h"
#include "ui/Picture.h"

namespace {

using seatingscene::SeatingTest;

class ChairTest : public SeatingTest {
protected:
    // The chair is placed under the fixture's location at a fixed spot, and init() runs before it
    // is returned.
    cChair* makeChair(eColor color, i32 facing = 0, i32 delayNumber = 1) {
        cChair* chair = new cChair(location, sVector2(10.0f, 20.0f), 5.0f, color, facing, delayNumber);
        chair->init();
        return chair;
    }
};

TEST_F(ChairTest, SeatPaysTheComboAndRepaintsOnAnotherColour) {
    struct sCase {
        const char* name;
        eColor chair;
        i32 level;
        eColor customer;
        eColor newColor;
        i32 newLevel;
        i32 pay;
        bool combo;
    };
    // By these cases an equal colour pays 100 times the old level and raises the level by one up
    // to 4; every other case pays nothing.
    const sCase cases[] = {
        {"no colour takes the customer's", eColor::NO_COLOR, 1, eColor::RED, eColor::RED, 1, 0, false},
        {"no colour ignores a VIP", eColor::NO_COLOR, 1, eColor::VIP, eColor::NO_COLOR, 1, 0, false},
        {"equal colour pays x level", eColor::RED, 1, eColor::RED, eColor::RED, 2, 100, true},
        {"level 3 pays x3", eColor::RED, 3, eColor::RED, eColor::RED, 4, 300, true},
        {"level 4 stays at 4", eColor::RED, 4, eColor::RED, eColor::RED, 4, 400, true},
        {"another colour repaints at level 1", eColor::RED, 3, eColor::BLUE, eColor::BLUE, 1, 0, false},
        {"a VIP leaves a coloured chair", eColor::RED, 3, eColor::VIP, eColor::RED, 3, 0, false},
        {"no-colour customer leaves it", eColor::RED, 2, eColor::NO_COLOR, eColor::RED, 2, 0, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cash is reset to 50 for each case, so the expected pay is the difference from 50.
        userData->cash = 50;
        cChair* chair = makeChair(c.chair);
        chair->setComboLevel(c.level);
        EXPECT_EQ(chair->seat(c.customer), c.combo);
        EXPECT_EQ(chair->getChairColor(), c.newColor);
        EXPECT_EQ(chair->getComboLevel(), c.newLevel);
        EXPECT_EQ(userData->cash, 50 + c.pay);
        // The base must show the picture for the colour the chair ends with, so a repaint also
        // changes the texture.
        EXPECT_EQ(chair->getBase()->getTextureName(), chair->getColorPicture(c.newColor));
        UI::releaseControl(chair);
    }
}

TEST_F(ChairTest, FiveRedCustomersInARowPayOneToFourTimes) {
    cChair* chair = makeChair(eColor::NO_COLOR);
    // These are six seatings on one chair: the first only paints it red, then each red customer
    // pays 100 times the level (1 to 4), and the last one stays at 400 once the level caps at 4.
    const i32 pays[] = {0, 100, 200, 300, 400, 400};
    for (i32 pay : pays) {
        const i32 before = userData->cash;
        chair->seat(eColor::RED);
        EXPECT_EQ(userData->cash - before, pay);
    }
}

TEST_F(ChairTest, ComboLevelIsClampedAndMirroringFollowsTheFacing) {
    cChair* chair = makeChair(eColor::BLUE, 1);
    // Levels are clamped to 1..4: -3 and 0 give 1, 2 stays 2, and 9 gives 4.
    for (auto levels : {std::pair<i32, i32>{-3, 1}, {0, 1}, {2, 2}, {9, 4}}) {
        chair->setComboLevel(levels.first);
        EXPECT_EQ(chair->getComboLevel(), levels.second);
    }
    // A facing of 1 mirrors the base and the glow on Y alike.
    EXPECT_TRUE(chair->getBase()->isTransformFlag(UI::TRANSFORM_MIRROR_Y));
    EXPECT_TRUE(chair->getGlow()->isTransformFlag(UI::TRANSFORM_MIRROR_Y));
    EXPECT_FALSE(chair->getGlow()->isVisible());
    EXPECT_EQ(chair->getBase()->getTextureName(), LMH::String("ch/blue.png"));
}

}  // namespace
