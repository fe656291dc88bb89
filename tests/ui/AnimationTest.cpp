// UI::Animation: the sequence grammar, the load keys, time to frame, and the frames a folder or a
// sprite sheet gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "UiFixture.h"
#include "core/Ini.h"
#include "ui/Animation.h"

namespace {

using testsupport::messageOf;
using uifixture::expectRect;

// The exact message a bad sequence throws; the tests build the expected text from it and compare
// whole strings, so the offending text must appear quoted just as it was given.
const char kBadSequence[] = "Bad animation sequence has been specified:\n'%s'";

std::string badSequenceMessage(const std::string& text) {
    return LMH::format(LMH::String(kBadSequence), LMH::String::fromUtf8(text)).toUtf8();
}

// Parses into a fresh empty vector and returns it; a bad sequence throws out of here, which is why
// callers wrap it in messageOf.
std::vector<u32> parse(const std::string& text) {
    std::vector<u32> out;
    UI::Animation::parseSequence(LMH::String::fromUtf8(text), out);
    return out;
}

// The section text is parsed from memory under the file name "test.ini", and that name shows up in
// the frame count error checked below.
std::unique_ptr<cIni> makeIni(const std::string& text) {
    std::unique_ptr<cIni> ini(new cIni(LMH::String("test.ini"), false));
    ini->parse(text.data(), text.size());
    return ini;
}

// Both ends are included: range(1, 3) gives {1, 2, 3}.
std::vector<u32> range(u32 first, u32 last) {
    std::vector<u32> out;
    for (u32 frame = first; frame <= last; ++frame) out.push_back(frame);
    return out;
}


// ---- the sequence grammar ----

struct sGoodSequence {
    const char* text;
    std::vector<u32> frames;
};

TEST(AnimationSequence, ItemsExpandToFrameNumbers) {
    // An item is one frame or a first-last run (counting down when first is larger), optionally
    // followed by ":n" for n repeats of that run. Items are separated by commas, and blanks may
    // sit around any token. For example, "2-1:2,9" expands to 2,1 twice and then 9, and "010"
    // reads as decimal 10.
    const sGoodSequence cases[] = {
        {"1-3:2,5", {1, 2, 3, 1, 2, 3, 5}},
        {"4-2", {4, 3, 2}},
        {"7", {7}},
        {"5-5:3", {5, 5, 5}},
        {"3:2", {3, 3}},
        {"2-1:2,9", {2, 1, 2, 1, 9}},
        {"3:0,1", {1}},  // a run repeated no times adds nothing
        {" 1 - 2 , 3 : 2 ", {1, 2, 3, 3}},
        {"\t2,\r\n1\x01", {2, 1}},  // every unit up to the space is a blank
        {"0-1", {0, 1}},
        {"010", {10}},
    };
    // SCOPED_TRACE tags each failure with the text that produced it.
    for (const sGoodSequence& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse(c.text), c.frames);
    }
}

TEST(AnimationSequence, MalformedTextThrowsAndKeepsTheOldSequence) {
    const char* cases[] = {
        "",     " ",     ",",     "1,",     ",1",  "1,,2", "1-",  "1:",  "-1",  ":2",    "1-2-3",
        "1:2-3", "1:2:3", "1-2,a", "a",     "1 2", "1;2",  "1.5", "1-2x", "1:3 4", "+1",  "1,2,",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // The output starts out non-empty so the check after the throw can show that a failed
        // parse leaves it untouched rather than cleared or half written.
        std::vector<u32> out{8, 9};
        EXPECT_EQ(messageOf([&] { UI::Animation::parseSequence(LMH::String::fromUtf8(text), out); }),
                  badSequenceMessage(text));
        EXPECT_EQ(out, (std::vector<u32>{8, 9}));
    }
}

TEST(AnimationSequence, ExpansionIsBounded) {
    // kMaxSequenceEntries caps the total expanded length. A single run of exactly that many
    // entries is accepted, while one entry more ("1-limit,1"), a huge run in either direction, or
    // a huge repeat count all throw the bad-sequence message.
    const u32 limit = UI::Animation::kMaxSequenceEntries;
    EXPECT_EQ(parse("1-" + std::to_string(limit)).size(), limit);
    for (const std::string& text : {"1-" + std::to_string(limit) + ",1", std::string("1-4000000000:4000000000"),
                                   std::string("4000000000-1"), std::string("1:4294967295")}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(messageOf([&] { parse(text); }), badSequenceMessage(text));
    }
}

// ---- loading ----

TEST(AnimationLoad, KeysSetTheAnimation) {
    struct sCase {
        const char* keys;
        std::vector<u32> sequence;
        f32 length;
        bool looped;
    };
    // Each case traces how the keys combine. With no keys the sequence is empty, the length is 1
    // and the animation loops. anim_frame_count = 4 gives 1..4, and anim_frame_delay times the
    // entry count gives the length: 4 × 0.1 = 0.4. With "1:5" and a delay of 0.5 the length is 5 ×
    // 0.5 = 2.5, so the delay wins over anim_length = 9. An explicit anim_sequence wins over
    // anim_frame_count, and a frame count of 1 leaves the sequence empty.
    const sCase cases[] = {
        {"", {}, 1.0f, true},
        {"anim_frame_count = 4\nanim_frame_delay = 0.1", {1, 2, 3, 4}, 0.4f, true},
        {"anim_frame_count = 4\nanim_length = 3", {1, 2, 3, 4}, 3.0f, true},
        {"anim_sequence = 4-2\nanim_frame_count = 9\nanim_looped = 0", {4, 3, 2}, 1.0f, false},
        {"anim_sequence = 1:5\nanim_frame_delay = 0.5\nanim_length = 9", {1, 1, 1, 1, 1}, 2.5f, true},
        {"anim_frame_count = 1\nanim_length = 2\nanim_looped = false", {}, 2.0f, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.keys);
        UI::Animation animation;
        // Every case also sets anim_frame_size = 8,8, so the size key is checked alongside
        // whatever else the case sets.
        animation.load(*makeIni(std::string("[a]\nanim_frame_size = 8,8\n") + c.keys), "a");
        EXPECT_EQ(animation.getSequence(), c.sequence);
        EXPECT_FLOAT_EQ(animation.getLength(), c.length);
        EXPECT_EQ(animation.isLooped(), c.looped);
        EXPECT_EQ(animation.getFrameSize(), sVector2(8, 8));
    }
}

TEST(AnimationLoad, AbsentKeysKeepWhatALoadBeforeSet) {
    // The second load reads section "b", which has none of picture, anim_sequence, anim_length or
    // anim_looped, so all four keep the values from "a". Its frame count of 1 does not replace the
    // sequence either.
    UI::Animation animation;
    animation.load(*makeIni("[a]\npicture = walk\nanim_sequence = 3-1\nanim_length = 2\nanim_looped = 0"), "a");
    animation.load(*makeIni("[b]\nanim_frame_count = 1\n[c]\n"), "b");
    EXPECT_EQ(animation.getSource(), LMH::String("walk"));
    EXPECT_EQ(animation.getSequence(), (std::vector<u32>{3, 2, 1}));
    EXPECT_FLOAT_EQ(animation.getLength(), 2.0f);
    EXPECT_FALSE(animation.isLooped());
}

TEST(AnimationLoad, BadSequenceKeyThrows) {
    // The anim_sequence key goes through the same grammar, so a bad value throws the same message
    // with the raw value quoted.
    UI::Animation animation;
    EXPECT_EQ(messageOf([&] { animation.load(*makeIni("[a]\nanim_sequence = 1-3;5"), "a"); }),
              badSequenceMessage("1-3;5"));
}

TEST(AnimationLoad, FrameCountIsBoundedLikeASequence) {
    // The frame count obeys the same cap as a sequence: exactly the limit gives 1..limit, and
    // anything above it throws a message naming the file and the count as written. The refused
    // load keeps the sequence {3} that was set before it.
    const u32 limit = UI::Animation::kMaxSequenceEntries;
    UI::Animation animation;
    animation.load(*makeIni("[a]\nanim_frame_count = " + std::to_string(limit)), "a");
    EXPECT_EQ(animation.getSequence(), range(1, limit));
    // "-1" reads as 4294967295.
    for (const std::string& count : {std::to_string(limit + 1), std::string("20000000"), std::string("-1")}) {
        SCOPED_TRACE(count);
        UI::Animation refused;
        refused.setSequence({3});
        EXPECT_EQ(messageOf([&] { refused.load(*makeIni("[a]\nanim_frame_count = " + count), "a"); }),
                  "Bad animation frame count has been specified in 'test.ini':\n'" + count + "'");
        EXPECT_EQ(refused.getSequence(), (std::vector<u32>{3}));
    }
}

// ---- time to frame ----

TEST(AnimationTiming, FrameAndIndexAtATime) {
    struct sCase {
        std::vector<u32> sequence;
        f32 length;
        f32 time;
        u32 frame;
        u32 index;
    };
    // The entry shown is time / length × entry count, rounded down and clamped to the first and
    // last entries. For example, with 4 entries and a length of 1, time 0.25 gives 0.25 × 4 = 1,
    // the second entry (frame 4). With a length of 2, time 1 gives 0.5 × 4 = 2, the third entry
    // (frame 5). getIndexAt reports that entry counting from 1. An empty sequence or a length of 0
    // or less gives frame 1 and index 1.
    const sCase cases[] = {
        {{3, 4, 5, 6}, 1.0f, 0.0f, 3, 1},
        {{3, 4, 5, 6}, 1.0f, 0.2499f, 3, 1},
        {{3, 4, 5, 6}, 1.0f, 0.25f, 4, 2},
        {{3, 4, 5, 6}, 1.0f, 0.999f, 6, 4},
        {{3, 4, 5, 6}, 1.0f, 1.0f, 6, 4},   // the end shows the last entry
        {{3, 4, 5, 6}, 1.0f, 7.5f, 6, 4},   // past the end as well
        {{3, 4, 5, 6}, 1.0f, -0.5f, 3, 1},  // before the start: the first
        {{3, 4, 5, 6}, 2.0f, 1.0f, 5, 3},
        {{3, 4, 5, 6}, 0.0f, 0.5f, 1, 1},  // a zero length is frame 1, never a division
        {{3, 4, 5, 6}, -1.0f, 0.5f, 1, 1},
        {{}, 1.0f, 0.5f, 1, 1},
        {{7}, 1.0f, 0.9f, 7, 1},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "length " << c.length << " time " << c.time << " entries "
                                          << c.sequence.size());
        UI::Animation animation;
        animation.setSequence(c.sequence);
        animation.setLength(c.length);
        EXPECT_EQ(animation.getFrameAt(c.time), c.frame);
        EXPECT_EQ(animation.getIndexAt(c.time), c.index);
    }
}

// ---- frames from the resource manager ----

class AnimationFrames : public uifixture::UiTest {};

TEST_F(AnimationFrames, SheetGivesItsGridCellsRowByRow) {
    // A 256×128 sheet cut into 64×64 cells gives 4 columns and 2 rows. Frames are numbered from 1
    // across each row, so frame 6 is the second cell of the second row, from (64, 64) to (128,
    // 128). The frames are only looked up on the first query, not at load.
    iTexture* sheet = resources->addTexture("sheet.png", 256, 128);
    UI::Animation animation;
    animation.load(*makeIni("[a]\npicture = sheet.png\nanim_frame_size = 64,64\nanim_frame_count = 8"), "a");
    EXPECT_FALSE(animation.isResolved());  // not at load

    EXPECT_EQ(animation.getResolvedFrameCount(), 8u);
    EXPECT_TRUE(animation.isResolved());
    expectRect(animation.getFrameRect(1), 0, 0, 64, 64);
    expectRect(animation.getFrameRect(4), 192, 0, 256, 64);
    expectRect(animation.getFrameRect(6), 64, 64, 128, 128);
    expectRect(animation.getFrameRect(8), 192, 64, 256, 128);
    EXPECT_EQ(animation.getFrameTexture(6), sheet);
    // Frames that do not exist: no texture and an empty rectangle.
    for (u32 frame : {0u, 9u, 1000u}) {
        EXPECT_EQ(animation.getFrameTexture(frame), nullptr);
        expectRect(animation.getFrameRect(frame), 0, 0, 0, 0);
    }
}

TEST_F(AnimationFrames, SheetCellsAreTruncatedAndOddSizesAreSafe) {
    // The cell count is the number of whole cells that fit. With 30×20 cells on the 100×50 sheet
    // that is 3 × 2 = 6, regardless of anim_frame_count = 2. A cell wider than the sheet, or a
    // width of 0 or less, gives no cells. A width of 0.001 gives 100 cells, one per pixel column
    // in the single 50-high row.
    resources->addTexture("sheet.png", 100, 50);
    struct sCase {
        const char* size;
        u32 frames;
    };
    const sCase cases[] = {
        {"30,20", 6}, {"100,50", 1}, {"101,50", 0}, {"0,20", 0}, {"-10,20", 0}, {"0.001,50", 100},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.size);
        UI::Animation animation;
        animation.load(*makeIni(std::string("[a]\npicture = sheet.png\nanim_frame_count = 2\nanim_frame_size = ") +
                                c.size),
                       "a");
        EXPECT_EQ(animation.getResolvedFrameCount(), c.frames);
    }
}

TEST_F(AnimationFrames, SheetWithZeroFrameSizeIsOneWholeFrame) {
    // A frame size of 0,0 makes the whole sheet one frame, takes the frame size from the texture,
    // and replaces the sequence 2-4 with {1}, the only frame there is.
    resources->addTexture("sheet.png", 90, 30);
    UI::Animation animation;
    animation.load(*makeIni("[a]\npicture = sheet.png\nanim_frame_size = 0,0\nanim_sequence = 2-4"), "a");
    EXPECT_EQ(animation.getResolvedFrameCount(), 1u);
    EXPECT_EQ(animation.getFrameSize(), sVector2(90, 30));
    EXPECT_EQ(animation.getSequence(), std::vector<u32>{1});
    expectRect(animation.getFrameRect(1), 0, 0, 90, 30);
}

TEST_F(AnimationFrames, SheetWithNothingToPlayIsOneWholeFrame) {
    iTexture* sheet = resources->addTexture("still.png", 90, 30);
    // A frame count of 1 or a frame size alone gives no sequence either.
    for (const char* keys : {"", "anim_frame_count = 1\n", "anim_frame_size = 30,30\n", "anim_frame_size = 2,2\n"}) {
        SCOPED_TRACE(keys);
        UI::Animation animation;
        animation.load(*makeIni(std::string("[a]\npicture = still.png\n") + keys), "a");
        EXPECT_EQ(animation.getResolvedFrameCount(), 1u);
        EXPECT_EQ(animation.getSequence(), std::vector<u32>{1});
        EXPECT_EQ(animation.getFrameAt(0.5f), 1u);
        EXPECT_EQ(animation.getFrameTexture(1), sheet);
        expectRect(animation.getFrameRect(1), 0, 0, 90, 30);
    }
}

TEST_F(AnimationFrames, FolderStopsAtTheFirstMissingImage) {
    // Folder images are tried in order as 01, 02 and so on; the first missing one (04) ends the
    // frames, so 05 is never reached and only 3 of the 5 counted frames exist.
    iTexture* first = resources->addTexture("run/01.png", 32, 16);
    resources->addTexture("run/02.png", 32, 16);
    iTexture* third = resources->addTexture("run/03.png", 32, 16);
    resources->addTexture("run/05.png", 32, 16);
    resources->addTexture("run", 64, 64);  // a sheet of the same name loses to the folder
    UI::Animation animation;
    animation.load(*makeIni("[a]\npicture = run\nanim_frame_size = 20,10\nanim_frame_count = 5"), "a");

    EXPECT_EQ(animation.getResolvedFrameCount(), 3u);
    EXPECT_EQ(animation.getFrameTexture(1), first);
    EXPECT_EQ(animation.getFrameTexture(3), third);
    EXPECT_EQ(animation.getFrameTexture(4), nullptr);
    // A folder frame's rectangle is the frame size, whatever the image's size.
    expectRect(animation.getFrameRect(2), 0, 0, 20, 10);
}

TEST_F(AnimationFrames, UnknownOrEmptySourceGivesNoFrames) {
    // An empty or unknown source resolves to no frames at all, not one whole frame, so every frame
    // query gives a null texture and an empty rectangle.
    for (const char* source : {"", "missing.png"}) {
        SCOPED_TRACE(source);
        UI::Animation animation;
        animation.setSource(source);
        animation.setSequence(range(1, 3));
        EXPECT_EQ(animation.getResolvedFrameCount(), 0u);
        EXPECT_EQ(animation.getFrameTexture(1), nullptr);
        expectRect(animation.getFrameRect(1), 0, 0, 0, 0);
    }
}

TEST_F(AnimationFrames, ChangingTheSourceResolvesAgainAndCopiesKeepFrames) {
    resources->addTexture("a.png", 128, 64);
    iTexture* b = resources->addTexture("b.png", 64, 64);
    UI::Animation animation;
    animation.load(*makeIni("[a]\npicture = a.png\nanim_frame_size = 64,64\nanim_frame_count = 2"), "a");
    EXPECT_EQ(animation.getResolvedFrameCount(), 2u);

    // The copy takes over the resolved frames and keeps them when the original's source changes
    // later.
    UI::Animation copy(animation);
    EXPECT_TRUE(copy.isResolved());
    EXPECT_EQ(copy.getResolvedFrameCount(), 2u);

    // Setting the same name again keeps the resolved frames. A new name drops them, and they are
    // looked up again on the next query: b.png at 64×64 holds 1 cell.
    animation.setSource("a.png");
    EXPECT_TRUE(animation.isResolved());  // the same name keeps the frames
    animation.setSource("b.png");
    EXPECT_FALSE(animation.isResolved());
    EXPECT_EQ(animation.getResolvedFrameCount(), 1u);
    EXPECT_EQ(animation.getFrameTexture(1), b);
    EXPECT_EQ(copy.getResolvedFrameCount(), 2u);
}

}  // namespace
