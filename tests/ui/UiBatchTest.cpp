// The draw pass through the real sprite batch (on the recording device): one batch per change of
// texture or draw state along the depth order, and no more.
#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "host/RecordingGraphicsDevice.h"
#include "ui/Picture.h"

namespace {

class UiBatchTest : public uifixture::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The real service replaces the recording fake of the fixture.
        graphics.reset();
        settings->values[{"Graphics", "width"}] = "1024";
        settings->values[{"Graphics", "height"}] = "768";
        prefs = std::make_unique<cPrefs>(false);
        real = graphicsfixture::makeRecordingGraphics(&device_);
        for (const char* name : {"a.png", "b.png", "c.png"}) resources->addDeviceTexture(name, *device_, 32, 32);
    }
    void TearDown() override {
        UiTest::TearDown();  // the resources go first, then their device
        real.reset();
        prefs.reset();
    }

    u32 drawnBatches() {
        real->beginFrame();
        real->lockBatch();
        UI::drawAll();
        real->unlockBatch();
        real->setSkipPresent();
        real->present();
        return real->getBatchCount();
    }

    std::unique_ptr<cPrefs> prefs;
    Host::RecordingGraphicsDevice* device_ = nullptr;
    std::unique_ptr<cGraphics> real;
};

// Texture and additive flag of one picture, at a depth.
struct sPlaced {
    const char* texture;
    f32 deep;
    bool additive;
};

TEST_F(UiBatchTest, BatchesFollowTheChangesAlongTheDepthOrder) {
    struct sCase {
        const char* what;
        std::vector<sPlaced> pictures;
        u32 batches;
    };
    const sCase cases[] = {
        {"one texture", {{"a.png", 1, false}, {"a.png", 2, false}, {"a.png", 3, false}}, 1},
        {"sorted by depth, not by creation", {{"a.png", 1, false}, {"b.png", 5, false}, {"a.png", 2, false}}, 2},
        {"interleaved", {{"a.png", 1, false}, {"b.png", 2, false}, {"a.png", 3, false}, {"b.png", 4, false}}, 4},
        {"a state change splits one texture", {{"a.png", 1, false}, {"a.png", 2, true}, {"a.png", 3, true}}, 2},
        {"ties keep creation order", {{"a.png", 1, false}, {"a.png", 1, false}, {"c.png", 1, false}}, 2},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        UI::cControl* screen = new UI::cControl(root());
        screen->show();
        for (const sPlaced& placed : c.pictures) {
            UI::cPicture* picture = new UI::cPicture(screen);
            picture->init();
            picture->setTextureName(placed.texture);
            picture->setDeep(placed.deep);
            picture->setPosition(sVector2(100, 100));
            picture->setDrawFlag(DF_ADDITIVE, placed.additive);
            picture->show();
        }
        EXPECT_EQ(drawnBatches(), c.batches);
        UI::releaseControl(screen);
        UI::flushPendingReleases();
    }
}

}  // namespace
