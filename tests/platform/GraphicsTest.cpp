// The graphics service on the recording device: modes, scale and letterbox, the fit test, the
// parameter read, side fillers, coordinate conversions, and device loss and reset.
#include <algorithm>
#include <string>
#include <vector>

#include "GraphicsFixture.h"
#include "core/Color.h"
#include "platform/Texture.h"

using graphicsfixture::GraphicsTest;
using Host::RecordingGraphicsDevice;

namespace {

// The resource manager's side: device events in order, textures by name.
class cFakeResources : public iGraphicsResources {
public:
    // The constructor registers this object as the resources the service uses, and the destructor
    // unregisters it. Textures are cleared before the global is reset.
    explicit cFakeResources(std::vector<std::string>& log) : m_log(log) { iGraphicsResources::set(this); }
    ~cFakeResources() override {
        textures.clear();
        iGraphicsResources::set(nullptr);
    }
    void onDeviceLost() override { m_log.push_back("resources.onDeviceLost"); }
    void onDeviceReset() override { m_log.push_back("resources.onDeviceReset"); }
    // Each call is logged before a linear search by name. An unknown name gives nullptr.
    iTexture* loadTexture(const LMH::String& name) override {
        m_log.push_back("load " + name.toUtf8());
        for (auto& texture : textures)
            if (texture->getName() == name) return texture.get();
        return nullptr;
    }
    void unloadTexture(const LMH::String& name) override { m_log.push_back("unload " + name.toUtf8()); }

    // Adds a 2 x 2 code texture on the given device with the chosen u/v scale, plus a cTexture of
    // that name built over it. Each cTexture holds a raw pointer into datas, so textures must be
    // cleared before datas.
    void add(Host::GraphicsDevice& device, const std::string& name, sVector2 uvScale) {
        datas.push_back(std::make_unique<graphicsfixture::cCodeTextureData>(device, 2, 2, uvScale));
        textures.push_back(std::make_unique<cTexture>(LMH::String::fromUtf8(name.c_str()), datas.back().get(),
                                                      sPoint(2, 2), sVector2(), sVector2(2, 2), sVector2(),
                                                      sVector2(2, 2), false));
    }

    std::vector<std::unique_ptr<graphicsfixture::cCodeTextureData>> datas;
    std::vector<std::unique_ptr<cTexture>> textures;

private:
    std::vector<std::string>& m_log;
};

// An empty frame: enough for the service to run a pending reset, clear and present.
void frame(cGraphics& graphics) {
    graphics.beginFrame();
    graphics.lockBatch();
    graphics.unlockBatch();
    graphics.present();
}

}  // namespace

// ---- modes, scale, offset and letterbox ----

struct ModeCase {
    const char* name;
    u32 desktopWidth, desktopHeight;
    const char* fullscreen;
    // The command line follows the same rule: "" means none.
    const char* maxAspect;  // "" for none
    const char* commandLine;
    u32 logicalWidth, logicalHeight, backWidth, backHeight;
    f32 scale, offsetX, offsetY;
    u32 letterbox;
    bool expectFullscreen;
};

class GraphicsModeTest : public GraphicsTest, public ::testing::WithParamInterface<ModeCase> {};

// The desktop, settings and command line are all applied before create, because the service reads
// them when it is constructed.
TEST_P(GraphicsModeTest, ComputesLogicalSizeBackBufferScaleOffsetAndLetterbox) {
    const ModeCase& c = GetParam();
    pendingDevice->describeDesktop(c.desktopWidth, c.desktopHeight);
    set("Graphics", "fullscreen", c.fullscreen);
    if (*c.maxAspect) set("Graphics", "max_aspect_ratio", c.maxAspect);
    if (*c.commandLine) useCommandLine(c.commandLine);
    create();

    EXPECT_EQ(graphics->getWidth(), c.logicalWidth);
    EXPECT_EQ(graphics->getHeight(), c.logicalHeight);
    EXPECT_EQ(graphics->getSize(), sPoint(static_cast<i32>(c.logicalWidth), static_cast<i32>(c.logicalHeight)));
    EXPECT_EQ(graphics->getBackBufferWidth(), c.backWidth);
    EXPECT_EQ(graphics->getBackBufferHeight(), c.backHeight);
    // The scale fits the logical screen inside the back buffer. For the tall desktop, min(1280 /
    // 800, 1024 / 600) = min(1.6, 1.707) = 1.6.
    EXPECT_FLOAT_EQ(graphics->getScale(), c.scale);
    EXPECT_NEAR(graphics->getOffset().x, c.offsetX, 1e-3);
    // The offset centres the picture. For the tall desktop, 600 x 1.6 = 960, and (1024 - 960) / 2
    // = 32 from the top. For the 4:3 cap on 1680 x 1050, 800 x 1.75 = 1400, and (1680 - 1400) / 2
    // = 140 from the left.
    EXPECT_NEAR(graphics->getOffset().y, c.offsetY, 1e-3);
    EXPECT_EQ(graphics->getLetterbox(), c.letterbox);
    EXPECT_EQ(graphics->isFullscreen(), c.expectFullscreen);
    EXPECT_EQ(graphics->isWidescreen(), c.backWidth != c.logicalWidth || c.backHeight != c.logicalHeight);
    // For example, scale 1.6 gives a half pixel of 0.3125.
    EXPECT_FLOAT_EQ(graphics->getHalfPixel(), 0.5f / c.scale);
    // The device got the back buffer the service worked out.
    EXPECT_EQ(device->presentParams().backBufferWidth, c.backWidth);
    EXPECT_EQ(device->presentParams().backBufferHeight, c.backHeight);
    EXPECT_EQ(device->presentParams().windowed, !c.expectFullscreen);
}

// Letterbox 2 means bars above and below, and 1 means bars at the sides. The wide desktop gives
// 1680 / 1.75 = 960 logical pixels across. The emulated 1280 x 720 screen at forced scale 0.5 is
// 640 x 360, with scale 360 / 600 = 0.6 and width 640 / 0.6 = 1066.67, cut to 1066. The offset is
// then (640 - 1066 x 0.6) / 2 = 0.2.
INSTANTIATE_TEST_SUITE_P(
    Table, GraphicsModeTest,
    ::testing::Values(
        // 1280 x 1024 is not 4:3 in integer quarters and thirds; the logical width stays at the base.
        ModeCase{"TallDesktopBarsAboveAndBelow", 1280, 1024, "1", "", "", 800, 600, 1280, 1024, 1.6f, 0.0f, 32.0f,
                 2, true},
        ModeCase{"WideDesktopWidensTheLogicalScreen", 1680, 1050, "1", "", "", 960, 600, 1680, 1050, 1.75f, 0.0f,
                 0.0f, 0, true},
        ModeCase{"MaxAspectRatioCapsTheWidthWithSideBars", 1680, 1050, "1", "4:3", "", 800, 600, 1680, 1050, 1.75f,
                 140.0f, 0.0f, 1, true},
        ModeCase{"FourThirdsDesktopKeepsTheBaseSize", 1024, 768, "1", "", "", 800, 600, 1024, 768, 1.28f, 0.0f, 0.0f,
                 0, true},
        ModeCase{"WindowAtLogicalSize", 1920, 1080, "0", "", "", 800, 600, 800, 600, 1.0f, 0.0f, 0.0f, 0, false},
        ModeCase{"ForcedScaleSizesTheWindow", 1920, 1080, "0", "", "-forced_scale=1.5", 800, 600, 1200, 900, 1.5f,
                 0.0f, 0.0f, 0, false},
        // The emulated screen, not the logical size, sizes the back buffer; widescreen widens the logical screen.
        ModeCase{"EmulatedScreenInAWindow", 1920, 1080, "0", "", "-emulate-screen-size=1280x720 -forced_scale=0.5",
                 1066, 600, 640, 360, 0.6f, 0.2f, 0.0f, 1, false},
        // A window that does not fit the work area at scale 1 starts fullscreen.
        ModeCase{"WindowTooLargeGoesFullscreen", 800, 600, "0", "", "", 800, 600, 800, 600, 1.0f, 0.0f, 0.0f, 0,
                 true}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST_F(GraphicsTest, WindowFitsTheDesktopOnlyInsideTheMaximizedSizeUnlessTheScaleIsForced) {
    create();
    struct FitCase {
        u32 maxWidth, maxHeight;
        bool fits;
    };
    // 800 + 2 x (2 + 1) = 806 across, 600 + 20 + 2 x (2 + 1) = 626 down; both must stay below.
    const FitCase cases[] = {{900, 700, true}, {806, 700, false}, {807, 700, true}, {900, 626, false},
                             {807, 627, true}, {0, 0, false}};
    // Each case replaces the metrics on the live device and asks again. The fit is therefore
    // worked out at the time of the call from the current metrics, not when the service was made.
    for (const FitCase& c : cases) {
        Host::DesktopMetrics metrics;
        metrics.maximizedWidth = c.maxWidth;
        metrics.maximizedHeight = c.maxHeight;
        metrics.edgeX = metrics.edgeY = 2;
        metrics.borderX = metrics.borderY = 1;
        metrics.caption = 20;
        device->setDesktopMetrics(metrics);
        EXPECT_EQ(graphics->canWindowFitDesktop(), c.fits) << c.maxWidth << " x " << c.maxHeight;
    }
}

// Even the default desktop metrics pass once a scale is forced, and the service starts windowed.
TEST_F(GraphicsTest, AForcedScaleAlwaysFits) {
    useCommandLine("-forced_scale=1.01");
    create();
    device->setDesktopMetrics(Host::DesktopMetrics());
    EXPECT_TRUE(graphics->canWindowFitDesktop());
    EXPECT_FALSE(graphics->isFullscreen());
}

// The outer window is 800 + 10 by 600 + 30. Centred on 1920 x 1080, that gives x = 960 - 405 = 555
// and y = 540 - 315 = 225.
TEST_F(GraphicsTest, WindowedPresentParamsCentreTheOuterWindowOnTheDesktop) {
    pendingDevice->setWindowFrameSize(10, 30);
    create();
    const Host::PresentParams& params = device->presentParams();
    EXPECT_TRUE(params.windowed);
    EXPECT_EQ(params.windowX, 1920 / 2 - 810 / 2);
    EXPECT_EQ(params.windowY, 1080 / 2 - 630 / 2);
    EXPECT_EQ(params.backBufferFormat, Host::DeviceFormat::X8R8G8B8);
}

// A colour depth of 16 selects the R5G6B5 back buffer format. In a window the format is X8R8G8B8.
TEST_F(GraphicsTest, FullscreenPresentParamsFollowVSyncAndTheColourDepth) {
    set("Graphics", "fullscreen", "1");
    set("Graphics", "v_sync", "1");
    set("Graphics", "colorbit", "16");
    create();
    EXPECT_FALSE(device->presentParams().windowed);
    EXPECT_TRUE(device->presentParams().vSync);
    EXPECT_EQ(device->presentParams().backBufferFormat, Host::DeviceFormat::R5G6B5);
}

// An 8-bit desktop makes construction throw. messageOf returns the text of the thrown message.
TEST_F(GraphicsTest, DesktopBelowSixteenBitsIsRefusedInAWindow) {
    Host::DisplayMode desktop = pendingDevice->getDesktopMode();
    desktop.bitsPerPixel = 8;
    pendingDevice->setDesktopMode(desktop);
    EXPECT_EQ(testsupport::messageOf([&] { create(); }),
              "The 256 color mode is not supported.\nPlease, set the display color mode to 16 or 32 bit.");
}

// Only 640 x 480 and 800 x 600 remain, keyed by (width, height). 320 x 240 and the 1920 x 1080
// desktop size are dropped. The 640 x 480 entry keeps the 60 Hz of the first list it appeared in,
// not the 75 Hz duplicate.
TEST_F(GraphicsTest, DisplayModesDropNarrowModesDuplicatesAndTheDesktopSizeOnAWideDesktop) {
    auto mode = [](u32 w, u32 h, u32 hz) {
        Host::DisplayMode m;
        m.width = w;
        m.height = h;
        m.refreshRate = hz;
        return m;
    };
    pendingDevice->setDisplayModes(Host::DeviceFormat::R5G6B5, {mode(640, 480, 60), mode(320, 240, 60)});
    pendingDevice->setDisplayModes(Host::DeviceFormat::X8R8G8B8,
                                   {mode(640, 480, 75), mode(800, 600, 60), mode(1920, 1080, 60)});
    create();
    const auto& modes = graphics->getDisplayModes();
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes.at(std::make_pair(640u, 480u)).refreshRate, 60u);  // the first entry stays
    EXPECT_EQ(modes.count(std::make_pair(800u, 600u)), 1u);
}

// ---- the parameter read ----

TEST_F(GraphicsTest, ThePreferenceOverridesTheSettingAndIsStoredWhenAbsent) {
    set("Graphics", "fullscreen", "0");
    // The stored preference "1" wins over the setting "0".
    prefs->setString(LMH::String("Graphics::fullscreen"), LMH::String("1"), -1);
    create();
    EXPECT_TRUE(graphics->isFullscreen());
    graphics.reset();

    // Without the preference, the setting "0" applies and is written back to prefs. startOver is
    // needed because create hands the pending device to the service.
    prefs->removeKey(LMH::String("Graphics::fullscreen"), -1);
    startOver();
    create();
    EXPECT_FALSE(graphics->isFullscreen());
    EXPECT_EQ(prefs->getString(LMH::String("Graphics::fullscreen"), -1).toUtf8(), "0");
}

// The destructor writes the state the service is actually in, "1", over the "0" written while it
// ran.
TEST_F(GraphicsTest, DestructionStoresTheFullscreenState) {
    set("Graphics", "fullscreen", "1");
    create();
    prefs->setString(LMH::String("Graphics::fullscreen"), LMH::String("0"), -1);
    graphics.reset();
    EXPECT_EQ(prefs->getString(LMH::String("Graphics::fullscreen"), -1).toUtf8(), "1");
}

// The Debug keys are ignored until enable_debug_features is set, so the draw mode stays 0 the
// first time.
TEST_F(GraphicsTest, DebugKeysAreReadOnlyWithDebugFeatures) {
    set("Debug", "wireframe", "2");
    set("Debug", "draw_debug_graphics", "1");
    create();
    EXPECT_EQ(graphics->getDrawMode(), 0);
    graphics.reset();

    set("Debug", "enable_debug_features", "1");
    startOver();
    create();
    EXPECT_EQ(graphics->getDrawMode(), 2);
}

TEST_F(GraphicsTest, FillerTypeAndColourFromTheSideFillerSection) {
    struct FillerCase {
        const char* type;
        u32 expected;
    };
    // "none", "color" and "texture" map to 0, 1 and 2. An unknown or empty type falls back to 1,
    // the colour filler.
    const FillerCase cases[] = {{"none", 0}, {"color", 1}, {"texture", 2}, {"stripes", 1}, {"", 1}};
    for (const FillerCase& c : cases) {
        set("SideFiller", "filler_type", c.type);
        set("SideFiller", "color", "0x80102030");
        create();
        EXPECT_EQ(graphics->getFillerType(), c.expected) << c.type;
        EXPECT_EQ(graphics->getFillerColor(), colorToARGB(sColor(0x80102030u)));
        // Each create consumes the pending device, so each case needs a fresh one.
        startOver();
    }
}

TEST_F(GraphicsTest, SpriteCapacityIsClampedToSixteenBitIndicesWithAWarning) {
    struct CapacityCase {
        const char* value;
        u32 expected;
        bool warned;
    };
    // Zero is raised to 1 and anything above 16384 is lowered to 16384, each with one warning.
    // 16384 sprites x 4 vertices = 65536, the number of vertices a 16-bit index can reach.
    const CapacityCase cases[] = {{"2000", 2000, false}, {"0", 1, true}, {"16384", 16384, false},
                                  {"16385", 16384, true}, {"100000", 16384, true}};
    for (const CapacityCase& c : cases) {
        // The log is cleared per case so only this create's warnings are counted.
        testsupport::loggedLines().clear();
        set("Graphics", "reserve_sprite_count", c.value);
        create();
        EXPECT_EQ(graphics->getSpriteCapacity(), c.expected) << c.value;
        EXPECT_EQ(testsupport::textsOf("game", LEVEL_WARNING).size(), c.warned ? 1u : 0u) << c.value;
        startOver();
    }
}

TEST_F(GraphicsTest, ConstructionAndDestructionLogTheirSteps) {
    // The log names the OpenGL version and the renderer the device reports.
    Host::DeviceCaps caps = pendingDevice->getCaps();
    caps.version = "3.3 (Core Profile) Mesa 22.3.6";
    caps.renderer = "llvmpipe (LLVM 15.0.6, 256 bits)";
    pendingDevice->setCaps(caps);
    create();
    // Destroying the service adds the release steps, which run in a fixed order after the
    // construction steps.
    graphics.reset();
    std::vector<std::string> notices = testsupport::textsOf("game", LEVEL_NOTICE);
    const std::vector<std::string> expected = {
        "  init OpenGL", "  check desktop mode", "  read graphics parameters",
        "  prepare OpenGL presentation parameters",
        "  read device caps: OpenGL 3.3 (Core Profile) Mesa 22.3.6, renderer llvmpipe (LLVM 15.0.6, 256 bits)",
        "  create device",
        "  initializing texture creator", "  prepare buffers", "  init common material", "  init common matrices",
        "  setup standard render states", "  prepare side fillers", "  release texture creator",
        "  release side fillers", "  release buffers", "  release standard states block", "  release device",
        "  release OpenGL", "  save graphics parameters"};
    EXPECT_EQ(notices, expected);
}

// The first case fails in the factory itself. make_unique throws before graphics or pendingDevice
// is touched, so the next create still has its device. The buffer case needs startOver because the
// failed create took the device.
TEST_F(GraphicsTest, DeviceFailuresThrowClearMessages) {
    EXPECT_EQ(testsupport::messageOf([&] {
                  graphics = std::make_unique<cGraphics>([](std::string& error) {
                      error = "no visual";
                      return std::unique_ptr<Host::GraphicsDevice>();
                  });
              }),
              "Can't create OpenGL.");
    pendingDevice->failDeviceCreation();
    EXPECT_EQ(testsupport::messageOf([&] { create(); }), "Can't create the OpenGL device.");
    startOver();
    pendingDevice->failBufferCreation();
    EXPECT_EQ(testsupport::messageOf([&] { create(); }), "Can't create the sprite buffers.");
}

// ---- side fillers and conversions ----

class SideFillerTest : public GraphicsTest {
protected:
    // 1680 x 1050 fullscreen capped to 4:3: scale 1.75, bars of 140 pixels left and right.
    void SetUp() override {
        // The base SetUp makes the pending device, so its desktop can only be described after
        // that.
        GraphicsTest::SetUp();
        pendingDevice->describeDesktop(1680, 1050);
        set("Graphics", "fullscreen", "1");
        set("Graphics", "max_aspect_ratio", "4:3");
        set("SideFiller", "color", "0xFF112233");
    }
};

// Each bar is the full height: the left one from 0 to 140, the right one from 1680 - 140 = 1540 to
// 1680.
TEST_F(SideFillerTest, ColourBarsAreClearedBesideThePicture) {
    create();
    const Host::ClearRect* rects = graphics->getClearRects();
    EXPECT_EQ((std::vector<i32>{rects[0].x1, rects[0].y1, rects[0].x2, rects[0].y2}), (std::vector<i32>{0, 0, 140, 1050}));
    EXPECT_EQ((std::vector<i32>{rects[1].x1, rects[1].y1, rects[1].x2, rects[1].y2}),
              (std::vector<i32>{1540, 0, 1680, 1050}));
    EXPECT_TRUE(graphics->getSideFillerVertices().empty());  // colour needs no quads

    // A frame clears the whole target first, then clears only the two bar rectangles in the filler
    // colour.
    frame(*graphics);
    ASSERT_EQ(device->clears().size(), 2u);
    EXPECT_TRUE(device->clears()[0].whole);
    EXPECT_FALSE(device->clears()[1].whole);
    EXPECT_EQ(device->clears()[1].color, 0xFF112233u);
    EXPECT_EQ(device->clears()[1].rects.size(), 2u);
}

TEST_F(SideFillerTest, BarsAboveAndBelowOnATallDesktop) {
    // A fresh device replaces the one SetUp described. At 1280 x 1024, scale 1.6 leaves 32 rows
    // above (0..32) and 32 below (992..1024).
    pendingDevice = std::make_unique<RecordingGraphicsDevice>();
    pendingDevice->describeDesktop(1280, 1024);
    create();
    const Host::ClearRect* rects = graphics->getClearRects();
    EXPECT_EQ((std::vector<i32>{rects[0].x1, rects[0].y1, rects[0].x2, rects[0].y2}), (std::vector<i32>{0, 0, 1280, 32}));
    EXPECT_EQ((std::vector<i32>{rects[1].x1, rects[1].y1, rects[1].x2, rects[1].y2}),
              (std::vector<i32>{0, 992, 1280, 1024}));
}

TEST_F(SideFillerTest, TextureBarsLoadOnceTheResourceManagerExistsAndDrawTwoStrips) {
    set("SideFiller", "filler_type", "texture");
    set("SideFiller", "texture_left", "bars/left");
    set("SideFiller", "texture_right", "bars/right");
    create();  // no resource manager yet: nothing is asked of it
    EXPECT_EQ(graphics->getSideFillerTexture(0), nullptr);

    std::vector<std::string> log;
    {
        // Constructing it registers it globally, so the next frame can load the filler textures
        // from it.
        cFakeResources resources(log);
        resources.add(*device, "bars/left", sVector2(0.5f, 0.25f));
        resources.add(*device, "bars/right", sVector2(1.0f, 1.0f));
        frame(*graphics);
        EXPECT_EQ(log, (std::vector<std::string>{"load bars/left", "load bars/right"}));
        ASSERT_NE(graphics->getSideFillerTexture(0), nullptr);

        // sx = 140 / 1.75 = 80: the left quad from -80 to 0, the right from 799 to 880.
        const std::vector<Host::SpriteVertex>& v = graphics->getSideFillerVertices();
        // There are four vertices per bar. The left strip's u and v reach 0.5 and 0.25, the scale
        // that bar's texture was given. The right strip's reach 1.
        ASSERT_EQ(v.size(), 8u);
        const f32 expected[8][4] = {{-80, 0, 0, 0},     {0, 0, 0.5f, 0},   {-80, 600, 0, 0.25f}, {0, 600, 0.5f, 0.25f},
                                    {799, 0, 0, 0},     {880, 0, 1, 0},    {799, 600, 0, 1},     {880, 600, 1, 1}};
        for (size_t i = 0; i < 8; ++i) {
            EXPECT_FLOAT_EQ(v[i].x, expected[i][0]) << i;
            EXPECT_FLOAT_EQ(v[i].y, expected[i][1]) << i;
            EXPECT_FLOAT_EQ(v[i].u, expected[i][2]) << i;
            EXPECT_FLOAT_EQ(v[i].v, expected[i][3]) << i;
            EXPECT_EQ(v[i].color, 0xFFFFFFFFu);
        }
        // Only the draw calls are kept. The two strips start at vertex 0 and 4 of the same buffer,
        // and each is drawn opaque (source One, destination Zero), modulated and clamped.
        std::vector<const RecordingGraphicsDevice::DrawRecord*> strips;
        for (const auto& draw : device->draws())
            if (draw.kind == RecordingGraphicsDevice::CallKind::Draw) strips.push_back(&draw);
        ASSERT_EQ(strips.size(), 2u);
        EXPECT_EQ(strips[0]->startVertex, 0u);
        EXPECT_EQ(strips[1]->startVertex, 4u);
        EXPECT_EQ(strips[0]->state.texture, resources.datas[0]->getDeviceTexture());
        EXPECT_EQ(strips[0]->state.colorOp, Host::ColorOp::Modulate);
        EXPECT_EQ(strips[0]->state.source, Host::Blend::One);
        EXPECT_EQ(strips[0]->state.destination, Host::Blend::Zero);
        EXPECT_EQ(strips[0]->state.addressU, Host::Address::Clamp);

        // Later frames don't ask again.
        frame(*graphics);
        // The log still holds only the first two loads.
        EXPECT_EQ(log.size(), 2u);
        // Textures go before their device.
        resources.textures.clear();
        resources.datas.clear();
    }
}

TEST_F(SideFillerTest, NoneDrawsNoBarsBesideThePicture) {
    set("SideFiller", "filler_type", "none");
    create();
    frame(*graphics);
    // With no filler there is no bar clear after the whole-target clear.
    EXPECT_EQ(device->clears().size(), 1u);  // only the whole target
}

TEST_F(SideFillerTest, TheVisibleAreaOnlyEverWidens) {
    struct Case {
        const char* name;
        u32 desktopWidth, desktopHeight;
        const char* fillerType;
        f32 x0, y0, x1, y1;
    };
    const Case cases[] = {
        // X = ceil(600 x 1680 / 1050) = 960; x0 = (960 - 800) x -0.5 = -80; then 0.1 in on every side.
        {"none with bars beside", 1680, 1050, "none", -79.9f, 0.1f, 879.9f, 599.9f},
        // Bars above and below: X = 750 would cut 25 off each side of what is on screen.
        {"none with bars above and below", 1280, 1024, "none", 0.1f, 0.1f, 799.9f, 599.9f},
        {"colour bars beside", 1680, 1050, "color", 0.1f, 0.1f, 799.9f, 599.9f},
    };
    // Each case starts from a fresh device so the desktop and filler type are read anew.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        pendingDevice->describeDesktop(c.desktopWidth, c.desktopHeight);
        set("SideFiller", "filler_type", c.fillerType);
        create();
        const f32* area = graphics->getVisibleArea();
        EXPECT_FLOAT_EQ(area[0], c.x0);
        EXPECT_FLOAT_EQ(area[1], c.y0);
        EXPECT_FLOAT_EQ(area[2], c.x1);
        EXPECT_FLOAT_EQ(area[3], c.y1);
    }
}

TEST_F(SideFillerTest, CoordinatesMapThroughScaleAndOffset) {
    create();
    // A screen pixel maps back as (screen - offset) / scale. For example, (315 - 140) / 1.75 = 100
    // and 35 / 1.75 = 20. For (0, 0), -140 / 1.75 = -80.
    EXPECT_EQ(graphics->screenToClient(sPoint(140 + 175, 35)), sPoint(100, 20));
    EXPECT_EQ(graphics->screenToClient(sPoint(0, 0)), sPoint(-80, 0));
    // logicalToBackBuffer is the inverse: 100 x 1.75 + 140 = 315 and 20 x 1.75 = 35.
    EXPECT_EQ(graphics->logicalToBackBuffer(sPoint(100, 20)), sPoint(315, 35));
}

TEST_F(GraphicsTest, WindowedLogicalToBackBufferIsTheIdentity) {
    create();
    // At scale 1 with no offset, both conversions leave the point unchanged.
    EXPECT_EQ(graphics->logicalToBackBuffer(sPoint(100, 20)), sPoint(100, 20));
    EXPECT_EQ(graphics->screenToClient(sPoint(100, 20)), sPoint(100, 20));
}

TEST_F(GraphicsTest, ProjectionsMapTheLogicalScreenOntoClipSpace) {
    create();
    const Host::Matrix4& p = graphics->getLogicalProjection();
    auto project = [&](f32 x, f32 y) {
        // The matrix is applied with translation in m[12] and m[13]. The origin maps to the
        // clip-space top-left (-1, 1) and (800, 600) to (1, -1), so y is flipped.
        return std::make_pair(x * p.m[0] + y * p.m[4] + p.m[12], x * p.m[1] + y * p.m[5] + p.m[13]);
    };
    EXPECT_FLOAT_EQ(project(0, 0).first, -1.0f);
    EXPECT_FLOAT_EQ(project(0, 0).second, 1.0f);
    EXPECT_FLOAT_EQ(project(800, 600).first, 1.0f);
    EXPECT_FLOAT_EQ(project(800, 600).second, -1.0f);
    EXPECT_FLOAT_EQ(p.m[14], 0.5f);  // z = 0 lands in the middle of the depth range
}

// ---- loss and reset ----

TEST_F(GraphicsTest, ALostPresentStopsFramesUntilTheDeviceCanBeReset) {
    create();
    frame(*graphics);
    // The device answers lost until the given number of checks has passed, then answers NotReset.
    device->setLostAnswers(2);
    device->simulateLoss();
    frame(*graphics);  // this present answers lost
    EXPECT_FALSE(graphics->isDeviceReady());

    // While the device still answers lost, beginFrame leaves the frame unbegun, lockBatch leaves
    // the batch state at 0 and present does nothing.
    graphics->beginFrame();
    EXPECT_FALSE(graphics->isFrameBegun());
    graphics->lockBatch();
    EXPECT_EQ(graphics->getBatchState(), 0u);
    graphics->present();
    graphics->beginFrame();
    EXPECT_FALSE(graphics->isFrameBegun());

    graphics->beginFrame();  // NotReset now: the service resets and the frame begins
    EXPECT_TRUE(graphics->isDeviceReady());
    EXPECT_TRUE(graphics->isFrameBegun());
    EXPECT_EQ(device->resetCount(), 1u);
}

TEST_F(GraphicsTest, ResetReleasesAndRestoresInOrder) {
    set("SideFiller", "filler_type", "texture");
    pendingDevice->describeDesktop(1680, 1050);
    set("Graphics", "fullscreen", "1");
    set("Graphics", "max_aspect_ratio", "4:3");
    create();

    // Each hook remembers where the device's own log stood when it ran.
    std::vector<std::pair<size_t, std::string>> marks;
    // Each mark records how many device events there were when the hook ran, so hooks can be
    // merged into the device's own log.
    auto mark = [&](const std::string& what) { marks.emplace_back(device->events().size(), what); };
    struct Marker {
        std::function<void()> action;
        void run() { action(); }
    };
    Marker lost{[&] { mark("deviceLostEvent"); }};
    Marker restored{[&] { mark("deviceRestoredEvent"); }};
    graphics->deviceLostEvent.subscribe(makeDelegate(&lost, &Marker::run));
    graphics->deviceRestoredEvent.subscribe(makeDelegate(&restored, &Marker::run));
    // Overrides the two resource hooks to mark the merged log instead of the plain log.
    class cMarkingResources : public cFakeResources {
    public:
        cMarkingResources(std::vector<std::string>& log, std::function<void(const std::string&)> mark)
            : cFakeResources(log), m_mark(std::move(mark)) {}
        void onDeviceLost() override { m_mark("resources.onDeviceLost"); }
        void onDeviceReset() override { m_mark("resources.onDeviceReset"); }

    private:
        std::function<void(const std::string&)> m_mark;
    };
    std::vector<std::string> unused;
    cMarkingResources marking(unused, mark);

    // Logging starts only now, so the events from construction stay out of the order check.
    device->setLogging(true);
    graphics->requestReset();
    graphics->beginFrame();
    ASSERT_TRUE(graphics->isDeviceReady());

    std::vector<std::string> merged;
    const std::vector<std::string>& events = device->events();
    size_t next = 0;
    // Marks recorded at index i go before event i. The loop runs to events.size() inclusive so
    // marks made after the last event are still merged.
    for (size_t i = 0; i <= events.size(); ++i) {
        while (next < marks.size() && marks[next].first == i) merged.push_back(marks[next++].second);
        if (i < events.size()) merged.push_back(events[i]);
    }
    // A missing entry yields merged.size(). The next line asserts that none is missing before the
    // order is compared.
    auto position = [&](const std::string& what) {
        return static_cast<size_t>(std::find(merged.begin(), merged.end(), what) - merged.begin());
    };
    const std::vector<std::string> order = {"deviceLostEvent",   "releaseVB",       "releaseIB",
                                            "releaseStateBlock", "resources.onDeviceLost", "reset",
                                            "createStateBlock",  "resources.onDeviceReset", "createIB",
                                            "deviceRestoredEvent"};
    for (size_t i = 0; i < order.size(); ++i) ASSERT_LT(position(order[i]), merged.size()) << order[i];
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_LT(position(order[i - 1]), position(order[i])) << order[i - 1] << " before " << order[i];
    // The side-filler buffer goes first and comes back after the sprite buffers.
    EXPECT_EQ(merged[position("deviceLostEvent") + 1], "releaseVB");
    // The service is destroyed while the local markers and registered resources it calls still
    // exist.
    graphics.reset();
}

TEST_F(GraphicsTest, AResetThatFailsPartWayIsTriedAgainAtTheNextFrameBegin) {
    struct FailureCase {
        const char* name;
        void (*arm)(RecordingGraphicsDevice& device);
    };
    const FailureCase cases[] = {
        {"the device reset", [](RecordingGraphicsDevice& d) { d.failNextReset(); }},
        // A sprite buffer that can't be made after the device came back counts as a failed reset.
        {"a sprite buffer", [](RecordingGraphicsDevice& d) { d.failBufferCreation(); }},
    };
    // Each case makes the service, sets up one failure and requests a reset. The first beginFrame
    // fails and leaves the frame unbegun, and the second retries and succeeds.
    for (const FailureCase& c : cases) {
        create();
        c.arm(*device);
        graphics->requestReset();
        graphics->beginFrame();
        EXPECT_FALSE(graphics->isDeviceReady()) << c.name;
        EXPECT_FALSE(graphics->isFrameBegun()) << c.name;
        graphics->beginFrame();
        EXPECT_TRUE(graphics->isDeviceReady()) << c.name;
        EXPECT_TRUE(graphics->isFrameBegun()) << c.name;
        // Exactly one vertex buffer and one index buffer are alive, so the failed attempt left no
        // extra buffers behind.
        EXPECT_EQ(device->liveVertexBuffers(), 1u) << c.name;
        EXPECT_EQ(device->liveIndexBuffers(), 1u) << c.name;
        startOver();
    }
}

TEST_F(GraphicsTest, ALeakedRebuiltObjectMakesTheResetFail) {
    create();
    // A vertex buffer made outside the service stays alive across the reset.
    std::unique_ptr<Host::DeviceVertexBuffer> leaked = device->createVertexBuffer(4);
    graphics->requestReset();
    graphics->beginFrame();
    // Two attempts still fail while it lives. The next attempt after releasing it succeeds.
    graphics->beginFrame();
    EXPECT_FALSE(graphics->isDeviceReady());
    leaked.reset();
    graphics->beginFrame();
    EXPECT_TRUE(graphics->isDeviceReady());
}

TEST_F(GraphicsTest, AResetTakesTheFullscreenPreferenceAnew) {
    create();
    EXPECT_FALSE(graphics->isFullscreen());
    prefs->setString(LMH::String("Graphics::fullscreen"), LMH::String("1"), -1);
    graphics->requestReset();
    frame(*graphics);
    EXPECT_TRUE(graphics->isFullscreen());
    EXPECT_FALSE(device->presentParams().windowed);
    // In fullscreen the back buffer takes the 1920-wide desktop.
    EXPECT_EQ(graphics->getBackBufferWidth(), 1920u);
}

// ---- the window's real size ----

// The desktop does not always give the window the size asked for: a fullscreen request that no
// window manager carries out leaves the window as it was, a window manager may make a window
// larger. The picture is fitted into the size the window has, and the pointer maps back through
// the same scale and offset.
TEST_F(GraphicsTest, ThePictureFollowsTheSizeTheDesktopGivesTheWindow) {
    struct Case {
        const char* name;
        u32 desktopWidth, desktopHeight;
        const char* fullscreen;
        u32 givenWidth, givenHeight;
        u32 logicalWidth;
        f32 scale, offsetX, offsetY;
        u32 letterbox;
        sPoint screen, logical;  // a window pixel and the logical point it maps to
    };
    // In the enlarged window, scale = min(1280 / 1024, 1024 / 768) = 1.25. 768 x 1.25 = 960, so 32
    // rows go above and 32 below. Window pixel (640, 157) maps to (640 / 1.25, (157 - 32) / 1.25)
    // = (512, 100).
    const Case cases[] = {
        {"fullscreen that stays a window", 1280, 1024, "1", 1024, 768, 1024, 1.0f, 0.0f, 0.0f, 0, {1000, 700},
         {1000, 700}},
        // The logical screen takes the window's shape, not the wide desktop's.
        {"fullscreen on a wide desktop that stays a window", 1920, 1080, "1", 1024, 768, 1024, 1.0f, 0.0f, 0.0f, 0,
         {1000, 700}, {1000, 700}},
        {"a window made larger", 1920, 1080, "0", 1280, 1024, 1024, 1.25f, 0.0f, 32.0f, 2, {640, 157}, {512, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        set("Graphics", "width", "1024");
        set("Graphics", "height", "768");
        set("Graphics", "fullscreen", c.fullscreen);
        pendingDevice->describeDesktop(c.desktopWidth, c.desktopHeight);
        // The device reports this size instead of the one the service asked for.
        pendingDevice->setGivenWindowSize(c.givenWidth, c.givenHeight);
        create();
        EXPECT_EQ(graphics->getBackBufferSize(), sPoint(static_cast<i32>(c.givenWidth), static_cast<i32>(c.givenHeight)));
        EXPECT_EQ(graphics->getSize(), sPoint(static_cast<i32>(c.logicalWidth), 768));
        EXPECT_FLOAT_EQ(graphics->getScale(), c.scale);
        EXPECT_NEAR(graphics->getOffset().x, c.offsetX, 1e-3);
        EXPECT_NEAR(graphics->getOffset().y, c.offsetY, 1e-3);
        EXPECT_EQ(graphics->getLetterbox(), c.letterbox);
        EXPECT_EQ(graphics->screenToClient(c.screen), c.logical);
        // The bars lie inside the window.
        const Host::ClearRect* rects = graphics->getClearRects();
        // Both clear rectangles end at or before the window's right and bottom edges.
        for (int bar = 0; bar < 2; ++bar) {
            EXPECT_LE(rects[bar].x2, static_cast<i32>(c.givenWidth)) << bar;
            EXPECT_LE(rects[bar].y2, static_cast<i32>(c.givenHeight)) << bar;
        }
        // The logical screen's corners land on the window's edges or inside them.
        const Host::Matrix4& p = graphics->getLogicalProjection();
        // Each corner is projected to clip space, then converted to window pixels. This must match
        // corner x scale + offset.
        for (const sVector2 corner : {sVector2(0, 0), sVector2(static_cast<f32>(c.logicalWidth), 768.0f)}) {
            const f32 clipX = corner.x * p.m[0] + corner.y * p.m[4] + p.m[12];
            const f32 clipY = corner.x * p.m[1] + corner.y * p.m[5] + p.m[13];
            EXPECT_FLOAT_EQ((clipX + 1.0f) / 2.0f * static_cast<f32>(c.givenWidth),
                            corner.x * c.scale + c.offsetX);
            EXPECT_FLOAT_EQ((1.0f - clipY) / 2.0f * static_cast<f32>(c.givenHeight),
                            corner.y * c.scale + c.offsetY);
        }
    }
}

// A window manager that carries a switch out after the reset, or resizes the window later: the
// size change is followed by one reset, and a size change that changes nothing costs none.
TEST_F(GraphicsTest, AWindowResizedLaterIsFollowedByOneReset) {
    set("Graphics", "width", "1024");
    set("Graphics", "height", "768");
    set("Graphics", "fullscreen", "1");
    pendingDevice->describeDesktop(1280, 1024);
    create();
    ASSERT_EQ(graphics->getBackBufferSize(), sPoint(1280, 1024));
    int restored = 0;
    struct Counter {
        int* count;
        void run() { ++*count; }
    } counter{&restored};
    graphics->deviceRestoredEvent.subscribe(makeDelegate(&counter, &Counter::run));

    // The size has not changed, so no reset runs.
    graphics->windowResized();
    frame(*graphics);
    EXPECT_EQ(device->resetCount(), 0u);

    // The window shrinks to 1024 x 768. One reset follows, after which the picture fills it at
    // scale 1 with no bars.
    device->setGivenWindowSize(1024, 768);
    graphics->windowResized();
    frame(*graphics);
    EXPECT_EQ(device->resetCount(), 1u);
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(graphics->getBackBufferSize(), sPoint(1024, 768));
    EXPECT_FLOAT_EQ(graphics->getScale(), 1.0f);
    EXPECT_EQ(graphics->getLetterbox(), 0u);
    EXPECT_EQ(graphics->screenToClient(sPoint(1000, 700)), sPoint(1000, 700));

    // Repeating the same size costs no second reset.
    graphics->windowResized();
    frame(*graphics);
    EXPECT_EQ(device->resetCount(), 1u);
}

TEST_F(GraphicsTest, PresentFiresFrameDrawnAndSkipPresentKeepsTheFrameUnshown) {
    create();
    int drawn = 0;
    struct Counter {
        int* count;
        void run() { ++*count; }
    } counter{&drawn};
    graphics->frameDrawnEvent.subscribe(makeDelegate(&counter, &Counter::run));
    frame(*graphics);
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(device->presentCount(), 1u);
    // The skip applies to the next frame only. The frame-drawn event and the begin/end scene pair
    // still run for it, and only the present is left out.
    graphics->setSkipPresent();
    frame(*graphics);
    EXPECT_EQ(drawn, 2);
    EXPECT_EQ(device->presentCount(), 1u);
    frame(*graphics);
    EXPECT_EQ(device->presentCount(), 2u);
    EXPECT_EQ(device->beginSceneCount(), 3u);
    EXPECT_EQ(device->endSceneCount(), 3u);
}

TEST_F(GraphicsTest, WithoutASizeInTheSettingsTheScreenIs800By600) {
    // Clearing the table also removes the 800 x 600 that SetUp put there, so the size comes from
    // the service's own defaults.
    settings->values.clear();
    create();
    EXPECT_EQ(graphics->getSize(), sPoint(800, 600));
    EXPECT_EQ(graphics->getBackBufferSize(), sPoint(800, 600));
}
