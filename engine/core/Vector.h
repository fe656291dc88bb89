#pragma once
#include <cmath>

#include "core/Types.h"

namespace LMH {
class String;
}

struct sPoint;
struct sMatrix3;

struct sVector2 {
    f32 x, y;

    sVector2() : x(0.0f), y(0.0f) {}
    sVector2(f32 x_, f32 y_) : x(x_), y(y_) {}
    sVector2(const sPoint& p);  // integers converted

    sVector2& operator+=(const sVector2& v) { x += v.x; y += v.y; return *this; }
    sVector2& operator-=(const sVector2& v) { x -= v.x; y -= v.y; return *this; }
    sVector2& operator*=(f32 s) { x *= s; y *= s; return *this; }
    sVector2& operator/=(f32 s) { x /= s; y /= s; return *this; }
    sVector2& operator*=(const sVector2& v) { x *= v.x; y *= v.y; return *this; }
    sVector2& operator/=(const sVector2& v) { x /= v.x; y /= v.y; return *this; }

    bool operator==(const sVector2& v) const { return x == v.x && y == v.y; }
    bool operator!=(const sVector2& v) const { return !(*this == v); }

    sVector2 operator-() const { return sVector2(-x, -y); }
    sVector2 operator+(const sVector2& v) const { return sVector2(x + v.x, y + v.y); }
    sVector2 operator-(const sVector2& v) const { return sVector2(x - v.x, y - v.y); }
    sVector2 operator*(f32 s) const { return sVector2(x * s, y * s); }
    sVector2 operator/(f32 s) const { return sVector2(x / s, y / s); }
    sVector2 operator*(const sVector2& v) const { return sVector2(x * v.x, y * v.y); }

    // As a row vector times the matrix (defined with sMatrix3).
    inline void transform(const sMatrix3& m);

    void rotate(f32 angle) {
        f32 c = std::cos(angle), s = std::sin(angle);
        f32 nx = x * c - y * s;
        y = x * s + y * c;
        x = nx;
    }
    // No zero test: (0, 0) becomes NaN.
    void normalize() { *this /= std::sqrt(x * x + y * y); }
    void normalizeSafe() {
        if (x != 0.0f || y != 0.0f) normalize();
    }
    sVector2 normalized() const {
        sVector2 v(*this);
        v.normalizeSafe();
        return v;
    }
};

inline sVector2 operator*(f32 s, const sVector2& v) { return v * s; }

struct sPoint {
    i32 x, y;

    sPoint() : x(0), y(0) {}
    sPoint(i32 x_, i32 y_) : x(x_), y(y_) {}
    // Each float truncated toward zero; beyond the int range it is clamped, and NaN gives 0.
    explicit sPoint(const sVector2& v) : x(toInt(v.x)), y(toInt(v.y)) {}

    sPoint& operator-=(const sPoint& p) { x -= p.x; y -= p.y; return *this; }
    bool operator==(const sPoint& p) const { return x == p.x && y == p.y; }
    bool operator!=(const sPoint& p) const { return !(*this == p); }
    sPoint operator-(const sPoint& p) const { return sPoint(x - p.x, y - p.y); }
    sPoint operator*(i32 s) const { return sPoint(x * s, y * s); }
    sPoint operator/(i32 s) const { return sPoint(x / s, y / s); }

private:
    static i32 toInt(f32 value) {
        // 2^31 is exact as a float; every float below it converts.
        if (!(value == value)) return 0;
        if (value >= 2147483648.0f) return 2147483647;
        if (value < -2147483648.0f) return -2147483647 - 1;
        return static_cast<i32>(value);
    }
};

inline sVector2::sVector2(const sPoint& p) : x(static_cast<f32>(p.x)), y(static_cast<f32>(p.y)) {}

struct sVector3 {
    f32 x, y, z;

    sVector3() : x(0.0f), y(0.0f), z(0.0f) {}
    sVector3(f32 x_, f32 y_, f32 z_) : x(x_), y(y_), z(z_) {}
    sVector3(const sVector2& v) : x(v.x), y(v.y), z(0.0f) {}

    bool operator!=(const sVector3& v) const { return x != v.x || y != v.y || z != v.z; }
    sVector3 operator-(const sVector3& v) const { return sVector3(x - v.x, y - v.y, z - v.z); }
};

namespace LMH {
// Two numbers with one separator character between them; a failed read keeps the rest of the target.
// False for an empty text or when a value could not be read.
bool fromString(const String& text, sPoint& target);
bool fromString(const String& text, sVector2& target);
}  // namespace LMH

// The vector-matrix product and sVector2::transform need the whole matrix.
#include "core/Matrix3.h"
