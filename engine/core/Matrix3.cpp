/*
 * Out-of-line sMatrix3 operations. Rotation builds the rotation matrix and post-multiplies it;
 * scaling multiplies columns in place. Inversion divides the adjugate by the determinant, and
 * invert runs inverse onto the matrix itself.
 */
#include "core/Matrix3.h"

#include <cmath>

void sMatrix3::rotate(f32 angle) {
    f32 c = std::cos(angle), s = std::sin(angle);
    *this = *this * sMatrix3(c, s, 0, -s, c, 0, 0, 0, 1);
}

void sMatrix3::scale(f32 sx, f32 sy) {
    m0 *= sx; m3 *= sx; m6 *= sx;
    m1 *= sy; m4 *= sy; m7 *= sy;
}

void sMatrix3::inverse(sMatrix3& out) const {
    f32 c0 = m4 * m8 - m5 * m7;
    f32 c1 = m5 * m6 - m3 * m8;
    f32 c2 = m3 * m7 - m4 * m6;
    // c0, c1 and c2 are first-row cofactors: they give the determinant and also form the result's
    // first column.
    f32 invDet = 1.0f / (m0 * c0 + m1 * c1 + m2 * c2);
    // Built in a temporary so that out may be this matrix.
    sMatrix3 r(c0 * invDet, (m2 * m7 - m1 * m8) * invDet, (m1 * m5 - m2 * m4) * invDet,
               c1 * invDet, (m0 * m8 - m2 * m6) * invDet, (m2 * m3 - m0 * m5) * invDet,
               c2 * invDet, (m1 * m6 - m0 * m7) * invDet, (m0 * m4 - m1 * m3) * invDet);
    out = r;
}

void sMatrix3::invert() { inverse(*this); }
