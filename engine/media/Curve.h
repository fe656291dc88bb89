#pragma once
// Curves from a position (usually seconds) to a value. Designers author control points with
// Bezier anchors; a curve bakes them once, when it is loaded, into a polyline that evaluate()
// walks by binary search, with a behaviour chosen for each side of the authored range, and
// clamps the result. All arithmetic is single precision.
#include <vector>

#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"

class iFile;
class iXml;

enum eCurveExtension : i32 {
    CE_CONSTANT = 0,
    CE_LINEAR = 1,
    CE_LOOP = 2,
    CE_PING_PONG = 3,
    CE_RELATIVE_LOOP = 4,
};

class iCurve {
public:
    // Never allocates and never changes the curve.
    virtual f32 evaluate(f32 position) const = 0;
    // Positions of the first and the last sample.
    virtual f32 getStart() const = 0;
    virtual f32 getEnd() const = 0;
    // (first sample position, last sample position).
    virtual sVector2 getRange() const = 0;
    virtual ~iCurve() {}
};

class cCurve : public iCurve {
public:
    cCurve();

    f32 evaluate(f32 position) const override;
    f32 getStart() const override { return m_start.x; }
    f32 getEnd() const override { return m_end.x; }
    sVector2 getRange() const override { return sVector2(m_start.x, m_end.x); }

    // Back to a fresh curve's state.
    void reset();
    // Reads the control points from a "Curve" element. Throws "Can't load the curve points."
    // when a "Point" child is missing.
    void load(const iXml& element);
    // Reads a binary curve record at the file's position. Throws "Invalid curve file format"
    // on a short read.
    void loadBinary(iFile& file);
    // Turns the control points into samples and drops the points.
    void bake();

    const std::vector<sVector2>& getSamples() const { return m_samples; }
    f32 getMinValue() const { return m_minValue; }
    f32 getMaxValue() const { return m_maxValue; }
    i32 getLeftExtension() const { return m_leftExtension; }
    i32 getRightExtension() const { return m_rightExtension; }

    // The value of an extension name as files write it (exact case); names that are not one of
    // the five read as Constant.
    static i32 extensionFromName(const LMH::String& name);
    // The file name of an extension value; empty for values that have none.
    static LMH::String extensionName(i32 value);

private:
    struct sControlPoint {
        sVector2 position;
        // Offsets from position.
        sVector2 leftAnchor;
        sVector2 rightAnchor;
    };

    // Interpolates along the samples (at least two) around q.
    f32 lookup(f32 q) const;

    std::vector<sVector2> m_samples;
    f32 m_minValue;
    f32 m_maxValue;
    i32 m_leftExtension;
    i32 m_rightExtension;
    sVector2 m_start;
    sVector2 m_end;
    sVector2 m_span;
    f32 m_leftSlope;
    f32 m_rightSlope;
    // Only while loading.
    std::vector<sControlPoint> m_points;
};
