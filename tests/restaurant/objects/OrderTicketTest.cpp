/*
 * Tests for the order desk cOrder, loaded from an ini with a looping IDLE animation and a one-shot
 * WORK animation. A waiter's visit switches the desk to WORK but leaves its ticket task unchanged,
 * and a second visit while WORK plays neither restarts it nor cuts it short. Otherwise the shown
 * state follows the rule hover over highlight over idle. shownImage reads the source of the
 * picture's current animation.
 */
#include <gtest/gtest.h>

#include <string>

#include "restaurant/LevelFixture.h"
#include "restaurant/objects/OrderTicket.h"
#include "ui/Picture.h"

namespace {

using levelfixture::LevelTest;

// WORK plays 4 frames of 0.1 s once; the other states loop.
const char kOrderIni[] =
    "[COMMON]\nposition = 300,100\ncontrol_point = 7,3\nclick_area = 0,0,40,0,40,40,0,40\n"
    "[IDLE]\npicture = order/idle.png\nanim_frame_size = 32,32\nanim_frame_count = 4\nanim_frame_delay = 0.1\n"
    "anim_looped = 1\n"
    "[WORK]\npicture = order/work.png\nanim_frame_size = 32,32\nanim_frame_count = 4\nanim_frame_delay = 0.1\n"
    "anim_looped = 0\n"
    "[HOVER]\npicture = order/hover.png\n"
    "[ACTIVE]\npicture = order/active.png\n";

class OrderTicketTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // The animated idle and work sheets are 128 px wide, four 32 px frames each. Hover and
        // active are single frames.
        for (const char* name : {"order/idle.png", "order/work.png"}) resources->addTexture(name, 128, 32);
        for (const char* name : {"order/hover.png", "order/active.png"}) resources->addTexture(name, 32, 32);
        order = makeObject<cOrder>("config/game/objects/world_1/order.ini", kOrderIni);
    }
    // The ticket always waits at table 0 with count 1, and a visit must not change that.
    void expectWaiting() const {
        EXPECT_EQ(order->getTaskState(), TASK_ORDER_TICKET);
        EXPECT_EQ(order->getTaskTable(), 0);
        EXPECT_EQ(order->getTaskCount(), 1);
    }
    std::string shownImage() const { return order->getPicture()->getAnimation().getSource().toUtf8(); }
    cOrder* order = nullptr;
};

TEST_F(OrderTicketTest, AVisitPlaysWorkOnceAndAVisitDuringWorkRestartsNothing) {
    EXPECT_EQ(order->getKind(), eObjectKind::ORDER);
    expectWaiting();
    EXPECT_EQ(order->getVisualState(), i32(eVisualState::IDLE));
    EXPECT_EQ(shownImage(), "order/idle.png");

    waiterArrives(*order);
    // One frame after the visit, the desk shows WORK.
    frame();
    expectWaiting();
    EXPECT_EQ(order->getVisualState(), i32(eVisualState::WORK));

    // After ten more frames, the work animation is past its first 0.1 s frame.
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(shownImage(), "order/work.png");
    const f32 played = order->getPicture()->getAnimationTime();
    EXPECT_GT(played, 0.1f);

    // Second visit, and the cursor on the desk: WORK plays on to its end first.
    order->setHovered(true);
    waiterArrives(*order);
    frame();
    expectWaiting();
    EXPECT_EQ(order->getVisualState(), i32(eVisualState::WORK));
    EXPECT_GT(order->getPicture()->getAnimationTime(), played);

    // Twelve frames have passed since the first visit, counting 16 ms each.
    u32 elapsed = 16 * 12;  // since the first visit
    while (order->getVisualState() == i32(eVisualState::WORK) && elapsed < 1000) {
        frame();
        elapsed += 16;
    }
    EXPECT_EQ(order->getVisualState(), i32(eVisualState::IDLE));
    // WORK lasts 4 × 0.1 s = 400 ms. It must end at or just after that, within three frames.
    EXPECT_GE(elapsed, 400u);
    EXPECT_LE(elapsed, 400u + 3 * 16);
    frame();
    // The frame after WORK ends, the hover set earlier takes over.
    EXPECT_EQ(order->getVisualState(), i32(eVisualState::HOVER));
    expectWaiting();
}

TEST_F(OrderTicketTest, HoverWinsOverHighlightWhichWinsOverIdle) {
    struct sCase {
        bool hovered, highlighted;
        eVisualState state;
        const char* image;
    };
    // A hovered desk shows HOVER whether or not it is highlighted. Only an unhovered, highlighted
    // desk shows ACTIVE.
    const sCase cases[] = {
        {true, true, eVisualState::HOVER, "order/hover.png"},
        {true, false, eVisualState::HOVER, "order/hover.png"},
        {false, true, eVisualState::ACTIVE, "order/active.png"},
        {false, false, eVisualState::IDLE, "order/idle.png"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.image);
        order->setHovered(c.hovered);
        order->setHighlighted(c.highlighted);
        frame();
        frame();  // the pack chosen in one frame is put on the picture in the next
        EXPECT_EQ(order->getVisualState(), i32(c.state));
        EXPECT_EQ(shownImage(), c.image);
    }
}

}  // namespace
