/*
 * Exercises a chair placed in a seating location. Seating a customer pays a combo and moves the
 * chair's colour and combo level. The tests check the cash paid, the new colour and level and the
 * base picture's texture, and that levels are clamped to 1 to 4. The badge is shown only for
 * levels of 2 and up while the table has no seated group. Each combo sends two flying texts into
 * the location, delayed by the chair's delay number.
 */
#include <gtest/gtest.h>

#include "restaurant/SeatingScene.h"
#include "ui/Picture.h"
#include "ui/Text.h"

namespace {

using seatingscene::SeatingTest;

class ChairTest : public SeatingTest {
protected:
    // init runs before the chair is returned, so every test gets a chair ready to seat.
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
    // The cases show the rules. A same-colour customer pays 100 x level and raises the level,
    // capped at 4. A no-colour chair takes the customer's colour at no pay. Another colour
    // repaints the chair at level 1. A VIP or no-colour customer leaves a coloured chair as it
    // was.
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
        // Cash is reset to 50 before each case, so the pay is the difference from 50.
        userData->cash = 50;
        cChair* chair = makeChair(c.chair);
        chair->setComboLevel(c.level);
        EXPECT_EQ(chair->seat(c.customer), c.combo);
        EXPECT_EQ(chair->getChairColor(), c.newColor);
        EXPECT_EQ(chair->getComboLevel(), c.newLevel);
        EXPECT_EQ(userData->cash, 50 + c.pay);
        // The base picture always shows the texture of the colour the chair ends with.
        EXPECT_EQ(chair->getBase()->getTextureName(), chair->getColorPicture(c.newColor));
        UI::releaseControl(chair);
    }
}

TEST_F(ChairTest, FiveRedCustomersInARowPayOneToFourTimes) {
    cChair* chair = makeChair(eColor::NO_COLOR);
    // The first red customer only paints the no-colour chair. Then the pay rises 100 per level up
    // to 400 and stays there at the cap of 4.
    const i32 pays[] = {0, 100, 200, 300, 400, 400};
    for (i32 pay : pays) {
        const i32 before = userData->cash;
        chair->seat(eColor::RED);
        EXPECT_EQ(userData->cash - before, pay);
    }
}

TEST_F(ChairTest, ComboLevelIsClampedAndMirroringFollowsTheFacing) {
    cChair* chair = makeChair(eColor::BLUE, 1);
    // -3 and 0 become 1, 2 stays 2, and 9 becomes 4.
    for (auto levels : {std::pair<i32, i32>{-3, 1}, {0, 1}, {2, 2}, {9, 4}}) {
        chair->setComboLevel(levels.first);
        EXPECT_EQ(chair->getComboLevel(), levels.second);
    }
    // Facing 1 mirrors both the base and the glow.
    EXPECT_TRUE(chair->getBase()->isTransformFlag(UI::TRANSFORM_MIRROR_Y));
    EXPECT_TRUE(chair->getGlow()->isTransformFlag(UI::TRANSFORM_MIRROR_Y));
    EXPECT_FALSE(chair->getGlow()->isVisible());
    EXPECT_EQ(chair->getBase()->getTextureName(), LMH::String("ch/blue.png"));
}

TEST_F(ChairTest, BadgeShowsTheLevelWhileTheTableIsFree) {
    cTable* table = makeTable(seatingscene::tableRecord(2, 2, 2));
    cChair* chair = table->getChair(1);
    const std::pair<i32, const char*> levels[] = {
        {1, ""}, {2, "ch/badge_2.png"}, {3, "ch/badge_3.png"}, {4, "ch/badge_4.png"}};
    for (const auto& level : levels) {
        chair->setComboLevel(level.first);
        // The badge is brought up to date in the frame, not by setComboLevel.
        frame();
        EXPECT_EQ(chair->getBadge()->isVisible(), *level.second != 0) << level.first;
        if (*level.second) {
            EXPECT_EQ(chair->getBadge()->getTextureName(), LMH::String(level.second));
            // Chair 1 faces left: the badge's x is mirrored.
            EXPECT_EQ(chair->getBadge()->getPosition().x, -12.0f);
        }
    }
    // Seating a group that is ordering food must hide the badge at the next frame.
    table->setGroup(makeGroup(seatingscene::groupRecord({eColor::RED})));
    table->getGroup()->setState(ePeopleState::SIT_ORDER_FOOD, false);
    frame();
    EXPECT_FALSE(chair->getBadge()->isVisible()) << "a seated group hides it";
}

TEST_F(ChairTest, ComboTextsRiseOverTheLocationStaggeredByTheDelayNumber) {
    // A six-seat table: the first side's chairs carry delay numbers 3, 2, 1 from the top.
    cTable* table = makeTable(seatingscene::tableRecord(6, 5, 5, {1, 1, 1, 1, 1, 1}));
    // Delay numbers 3, 2 and 1 give (n - 1) x 0.5 seconds, with 0 stored as -1.
    const f32 delays[] = {1.0f, 0.5f, -1.0f};  // a delay of 0 is kept as -1
    for (i32 i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        cChair* chair = table->getChair(i);
        EXPECT_EQ(chair->getDelayNumber(), 3 - i);
        EXPECT_TRUE(chair->seat(eColor::RED));
        std::vector<cFXFlyScore*> texts = effects<cFXFlyScore>();
        // Each combo adds two texts, the score and the colour text, in that order.
        ASSERT_EQ(texts.size(), 2u);
        for (cFXFlyScore* text : texts) EXPECT_EQ(text->getDelay(), delays[i]);
        // The score at the chair plus the score offset, in the location's coordinates.
        const sVector2 at = table->getPosition() + chair->getPosition() + sVector2(6.0f, -60.0f);
        EXPECT_NEAR(texts[0]->getPosition().x, at.x, 1e-3f);
        EXPECT_NEAR(texts[0]->getPosition().y, at.y, 1e-3f);
        EXPECT_EQ(texts[0]->getText()->getText(), LMH::String("100"));
        EXPECT_EQ(texts[1]->getText()->getText(), LMH::String("fly_score_color1"));
        // The texts are released so the next chair's effects can be counted alone.
        for (cFXFlyScore* text : texts) UI::releaseControl(text);
    }
}

}  // namespace
