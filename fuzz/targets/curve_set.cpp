// Curve sets over arbitrary bytes, binary when they start with "BCRV" and xml otherwise. A set
// that reads must hold baked curves whose samples run forwards, whose results respect the
// clamp, and which a reload of the same bytes re-reads in place with the same samples.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "MemoryFileManager.h"
#include "core/Exception.h"
#include "media/Curve.h"
#include "media/CurveSet.h"

using fuzzsupport::check;

namespace {

const f32 kPositions[] = {-1e6f, -3.5f, -1.0f, -0.25f, 0.0f, 0.1f, 0.5f, 0.999f, 1.0f, 1.75f, 2.0f, 7.25f, 1e6f};

void checkCurve(const cCurve& curve) {
    const std::vector<sVector2>& samples = curve.getSamples();
    check(!samples.empty());
    check(curve.getStart() == samples.front().x || std::isnan(samples.front().x));
    check(curve.getEnd() == samples.back().x || std::isnan(samples.back().x));
    // Only the last sample (the last control point, appended whatever its x) may go back.
    for (size_t i = 1; i + 1 < samples.size(); ++i)
        check(!(samples[i].x < samples[i - 1].x));
    const f32 lo = curve.getMinValue();
    const f32 hi = curve.getMaxValue();
    for (f32 p : kPositions) {
        const f32 r = curve.evaluate(p);
        if (std::isnan(lo) || std::isnan(hi) || std::isnan(r)) continue;
        // With the minimum above the maximum a result is one of the two.
        check(r == lo || r == hi || (!(r < lo) && !(r > hi)));
    }
}

bool sameBits(f32 a, f32 b) { return a == b || (std::isnan(a) && std::isnan(b)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::silenceLog();
    fuzzsupport::cMemoryFileManager& files = fuzzsupport::cMemoryFileManager::get();
    const LMH::String name("fuzz.curve");
    files.files[name] = std::vector<u8>(data, data + size);
    std::unique_ptr<cCurveSet> set;
    try {
        set.reset(new cCurveSet(name));
    } catch (const Debug::Exception&) {
        return 0;
    }
    check(set->getFormat() == (size >= 4 && data[0] == 'B' && data[1] == 'C' && data[2] == 'R' && data[3] == 'V'
                                   ? u32(cCurveSet::FORMAT_BINARY)
                                   : u32(cCurveSet::FORMAT_XML)));
    std::vector<LMH::String> names;
    set->getCurveNames(names);
    std::vector<const iCurve*> before;
    std::vector<std::vector<sVector2>> samples;
    for (const LMH::String& curveName : names) {
        check(curveName == curveName.toLower());
        const cCurve* curve = static_cast<const cCurve*>(set->getCurve(curveName));
        check(curve != nullptr);
        checkCurve(*curve);
        before.push_back(curve);
        samples.push_back(curve->getSamples());
    }
    set->reload();
    check(set->getCurveCount() == names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        const cCurve* curve = static_cast<const cCurve*>(set->getCurve(names[i]));
        check(curve == before[i]);
        check(curve->getSamples().size() == samples[i].size());
        for (size_t k = 0; k < samples[i].size(); ++k)
            check(sameBits(curve->getSamples()[k].x, samples[i][k].x) && sameBits(curve->getSamples()[k].y, samples[i][k].y));
    }
    return 0;
}
