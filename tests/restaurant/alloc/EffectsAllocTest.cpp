// The trophy's glowing copies: with a full trail alive, each new copy costs one allocation, the
// control itself.
#include <gtest/gtest.h>

#include "../LevelFixture.h"
#include "restaurant/effects/Effects.h"
#include "ui/alloc/AllocationCounter.h"

namespace {

class EffectsAlloc : public levelfixture::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        resources->addTexture("trophy/frame.png", 200, 200);
        resources->addIni(cFXTrophy::kIni,
                          "[PICTURE_TROPHY]\npicture = trophy/frame.png\n[CURVES]\ncurve = fx\nfolder = trophy\n");
        resources->addIni(cFXTrophy::kVisualsIni, "");
        resources->addIni(cFXTrophy::kSettingsIni, "");
        resources->addCurve("fx", "trophy.scale", {{0.0f, 100.0f}, {60.0f, 100.0f}});
    }
};

TEST_F(EffectsAlloc, ACopyCostsOnlyItsControl) {
    cFXTrophy* trophy = new cFXTrophy(location, eTrophy::GREAT_OPENING);
    trophy->init();
    // Frames of 30 ms make one copy each; a copy lives 5 s, so after 6 s as many go as come.
    for (int i = 0; i < 200; ++i) frame(30);
    const std::size_t alive = trophy->getChildren().size();
    EXPECT_GT(alive, 150u);
    const std::uint64_t before = alloccount::allocations();
    const int frames = 50;
    for (int i = 0; i < frames; ++i) frame(30);
    EXPECT_LE(alloccount::allocations() - before, u64(frames));
    EXPECT_EQ(trophy->getChildren().size(), alive);
}

}  // namespace
