// Curves and curve sets, read from files the tests write in both formats.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "MediaFixture.h"
#include "TestSupport.h"
#include "media/Curve.h"
#include "media/CurveSet.h"
#include "media/ResourceManager.h"

namespace {

using testsupport::messageOf;

// A point of a curve. The tests give anchors as offsets from their point, as bent and the chord
// case show. Anchors default to 0, which puts them on the point.
struct sPointSpec {
    f32 x, y;
    f32 lx = 0, ly = 0;  // left anchor
    f32 rx = 0, ry = 0;  // right anchor
};

// left and right are extension codes, indexes into kNames. A code outside 0..4 is written as an
// empty name in xml but as its raw byte in binary. Xml writes minValue and maxValue only when
// clamp is set, while binary always writes them. The defaults of ±1e10 therefore stand in for no
// limit.
struct sCurveSpec {
    std::string name;
    std::vector<sPointSpec> points;
    int left = 0;
    int right = 0;
    // Written instead of the codes' names in xml when not empty.
    std::string leftText, rightText;
    bool clamp = false;
    f32 minValue = -1e10f, maxValue = 1e10f;
};

struct sFolderSpec {
    std::string name;
    std::vector<sFolderSpec> folders;
    std::vector<sCurveSpec> curves;
};

// A code's index here is the byte the binary writer stores for it, for example 3 for PingPong.
const char* const kNames[] = {"Constant", "Linear", "Loop", "PingPong", "RelativeLoop"};

std::string number(f32 value) {
    char text[32];
    // Nine significant digits are enough to read back the exact same float, so xml and binary
    // files carry identical values.
    std::snprintf(text, sizeof text, "%.9g", double(value));
    return text;
}
// An xml coordinate pair is written as "x,y" with no space.
std::string pair(f32 x, f32 y) { return number(x) + "," + number(y); }

// ---- xml writer ----

std::string xmlCurve(const sCurveSpec& c, size_t index) {
    // Curve tags carry their 1-based index in the name, for example Curve1, Curve2.
    const std::string tag = "Curve" + std::to_string(index);
    std::string out = "<" + tag + " name=\"" + c.name + "\"";
    if (c.clamp) out += " min_value=\"" + number(c.minValue) + "\" max_value=\"" + number(c.maxValue) + "\"";
    // Text given for the side wins. Otherwise a code 0..4 gives its name, and any other code gives
    // an empty attribute.
    const std::string left = !c.leftText.empty() ? c.leftText : (c.left >= 0 && c.left < 5 ? kNames[c.left] : "");
    const std::string right = !c.rightText.empty() ? c.rightText : (c.right >= 0 && c.right < 5 ? kNames[c.right] : "");
    out += " left_extension=\"" + left + "\" right_extension=\"" + right + "\"";
    out += " point_count=\"" + std::to_string(c.points.size()) + "\">";
    for (size_t i = 0; i < c.points.size(); ++i) {
        const sPointSpec& p = c.points[i];
        // Point tags are numbered from 1, and every point writes both anchors.
        out += "<Point" + std::to_string(i + 1) + " position=\"" + pair(p.x, p.y) + "\" left_anchor=\"" +
               pair(p.lx, p.ly) + "\" right_anchor=\"" + pair(p.rx, p.ry) + "\"/>";
    }
    return out + "</" + tag + ">";
}

std::string xmlBody(const sFolderSpec& f) {
    std::string out;
    // Folders are written before curves at every level. Each folder records its own subfolder and
    // curve counts, then its content, recursively.
    for (size_t i = 0; i < f.folders.size(); ++i) {
        const std::string tag = "Folder" + std::to_string(i + 1);
        const sFolderSpec& inner = f.folders[i];
        out += "<" + tag + " name=\"" + inner.name + "\" folder_count=\"" + std::to_string(inner.folders.size()) +
               "\" count=\"" + std::to_string(inner.curves.size()) + "\">" + xmlBody(inner) + "</" + tag + ">";
    }
    for (size_t i = 0; i < f.curves.size(); ++i) out += xmlCurve(f.curves[i], i + 1);
    return out;
}

std::string xmlSet(const sFolderSpec& root) {
    // The root element states the counts of its direct folders and curves.
    return "<CurveSet folder_count=\"" + std::to_string(root.folders.size()) + "\" count=\"" +
           std::to_string(root.curves.size()) + "\">" + xmlBody(root) + "</CurveSet>";
}

// ---- binary writer ----

void putU32(std::string& out, u32 v) {
    // Little-endian: 0x01020304 becomes the bytes 04 03 02 01.
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}
void putF32(std::string& out, f32 v) {
    // memcpy copies the float's bit pattern unchanged into the integer, so the file holds the
    // exact value.
    u32 bits;
    std::memcpy(&bits, &v, 4);
    putU32(out, bits);
}
void putString(std::string& out, const std::string& text) {
    // Strings are a 4-byte length followed by the bytes, with no terminator.
    putU32(out, u32(text.size()));
    out += text;
}

std::string binaryRecord(const sCurveSpec& c) {
    // Record layout: 5 zero bytes, a left code byte and a right code byte, min and max as floats,
    // the point count, then for each point 6 floats and one zero byte. A two-point record is 5 + 2
    // + 8 + 4 + 2 * 25 = 69 bytes.
    std::string out(5, '\0');
    out += char(c.left);
    out += char(c.right);
    putF32(out, c.minValue);
    putF32(out, c.maxValue);
    putU32(out, u32(c.points.size()));
    for (const sPointSpec& p : c.points) {
        for (f32 v : {p.x, p.y, p.lx, p.ly, p.rx, p.ry}) putF32(out, v);
        out += '\0';
    }
    return out;
}

std::string binaryBlocks(const sFolderSpec& f) {
    std::string out;
    // Each block is the folder count, then every folder as name, two zero bytes and its own nested
    // block, then the curve count and every curve as name plus record.
    putU32(out, u32(f.folders.size()));
    for (const sFolderSpec& inner : f.folders) {
        putString(out, inner.name);
        out += std::string(2, '\0');
        out += binaryBlocks(inner);
    }
    putU32(out, u32(f.curves.size()));
    for (const sCurveSpec& c : f.curves) {
        putString(out, c.name);
        out += binaryRecord(c);
    }
    return out;
}

// The header is the 4-byte magic and two zero bytes. For a root with one curve "a", the root
// folder count sits at offset 6, the curve count at 10, and the curve's name length at 14.
std::string binarySet(const sFolderSpec& root) { return std::string("BCRV") + std::string(2, '\0') + binaryBlocks(root); }

// The straight curve (0, 0) -> (1, 2).
sCurveSpec straight(const std::string& name, int left, int right) {
    // Slope 2 with zero anchors, so inside [0, 1] the value is simply 2x.
    sCurveSpec c;
    c.name = name;
    c.points = {{0, 0}, {1, 2}};
    c.left = left;
    c.right = right;
    return c;
}

// Two points dx apart whose anchors bend the segment upwards while x runs evenly with t.
sCurveSpec bent(const std::string& name, f32 dx) {
    // a's right anchor and b's left anchor both rise by 1 and sit a third of dx inward. This shape
    // is used to control how many samples a segment bakes.
    sCurveSpec c;
    c.name = name;
    sPointSpec a{0, 0};
    a.rx = dx / 3;
    a.ry = 1;
    sPointSpec b{dx, 0};
    b.lx = -dx / 3;
    b.ly = 1;
    c.points = {a, b};
    return c;
}

class CurveTest : public mediafixture::MediaTest {
protected:
    // Writes the set in the format and reads it.
    std::unique_ptr<cCurveSet> open(const sFolderSpec& root, bool binary, const std::string& name = "c/set.curve") {
        // Every call writes and reads the same asset name unless given another, so each open
        // replaces the previous file.
        writeAsset(name, binary ? binarySet(root) : xmlSet(root));
        startFiles();
        return std::make_unique<cCurveSet>(LMH::String(name.c_str()));
    }
    static const cCurve& curveOf(const cCurveSet& set, const char* name) {
        // A missing curve records a failure and returns a static default-built cCurve, so the
        // caller keeps going without dereferencing null.
        iCurve* curve = set.getCurve(LMH::String(name));
        EXPECT_NE(curve, nullptr) << name;
        static const cCurve none;
        return curve ? static_cast<const cCurve&>(*curve) : none;
    }
};

// ---- evaluation ----

TEST_F(CurveTest, ExtensionsOnEachSideOfAStraightCurve) {
    // Each case builds its own straight curve c0, c1 and so on from the two extension codes. Loop
    // cases work on the position folded into [0, 1]. For example, right Loop at 1.25 folds to 0.25
    // and gives 0.5, and left Loop at -0.25 folds to 0.75 and gives 1.5. At exactly 0, left Loop
    // gives the end value 2.
    struct sCase {
        int left, right;
        f32 position, expected;
    };
    // PingPong traces: right at 1.5 mirrors to 0.5 and gives 1, and at 2.0 reaches 0. RelativeLoop
    // traces: right at 2.5 is two laps of gain 2 plus the value 1 at 0.5, giving 5; left at -0.5
    // is one lap back, -2 + 1 = -1.
    const sCase cases[] = {
        {0, 0, 0.5f, 1.0f},    // inside: interpolation
        {0, 0, 0.0f, 0.0f},    // Constant holds both ends
        {0, 0, -3.0f, 0.0f},
        {0, 0, 5.0f, 2.0f},
        {1, 1, -1.0f, -2.0f},  // Linear continues the line
        {1, 1, 1.5f, 3.0f},
        {0, 2, 1.0f, 0.0f},    // right Loop at end.x starts again
        {0, 2, 1.25f, 0.5f},
        {2, 0, -0.25f, 1.5f},  // left Loop
        {2, 0, 0.0f, 2.0f},
        {0, 3, 1.0f, 2.0f},    // right PingPong turns at the end
        {0, 3, 1.5f, 1.0f},
        {0, 3, 2.0f, 0.0f},
        {3, 0, -0.25f, 0.5f},  // left PingPong mirrors
        {3, 0, 0.0f, 0.0f},
        {0, 4, 1.0f, 2.0f},    // right RelativeLoop adds the gain per lap
        {0, 4, 2.0f, 4.0f},
        {0, 4, 2.5f, 5.0f},
        {4, 0, -0.5f, -1.0f},  // left RelativeLoop takes it off
        {4, 0, -1.0f, -2.0f},
    };
    sFolderSpec root;
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        root.curves.push_back(straight("c" + std::to_string(i), cases[i].left, cases[i].right));
    // The same cases must hold whether the set is read from xml or binary.
    for (bool binary : {false, true}) {
        std::unique_ptr<cCurveSet> set = open(root, binary);
        for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
            const sCase& c = cases[i];
            EXPECT_FLOAT_EQ(curveOf(*set, ("c" + std::to_string(i)).c_str()).evaluate(c.position), c.expected)
                << "case " << i << (binary ? " binary" : " xml");
        }
    }
}

TEST_F(CurveTest, ResultsAreClampedWithTheMinimumFirst) {
    struct sCase {
        f32 minValue, maxValue, position, expected;
    };
    // Traces on 2x: 0.1 gives 0.2, raised to 0.5; 0.9 gives 1.8, cut to 1.5; 9.0 holds the end at
    // 2 under Constant, then is cut to 1.5. In the last case, 0.5 gives 1.0, which ends as 3
    // although the maximum is 1.
    const sCase cases[] = {
        {0.5f, 1.5f, 0.1f, 0.5f}, {0.5f, 1.5f, 0.9f, 1.5f}, {0.5f, 1.5f, 0.5f, 1.0f},
        {0.5f, 1.5f, 9.0f, 1.5f}, {3.0f, 1.0f, 0.5f, 3.0f},  // a minimum above the maximum wins
    };
    sFolderSpec root;
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        sCurveSpec c = straight("c" + std::to_string(i), 0, 0);
        c.clamp = true;
        c.minValue = cases[i].minValue;
        c.maxValue = cases[i].maxValue;
        root.curves.push_back(c);
    }
    std::unique_ptr<cCurveSet> set = open(root, false);
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        EXPECT_FLOAT_EQ(curveOf(*set, ("c" + std::to_string(i)).c_str()).evaluate(cases[i].position), cases[i].expected)
            << "case " << i;
}

TEST_F(CurveTest, UnknownExtensionsGiveZeroInBinaryAndConstantInXml) {
    sFolderSpec root;
    // Binary codes 9 and 5 name no extension. Outside [0, 1] the curve gives 0 instead of an end
    // value, while inside it still interpolates, so 0.5 gives 1.
    sCurveSpec code = straight("code", 9, 5);
    root.curves.push_back(code);
    sCurveSpec clamped = straight("clamped", 9, 0);
    clamped.clamp = true;
    clamped.minValue = 0.25f;
    root.curves.push_back(clamped);
    std::unique_ptr<cCurveSet> binary = open(root, true);
    EXPECT_EQ(curveOf(*binary, "code").evaluate(-1.0f), 0.0f);
    EXPECT_EQ(curveOf(*binary, "code").evaluate(3.0f), 0.0f);
    EXPECT_FLOAT_EQ(curveOf(*binary, "code").evaluate(0.5f), 1.0f);
    // The unknown left code gives 0 at -1, and the minimum 0.25 then lifts it, so clamping also
    // applies to the result of an extension.
    EXPECT_EQ(curveOf(*binary, "clamped").evaluate(-1.0f), 0.25f);

    sFolderSpec names;
    sCurveSpec lower = straight("lower", 0, 0);
    // "linear" differs from "Linear" only in case, and "Bounce" is no name at all. Both are read
    // as Constant, so -1 gives the start value 0 and 4 gives the end value 2.
    lower.leftText = "linear";  // names match exactly
    lower.rightText = "Bounce";
    names.curves.push_back(lower);
    std::unique_ptr<cCurveSet> xml = open(names, false);
    EXPECT_EQ(curveOf(*xml, "lower").getLeftExtension(), CE_CONSTANT);
    EXPECT_EQ(curveOf(*xml, "lower").evaluate(-1.0f), 0.0f);
    EXPECT_EQ(curveOf(*xml, "lower").evaluate(4.0f), 2.0f);
}

TEST_F(CurveTest, CurvesWithFewerThanTwoPointsAreFlat) {
    sFolderSpec root;
    sCurveSpec none;
    none.name = "none";
    // Linear on both sides of a curve with no points, and Loop on the one-point curve, make no
    // difference: both curves stay flat.
    none.left = none.right = 1;
    root.curves.push_back(none);
    sCurveSpec noneClamped = none;
    noneClamped.name = "none_clamped";
    noneClamped.clamp = true;
    noneClamped.minValue = 1.0f;
    root.curves.push_back(noneClamped);
    sCurveSpec one;
    one.name = "one";
    // A single point at x 0.5 with y 3 evaluates to 3 everywhere, whatever its anchors.
    one.points = {{0.5f, 3.0f, -1, 1, 1, 1}};
    one.left = one.right = 2;
    root.curves.push_back(one);
    for (bool binary : {false, true}) {
        std::unique_ptr<cCurveSet> set = open(root, binary);
        for (f32 p : {-5.0f, 0.0f, 0.5f, 7.0f}) {
            EXPECT_EQ(curveOf(*set, "none").evaluate(p), 0.0f) << p;
            EXPECT_EQ(curveOf(*set, "none_clamped").evaluate(p), 1.0f) << p;
            EXPECT_EQ(curveOf(*set, "one").evaluate(p), 3.0f) << p;
        }
        // A curve with no points still holds exactly one sample.
        EXPECT_EQ(curveOf(*set, "none").getSamples().size(), 1u);
        EXPECT_EQ(curveOf(*set, "one").getRange(), sVector2(0.5f, 0.5f));
        // The one-point curve was written with Loop but reads back as Constant.
        EXPECT_EQ(curveOf(*set, "one").getRightExtension(), CE_CONSTANT);
    }
}

// ---- baking ----

TEST_F(CurveTest, SegmentsBakeTheirSampleCounts) {
    // Traces from the cases: a 0.02-wide bent segment bakes 2 samples, 0.25 bakes 14, 0.5 bakes
    // 26, and 2.0 still bakes 26. The straight curve and the chord case, whose anchors lie on the
    // line, bake only 2.
    struct sCase {
        const char* name;
        sCurveSpec curve;
        size_t samples;
    };
    sCurveSpec chord;
    chord.name = "chord";
    chord.points = {{0, 0, 0, 0, 0.3f, 0.3f}, {1, 1, -0.3f, -0.3f, 0, 0}};
    const sCase cases[] = {
        {"short", bent("short", 0.02f), 2},  // only the segment's start, then the last point
        {"quarter", bent("quarter", 0.25f), 14},
        {"half", bent("half", 0.5f), 26},
        {"long", bent("long", 2.0f), 26},
        {"straight", straight("straight", 0, 0), 2},
        {"chord", chord, 2},
    };
    sFolderSpec root;
    for (const sCase& c : cases) root.curves.push_back(c.curve);
    for (bool binary : {false, true}) {
        std::unique_ptr<cCurveSet> set = open(root, binary);
        for (const sCase& c : cases) {
            const cCurve& curve = curveOf(*set, c.name);
            EXPECT_EQ(curve.getSamples().size(), c.samples) << c.name;
            // The last sample is always exactly the last point, whatever the segment produced
            // before it.
            EXPECT_EQ(curve.getSamples().back(), sVector2(c.curve.points.back().x, c.curve.points.back().y)) << c.name;
        }
    }
    // The bent half unit rises above its straight chord in the middle.
    std::unique_ptr<cCurveSet> set = open(root, false);
    // Both ends of the half segment are at y 0, so any value above 0.5 at its middle comes from
    // the anchors lifting it.
    EXPECT_GT(curveOf(*set, "half").evaluate(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(curveOf(*set, "straight").evaluate(0.75f), 1.5f);
}

TEST_F(CurveTest, SamplesThatRunBackwardsOrPastTheSegmentAreDropped) {
    sCurveSpec back;
    back.name = "back";
    // back's right anchor points to x -1, before the segment's start, so early samples would move
    // backwards in x. past's second point has its left anchor at +1, so the first segment would
    // overshoot x = 1.
    back.points = {{0, 0, 0, 0, -1, 1}, {1, 0}};
    sCurveSpec past;
    past.name = "past";
    past.points = {{0, 0}, {1, 0, 1, 0, 0, 0}, {2, 1}};
    sFolderSpec root;
    root.curves = {back, past};
    std::unique_ptr<cCurveSet> set = open(root, true);
    for (const char* name : {"back", "past"}) {
        const std::vector<sVector2>& samples = curveOf(*set, name).getSamples();
        ASSERT_GE(samples.size(), 2u) << name;
        // Samples never decrease in x, so the offending ones must have been dropped rather than
        // kept in order.
        for (size_t i = 1; i < samples.size(); ++i) EXPECT_LE(samples[i - 1].x, samples[i].x) << name << " " << i;
        EXPECT_EQ(samples.front(), sVector2(0, 0)) << name;
    }
    const std::vector<sVector2>& backSamples = curveOf(*set, "back").getSamples();
    EXPECT_LT(backSamples.size(), 51u);  // 50 computed + the last point, some dropped
    EXPECT_EQ(backSamples.back(), sVector2(1, 0));
    // Nothing of the first segment lies beyond its end point.
    const std::vector<sVector2>& pastSamples = curveOf(*set, "past").getSamples();
    size_t firstSegment = 0;
    while (firstSegment < pastSamples.size() && pastSamples[firstSegment] != sVector2(1, 0)) ++firstSegment;
    ASSERT_LT(firstSegment, pastSamples.size());
    for (size_t i = 0; i < firstSegment; ++i) EXPECT_LT(pastSamples[i].x, 1.0f) << i;
    EXPECT_LT(firstSegment, 50u);
    EXPECT_EQ(pastSamples.back(), sVector2(2, 1));
}

TEST_F(CurveTest, BothFormatsOfTheSameCurvesBakeAlike) {
    sFolderSpec root;
    root.curves = {bent("a", 0.37f), bent("b", 1.3f), straight("c", 1, 4)};
    sCurveSpec wavy;
    wavy.name = "wavy";
    wavy.points = {{0, 0, 0, 0, 0.1f, 0.7f}, {0.6f, 1, -0.2f, 0.1f, 0.2f, -0.1f}, {1.7f, -0.5f, -0.3f, 0.4f, 0, 0}};
    root.curves.push_back(wavy);
    std::unique_ptr<cCurveSet> xml = open(root, false, "c/x.curve");
    std::unique_ptr<cCurveSet> binary = open(root, true, "c/b.curve");
    // getFormat reports which reader was used for each file.
    EXPECT_EQ(xml->getFormat(), u32(cCurveSet::FORMAT_XML));
    EXPECT_EQ(binary->getFormat(), u32(cCurveSet::FORMAT_BINARY));
    for (const char* name : {"a", "b", "c", "wavy"}) {
        const cCurve& x = curveOf(*xml, name);
        const cCurve& b = curveOf(*binary, name);
        ASSERT_EQ(x.getSamples().size(), b.getSamples().size()) << name;
        // EXPECT_EQ rather than a tolerance is used here: thanks to the nine-digit xml numbers
        // both files carry the same floats, so baking must match bit for bit.
        for (size_t i = 0; i < x.getSamples().size(); ++i) EXPECT_EQ(x.getSamples()[i], b.getSamples()[i]) << name << i;
        for (f32 p : {-0.7f, 0.0f, 0.33f, 1.0f, 2.9f}) EXPECT_EQ(x.evaluate(p), b.evaluate(p)) << name << " " << p;
    }
}

// ---- names ----

TEST_F(CurveTest, FoldersGiveDottedLowerCaseNames) {
    // Names join the folder path and the curve name with dots, in lower case. Look-ups ignore
    // case, so the three curves become top, menu.appear and menu.buttons.appear.
    sFolderSpec buttons;
    buttons.name = "Buttons";
    buttons.curves = {straight("Appear", 0, 0)};
    sFolderSpec menu;
    menu.name = "Menu";
    menu.folders = {buttons};
    menu.curves = {straight("Appear", 0, 0)};
    sFolderSpec unnamed;  // skipped with what it holds
    unnamed.curves = {straight("Lost", 0, 0)};
    sFolderSpec root;
    root.folders = {menu};
    root.curves = {straight("Top", 0, 0)};
    for (bool binary : {false, true}) {
        sFolderSpec tree = root;
        if (!binary) {
            // Xml entries without a name are passed over.
            tree.folders.push_back(unnamed);
            tree.curves.push_back(straight("", 0, 0));
        }
        std::unique_ptr<cCurveSet> set = open(tree, binary);
        // The unnamed folder, its curve "Lost" and the unnamed curve add nothing, so the count
        // stays 3.
        EXPECT_EQ(set->getCurveCount(), 3u);
        iCurve* appear = set->getCurve(LMH::String("menu.appear"));
        EXPECT_NE(appear, nullptr);
        EXPECT_EQ(set->getCurve(LMH::String("Menu.Appear")), appear);
        EXPECT_NE(set->getCurve(LMH::String("MENU.BUTTONS.appear")), nullptr);
        // The same curve name in a deeper folder is a distinct curve.
        EXPECT_NE(set->getCurve(LMH::String("menu.buttons.appear")), appear);
        EXPECT_NE(set->getCurve(LMH::String("top")), nullptr);
        for (const char* missing : {"appear", "buttons.appear", "menu", "lost", ".lost", ""})
            EXPECT_EQ(set->getCurve(LMH::String(missing)), nullptr) << missing;
    }
}

TEST_F(CurveTest, XmlEntriesAreTakenByNumberUpToTheCount) {
    const std::string point = "<Point1 position=\"0,1\" left_anchor=\"0,0\" right_anchor=\"0,0\"/>";
    auto curve = [&](const std::string& tag, const std::string& name) {
        return "<" + tag + " name=\"" + name + "\" point_count=\"1\">" + point + "</" + tag + ">";
    };
    // Xml entries are found by tag number. Curve3 is still found with Curve2 absent. Curve07 and
    // the bare Curve tag match no number. Folder2 within folder_count 2 is taken, but its Curve2
    // lies beyond its count of 1. Folder3 lies beyond the root's folder_count. The root tag's
    // name, S, plays no part, and a count far above the entries present yields only those present.
    writeAsset("c/gaps.curve", "<S folder_count=\"2\" count=\"4000000000\">" + curve("Curve3", "Three") +
                                   curve("Curve1", "One") + curve("Curve07", "Padded") + curve("Curve", "Bare") +
                                   "<Folder2 name=\"F\" count=\"1\">" + curve("Curve1", "In") + curve("Curve2", "Over") +
                                   "</Folder2><Folder3 name=\"G\" count=\"1\">" + curve("Curve1", "Out") + "</Folder3></S>");
    startFiles();
    cCurveSet set(LMH::String("c/gaps.curve"));
    std::vector<LMH::String> names;
    set.getCurveNames(names);
    std::vector<std::string> texts;
    for (const LMH::String& name : names) texts.push_back(name.toUtf8());
    // The expected list follows the order getCurveNames fills names in.
    EXPECT_EQ(texts, std::vector<std::string>({"f.in", "one", "three"}));
}

// ---- errors ----

TEST_F(CurveTest, DamagedFilesThrowTheirMessages) {
    // good is the six-byte header, folder count 0 at offset 6 and curve count 1 at 10, followed by
    // the curve "a" whose name length starts at 14.
    sFolderSpec root;
    root.curves = {straight("a", 0, 0)};
    const std::string good = binarySet(root);
    sFolderSpec folder;
    folder.name = "F";
    sFolderSpec nested;
    nested.folders = {folder};
    std::string emptyFolder = binarySet(nested);
    // The folder's name, cleared: the count stays, the bytes go.
    const size_t at = emptyFolder.find("\x01\0\0\0F", 0, 5);
    ASSERT_NE(at, std::string::npos);
    emptyFolder.replace(at, 5, std::string("\0\0\0\0", 4));
    std::string emptyCurve = good;
    // Bytes 14..18 are the name length and "a". Four zero bytes replace them, leaving an empty
    // name with the record right after it.
    emptyCurve.replace(14, 5, std::string("\0\0\0\0", 4));

    struct sCase {
        const char* what;
        std::string bytes;
        std::string message;
    };
    const std::string named = "Invalid curve file format: 'c/bad.curve'";
    // Byte counts: the root folder count cut to 2 bytes (8 in all); the curve count cut to 3 (13);
    // counts 0 and 2 with no entries (14). 36 = 14 + 5 name bytes + 5 zero bytes + 2 codes + 8
    // limits + half of the point count. Cuts inside a curve's points give the message without the
    // file name, while the others name the file.
    const sCase cases[] = {
        {"missing point", "<S count=\"1\"><Curve1 name=\"a\" point_count=\"2\"><Point1 position=\"0,0\"/></Curve1></S>",
         "Can't load the curve points."},
        {"short root folder count", std::string("BCRV\0\0\1\0", 8), named},
        {"short curve count", std::string("BCRV\0\0\0\0\0\0\0\0\1", 13), named},
        {"entries missing", std::string("BCRV\0\0\0\0\0\0\2\0\0\0", 14), named},
        {"empty folder name", emptyFolder, named},
        {"empty curve name", emptyCurve, named},
        {"short point", good.substr(0, good.size() - 3), "Invalid curve file format"},
        {"short point count", good.substr(0, 14 + 5 + 5 + 2 + 8 + 2), "Invalid curve file format"},
        {"just the magic", "BCRV", named},
    };
    for (const sCase& c : cases) {
        writeAsset("c/bad.curve", c.bytes);
        startFiles();
        EXPECT_EQ(messageOf([] { cCurveSet set(LMH::String("c/bad.curve")); }), c.message) << c.what;
    }
}

TEST_F(CurveTest, WithoutTheMagicAFileIsReadAsXml) {
    // Only the first four bytes decide the format, so "BCRX" goes to the xml reader. Its error
    // message does not mention curves.
    writeAsset("c/odd.curve", "BCRX\0\0\0\0");
    // An xml root element that happens to be named BCRV is still xml, because the magic is checked
    // on the raw bytes.
    writeAsset("c/plain.curve", "<BCRV count=\"0\"/>");
    startFiles();
    const std::string message = messageOf([] { cCurveSet set(LMH::String("c/odd.curve")); });
    EXPECT_NE(message, "(nothing thrown)");
    EXPECT_EQ(message.find("curve"), std::string::npos) << message;
    cCurveSet plain(LMH::String("c/plain.curve"));
    EXPECT_EQ(plain.getFormat(), u32(cCurveSet::FORMAT_XML));
    EXPECT_EQ(plain.getCurveCount(), 0u);
    // A file that does not exist throws as well.
    EXPECT_NE(messageOf([] { cCurveSet set(LMH::String("c/missing.curve")); }), "(nothing thrown)");
}

// ---- reload ----

TEST_F(CurveTest, ReloadKeepsTheCurvesStillInTheFile) {
    // In both formats the curve is updated in place: the same iCurve pointer stays valid and now
    // reads the new data.
    for (bool binary : {false, true}) {
        sFolderSpec before;
        before.curves = {straight("Kept", 0, 0), straight("Gone", 0, 0)};
        std::unique_ptr<cCurveSet> set = open(before, binary);
        iCurve* kept = set->getCurve(LMH::String("kept"));
        ASSERT_NE(kept, nullptr);
        EXPECT_FLOAT_EQ(kept->evaluate(0.5f), 1.0f);

        sFolderSpec after;
        // "KEPT" matches "kept" because names are folded to lower case. The new data is Linear on
        // both sides and ends at y 4, so the slope is 4: 0.5 gives 2, and 2.0 continues the line
        // to 8.
        sCurveSpec changed = straight("KEPT", 1, 1);
        changed.points[1].y = 4;
        after.curves = {changed, straight("New", 0, 0)};
        writeAsset("c/set.curve", binary ? binarySet(after) : xmlSet(after));
        set->reload();
        EXPECT_EQ(set->getCurve(LMH::String("kept")), kept);
        EXPECT_FLOAT_EQ(kept->evaluate(0.5f), 2.0f);
        EXPECT_FLOAT_EQ(kept->evaluate(2.0f), 8.0f);
        // A curve no longer in the file is removed, and a new one is added.
        EXPECT_EQ(set->getCurve(LMH::String("gone")), nullptr);
        EXPECT_NE(set->getCurve(LMH::String("new")), nullptr);
        EXPECT_EQ(set->getCurveCount(), 2u);
    }
}

TEST_F(CurveTest, AFailedReloadKeepsWhatItReadAndEveryOldCurve) {
    sFolderSpec before;
    before.curves = {straight("a", 0, 0), straight("b", 0, 0)};
    std::unique_ptr<cCurveSet> set = open(before, true);
    iCurve* a = set->getCurve(LMH::String("a"));

    sFolderSpec after;
    sCurveSpec changed = straight("a", 0, 0);
    changed.points[1].y = 6;
    after.curves = {changed, straight("c", 0, 0)};
    const std::string bytes = binarySet(after);
    // Cutting 10 bytes ends the file inside the record of c, the last curve written. By then a has
    // already been read.
    writeAsset("c/set.curve", bytes.substr(0, bytes.size() - 10));
    EXPECT_EQ(messageOf([&] { set->reload(); }), "Invalid curve file format");
    EXPECT_EQ(set->getCurve(LMH::String("a")), a);
    // The failed reload keeps a's new end value of 6. b stays although the new file lacks it.
    EXPECT_FLOAT_EQ(a->evaluate(1.0f), 6.0f);
    EXPECT_NE(set->getCurve(LMH::String("b")), nullptr);
    EXPECT_EQ(set->getCurve(LMH::String("c")), nullptr);  // only whole curves join
}

// ---- through the resource manager ----

TEST_F(CurveTest, TheResourceManagerFindsCurvesBySetAndName) {
    // The binary and the xml file hold the same tree, one curve at menu.appear.
    sFolderSpec menu;
    menu.name = "Menu";
    menu.curves = {straight("Appear", 0, 0)};
    sFolderSpec root;
    root.folders = {menu};
    writeAsset("anim/ui.curve", binarySet(root));
    writeAsset("anim/more.curve", xmlSet(root));
    startFiles();
    cResourceManager manager{sResourceFactories()};
    EXPECT_EQ(manager.getExtensionKind(LMH::String("curve")), u32(RK_CURVE_SET));
    // Loading the folder "anim" loads every asset in it, and each file ends with one reference.
    manager.load(LMH::String("anim"));
    EXPECT_EQ(manager.getReferenceCount(LMH::String("anim/ui.curve")), 1u);
    // The set path and the curve name are both matched without regard to case.
    iCurve* appear = manager.getCurveSet(LMH::String("Anim/UI.curve"), LMH::String("Menu.Appear"));
    ASSERT_NE(appear, nullptr);
    EXPECT_EQ(manager.getCurve(LMH::String("anim/ui.curve"), LMH::String("menu.appear")), appear);
    EXPECT_NE(manager.getCurve(LMH::String("anim/more.curve"), LMH::String("menu.appear")), nullptr);
    EXPECT_EQ(manager.getCurve(LMH::String("anim/ui.curve"), LMH::String("appear")), nullptr);
    manager.reload(LMH::String("anim/ui.curve"));
    // Reloading through the manager keeps the same curve object, as cCurveSet::reload does.
    EXPECT_EQ(manager.getCurve(LMH::String("anim/ui.curve"), LMH::String("menu.appear")), appear);
    manager.unload(LMH::String("anim"));
    // After unload a look-up throws instead of returning null.
    EXPECT_EQ(messageOf([&] { manager.getCurve(LMH::String("anim/ui.curve"), LMH::String("menu.appear")); }),
              "Resource 'anim/ui.curve' is not loaded.");
}

}  // namespace

namespace {

// Folders nested depth deep, the innermost holding one curve.
sFolderSpec nestedFolders(int depth) {
    // Built from the inside out: the innermost folder holds the curve a, and each loop pass wraps
    // it in one more folder named f. Depth 64 gives the name f. repeated 64 times followed by a.
    sFolderSpec folder;
    folder.name = "f";
    folder.curves = {straight("a", 0, 0)};
    for (int i = 1; i < depth; ++i) {
        sFolderSpec outer;
        outer.name = "f";
        outer.folders = {folder};
        folder = outer;
    }
    sFolderSpec root;
    root.folders = {folder};
    return root;
}

}  // namespace

TEST_F(CurveTest, FoldersNestedTooDeepAreADamagedFile) {
    for (const bool binary : {false, true}) {
        // 64 levels still read in both formats, while 65 are rejected with the damaged-file
        // message that names the file.
        const sFolderSpec shallow = nestedFolders(64);
        writeAsset("c/deep.curve", binary ? binarySet(shallow) : xmlSet(shallow));
        startFiles();
        std::string dotted;
        // The dotted path repeats f. once for each of the 64 folders before the curve's own name.
        for (int i = 0; i < 64; ++i) dotted += "f.";
        {
            cCurveSet set(LMH::String("c/deep.curve"));
            EXPECT_NE(set.getCurve(LMH::String::fromUtf8((dotted + "a").c_str())), nullptr) << binary;
        }
        const sFolderSpec deep = nestedFolders(65);
        writeAsset("c/deep.curve", binary ? binarySet(deep) : xmlSet(deep));
        startFiles();
        EXPECT_EQ(messageOf([] { cCurveSet set(LMH::String("c/deep.curve")); }),
                  "Invalid curve file format: 'c/deep.curve'")
            << binary;
    }
}
