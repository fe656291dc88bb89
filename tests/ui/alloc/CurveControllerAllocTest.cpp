// Running curve controllers allocate nothing in the update pass, in every mode that keeps running.
#include <gtest/gtest.h>

#include <vector>

#include "../CurveControllerScene.h"
#include "../UiFixture.h"
#include "AllocationCounter.h"
#include "ui/CurveController.h"
#include "ui/UIPasses.h"

namespace {

// Each step advances the fixture's clock by 16 ms and then runs one UI update pass, so 100 steps
// cover 1.6 s.
class CurveControllerAlloc : public uifixture::UiTest {
protected:
    void step() {
        time->step(16);
        UI::updateAll();
    }
};

TEST_F(CurveControllerAlloc, AnUpdatePassOverAThousandRunningControllersAllocatesNothing) {
    curvescene::addCurves(*resources);
    const u32 modes[] = {CURVE_LOOPED | CURVE_SET_END, CURVE_LOOPED | CURVE_USE_DELTA, CURVE_LOOPED | CURVE_REVERSED,
                         CURVE_ENDLESS | CURVE_USE_GAME_TIMER};
    for (u32 flags : modes) {
        SCOPED_TRACE(flags);
        UI::cControl* layer = new UI::cControl(root());
        layer->activate();
        const std::vector<UI::cControl*> targets = curvescene::makeTargets(layer);
        const std::vector<cCurveController*> controllers = curvescene::makeControllers(targets, flags);
        // The first pass after creating the controllers runs before the count is taken, so it is
        // not included in the measured window.
        step();
        const std::uint64_t before = alloccount::allocations();
        for (int i = 0; i < 100; ++i) step();  // 1.6 s: past the end of every curve
        EXPECT_EQ(alloccount::allocations(), before);
        // These checks show that the counted steps did real work: every controller is still
        // running and the first target has moved.
        for (cCurveController* controller : controllers) ASSERT_FALSE(controller->isFinished());
        EXPECT_NE(targets[0]->getPosition(), sVector2(0, 0));
        // The layer is released and then one more pass runs, so the next mode starts from a root
        // without this mode's controls.
        UI::releaseControl(layer);
        step();
    }
}

}  // namespace
