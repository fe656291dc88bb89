/*
 * Bakes Bezier control points, read from an xml element or a binary record, into a polyline of
 * samples that evaluate() searches, and holds the name table for the extension modes. load() or
 * loadBinary() fills m_points; bake() then turns them into m_samples, sets m_start, m_end, m_span
 * and both edge slopes, and frees the points, and evaluate() only reads that baked state.
 * Positions outside the sampled range go through that side's extension mode, and every result is
 * clamped to the min and max values. reset() restores defaults so a curve can be read again in
 * place.
 */
#include "media/Curve.h"

#include <cmath>
#include <cstring>
#include <map>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/File.h"
#include "core/Polygon.h"
#include "core/Xml.h"

namespace {

// Indexed by extension value, so the order must match eCurveExtension: Constant is 0 and
// RelativeLoop is 4.
const char* const kExtensionNames[] = {"Constant", "Linear", "Loop", "PingPong", "RelativeLoop"};

// Built once, on first call; names match exactly, case included.
const std::map<LMH::String, i32>& extensionTable() {
    static const std::map<LMH::String, i32> table = [] {
        std::map<LMH::String, i32> made;
        for (i32 i = 0; i < 5; ++i) made[LMH::String(kExtensionNames[i])] = i;
        return made;
    }();
    return table;
}

[[noreturn]] void throwShortRecord() { throw Debug::Exception(LMH::String("Invalid curve file format")); }

// A read shorter than asked throws, so truncated input ends the load with an exception instead of
// leaving unread fields.
void readExact(iFile& file, void* buffer, u32 count) {
    if (file.read(buffer, count) != count) throwShortRecord();
}
// Low byte first, so the data is little-endian whatever the host order.
u32 readU32(iFile& file) {
    unsigned char b[4];
    readExact(file, b, 4);
    return u32(b[0]) | (u32(b[1]) << 8) | (u32(b[2]) << 16) | (u32(b[3]) << 24);
}
// Copies the raw bits into the float rather than converting the integer's value.
f32 readF32(iFile& file) {
    const u32 bits = readU32(file);
    f32 value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
// Separate statements fix the order x then y, which two arguments to one call would not.
sVector2 readVector(iFile& file) {
    const f32 x = readF32(file);
    const f32 y = readF32(file);
    return sVector2(x, y);
}

// Bytes per binary point record: six f32 and one byte.
const u32 kBinaryPointSize = 25;
// Cap on samples per segment in bake(); at 50 steps per unit of x it is reached once a segment is
// wider than 0.48.
const u32 kMaxSegmentSteps = 25;

}  // namespace

cCurve::cCurve() {
    extensionTable();
    reset();
}

// Unknown names fall back to CE_CONSTANT rather than failing the load.
i32 cCurve::extensionFromName(const LMH::String& name) {
    const std::map<LMH::String, i32>& table = extensionTable();
    std::map<LMH::String, i32>::const_iterator found = table.find(name);
    return found == table.end() ? CE_CONSTANT : found->second;
}

LMH::String cCurve::extensionName(i32 value) {
    return value >= 0 && value < 5 ? LMH::String(kExtensionNames[value]) : LMH::String();
}

// Limits of ±1e10 leave ordinary values unclamped; with no samples, evaluate() returns m_start.y,
// which is 0 here.
void cCurve::reset() {
    m_samples.clear();
    m_minValue = -1e10f;
    m_maxValue = 1e10f;
    m_leftExtension = CE_CONSTANT;
    m_rightExtension = CE_CONSTANT;
    m_start = sVector2(0.0f, 0.0f);
    m_end = sVector2(1.0f, 0.0f);
    m_span = sVector2(1.0f, 0.0f);
    m_leftSlope = 0.0f;
    m_rightSlope = 0.0f;
    m_points.clear();
}

// Narrows lo and hi until they are neighbours, then interpolates linearly. With sample x 0, 1, 2,
// 3 and q 1.5: mid 1 moves lo to 1, mid 2 moves hi to 2, t is 0.5, giving the y halfway between
// samples 1 and 2. Needs at least two samples, since hi starts at size - 1.
f32 cCurve::lookup(f32 q) const {
    size_t lo = 0;
    size_t hi = m_samples.size() - 1;
    while (lo + 1 < hi) {
        const size_t mid = (lo + hi) / 2;
        if (m_samples[mid].x <= q) lo = mid;
        else hi = mid;
    }
    const sVector2& a = m_samples[lo];
    const sVector2& b = m_samples[hi];
    const f32 t = (q - a.x) / (b.x - a.x);
    const f32 dy = b.y - a.y;
    const f32 scaled = t * dy;
    return scaled + a.y;
}

// A position equal to the start goes through the left extension and one equal to the end through
// the right; only positions strictly between are looked up directly.
f32 cCurve::evaluate(f32 p) const {
    f32 r;
    if (m_samples.size() < 2) {
        r = m_start.y;
    } else if (m_start.x >= p) {
        switch (m_leftExtension) {
        case CE_CONSTANT: r = m_start.y; break;
        case CE_LINEAR: {
            const f32 d = p - m_start.x;
            const f32 rise = d * m_leftSlope;
            r = rise + m_start.y;
            break;
        }
        // Wraps the distance before the start into one span, counted back from the end: start 0,
        // end 2, p -1 gives d 3, m 1 and the value at 1.
        case CE_LOOP: {
            const f32 d = m_end.x - p;
            const f32 m = std::fmod(d, m_span.x);
            r = lookup(m_end.x - m);
            break;
        }
        // Folds over a period of two spans so alternate passes run backwards; the right side's
        // formula mirrored about the end.
        case CE_PING_PONG: {
            const f32 d = m_end.x - p;
            const f32 period = m_span.x + m_span.x;
            const f32 m = std::fmod(d, period) - m_span.x;
            const f32 back = m_span.x - std::fabs(m);
            r = lookup(m_end.x - back);
            break;
        }
        // Like CE_LOOP, but each whole span passed lowers the value by the curve's rise m_span.y,
        // so repeats join end to start.
        case CE_RELATIVE_LOOP: {
            const f32 d = m_end.x - p;
            const f32 k = std::floor(d / m_span.x);
            const f32 m = std::fmod(d, m_span.x);
            const f32 gained = m_span.y * k;
            r = lookup(m_end.x - m) - gained;
            break;
        }
        // Values outside the five, which a binary record can carry, give 0 before clamping.
        default: r = 0.0f; break;
        }
    } else if (m_end.x <= p) {
        switch (m_rightExtension) {
        case CE_CONSTANT: r = m_end.y; break;
        case CE_LINEAR: {
            const f32 d = p - m_end.x;
            const f32 rise = d * m_rightSlope;
            r = rise + m_end.y;
            break;
        }
        case CE_LOOP: {
            const f32 d = p - m_start.x;
            const f32 m = std::fmod(d, m_span.x);
            r = lookup(m + m_start.x);
            break;
        }
        // Start 0, span 2, p 5: d 5 wraps to 1 in the period 4, m is -1, back is 1, so the value
        // at 1; p 3 also gives 1, the mirror of 1 about the end at 2.
        case CE_PING_PONG: {
            const f32 d = p - m_start.x;
            const f32 period = m_span.x + m_span.x;
            const f32 m = std::fmod(d, period) - m_span.x;
            const f32 back = m_span.x - std::fabs(m);
            r = lookup(back + m_start.x);
            break;
        }
        // Adds the rise of each whole span passed: span (2, 3), start 0 and p 5 give k 2 and m 1,
        // so the value at 1 plus 6.
        case CE_RELATIVE_LOOP: {
            const f32 d = p - m_start.x;
            const f32 k = std::floor(d / m_span.x);
            const f32 m = std::fmod(d, m_span.x);
            const f32 gained = m_span.y * k;
            r = lookup(m + m_start.x) + gained;
            break;
        }
        default: r = 0.0f; break;
        }
    } else {
        r = lookup(p);
    }
    // Extension results are clamped as well, so linear extensions level off at the limits.
    if (r < m_minValue) return m_minValue;
    if (r > m_maxValue) return m_maxValue;
    return r;
}

// Only attributes that are present overwrite the limits and extensions, so earlier values survive
// unless reset() ran first.
void cCurve::load(const iXml& element) {
    if (element.hasAttribute(LMH::String("min_value")))
        LMH::fromString(element.getAttribute(LMH::String("min_value")), m_minValue);
    if (element.hasAttribute(LMH::String("max_value")))
        LMH::fromString(element.getAttribute(LMH::String("max_value")), m_maxValue);
    if (element.hasAttribute(LMH::String("left_extension")))
        m_leftExtension = extensionFromName(element.getAttribute(LMH::String("left_extension")));
    if (element.hasAttribute(LMH::String("right_extension")))
        m_rightExtension = extensionFromName(element.getAttribute(LMH::String("right_extension")));
    unsigned count = 0;
    LMH::fromString(element.getAttribute(LMH::String("point_count")), count);
    // A damaged count can't name more points than the element has children.
    m_points.reserve(count < element.getChildCount() ? count : element.getChildCount());
    // Points must run from Point1 without gaps; the first missing one throws, keeping the points
    // read before it.
    for (unsigned i = 1; i <= count; ++i) {
        const iXml* child = element.getChild(LMH::String("Point") + LMH::toString(i));
        if (!child) throw Debug::Exception(LMH::String("Can't load the curve points."));
        sControlPoint point;
        LMH::fromString(child->getAttribute(LMH::String("position")), point.position);
        LMH::fromString(child->getAttribute(LMH::String("left_anchor")), point.leftAnchor);
        LMH::fromString(child->getAttribute(LMH::String("right_anchor")), point.rightAnchor);
        m_points.push_back(point);
    }
}

// Layout: one skipped byte, four skipped bytes, left and right extension bytes stored unchecked,
// min and max as f32, a u32 count, then per point position, left and right anchors as f32 pairs
// and one skipped byte.
void cCurve::loadBinary(iFile& file) {
    file.seek(1, 1);
    file.seek(4, 1);
    unsigned char extensions[2];
    readExact(file, &extensions[0], 1);
    readExact(file, &extensions[1], 1);
    m_leftExtension = extensions[0];
    m_rightExtension = extensions[1];
    m_minValue = readF32(file);
    m_maxValue = readF32(file);
    const u32 count = readU32(file);
    // A damaged count can't name more points than the file still holds.
    const u32 size = file.getSize();
    const u32 at = file.tell();
    // Whole records left, e.g. 60 bytes give 2; it only limits the reservation, since the loop
    // still reads count points and throws at the first short read.
    const u32 room = size > at ? (size - at) / kBinaryPointSize : 0;
    m_points.reserve(count < room ? count : room);
    for (u32 i = 0; i < count; ++i) {
        sControlPoint point;
        point.position = readVector(file);
        point.leftAnchor = readVector(file);
        point.rightAnchor = readVector(file);
        file.seek(1, 1);
        m_points.push_back(point);
    }
}

// Must run after a load and before evaluate(). It frees the control points, so a second call
// without loading yields the single-sample origin curve.
void cCurve::bake() {
    const size_t c = m_points.size();
    m_samples.clear();
    if (c < 2) {
        const sVector2 only = c == 0 ? sVector2(0.0f, 0.0f) : m_points[0].position;
        m_samples.push_back(only);
        m_start = m_end = only;
        m_leftExtension = m_rightExtension = CE_CONSTANT;
        m_points.clear();
        m_points.shrink_to_fit();
        return;
    }
    // A first pass only picks step counts, so the sample vector is reserved once.
    std::vector<u32> steps(c - 1);
    size_t total = 2;
    for (size_t i = 0; i + 1 < c; ++i) {
        const sVector2 p0 = m_points[i].position;
        const sVector2 p3 = m_points[i + 1].position;
        const sVector2 p1 = p0 + m_points[i].rightAnchor;
        const sVector2 p2 = p3 + m_points[i + 1].leftAnchor;
        const f32 dx = p3.x - p0.x;
        // Segments no wider than 0.02 in x, or with both controls on the chord, take one step:
        // their start point only.
        if (double(dx) <= double(0.02f)) {
            steps[i] = 1;
        } else if (turn(p1, p0, p3) == kSideOnLine && turn(p2, p0, p3) == kSideOnLine) {
            steps[i] = 1;
        } else {
            // 50 steps per unit of x, rounded up and capped: dx 0.3 gives 15 steps, dx 1 gives 50,
            // capped to 25.
            const f32 scaled = dx * 50.0f;
            const f32 up = std::ceil(scaled);
            // Also catches NaN, which no cast may meet.
            steps[i] = up < f32(kMaxSegmentSteps) ? u32(up) : kMaxSegmentSteps;
        }
        total += steps[i];
    }
    m_samples.reserve(total);
    for (size_t i = 0; i + 1 < c; ++i) {
        const sVector2 p0 = m_points[i].position;
        const sVector2 p3 = m_points[i + 1].position;
        const sVector2 p1 = p0 + m_points[i].rightAnchor;
        const sVector2 p2 = p3 + m_points[i + 1].leftAnchor;
        const f32 count = f32(steps[i]);
        // t runs from 0 up to but not including 1; each segment's end is the next one's start, and
        // the last end is appended after the loop.
        for (u32 k = 0; k < steps[i]; ++k) {
            const f32 t = f32(k) / count;
            const f32 u = 1.0f - t;
            const f32 w0 = u * u * u;
            const f32 w1 = 3.0f * u * u * t;
            const f32 w2 = 3.0f * u * t * t;
            const f32 w3 = t * t * t;
            const sVector2 s = p0 * w0 + p1 * w1 + p2 * w2 + p3 * w3;
            // Drops samples that would go back in x or past the segment's end, keeping x ordered
            // for lookup's binary search.
            if (m_samples.empty() || (m_samples.back().x <= s.x && s.x <= p3.x)) m_samples.push_back(s);
        }
    }
    m_samples.push_back(m_points[c - 1].position);
    m_samples.shrink_to_fit();
    m_points.clear();
    m_points.shrink_to_fit();

    const size_t last = m_samples.size() - 1;
    m_start = m_samples[0];
    m_end = m_samples[last];
    m_span = m_end - m_start;
    // Slopes of the first and last polyline pieces, used by CE_LINEAR; with at least two points
    // there are at least two samples here.
    m_leftSlope = (m_samples[0].y - m_samples[1].y) / (m_samples[0].x - m_samples[1].x);
    m_rightSlope = (m_samples[last].y - m_samples[last - 1].y) / (m_samples[last].x - m_samples[last - 1].x);
}
