/*
 * Exercises RecordingGraphicsDevice, a device that answers graphics calls by recording them and by
 * states the test can set. A table of loss scenarios drives simulateLoss, failNextReset, present,
 * contextStatus and reset one step at a time, with a fresh device for each case. The other tests
 * check four things. A reset is refused while any vertex buffer, index buffer or state block
 * lives, but textures don't block it. Locked memory keeps what was written. Caps and armed
 * failures refuse creations and back-buffer copies. Each draw record carries the state set before
 * that draw.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/RecordingGraphicsDevice.h"

using namespace Host;

namespace {

// Builds present parameters for a back buffer of the given size in X8R8G8B8; all other fields keep
// their defaults, so a successful reset shows up in presentParams as a change of size alone.
PresentParams paramsOf(std::uint32_t width, std::uint32_t height) {
    PresentParams params;
    params.backBufferWidth = width;
    params.backBufferHeight = height;
    params.backBufferFormat = DeviceFormat::X8R8G8B8;
    return params;
}

// One step of a loss scenario and what the device answers.
struct Step {
    // Loss and FailNext only arm the device; Present, Test and Reset compare the device's answer
    // with the step's answer.
    enum Op { Loss, FailNext, Present, Test, Reset } op;
    int answer;  // DeviceStatus for Present/Test, 1/0 for Reset, unused otherwise
};

// One named scenario: a lost-answer count that is set before the device exists, then steps run in
// order on that one device.
struct LossCase {
    const char* name;
    // How many contextStatus calls after a visible loss answer Lost before they turn to NotReset;
    // the table uses 0, 1 and 3.
    std::uint32_t lostAnswers;
    std::vector<Step> steps;
};

// Int copies of the statuses, so the table can hold them in Step::answer and compare them after an
// int cast.
const int Ok = int(DeviceStatus::Ok), Lost = int(DeviceStatus::Lost), NotReset = int(DeviceStatus::NotReset);

}  // namespace

TEST(RecordingGraphicsDeviceTest, LossAndResetFollowTheTable) {
    // Read from the cases: a loss is hidden from contextStatus until the next present answers
    // Lost. Then contextStatus gives Lost the set number of times and NotReset after that, while
    // present stays Lost. A successful reset brings both back to Ok. A failed reset on a device
    // that was never lost also leaves it NotReset. After recovery, a second loss counts its Lost
    // answers afresh.
    const std::vector<LossCase> cases = {
        {"untouched device", 1, {{Step::Present, Ok}, {Step::Test, Ok}, {Step::Present, Ok}}},
        {"loss shows at the next present only",
         1,
         {{Step::Loss, 0}, {Step::Test, Ok}, {Step::Present, Lost}, {Step::Test, Lost}, {Step::Test, NotReset},
          {Step::Test, NotReset}, {Step::Present, Lost}, {Step::Reset, 1}, {Step::Test, Ok}, {Step::Present, Ok}}},
        {"three lost answers",
         3,
         {{Step::Loss, 0}, {Step::Present, Lost}, {Step::Test, Lost}, {Step::Test, Lost}, {Step::Test, Lost},
          {Step::Test, NotReset}, {Step::Reset, 1}, {Step::Present, Ok}}},
        {"no lost answers", 0, {{Step::Loss, 0}, {Step::Present, Lost}, {Step::Test, NotReset}}},
        {"a failed reset fails once and leaves the device not reset",
         1,
         {{Step::FailNext, 0}, {Step::Reset, 0}, {Step::Test, NotReset}, {Step::Present, Lost}, {Step::Reset, 1},
          {Step::Test, Ok}, {Step::Present, Ok}}},
        {"a second loss after recovery",
         1,
         {{Step::Loss, 0}, {Step::Present, Lost}, {Step::Test, Lost}, {Step::Reset, 1}, {Step::Loss, 0},
          {Step::Present, Lost}, {Step::Test, Lost}, {Step::Test, NotReset}}},
    };
    // A new device per case, so no loss or count from an earlier case carries over.
    for (const LossCase& c : cases) {
        RecordingGraphicsDevice device;
        // Set before createDevice, so the count is in force from the case's first loss.
        device.setLostAnswers(c.lostAnswers);
        ASSERT_TRUE(device.createDevice(paramsOf(800, 600)));
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            // One assertion serves every step, so failures name the case and the step index.
            SCOPED_TRACE(std::string(c.name) + ", step " + std::to_string(i));
            switch (step.op) {
                case Step::Loss:
                    device.simulateLoss();
                    break;
                case Step::FailNext:
                    device.failNextReset();
                    break;
                case Step::Present:
                    EXPECT_EQ(int(device.present()), step.answer);
                    break;
                case Step::Test:
                    EXPECT_EQ(int(device.contextStatus()), step.answer);
                    break;
                case Step::Reset:
                    // Every reset asks for 1024 x 768; a table answer of 1 expects success and 0
                    // expects failure.
                    EXPECT_EQ(device.reset(paramsOf(1024, 768)), step.answer == 1);
                    break;
            }
        }
    }
}

TEST(RecordingGraphicsDeviceTest, ResetWaitsForEveryRebuiltObjectButNotForTextures) {
    RecordingGraphicsDevice device;
    // Logging on, so events() holds the sequence that is checked at the end.
    device.setLogging(true);
    ASSERT_TRUE(device.createDevice(paramsOf(800, 600)));
    EXPECT_EQ(device.presentParams().backBufferWidth, 800u);

    auto texture = device.createTexture(64, 64, DeviceFormat::A8R8G8B8);
    auto vertices = device.createVertexBuffer(16);
    auto indices = device.createIndexBuffer(24);
    auto states = device.createStateBlock();
    ASSERT_TRUE(texture && vertices && indices && states);
    // The count is three because the texture is not included; the steps below show that only these
    // three objects block a reset.
    EXPECT_EQ(device.liveRebuiltObjects(), 3u);

    // Each object rebuilt after a reset alone still blocks the reset.
    EXPECT_FALSE(device.reset(paramsOf(1024, 768)));
    // The objects are released one at a time: with two alive and then with one alive, the reset is
    // still refused.
    vertices.reset();
    EXPECT_FALSE(device.reset(paramsOf(1024, 768)));
    indices.reset();
    EXPECT_FALSE(device.reset(paramsOf(1024, 768)));
    // A refused reset leaves the earlier parameters in place.
    EXPECT_EQ(device.presentParams().backBufferWidth, 800u);
    states.reset();

    // With the last of the three released, the reset goes through although the texture is still
    // alive, and the new size replaces the old one.
    EXPECT_TRUE(device.reset(paramsOf(1024, 768)));
    EXPECT_EQ(device.presentParams().backBufferWidth, 1024u);
    EXPECT_EQ(device.presentParams().backBufferHeight, 768u);
    EXPECT_EQ(device.liveTextures(), 1u);
    // Only the successful reset is counted; the three refused ones appear as resetFailed events
    // instead.
    EXPECT_EQ(device.resetCount(), 1u);

    // Creations, refused resets and releases appear in call order; the texture is never released
    // here, so no release of it appears.
    const std::vector<std::string> expected = {
        "createDevice", "createTexture", "createVB", "createIB", "createStateBlock", "resetFailed", "releaseVB",
        "resetFailed", "releaseIB", "resetFailed", "releaseStateBlock", "reset"};
    EXPECT_EQ(device.events(), expected);
}

TEST(RecordingGraphicsDeviceTest, TexturesAndBuffersKeepWhatWasWritten) {
    RecordingGraphicsDevice device;
    struct Case {
        DeviceFormat format;
        std::uint32_t bytesPerPixel;
    };
    // Two 4-byte and two 2-byte formats; the expected pitch is width times these bytes, with no
    // row padding (5 * 4 = 20).
    for (Case c : {Case{DeviceFormat::A8R8G8B8, 4}, Case{DeviceFormat::X8R8G8B8, 4},
                   Case{DeviceFormat::A4R4G4B4, 2}, Case{DeviceFormat::R5G6B5, 2}}) {
        auto texture = device.createTexture(5, 3, c.format);
        ASSERT_TRUE(texture);
        std::int32_t pitch = 0;
        std::uint8_t* bits = texture->lock(pitch);
        ASSERT_EQ(pitch, std::int32_t(5 * c.bytesPerPixel));
        // Each byte gets i*7+1, which wraps in uint8 (i = 40 gives 281, stored as 25), so a lost
        // or shifted byte shows.
        for (std::int32_t i = 0; i < pitch * 3; ++i) bits[i] = std::uint8_t(i * 7 + 1);
        texture->unlock();
        // Textures from this device are RecordingTexture, which exposes the stored bytes and the
        // lock counts.
        auto* recorded = static_cast<RecordingTexture*>(texture.get());
        // Exactly pitch * height bytes are stored: 20 * 3 = 60 for the 4-byte formats.
        ASSERT_EQ(recorded->pixels().size(), std::size_t(pitch * 3));
        for (std::int32_t i = 0; i < pitch * 3; ++i) ASSERT_EQ(recorded->pixels()[i], std::uint8_t(i * 7 + 1));
        EXPECT_EQ(recorded->lockCount(), 1u);
        EXPECT_EQ(recorded->unlockCount(), 1u);
        EXPECT_FALSE(recorded->isLocked());
    }
    // Each texture was destroyed at the end of its loop pass, so none is live now.
    EXPECT_EQ(device.liveTextures(), 0u);

    auto vertices = device.createVertexBuffer(4);
    SpriteVertex* v = vertices->lock();
    v[0] = SpriteVertex{1, 2, 0, 0xFF00FF00u, 0.5f, 0.25f};
    v[1] = SpriteVertex{3, 4, 0, 0x80FFFFFFu, 1, 1};
    // unlock(2) reports that only the first two of the four vertices were written; the buffer
    // still keeps all four slots.
    vertices->unlock(2);
    auto* recordedVertices = static_cast<RecordingVertexBuffer*>(vertices.get());
    EXPECT_EQ(recordedVertices->usedVertices(), 2u);
    ASSERT_EQ(recordedVertices->vertices().size(), 4u);
    EXPECT_EQ(recordedVertices->vertices()[1].x, 3.0f);
    EXPECT_EQ(recordedVertices->vertices()[0].color, 0xFF00FF00u);

    auto indices = device.createIndexBuffer(6);
    std::uint16_t* i = indices->lock();
    for (std::uint16_t k = 0; k < 6; ++k) i[k] = std::uint16_t(10 + k);
    indices->unlock();
    EXPECT_EQ(static_cast<RecordingIndexBuffer*>(indices.get())->indices(),
              (std::vector<std::uint16_t>{10, 11, 12, 13, 14, 15}));
}

TEST(RecordingGraphicsDeviceTest, RefusedAndFailedCreations) {
    RecordingGraphicsDevice device;
    // The calls below show that these caps accept textures up to 256 wide and 128 high.
    device.setCaps(DeviceCaps{256, 128, 3, true, std::string(), std::string()});
    EXPECT_FALSE(device.createTexture(64, 64, DeviceFormat::Unknown));
    EXPECT_FALSE(device.createTexture(512, 64, DeviceFormat::A8R8G8B8));
    EXPECT_FALSE(device.createTexture(64, 256, DeviceFormat::A8R8G8B8));
    // 100 wide is refused although it is within both limits; the next call, exactly 256 x 128, is
    // accepted.
    EXPECT_FALSE(device.createTexture(100, 64, DeviceFormat::A8R8G8B8));
    EXPECT_TRUE(device.createTexture(256, 128, DeviceFormat::A8R8G8B8));

    // The armed failure hits only the next texture; the one after it is made.
    device.failTextureCreation();
    EXPECT_FALSE(device.createTexture(64, 64, DeviceFormat::A8R8G8B8));
    EXPECT_TRUE(device.createTexture(64, 64, DeviceFormat::A8R8G8B8));

    // The two failures are counted across vertex and index buffers alike; the third creation
    // succeeds.
    device.failBufferCreation(2);
    EXPECT_FALSE(device.createVertexBuffer(8));
    EXPECT_FALSE(device.createIndexBuffer(8));
    EXPECT_TRUE(device.createVertexBuffer(8));
    // The successful buffer was a discarded temporary and the failed ones were never made, so none
    // is live.
    EXPECT_EQ(device.liveRebuiltObjects(), 0u);

    BackBufferCopy copy;
    // With no copy configured, the device has nothing to hand back.
    EXPECT_FALSE(device.copyBackBuffer(copy));
    BackBufferCopy configured;
    configured.width = 2;
    configured.height = 1;
    configured.pitch = 8;
    configured.bits = {1, 2, 3, 4, 5, 6, 7, 8};
    device.setBackBufferCopy(configured);
    ASSERT_TRUE(device.copyBackBuffer(copy));
    EXPECT_EQ(copy.bits, configured.bits);
    // Once armed, the copy fails even though a copy is configured.
    device.failBackBufferCopy();
    EXPECT_FALSE(device.copyBackBuffer(copy));
}

TEST(RecordingGraphicsDeviceTest, DrawsCarryTheStatesTheyWereMadeWith) {
    RecordingGraphicsDevice device;
    ASSERT_TRUE(device.createDevice(paramsOf(800, 600)));
    auto texture = device.createTexture(8, 8, DeviceFormat::A8R8G8B8);
    auto states = device.createStateBlock();
    Matrix4 projection;
    // A marker value that the first draw must carry in its recorded projection.
    projection.m[0] = 0.25f;

    device.beginScene();
    device.clear(0xFF102030u);
    // Applying the state block sets wrap addressing that is already in force, which the device
    // counts as one of the two redundant sets checked at the end.
    states->apply();
    device.setTransform(TransformKind::Projection, projection);
    device.setTexture(texture.get());
    device.setAlphaBlendEnable(true);
    device.setBlendFunc(Blend::SrcAlpha, Blend::InvSrcAlpha);
    // Recorded with vertexCount 8 and primitiveCount 4, together with the texture, blend and
    // projection set so far.
    device.drawIndexed(0, 8, 0, 4);
    device.setBlendFunc(Blend::SrcAlpha, Blend::InvSrcAlpha);  // redundant
    // Only the destination changes, to One; this and the filter set next appear in the second draw
    // alone.
    device.setBlendFunc(Blend::SrcAlpha, Blend::One);
    device.setFilter(Filter::Linear);
    ColorVertex line[2] = {{0, 0, 0, 0xFFFF0000u}, {5, 5, 0, 0xFF00FF00u}};
    // One line from two colour vertices; they go into the device's shared colour-vertex list, and
    // the record keeps where its run starts.
    device.drawColorVertices(Primitive::LineList, line, 1);
    ClearRect bars[2] = {{0, 0, 10, 600}, {790, 0, 800, 600}};
    device.clearRects(bars, 2, 0xFF000000u);
    device.endScene();

    // Only the indexed draw and the line count as draws; clear and clearRects go to clears().
    ASSERT_EQ(device.draws().size(), 2u);
    const auto& first = device.draws()[0];
    EXPECT_EQ(first.kind, RecordingGraphicsDevice::CallKind::DrawIndexed);
    EXPECT_EQ(first.vertexCount, 8u);
    EXPECT_EQ(first.primitiveCount, 4u);
    EXPECT_EQ(first.state.texture, texture.get());
    EXPECT_EQ(first.state.destination, Blend::InvSrcAlpha);
    EXPECT_TRUE(first.state.alphaBlend);
    // Colour op and filter were never set before this draw, so they are still Disable and Point
    // even with a texture bound.
    EXPECT_EQ(first.state.colorOp, ColorOp::Disable);
    EXPECT_EQ(first.state.filter, Filter::Point);
    EXPECT_EQ(first.state.projection.m[0], 0.25f);
    const auto& second = device.draws()[1];
    EXPECT_EQ(second.state.destination, Blend::One);
    EXPECT_EQ(second.state.filter, Filter::Linear);
    ASSERT_EQ(second.colorVertexCount, 2u);
    // Found by offset into colorVertices(): the second vertex of the line is its green end.
    EXPECT_EQ(device.colorVertices()[second.firstColorVertex + 1].color, 0xFF00FF00u);

    ASSERT_EQ(device.clears().size(), 2u);
    EXPECT_TRUE(device.clears()[0].whole);
    EXPECT_EQ(device.clears()[0].color, 0xFF102030u);
    ASSERT_EQ(device.clears()[1].rects.size(), 2u);
    EXPECT_EQ(device.clears()[1].rects[1].x1, 790);
    EXPECT_EQ(device.beginSceneCount(), 1u);
    EXPECT_EQ(device.endSceneCount(), 1u);
    EXPECT_EQ(device.redundantStateSetCount(), 2u);  // the blend func, and the state block's wrap
    EXPECT_TRUE(device.events().empty());             // logging is off
    // calls() keeps every call even with logging off; the last one is endScene.
    EXPECT_EQ(device.calls().back().kind, RecordingGraphicsDevice::CallKind::EndScene);
}
