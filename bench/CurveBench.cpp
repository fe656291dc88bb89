// Evaluating baked curves as the UI does every frame: 100,000 evaluations per iteration over
// curved and straight curves, positions inside and on both sides of their ranges.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/Xml.h"
#include "media/Curve.h"

namespace {

// Three curves whose extension modes differ on each side, so positions outside their ranges run
// the Constant, PingPong, Linear, RelativeLoop and Loop paths.
const char kCurves[] =
    "<Set>"
    "<Curve1 name=\"appear\" min_value=\"0\" max_value=\"1\" left_extension=\"Constant\" right_extension=\"PingPong\""
    " point_count=\"3\">"
    "<Point1 position=\"0,0\" left_anchor=\"0,0\" right_anchor=\"0.1,0.5\"/>"
    "<Point2 position=\"0.4,1\" left_anchor=\"-0.1,0\" right_anchor=\"0.1,0\"/>"
    "<Point3 position=\"1.5,0.5\" left_anchor=\"-0.2,0.2\" right_anchor=\"0,0\"/></Curve1>"
    "<Curve2 name=\"slide\" left_extension=\"Linear\" right_extension=\"RelativeLoop\" point_count=\"2\">"
    "<Point1 position=\"0,0\" left_anchor=\"0,0\" right_anchor=\"0,0\"/>"
    "<Point2 position=\"1,2\" left_anchor=\"0,0\" right_anchor=\"0,0\"/></Curve2>"
    "<Curve3 name=\"pulse\" left_extension=\"Loop\" right_extension=\"Loop\" point_count=\"4\">"
    "<Point1 position=\"0,0\" left_anchor=\"0,0\" right_anchor=\"0.2,0.8\"/>"
    "<Point2 position=\"0.5,1\" left_anchor=\"-0.1,0\" right_anchor=\"0.1,0\"/>"
    "<Point3 position=\"1,0.2\" left_anchor=\"-0.2,0.1\" right_anchor=\"0.2,-0.1\"/>"
    "<Point4 position=\"2,0\" left_anchor=\"-0.3,0.3\" right_anchor=\"0,0\"/></Curve3>"
    "</Set>";

const int kEvaluations = 100000;

void BM_CurveEvaluate(benchmark::State& state) {
    cXml document;
    // The length leaves out the literal's terminating null.
    document.parse(kCurves, sizeof kCurves - 1);
    std::vector<cCurve> curves(3);
    for (int i = 0; i < 3; ++i) {
        // The child names come from the index: i = 0 gives "Curve1".
        curves[i].load(*document.getChild(LMH::String(("Curve" + std::to_string(i + 1)).c_str())));
        curves[i].bake();
    }
    std::vector<f32> positions(1024);
    // Positions run from -2 (i = 0) to about 3.49 (i = 1023), so each curve is read before, inside
    // and after its points.
    for (size_t i = 0; i < positions.size(); ++i) positions[i] = -2.0f + 5.5f * f32(i) / f32(positions.size());
    for (auto _ : state) {
        f32 sum = 0.0f;
        // Since there are 1024 positions, i & 1023 equals i % 1024; with i % 3 picking the curve,
        // each curve meets many positions.
        for (int i = 0; i < kEvaluations; ++i) sum += curves[i % 3].evaluate(positions[i & 1023]);
        // Keeps the sum in use so the evaluations can't be dropped.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kEvaluations);
    // kIsRate with kInvert turns total evaluations over elapsed time into time per evaluation.
    state.counters["ns_per_evaluation"] =
        benchmark::Counter(double(state.iterations()) * kEvaluations, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CurveEvaluate)->Unit(benchmark::kMicrosecond);

}  // namespace
