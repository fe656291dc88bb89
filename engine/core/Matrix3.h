#pragma once
#include "core/Vector.h"

// Row-major 3x3 matrix for row vectors multiplied from the left: m6 and m7 hold the translation.
struct sMatrix3 {
    f32 m0, m1, m2;
    f32 m3, m4, m5;
    f32 m6, m7, m8;

    sMatrix3() : m0(1), m1(0), m2(0), m3(0), m4(1), m5(0), m6(0), m7(0), m8(1) {}
    sMatrix3(f32 a0, f32 a1, f32 a2, f32 a3, f32 a4, f32 a5, f32 a6, f32 a7, f32 a8)
        : m0(a0), m1(a1), m2(a2), m3(a3), m4(a4), m5(a5), m6(a6), m7(a7), m8(a8) {}
    // The translation by t.
    explicit sMatrix3(const sVector2& t) : m0(1), m1(0), m2(0), m3(0), m4(1), m5(0), m6(t.x), m7(t.y), m8(1) {}

    sMatrix3 operator*(const sMatrix3& b) const {
        return sMatrix3(m0 * b.m0 + m1 * b.m3 + m2 * b.m6, m0 * b.m1 + m1 * b.m4 + m2 * b.m7,
                        m0 * b.m2 + m1 * b.m5 + m2 * b.m8,
                        m3 * b.m0 + m4 * b.m3 + m5 * b.m6, m3 * b.m1 + m4 * b.m4 + m5 * b.m7,
                        m3 * b.m2 + m4 * b.m5 + m5 * b.m8,
                        m6 * b.m0 + m7 * b.m3 + m8 * b.m6, m6 * b.m1 + m7 * b.m4 + m8 * b.m7,
                        m6 * b.m2 + m7 * b.m5 + m8 * b.m8);
    }

    // Post-multiplies by the rotation [[cos, sin, 0], [-sin, cos, 0], [0, 0, 1]].
    void rotate(f32 angle);
    // Post-multiplies by the scale: the first column times sx, the second times sy.
    void scale(f32 sx, f32 sy);
    // Through the determinant and the adjugate; a singular matrix gives non-finite elements.
    void invert();
    void inverse(sMatrix3& out) const;
};

inline void sVector2::transform(const sMatrix3& m) {
    f32 nx = x * m.m0 + y * m.m3 + m.m6;
    y = x * m.m1 + y * m.m4 + m.m7;
    x = nx;
}

inline sVector2 operator*(const sVector2& v, const sMatrix3& m) {
    sVector2 r(v);
    r.transform(m);
    return r;
}
