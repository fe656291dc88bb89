// The animation set: which entry a facing shows, the loaders, bursts of cycles between pauses on
// the clock, named packs with their fall-back, and the frame callback across the wrap.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Random.h"
#include "restaurant/objects/AnimationSet.h"
#include "ui/Picture.h"
#include "ui/UiFixture.h"

namespace {

using testsupport::messageOf;
using uifixture::expectRect;

// Four frames of 64 x 64 on a sheet, 0.1 s each: 0.4 s a cycle.
const char kFrames[] = "picture = walk.png\nanim_frame_size = 64,64\nanim_frame_count = 4\nanim_frame_delay = 0.1\n";

// Builds the text of one ini section: its header, the shared four-frame keys, then any extra keys.
// For example, section("E", "scale = 2,2\n") gives "[E]\n", the kFrames lines, then "scale =
// 2,2\n".
std::string section(const std::string& name, const std::string& keys = "") {
    return "[" + name + "]\n" + kFrames + keys;
}

// The five sections an eight-direction pack needs, each told apart by its offset's y.
std::string fiveDirections(const std::string& base, const std::string& skip = "") {
    // Offsets get y 1 to 5 in this order, so _U is y 1, _R is y 3 and _D is y 5. An entry's offset
    // y then shows which section it was read from.
    const char* suffixes[] = {"_U", "_UR", "_R", "_DR", "_D"};
    std::string text;
    for (int i = 0; i < 5; ++i) {
        // Compares by content, since std::string has an operator== for const char*. The default
        // empty skip matches no suffix, so all five sections are written.
        if (suffixes[i] == skip) continue;
        text += section(base + suffixes[i], "offset = 0," + std::to_string(i + 1) + "\n");
    }
    return text;
}

// The seed whose draws, after skip earlier ones, start with the raw value (0 to 32767).
u32 seedGiving(i32 raw, int skip) {
    // The generator's step is state x 214013 + 2531011; 214013 is odd, so it can be undone.
    u32 inverse = 214013u;
    // Newton's iteration for the inverse modulo 2^32. Any odd a is its own inverse modulo 8, so
    // the start is right to 3 bits, and each step doubles that: 6, 12, 24, 48. Five steps
    // therefore cover all 32 bits.
    for (int i = 0; i < 5; ++i) inverse *= 2u - 214013u * inverse;
    // The state that puts raw in bits 16 and up, with zeros below, as the state reached by the
    // wanted draw.
    u32 state = u32(raw) << 16;
    // Runs skip + 1 inverse steps back from that state. With skip 1, the seed's first step gives
    // some state and the second gives raw << 16.
    for (int i = 0; i <= skip; ++i) state = (state - 2531011u) * inverse;
    return state;
}

// Keeps, in call order, the UTF-8 name passed to each frame callback.
class FrameRecorder {
public:
    void onFrame(const LMH::String& name) { names.push_back(name.toUtf8()); }
    std::vector<std::string> names;
};

// Each test gets a fresh picture under the fixture's root and a fresh set built on it.
class AnimationSetTest : public uifixture::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A fixed seed, so the drawn pauses and cycle counts repeat from run to run unless a test
        // reseeds.
        randomSeed(1);
        // 256 x 64 holds exactly the four 64-wide frames of kFrames. sit.png holds two, or one
        // whole still picture.
        resources->addTexture("walk.png", 256, 64);
        resources->addTexture("sit.png", 128, 64);
        body = static_cast<UI::cPicture*>(UI::createPicture(root()));
        set.reset(new cAnimationSet(*body));
    }
    void TearDown() override {
        // The set goes first, before the base fixture's teardown, which is the reverse of the
        // order SetUp built them.
        set.reset();
        UiTest::TearDown();
    }
    // Every document is registered under the same name. The returned reference points at the copy
    // the resources hold.
    const iIni& ini(const std::string& text) { return *resources->addIni("figure.ini", text); }
    // Loads an eight-direction pack and stores it.
    cAnimationPack& storeEight(const iIni& document, const char* name) {
        cAnimationPack pack;
        // Loads into a local pack first. A failed load is reported, but the pack is still stored.
        EXPECT_TRUE(pack.loadEightDirections(document, name));
        // Moves the pack into the set's slot for that name and returns the stored pack, not the
        // moved-from local one.
        return set->findOrAddPack(name) = std::move(pack);
    }
    // A single-direction pack read from the section of its name.
    cAnimationPack& storeSingle(const iIni& document, const char* name) {
        cAnimationPack& pack = set->findOrAddPack(name);
        // In single mode only entry 0 is used, so only that entry is read, from the section named
        // like the pack.
        pack.setDirectionMode(cAnimationPack::DIRECTIONS_SINGLE);
        pack.getEntry(0).load(document, name);
        return pack;
    }
    // The default (0, 1) points straight down, with screen y growing downwards. It is facing(180).
    void show(const char* name, const sVector2& direction = sVector2(0, 1)) {
        set->setPackName(name);
        set->setDirection(direction);
        // Name and direction only take effect on the picture through apply.
        set->apply();
    }
    // One frame on the clock.
    void tick(u32 milliseconds) {
        time->step(milliseconds);
        // The set advances by the clock's delta for the step just taken, in seconds, as the 0.03 s
        // per 30 ms tick below assumes.
        set->update(time->getDelta());
    }

    UI::cPicture* body = nullptr;
    std::unique_ptr<cAnimationSet> set;
};

// ---- which entry a facing shows ----

// A facing turned clockwise from straight up by the angle.
sVector2 facing(double degrees) {
    const double radians = degrees * 3.14159265358979323846 / 180.0;
    // 0 degrees gives (0, -1), up; 90 gives (1, 0), right; 180 gives (0, 1), down.
    return sVector2(f32(std::sin(radians)), f32(-std::cos(radians)));
}

// Sectors run clockwise from 0 for up, so 2 is right, 4 is down and 6 is left.
TEST(AnimationDirection, EightSectorsTurnAtTheCosineThresholds) {
    struct sCase {
        double degrees;
        u32 sector;
    };
    // The thresholds are cut short of the cosines of 22.5 and 67.5 degrees, so an exact border
    // angle stays in the sector nearer up or down.
    const sCase cases[] = {
        {0, 0},      {22.5, 0},     {22.51, 1},  {45, 1},   {67.5, 1},   {67.51, 2},  {90, 2},
        {112.49, 2}, {112.5, 3},    {135, 3},    {157.49, 3}, {157.5, 4}, {180, 4},   {202.5, 4},
        {202.51, 5}, {247.5, 5},    {247.51, 6},  {270, 6},  {292.49, 6}, {292.5, 7}, {337.49, 7},
        {337.5, 0},  {359.9, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_EQ(getDirectionSector(facing(c.degrees), 2), c.sector);
        // The same facing scaled by 37 must give the same sector, so only the vector's direction
        // counts.
        EXPECT_EQ(getDirectionSector(facing(c.degrees) * 37.0f, 2), c.sector) << "not normalised";
    }
    // No length, no facing: the current entry stays.
    EXPECT_EQ(getDirectionSector(sVector2(0, 0), 6), 6u);
    EXPECT_EQ(getDirectionSector(sVector2(NAN, 1), 5), 5u);
}

// In quadrant mode, up-right is 0, down-right 1, down-left 2 and up-left 3. Zero and axis vectors
// fall in 1, 2 or 0 as listed, never in the current entry 6. In left-right mode, any negative x
// gives 1, and a zero x gives 0. Single mode and the unknown mode 7 give 0.
TEST(AnimationDirection, QuadrantLeftRightAndSingleModes) {
    struct sCase {
        i32 mode;
        sVector2 direction;
        u32 entry;
    };
    const sCase cases[] = {
        {cAnimationPack::DIRECTIONS_QUADRANTS, {1, -1}, 0},   {cAnimationPack::DIRECTIONS_QUADRANTS, {1, 1}, 1},
        {cAnimationPack::DIRECTIONS_QUADRANTS, {-1, 1}, 2},   {cAnimationPack::DIRECTIONS_QUADRANTS, {-1, -1}, 3},
        {cAnimationPack::DIRECTIONS_QUADRANTS, {0, 0}, 1},    {cAnimationPack::DIRECTIONS_QUADRANTS, {-2, 0}, 2},
        {cAnimationPack::DIRECTIONS_QUADRANTS, {0, -2}, 0},   {cAnimationPack::DIRECTIONS_LEFT_RIGHT, {-1, 0}, 1},
        {cAnimationPack::DIRECTIONS_LEFT_RIGHT, {-0.001f, 5}, 1}, {cAnimationPack::DIRECTIONS_LEFT_RIGHT, {1, 0}, 0},
        {cAnimationPack::DIRECTIONS_LEFT_RIGHT, {0, -1}, 0},  {cAnimationPack::DIRECTIONS_SINGLE, {-1, -1}, 0},
        {7, {-1, 1}, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.mode << " (" << c.direction.x << ", " << c.direction.y << ")");
        cAnimationPack pack;
        pack.setDirectionMode(c.mode);
        // The current entry passed in is 6, which none of the cases expect, so a case that wrongly
        // kept the current entry would fail.
        EXPECT_EQ(pack.chooseEntry(c.direction, 6), c.entry);
    }
}

TEST_F(AnimationSetTest, TurningSwitchesTheEntryInTheSameFrame) {
    storeEight(ini(fiveDirections("WALK")), "WALK");
    show("WALK", sVector2(1, 0));
    // Facing right is sector 2, the _R section.
    EXPECT_EQ(set->getDirectionIndex(), 2u);
    // 22.4 degrees below the horizontal is 112.4 clockwise from up, still under the 112.5 border
    // of sector 3. 22.6 is past it.
    const double below[] = {22.4, 22.6};  // degrees below the horizontal, walking right
    const u32 expected[] = {2, 3};
    for (int i = 0; i < 2; ++i) {
        set->setDirection(facing(90.0 + below[i]));
        set->apply();
        EXPECT_EQ(set->getDirectionIndex(), expected[i]) << below[i];
    }
    set->setDirection(sVector2(-1, 0));
    set->apply();
    // Facing left is entry 6, which has no section in the document given to storeEight.
    EXPECT_EQ(set->getDirectionIndex(), 6u);
    // Standing still keeps the facing; a change within 0.00001 is no change.
    set->setDirection(sVector2(0, 0));
    set->apply();
    EXPECT_EQ(set->getDirectionIndex(), 6u);
    set->setDirection(sVector2(0.000005f, -0.000005f));
    // The direction stored before was (0, 0), so a step this small leaves it (0, 0).
    EXPECT_EQ(set->getDirection(), sVector2(0, 0));
}

// ---- loaders ----

TEST_F(AnimationSetTest, DownLeftShowsDownRightMirroredWithItsItemsInTheOtherHands) {
    // _DR is left out of the five and written again with its own offset, scale and two items. _L
    // gets its own section, while _DL and _UL have none.
    const iIni& document = ini(fiveDirections("WALK", "_DR") +
                               section("WALK_DR", "offset = 5,-7\nscale = 1.5,2\nitem_offset_1 = 10,2\n"
                                                  "item_deep_1 = 0.5\nitem_offset_2 = -4,3\n") +
                               section("WALK_L", "offset = 1,1\n"));
    storeEight(document, "WALK");
    set->setPosition(sVector2(100, 200));
    show("WALK", sVector2(-1, 1));

    // (-1, 1) is down-left, sector 5, which has no section, so the entry comes from _DR mirrored.
    ASSERT_EQ(set->getDirectionIndex(), 5u);
    EXPECT_TRUE(body->isTransformFlag(UI::TRANSFORM_MIRROR_Y));
    EXPECT_FALSE(body->isTransformFlag(UI::TRANSFORM_MIRROR_X));
    // Offset x is negated and y kept: (100 - 5, 200 - 7) = (95, 193).
    EXPECT_EQ(body->getPosition(), sVector2(95, 193));
    EXPECT_EQ(body->getScale(), sVector2(1.5f, 2));
    const sAnimationPackEntry* entry = set->getCurrentEntry();
    // Each item's x is negated and the order kept: (10, 2) and (-4, 3) become (-10, 2) and (4, 3).
    EXPECT_EQ(entry->itemOffsets, (std::vector<sVector2>{{-10, 2}, {4, 3}}));
    // The second item has no depth key, so its depth is 0.
    EXPECT_EQ(entry->itemDepths, (std::vector<f32>{0.5f, 0.0f}));

    set->setDirection(sVector2(1, 1));
    set->apply();
    EXPECT_FALSE(body->isTransformFlag(UI::TRANSFORM_MIRROR_Y));
    // _DR unmirrored: (100 + 5, 200 - 7) = (105, 193).
    EXPECT_EQ(body->getPosition(), sVector2(105, 193));
    // The mirrored item offsets live in entry 5 only. Entry 3 keeps the values as read.
    EXPECT_EQ(set->getCurrentEntry()->itemOffsets, (std::vector<sVector2>{{10, 2}, {-4, 3}}));

    // A section of its own is read, not mirrored: "_L" has its offset and no flip; "_UL" mirrors "_UR".
    const cAnimationPack& pack = *set->getCurrentPack();
    EXPECT_EQ(pack.getEntry(6).offset, sVector2(1, 1));
    EXPECT_FALSE(pack.getEntry(6).mirrorY);
    // _UL copies _UR's offset (0, 2), and the negated x is still 0.
    EXPECT_EQ(pack.getEntry(7).offset, sVector2(0, 2));
    EXPECT_TRUE(pack.getEntry(7).mirrorY);
}

TEST_F(AnimationSetTest, AMissingRequiredSectionFailsAndLeavesThePackAsItWas) {
    // Each pass drops one of the five required sections. _DL and _L are present but do not make up
    // for it.
    for (const char* missing : {"_U", "_UR", "_R", "_DR", "_D"}) {
        SCOPED_TRACE(missing);
        const iIni& document = ini(fiveDirections("RUN", missing) + section("RUN_DL") + section("RUN_L"));
        cAnimationPack pack;
        // Earlier state on the pack, which must survive the failed load unchanged.
        pack.getEntry(0).offset = sVector2(9, 9);
        pack.setEventFrame(3);
        EXPECT_FALSE(pack.loadEightDirections(document, "RUN"));
        EXPECT_EQ(pack.getEntry(0).offset, sVector2(9, 9));
        EXPECT_EQ(pack.getEntry(6).animation.getSource(), LMH::String());
        EXPECT_EQ(pack.getEventFrame(), 3u);
    }
}

TEST_F(AnimationSetTest, LeftRightTakesTheRightSectionOrThePlainOne) {
    struct sCase {
        // For example, "RP" writes SIT_R and the plain SIT, but no SIT_L.
        const char* sections;  // of "R", "P" (plain) and "L"
        bool loads;
        f32 right;  // entry 0's offset x
        f32 left;   // entry 1's
        bool leftMirrored;
    };
    // The right entry comes from SIT_R, else the plain SIT. The left entry comes from SIT_L
    // unmirrored, else from the right entry mirrored (x 2 becomes -2). With no right or plain
    // section, loading fails and both entries keep their 9.
    const sCase cases[] = {
        {"RPL", true, 2, 3, false}, {"RP", true, 2, -2, true}, {"P", true, 1, -1, true},
        {"PL", true, 1, 3, false},  {"L", false, 9, 9, false}, {"", false, 9, 9, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.sections);
        std::string text;
        const std::string have = c.sections;
        if (have.find('P') != std::string::npos) text += section("SIT", "offset = 1,0\n");
        if (have.find('R') != std::string::npos) text += section("SIT_R", "offset = 2,0\n");
        if (have.find('L') != std::string::npos) text += section("SIT_L", "offset = 3,0\n");
        cAnimationPack pack;
        // Seeds 9 so that an entry the loader left alone can be told apart from one it read.
        pack.getEntry(0).offset = pack.getEntry(1).offset = sVector2(9, 0);
        EXPECT_EQ(pack.loadLeftRight(ini(text), "SIT"), c.loads);
        EXPECT_EQ(pack.getEntry(0).offset.x, c.right);
        EXPECT_EQ(pack.getEntry(1).offset.x, c.left);
        EXPECT_EQ(pack.getEntry(1).mirrorY, c.leftMirrored);
    }
}

TEST_F(AnimationSetTest, AnEntryReadsItsKeysAndItemListsInOrder) {
    struct sCase {
        const char* keys;
        std::vector<sVector2> offsets;
        std::vector<f32> depths;
    };
    const sCase cases[] = {
        {"", {}, {}},
        {"item_offset = 1,2\n", {{1, 2}}, {}},
        {"item_offset = 1,2\nitem_deep = 0.5\n", {{1, 2}}, {0.5f}},
        // A numbered first key replaces the single one.
        {"item_offset = 1,2\nitem_offset_1 = 3,4\nitem_deep = 0.5\nitem_deep_1 = 0.75\n", {{3, 4}}, {0.75f}},
        {"item_offset_1 = 3,4\nitem_offset_2 = 5,6\nitem_deep_2 = 0.25\n", {{3, 4}, {5, 6}}, {0.0f, 0.25f}},
        {"item_offset_1 = 3,4\nitem_offset_3 = 7,8\nitem_deep_3 = 1\n", {{3, 4}}, {0.0f}},  // stops at the gap
        {"item_deep = 0.5\nitem_offset_1 = 3,4\n", {{3, 4}}, {0.5f, 0.0f}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.keys);
        sAnimationPackEntry entry;
        // A leftover item, which load must drop: the case with no keys expects an empty list.
        entry.itemOffsets.push_back(sVector2(9, 9));
        entry.load(ini(section("E", c.keys)), "E");
        EXPECT_EQ(entry.itemOffsets, c.offsets);
        EXPECT_EQ(entry.itemDepths, c.depths);
    }

    sAnimationPackEntry plain;
    plain.load(ini(section("E")), "E");
    EXPECT_FALSE(plain.mirrorX || plain.mirrorY);
    EXPECT_EQ(plain.offset, sVector2(0, 0));
    EXPECT_EQ(plain.scale, sVector2(1, 1));
    // Without anim_delay the pause range is 0, and without count_cycles the cycle range is 0.
    EXPECT_EQ(plain.pauseMax, 0.0f);
    EXPECT_EQ(plain.cyclesMax, 0u);
    // The length comes from the frame keys: 4 frames x 0.1 s = 0.4 s.
    EXPECT_FLOAT_EQ(plain.animation.getLength(), 0.4f);

    sAnimationPackEntry full;
    // anim_delay gives the pause's min and max in seconds. count_cycles gives the cycle count's
    // min and max.
    full.load(ini(section("E", "mirror_x = 1\nmirror_y = 1\nanim_delay = 0.5,1.5\ncount_cycles = 2,4\n")), "E");
    EXPECT_TRUE(full.mirrorX && full.mirrorY);
    EXPECT_EQ(full.pauseMin, 0.5f);
    EXPECT_EQ(full.pauseMax, 1.5f);
    EXPECT_EQ(full.cyclesMin, 2u);
    EXPECT_EQ(full.cyclesMax, 4u);
}

// ---- bursts ----

TEST_F(AnimationSetTest, BurstsOfTwoCyclesBetweenPausesOfOneSecond) {
    // Equal min and max make every pause 1 s and every burst 2 cycles, whatever the draws.
    storeSingle(ini(section("BLINK", "anim_delay = 1,1\ncount_cycles = 2,2\n")), "BLINK");
    show("BLINK");
    // Runs of frames in which the picture stood still or moved: their length in seconds and, for
    // the moving ones, how often the animation came round.
    struct sRun {
        bool moving;
        f32 seconds;
        int wraps;
    };
    std::vector<sRun> runs;
    for (int i = 0; i < 160; ++i) {  // 30 ms frames, 4.8 s
        const f32 before = body->getAnimationTime();
        tick(30);
        const f32 after = body->getAnimationTime();
        // The picture counts as moving in a frame only if its animation time changed.
        const bool moving = after != before;
        if (runs.empty() || runs.back().moving != moving) runs.push_back({moving, 0.0f, 0});
        runs.back().seconds += 0.03f;
        // A drop in animation time means the cycle came round.
        if (after < before) ++runs.back().wraps;
    }
    ASSERT_GE(runs.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Run 0 is a pause, since a burst waits before it starts. Runs then alternate.
        EXPECT_EQ(runs[i].moving, i % 2 == 1);
        if (runs[i].moving) {
            // 2 cycles x 0.4 s = 0.8 s, give or take a bit over one 30 ms frame at each end.
            EXPECT_NEAR(runs[i].seconds, 0.8f, 0.035f);
            EXPECT_EQ(runs[i].wraps, 2);
        } else {
            EXPECT_NEAR(runs[i].seconds, 1.0f, 0.035f);
        }
    }
}

TEST_F(AnimationSetTest, ABurstCountOfZeroPlaysOnce) {
    // Raw 0 for the count (the pause is drawn first): 0 + trunc(0 x 2) = 0.
    randomSeed(seedGiving(0, 1));
    storeSingle(ini(section("BLINK", "anim_delay = 0.5,0.5\ncount_cycles = 0,1\n")), "BLINK");
    show("BLINK");
    const sAnimationPackEntry& entry = *set->getCurrentEntry();
    // A drawn count of 0 is kept as it is.
    ASSERT_EQ(entry.cyclesLeft, 0u);
    // Waits out the 0.5 s pause, giving up after 100 frames.
    for (int frames = 0; entry.pauseLeft > 0.0f; ++frames) {
        ASSERT_LT(frames, 100) << "the first pause never ended";
        tick(30);
    }
    int playing = 0;
    // Counts frames until the next pause starts.
    for (; entry.pauseLeft <= 0.0f; ++playing) {
        ASSERT_LT(playing, 100) << "the burst never ended";
        tick(30);
    }
    // A count of 0 still plays one 0.4 s cycle before pausing again.
    EXPECT_NEAR(playing * 0.03f, 0.4f, 0.035f) << "one cycle";
}

TEST_F(AnimationSetTest, ADrawOfOneStaysInsideTheCycleRange) {
    // The second draw, the one for the count, is the highest raw value.
    randomSeed(seedGiving(32767, 1));
    storeSingle(ini(section("BLINK", "count_cycles = 2,3\n")), "BLINK");
    show("BLINK");
    // Even the highest draw must give the top of the range, 3, and not one past it.
    EXPECT_EQ(set->getCurrentEntry()->cyclesLeft, 3u);
}

// ---- named packs ----

TEST_F(AnimationSetTest, AMissingNameFallsBackToTheLowestAndAnEmptySetThrows) {
    // Asking for any name in an empty set throws with this message.
    EXPECT_EQ(messageOf([&] { show("WALK"); }), "Can't get an animation: the animation set is empty.");

    // B_WALK is stored before A_IDLE, so the fall-back chooses by name and not by order of
    // storing.
    const iIni& document = ini(section("B_WALK") + section("A_IDLE"));
    storeSingle(document, "B_WALK");
    const cAnimationPack& lowest = storeSingle(document, "A_IDLE");
    testsupport::captureLog();
    show("MISSING");
    EXPECT_EQ(set->getCurrentPack(), &lowest);
    // The unknown name is logged exactly once, as an error.
    EXPECT_EQ(testsupport::textsOf("game", LEVEL_ERROR),
              (std::vector<std::string>{"Can't load the animation pack: MISSING"}));
}

TEST_F(AnimationSetTest, ANewNameRestartsAndATurnKeepsTheTime) {
    const iIni& document = ini(fiveDirections("WALK") +
                               "[SIT_DOWN]\npicture = sit.png\nanim_frame_size = 64,64\nanim_frame_count = 2\n"
                               "anim_frame_delay = 0.25\nanim_looped = 0\n");
    storeEight(document, "WALK");
    storeSingle(document, "SIT_DOWN");
    show("WALK", sVector2(1, 0));
    set->update(0.25f);
    EXPECT_FLOAT_EQ(body->getAnimationTime(), 0.25f);

    show("WALK", sVector2(0, 1));
    // Same name, new facing: the time carries over.
    EXPECT_FLOAT_EQ(body->getAnimationTime(), 0.25f) << "a turn goes on from where it was";
    // The new entry's offset takes effect at once. _D has offset y 5, and the set's position is
    // still (0, 0).
    EXPECT_EQ(body->getPosition(), sVector2(0, 5));

    show("SIT_DOWN");
    EXPECT_EQ(body->getAnimation().getSource(), LMH::String("sit.png"));
    // A new name starts at time 0 with its own offset, and SIT_DOWN has none.
    EXPECT_EQ(body->getAnimationTime(), 0.0f);
    EXPECT_EQ(body->getPosition(), sVector2(0, 0));
    set->update(0.3f);
    // 0.3 s is still short of 0.5 s.
    EXPECT_FALSE(set->isCycleFinished());
    set->update(0.3f);
    // At 0.6 s the end is passed, and the last frame is shown.
    EXPECT_TRUE(set->isCycleFinished());
    EXPECT_EQ(body->getCurrentFrame(), 2u);
    set->update(0.3f);
    EXPECT_TRUE(set->isCycleFinished()) << "a stopped animation stays at its end";

    show("WALK");
    // Coming back to WALK is another name change, so it restarts.
    EXPECT_FALSE(set->isCycleFinished());
    EXPECT_EQ(body->getAnimationTime(), 0.0f);
    // A looped cycle finishes in the frame it comes round, and only then.
    set->update(0.3f);
    EXPECT_FALSE(set->isCycleFinished());
    set->update(0.3f);
    EXPECT_TRUE(set->isCycleFinished());
    // 0.6 s passes the 0.4 s cycle and wraps to 0.2.
    EXPECT_NEAR(body->getAnimationTime(), 0.2f, 1e-5f);
    set->update(0.1f);
    // 0.3 s in this frame, with no wrap, so the flag clears.
    EXPECT_FALSE(set->isCycleFinished());
}

TEST_F(AnimationSetTest, AStillPackShowsItsWholePictureAlsoAfterFrames) {
    iTexture* sit = resources->getResource(LMH::String("sit.png"));
    iTexture* walk = resources->getResource(LMH::String("walk.png"));
    // IDLE names a picture but has no frame keys.
    const iIni& document = ini("[IDLE]\npicture = sit.png\n" + section("WALK"));
    storeSingle(document, "IDLE");
    storeSingle(document, "WALK");
    // The frame shown, as the draw pass takes it: the rectangle first, which sets the texture.
    auto expectShown = [&](iTexture* texture, f32 left, f32 right) {
        expectRect(body->getTextureRect(), left, 0, right, 64);
        EXPECT_EQ(body->getTexture(), texture);
    };
    // A second pass shows IDLE again after WALK has run its frames, so the whole-picture rectangle
    // must come back.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        show("IDLE");
        // No frames: the whole 128 x 64 picture, before and after time passes.
        expectShown(sit, 0, 128);
        set->update(0.25f);
        expectShown(sit, 0, 128);

        show("WALK");
        expectShown(walk, 0, 64);
        set->update(0.25f);
        // After 0.25 s WALK is in its third frame, 0.2 to 0.3 s, so x runs from 2 x 64 = 128 to
        // 192.
        expectShown(walk, 128, 192);
    }
}

// ---- the frame callback ----

TEST_F(AnimationSetTest, TheFrameCallbackFiresOncePerPassOverItsFrame) {
    // 0.23 s frames over 1.61 s: frame e (of 4, 0.1 s each) begins at (e - 1) x 0.1 + 0.4 j, four
    // times; frame 1 also at the start.
    const u32 events[] = {1, 2, 3, 4, cAnimationPack::kNoEventFrame};
    // One count for each event frame above, in the same order.
    const size_t expected[] = {5, 4, 4, 4, 0};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(events[i]);
        FrameRecorder recorder;
        // The same named slot is reloaded on every pass through findOrAddPack.
        cAnimationPack& pack = storeSingle(ini(section("WAVE")), "WAVE");
        pack.setEventFrame(events[i]);
        pack.setFrameCallback(makeDelegate(&recorder, &FrameRecorder::onFrame));
        // Only setPackName is called, with no apply, so nothing is looked up for OTHER. The show
        // below is still a name change and restarts WAVE at time 0.
        set->setPackName("OTHER");  // back to "WAVE" restarts
        show("WAVE");
        for (int k = 0; k < 7; ++k) set->update(0.23f);
        EXPECT_EQ(recorder.names.size(), expected[i]);
        if (!recorder.names.empty()) {
            EXPECT_EQ(recorder.names[0], "WAVE");
        }
        // The recorder dies at the end of the pass, so the callback is cleared before then.
        pack.setFrameCallback(nullptr);
    }
}

TEST_F(AnimationSetTest, TheFrameCallbackFiresOnEveryCycleOfABurst) {
    FrameRecorder recorder;
    // 0.2 s pauses between bursts of two 0.4 s cycles.
    cAnimationPack& pack = storeSingle(ini(section("BLINK", "anim_delay = 0.2,0.2\ncount_cycles = 2,2\n")), "BLINK");
    pack.setEventFrame(1);
    pack.setFrameCallback(makeDelegate(&recorder, &FrameRecorder::onFrame));
    show("BLINK");
    // Counts cycle starts: the first one here, plus each drop in animation time below.
    std::size_t cycles = 1;
    for (int i = 0; i < 100; ++i) {
        const f32 before = body->getAnimationTime();
        tick(30);
        if (body->getAnimationTime() < before) ++cycles;
    }
    // 3 s of 30 ms ticks spans several bursts and pauses, so a cycle start right after a pause is
    // covered too.
    ASSERT_GE(cycles, 5u);
    EXPECT_EQ(recorder.names.size(), cycles);
}

TEST_F(AnimationSetTest, TheFrameCallbackKeepsCountingWhileTheFigureIsNotDrawn) {
    FrameRecorder recorder;
    cAnimationPack& pack = storeSingle(ini(section("WAVE")), "WAVE");
    pack.setEventFrame(2);
    pack.setFrameCallback(makeDelegate(&recorder, &FrameRecorder::onFrame));
    show("WAVE");
    // The picture is hidden, yet the set is still updated each frame.
    body->hide();
    for (int k = 0; k < 100; ++k) {
        frame(16);
        // Frame 2 begins at 0.1 s into each cycle: 0.1, 0.5, 0.9 and 1.3 s, all inside 1.6 s.
        set->update(time->getDelta());
    }
    // 100 frames of 16 ms: 1.6 s, four cycles.
    EXPECT_EQ(recorder.names.size(), 4u);
}

}  // namespace
