/*
 * Checks the value types by exact cases: vector to point conversion, rotation and normalizing, 3×3
 * matrix transforms, composition and inversion, packed colour conversion, and fromString for
 * points, vectors, rects and colours. Each table pairs an input with its expected result. The
 * parsing tables start from a recognizable target value, so fields left untouched after a failure
 * can be seen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Color.h"
#include "core/Matrix3.h"
#include "core/Rect.h"
#include "core/String.h"
#include "core/Vector.h"

using LMH::String;

namespace {

// Float π; its rounding is why the rotation checks use tolerances.
const f32 kPi = 3.14159265358979f;

// Flattens both matrices so a failure names the element. A tolerance of 0 requires equal values.
void expectMatrixNear(const sMatrix3& a, const sMatrix3& b, f32 tolerance) {
    const f32 ea[] = {a.m0, a.m1, a.m2, a.m3, a.m4, a.m5, a.m6, a.m7, a.m8};
    const f32 eb[] = {b.m0, b.m1, b.m2, b.m3, b.m4, b.m5, b.m6, b.m7, b.m8};
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(ea[i], eb[i], tolerance) << "element m" << i;
}

}  // namespace

TEST(VectorTest, PointFromVectorTruncatesTowardZero) {
    struct Case {
        sVector2 in;
        sPoint out;
    } cases[] = {
        {{1.9f, -1.9f}, {1, -1}},
        {{-0.5f, 0.5f}, {0, 0}},
        {{-3.0f, 7.99f}, {-3, 7}},
        // Beyond the int range and NaN: clamped, and 0 (a plain conversion is undefined).
        {{std::numeric_limits<f32>::quiet_NaN(), -std::numeric_limits<f32>::quiet_NaN()}, {0, 0}},
        {{std::numeric_limits<f32>::infinity(), -std::numeric_limits<f32>::infinity()}, {2147483647, -2147483647 - 1}},
        {{3e9f, -3e9f}, {2147483647, -2147483647 - 1}},
        {{2147483648.0f, -2147483648.0f}, {2147483647, -2147483647 - 1}},
        // The largest floats below 2^31 still convert exactly.
        {{2147483520.0f, -2147483520.0f}, {2147483520, -2147483520}},
    };
    // 2147483648.0f is 2^31, one past the int maximum, so it clamps to 2147483647, while its
    // negation is exactly the int minimum and converts as is.
    for (const Case& c : cases) EXPECT_EQ(sPoint(c.in), c.out) << c.in.x << "," << c.in.y;
    EXPECT_EQ(sPoint(-7, 7) / 2, sPoint(-3, 3));  // integer division truncates too
}

TEST(VectorTest, RotateIsCounterClockwiseInMathAxes) {
    sVector2 v(1.0f, 0.0f);
    v.rotate(kPi / 2);
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_NEAR(v.y, 1.0f, 1e-6f);
    v = sVector2(2.0f, 1.0f);
    v.rotate(kPi);
    EXPECT_NEAR(v.x, -2.0f, 1e-5f);
    EXPECT_NEAR(v.y, -1.0f, 1e-5f);
}

TEST(VectorTest, NormalizeVariants) {
    EXPECT_EQ(sVector2(3.0f, 4.0f).normalized(), sVector2(0.6f, 0.8f));
    // normalized() guards the zero vector and returns zero, unlike normalize() further down.
    EXPECT_EQ(sVector2(0.0f, 0.0f).normalized(), sVector2(0.0f, 0.0f));
    sVector2 zero;
    zero.normalizeSafe();
    EXPECT_EQ(zero, sVector2(0.0f, 0.0f));
    zero.normalize();  // no zero test: the length division gives NaN
    EXPECT_TRUE(std::isnan(zero.x));
}

TEST(VectorTest, ArithmeticMixesScalarsAndComponents) {
    sVector2 a(2.0f, -3.0f);
    EXPECT_EQ(2.0f * a, a * 2.0f);
    // Vector times vector multiplies per component: (2 × 3, -3 × 2).
    EXPECT_EQ(a * sVector2(3.0f, 2.0f), sVector2(6.0f, -6.0f));
    sVector2 b = a;
    b /= sVector2(2.0f, -3.0f);
    EXPECT_EQ(b, sVector2(1.0f, 1.0f));
    EXPECT_EQ(-a + a, sVector2());
    EXPECT_EQ(sVector2(sPoint(4, -5)), sVector2(4.0f, -5.0f));
    // Widening to sVector3 sets z to 0.
    EXPECT_FALSE(sVector3(sVector2(1.0f, 2.0f)) != sVector3(1.0f, 2.0f, 0.0f));
}

TEST(MatrixTest, TransformIsRowVectorTimesMatrix) {
    sMatrix3 m(2, 3, 0, 5, 7, 0, 11, 13, 1);
    sVector2 v(1.5f, -2.0f);
    // The translation sits in m6 and m7: x' = 1.5 × 2 − 2 × 5 + 11 = 4 and y' = 1.5 × 3 − 2 × 7 +
    // 13 = 3.5.
    sVector2 expected(1.5f * 2 + -2.0f * 5 + 11, 1.5f * 3 + -2.0f * 7 + 13);
    EXPECT_EQ(v * m, expected);
    v.transform(m);
    EXPECT_EQ(v, expected);
}

TEST(MatrixTest, OperationsPostMultiply) {
    // Translate first, then rotate a quarter turn about the origin: (0, 0) -> (10, 0) -> (0, 10).
    sMatrix3 m(sVector2(10.0f, 0.0f));
    m.rotate(kPi / 2);
    sVector2 p = sVector2() * m;
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.y, 10.0f, 1e-5f);

    // The scale applies after the translation: (1, 1) -> (6, 7) -> (12, 21).
    sMatrix3 s(sVector2(5.0f, 6.0f));
    s.scale(2.0f, 3.0f);
    EXPECT_EQ(sVector2(1.0f, 1.0f) * s, sVector2(12.0f, 21.0f));

    // Rotating the matrix agrees with rotating the vector.
    sMatrix3 r;
    r.rotate(0.7f);
    sVector2 a(3.0f, -1.0f), b = a;
    b.rotate(0.7f);
    EXPECT_NEAR((a * r).x, b.x, 1e-5f);
    EXPECT_NEAR((a * r).y, b.y, 1e-5f);
}

TEST(MatrixTest, InverseTimesMatrixIsIdentity) {
    sMatrix3 m(sVector2(-4.0f, 9.0f));
    m.rotate(0.9f);
    m.scale(2.5f, 0.5f);
    sMatrix3 inv;
    m.inverse(inv);
    // Checked in both orders, with a tolerance for the float rounding of the rotation.
    expectMatrixNear(inv * m, sMatrix3(), 1e-5f);
    expectMatrixNear(m * inv, sMatrix3(), 1e-5f);

    sMatrix3 inPlace = m;
    inPlace.invert();
    // Zero tolerance: invert in place gives exactly the values that inverse writes to a separate
    // output.
    expectMatrixNear(inPlace, inv, 0.0f);
    sMatrix3 aliased = m;
    aliased.inverse(aliased);  // the output may be the matrix itself
    expectMatrixNear(aliased, inv, 0.0f);
}

TEST(ColorTest, PackedConversions) {
    // Packed as ARGB: alpha 0x80 becomes 128 / 255 ≈ 0.50196, and red 0xFF becomes 1.
    sColor c(0x80FF0000u);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.0f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    EXPECT_NEAR(c.a, 0.50196f, 1e-5f);

    struct Case {
        sColor in;
        u32 out;
    } cases[] = {
        {{1.5f, -0.2f, 0.5f, 1.0f}, 0xFFFF007Fu},  // clamped, then truncated
        {{0.0f, 0.0f, 0.0f, 0.0f}, 0x00000000u},
        {{std::numeric_limits<f32>::quiet_NaN(), 1.0f, 1.0f, 1.0f}, 0xFF00FFFFu},
        {{0.999f, 0.0039f, 0.004f, 2.0f}, 0xFFFE0001u},
    };
    // Each channel is clamped to 0..1, multiplied by 255 and truncated. 0.5 gives 127.5, so 0x7F;
    // 0.999 gives 254.7, so 0xFE; 0.004 gives 1.02, so 0x01; 0.0039 gives 0.99, so 0; NaN gives 0.
    for (const Case& k : cases) EXPECT_EQ(colorToARGB(k.in), k.out) << std::hex << k.out;

    // Round trips: each byte over 255, multiplied back and truncated, lands on the same byte.
    for (u32 packed : {0x80FF0000u, 0x12345678u, 0xFFFFFFFFu, 0x00010203u})
        EXPECT_EQ(colorToARGB(sColor(packed)), packed) << std::hex << packed;
}

// ---- fromString ----

TEST(ValueFromStringTest, Point) {
    struct Case {
        const char* text;
        bool ok;
        sPoint out;
    } cases[] = {
        {"12,34", true, {12, 34}},
        {"12 34", true, {12, 34}},   // any one character separates
        {"-3;4", true, {-3, 4}},
        {"7", false, {7, -1}},       // the missing value keeps the target's
        {"a,b", false, {-1, -1}},
        {"", false, {-1, -1}},
        {"5,,6", false, {5, -1}},    // exactly one separator
    };
    // Reads an integer, exactly one separator character, then an integer. Fields read before a
    // failure keep their new value, and the rest keep the target's.
    for (const Case& c : cases) {
        sPoint p(-1, -1);
        // In "5,,6" the second comma sits where a number must start, so y stays -1 and the result
        // is false.
        EXPECT_EQ(LMH::fromString(String(c.text), p), c.ok) << c.text;
        EXPECT_EQ(p, c.out) << c.text;
    }
}

TEST(ValueFromStringTest, Vector2) {
    struct Case {
        const char* text;
        bool ok;
        sVector2 out;
    } cases[] = {
        {"1.5,-2.25", true, {1.5f, -2.25f}},
        {"1e2, 3", true, {100.0f, 3.0f}},  // blanks before a number are skipped by the number
        {"0.5", false, {0.5f, 9.0f}},
        {"", false, {9.0f, 9.0f}},
    };
    // The same shape with floats: "0.5" sets x and then fails on the missing y, which keeps 9.
    for (const Case& c : cases) {
        sVector2 v(9.0f, 9.0f);
        EXPECT_EQ(LMH::fromString(String(c.text), v), c.ok) << c.text;
        EXPECT_EQ(v, c.out) << c.text;
    }
}

TEST(ValueFromStringTest, RectKeepsFieldsAfterAFailure) {
    struct Case {
        const char* text;
        bool ok;
        sRect out;
    } cases[] = {
        {"1,2,3,4", true, {1, 2, 3, 4}},
        {"1,2,x,4", false, {1, 2, 8, 8}},
        {"1,2,3", false, {1, 2, 3, 8}},
        {"", false, {8, 8, 8, 8}},
    };
    // Four integers are read in order until one fails. "1,2,x,4" sets left and top, fails at right
    // and never reaches bottom, so both of those stay 8.
    for (const Case& c : cases) {
        sRect r(8, 8, 8, 8);
        EXPECT_EQ(LMH::fromString(String(c.text), r), c.ok) << c.text;
        EXPECT_EQ(r.left, c.out.left) << c.text;
        EXPECT_EQ(r.top, c.out.top) << c.text;
        EXPECT_EQ(r.right, c.out.right) << c.text;
        EXPECT_EQ(r.bottom, c.out.bottom) << c.text;
    }
}

TEST(ValueFromStringTest, ColorFromFloatsOrPacked) {
    const f32 k = 0.25f;  // the target's value before each read
    struct Case {
        const char* text;
        bool ok;
        sColor out;
    } cases[] = {
        {"0x80FF0000", true, sColor(0x80FF0000u)},
        {"0X0000FF00", true, sColor(0x0000FF00u)},
        {"0xZZ", false, {k, k, k, k}},
        {"0.5,0,1,0.75", true, {0.5f, 0.0f, 1.0f, 0.75f}},
        {"1 1 1 1", true, {1.0f, 1.0f, 1.0f, 1.0f}},
        {"0.5,0.1", false, {0.5f, 0.1f, k, k}},  // missing components keep the target's
        {"", false, {k, k, k, k}},
    };
    // A 0x or 0X prefix reads one packed value; otherwise four floats are read with any one
    // character between them. "0xZZ" leaves every component at k.
    for (const Case& c : cases) {
        sColor color(k, k, k, k);
        EXPECT_EQ(LMH::fromString(String(c.text), color), c.ok) << c.text;
        EXPECT_FLOAT_EQ(color.r, c.out.r) << c.text;
        EXPECT_FLOAT_EQ(color.g, c.out.g) << c.text;
        EXPECT_FLOAT_EQ(color.b, c.out.b) << c.text;
        EXPECT_FLOAT_EQ(color.a, c.out.a) << c.text;
    }
}
