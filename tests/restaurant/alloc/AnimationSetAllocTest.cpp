// Figures playing their animations allocate nothing per frame: walking on, standing in bursts,
// and turning through directions they have shown before.
#include <gtest/gtest.h>

#include <vector>

#include "../FigureScene.h"
#include "core/Random.h"
#include "ui/UiFixture.h"
#include "ui/alloc/AllocationCounter.h"

namespace {

class AnimationSetAlloc : public uifixture::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        randomSeed(7);
        figurescene::addResources(*resources);
        figures = figurescene::makeFigures(root(), *resources->getIni(figurescene::kIni), counter);
    }
    void TearDown() override {
        figures.clear();
        UiTest::TearDown();
    }
    // The figures' frame, then the passes, which draw the frames the figures show.
    void figureFrame(f32 turn) {
        figurescene::frame(figures, turn);
        frame(16);
    }

    figurescene::sStepCounter counter;
    std::vector<figurescene::sFigure> figures;
};

TEST_F(AnimationSetAlloc, FramesOfFortyFiguresAllocateNothing) {
    // Once round: every walker has shown every direction.
    for (int i = 0; i < 64; ++i) figureFrame(0.1f);
    const std::uint64_t before = alloccount::allocations();
    for (int i = 0; i < 300; ++i) figureFrame(0.0f);  // 4.8 s straight on
    for (int i = 0; i < 128; ++i) figureFrame(0.1f);  // twice round
    EXPECT_EQ(alloccount::allocations(), before);
    EXPECT_GE(counter.steps, 20 * 11) << "the walkers' step callbacks ran";
}

}  // namespace
