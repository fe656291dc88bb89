// The graphics service hands the debug text what each presented frame drew.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "core/Matrix3.h"
#include "host/RecordingGraphicsDevice.h"
#include "platform/Graphics.h"
#include "platform/PlatformFixture.h"
#include "platform/Texture.h"

namespace {

using namespace platformfixture;

// The two numbers handed to setFrameCounts. operator== lets EXPECT_EQ compare whole vectors of
// them.
struct sCounts {
    u32 triangles, batches;
    bool operator==(const sCounts& other) const { return triangles == other.triangles && batches == other.batches; }
};
// gtest calls this to print a failing value as "(triangles, batches)" instead of raw bytes.
void PrintTo(const sCounts& c, std::ostream* out) { *out << "(" << c.triangles << ", " << c.batches << ")"; }

// Static because the platform creates the debug text itself through a capture-less factory lambda,
// so the test can only see what it records through this list. SetUp clears it because it outlives
// each test.
std::vector<sCounts>& handedCounts() {
    static std::vector<sCounts> list;
    return list;
}

// Stores each setFrameCounts call in handedCounts in call order, one entry per presented frame.
class cCountingDebugText : public iPlatformDebugText {
public:
    void updateText() override { record("debugText.updateText"); }
    void setFrameCounts(u32 triangles, u32 batches) override { handedCounts().push_back({triangles, batches}); }
};

// Sprites the next gameDraw puts into the batch: (count, draw flags) runs in order.
std::vector<std::pair<u32, u32>>& spritesToDraw() {
    static std::vector<std::pair<u32, u32>> list;
    return list;
}

// The gameDraw hook. Every sprite is the same 8x8 quad at (100, 100), and only the flags differ
// between runs. A flag change between runs is what the expected counts treat as a new batch.
void drawSprites() {
    static const cTexture texture(LMH::String("quad"), nullptr, sPoint(8, 8), sVector2(), sVector2(8, 8), sVector2(),
                                  sVector2(8, 8), false);
    static const sMatrix3 at(sVector2(100, 100));
    iGraphics* graphics = iGraphics::getInstance();
    for (const std::pair<u32, u32>& run : spritesToDraw()) {
        sSpriteSource source;
        source.texture = &texture;
        source.flags = run.second;
        sSpriteGeometry geometry;
        geometry.x1 = 8;
        geometry.y1 = 8;
        geometry.transform = &at;
        // One drawSprite per quad. The triangle counts expected below take two triangles per call,
        // e.g. 3 + 1 calls give 8.
        for (u32 i = 0; i < run.first; ++i) graphics->drawSprite(source, geometry);
    }
}

class DebugTextCounts : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // Both lists are function statics that survive from one test to the next.
        handedCounts().clear();
        spritesToDraw().clear();
    }

    // The platform with the real graphics service on a recording device.
    std::unique_ptr<cPlatform> makeDrawingPlatform() {
        sPlatformServices services = fakeServices();
        // The real cGraphics over a recording device described as a 1920x1080 desktop, so the
        // triangle and batch counts come from the real batching code.
        services.createGraphics = [](cPlatform&) -> std::unique_ptr<iPlatformGraphics> {
            return std::make_unique<cGraphics>([](std::string&) -> std::unique_ptr<Host::GraphicsDevice> {
                std::unique_ptr<Host::RecordingGraphicsDevice> device(new Host::RecordingGraphicsDevice());
                device->describeDesktop(1920, 1080);
                return device;
            });
        };
        services.createDebugText = [] { return std::unique_ptr<iPlatformDebugText>(new cCountingDebugText()); };
        sGameHooks hooks = fakeHooks();
        hooks.gameDraw = &drawSprites;
        return std::unique_ptr<cPlatform>(new cPlatform(LMH::String(), 666, hooks, services));
    }
};

TEST_F(DebugTextCounts, EachPresentHandsOverItsOwnFrame) {
    std::unique_ptr<cPlatform> platform = makeDrawingPlatform();
    // Two runs of one state and one of another: two batches of 3 + 1 quads.
    spritesToDraw() = {{3, DF_NONE}, {1, DF_ADDITIVE}};
    platform->processFrame();
    spritesToDraw() = {{1, DF_NONE}};
    platform->processFrame();
    spritesToDraw().clear();
    platform->processFrame();
    // Frame one: 4 quads in two flag runs give (8, 2). Frame two: 1 quad gives (2, 1). The empty
    // frame still hands over (0, 0). So each present reports only its own frame, never a running
    // total, and an empty frame is not skipped.
    EXPECT_EQ(handedCounts(), (std::vector<sCounts>{{8, 2}, {2, 1}, {0, 0}}));
}

TEST_F(DebugTextCounts, WithoutDebugTextTheFrameStillPresents) {
    // Set before the platform is made, so that it creates no debug text at all.
    wantedConfig().enableText = 0;
    std::unique_ptr<cPlatform> platform = makeDrawingPlatform();
    ASSERT_EQ(platform->getDebugText(), nullptr);
    spritesToDraw() = {{2, DF_NONE}};
    platform->processFrame();
    EXPECT_TRUE(handedCounts().empty());
    // Two quads are still counted as 4 triangles by the graphics service even though nobody
    // receives the counts.
    EXPECT_EQ(dynamic_cast<cGraphics*>(platform->getGraphics())->getTriangleCount(), 4u);
}

}  // namespace
