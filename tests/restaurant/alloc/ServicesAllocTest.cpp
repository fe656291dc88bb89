// The services at work allocate nothing per frame: the cook on his walk, a car waiting at the
// drive-through window while both passing cars drive, the phone ringing, the podium performing
// with its lights.
#include <gtest/gtest.h>

#include <memory>

#include "../ServicesScene.h"
#include "ui/UiFixture.h"
#include "ui/alloc/AllocationCounter.h"

namespace {

class ServicesAlloc : public uifixture::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        servicesscene::addResources(*resources);
        services.reset(new servicesscene::cServices(root(), *time, *resources));
    }
    void TearDown() override {
        UiTest::TearDown();  // the tree goes before the scene's timer
        services.reset();
    }
    void servicesFrame() {
        services->keepBusy();
        frame(16);
    }

    std::unique_ptr<servicesscene::cServices> services;
};

TEST_F(ServicesAlloc, FramesOfTheServicesAtWorkAllocateNothing) {
    for (int i = 0; i < 600 && !services->isSteady(); ++i) servicesFrame();
    ASSERT_TRUE(services->isSteady());
    // Through one whole walk of the cook and past a ring sound, so every path has run once.
    for (int i = 0; i < 300; ++i) servicesFrame();
    const int rings = servicesscene::soundsPlayed();
    const f32 performed = services->podium->getPerformanceTimer();

    const std::uint64_t before = alloccount::allocations();
    for (int i = 0; i < 300; ++i) servicesFrame();
    EXPECT_EQ(alloccount::allocations(), before);

    EXPECT_TRUE(services->isSteady());
    EXPECT_GT(servicesscene::soundsPlayed(), rings) << "the phone kept ringing";
    EXPECT_GT(services->podium->getPerformanceTimer(), performed);
}

}  // namespace
