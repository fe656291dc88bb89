/*
 * Tests how config/texture.description becomes format and resize tables, how the back-buffer
 * criterion and the cache version decide shrinking and cache emptying, which image source and
 * files each texture name gets, and full loads through cTextureResource. The fixture's steps run
 * in a fixed order: write the description and the asset or user files, then startFiles, optionally
 * startGraphics, then startDescriptions. That last step installs the descriptions singleton and
 * the image source factory. Loaded pixels are compared with rgbaPattern shrunk by halvedBgra, the
 * 2 x 2 box filter the sources are expected to use, and the cache is checked through files under
 * user:texcache.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "MediaFixture.h"
#include "TestSupport.h"
#include "core/Ini.h"
#include "host/RecordingGraphicsDevice.h"
#include "media/TextureDescriptions.h"
#include "media/TextureResource.h"
#include "platform/ImageFiles.h"
#include "platform/ImageHelper.h"
#include "platform/ImageHelpers.h"

using testsupport::messageOf;
using testsupport::textsOf;

namespace {

// Every texture name reaches the descriptions as an LMH::String made from UTF-8.
LMH::String str(const std::string& text) { return LMH::String::fromUtf8(text); }

// describe writes the description file, so it must run before startFiles. The factor depends on
// whether resize was enabled on the descriptions at the time of the call.
class TextureDescriptionsTest : public mediafixture::MediaTest {
protected:
    void describe(const std::string& text) { writeAsset("config/texture.description", text); }
    u32 format(const std::string& name) const { return descriptions->getFormat(str(name)); }
    u32 factor(const std::string& name) const { return descriptions->getResizeFactor(str(name)); }
};

// ---- reading the description file ----

TEST_F(TextureDescriptionsTest, WithoutAFileEveryTextureIsAutoUnshrunkAndNoCacheIsKept) {
    // Even with resize enabled, a missing file gives format 0 and factor 1 and writes no
    // cache.version. getResizedName still maps into user:texcache.
    startFiles();
    startDescriptions();
    descriptions->enableResize(true);
    EXPECT_EQ(format("ui/back.png"), 0u);
    EXPECT_EQ(factor("ui/back.png"), 1u);
    EXPECT_FALSE(descriptions->isBelowCriteria());
    EXPECT_EQ(descriptions->getResizedName(str("ui/back.png")).toUtf8(), "user:texcache/ui/back.png");
    EXPECT_TRUE(textsOf("game", LEVEL_NOTICE).empty());
    EXPECT_FALSE(userFileExists("texcache/cache.version"));
}

TEST_F(TextureDescriptionsTest, SectionsFillTheTablesAndTheFirstEntryOfANameWins) {
    // Sections are read in name order: A4R4G4B4, A8R8G8B8, AUTO, Criteria_1, ..., Resize_2, Resize_3.
    describe(
        "[Default]\r\nR5G6B5\r\n"
        "[A8R8G8B8]\r\nUI\\\\Menu.PNG\r\nui/both.png\r\n"
        "[R8G8B8]\r\nui/both.png\r\nui/rgb.png\r\n"
        "[A4R4G4B4]\r\nui/four.png\r\n"
        "[AUTO]\r\nui/auto.png\r\n"
        "[NameMapping]\r\nui/mapped.png = ui/other.png\r\n"
        "[Unknown]\r\nui/unknown.png\r\n"
        "[Resize_2]\r\nui/back.png\r\nui/both.png\r\n"
        "[Resize_3]\r\nui/back.png\r\nUI/Big.png\r\n"
        "[Resize_x]\r\nui/x.png\r\n"
        "[Resize_0]\r\nui/zero.png\r\n"
        "[Resize]\r\nui/bare.png\r\n"
        "[Criteria_1]\r\nresolution = 1024x768\r\n"
        "[Criteria_y]\r\nresolution = 4000x4000\r\n"
        "[Resized]\r\nui/shipped.png = UI/Shipped_Half.png\r\nui/self.png\r\n");
    startFiles();
    startDescriptions();

    struct Case {
        const char* name;
        u32 format;
        u32 factor;  // with resize enabled
    };
    // Format codes as the cases show them: AUTO 0, A8R8G8B8 1, A4R4G4B4 2, R8G8B8 3, and 4 for
    // unlisted names through the [Default] entry R5G6B5. The backslashes and capitals of the
    // A8R8G8B8 entry still give the key ui/menu.png.
    const Case cases[] = {
        {"ui/menu.png", 1, 1},      // the key normalised
        {"UI/MENU.png", 1, 1},      // and the query
        {"ui/both.png", 1, 2},      // A8R8G8B8 comes before R8G8B8
        {"ui/rgb.png", 3, 1},
        {"ui/four.png", 2, 1},
        {"ui/auto.png", 0, 1},
        {"ui/mapped.png", 4, 1},    // NameMapping is ignored: the default
        {"ui/unknown.png", 4, 1},
        {"ui/back.png", 4, 2},      // Resize_2 comes before Resize_3
        {"ui/big.png", 4, 3},
        {"ui/x.png", 4, 1},
        {"ui/zero.png", 4, 1},
        {"ui/bare.png", 4, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(format(c.name), c.format) << c.name;
    // Resize starts disabled, so every factor is 1 whatever the Resize_ sections say.
    for (const Case& c : cases) EXPECT_EQ(factor(c.name), 1u) << c.name << ": resize is off";
    descriptions->enableResize(true);
    // With resize on, Resize_N gives factor N. Sections whose suffix is missing, not a number, or
    // 0 are rejected and leave factor 1.
    for (const Case& c : cases) EXPECT_EQ(factor(c.name), c.factor) << c.name;

    // [Resized] marks names that have a shipped smaller copy. A key with a value maps to that
    // value lowercased, a bare key maps to itself, and a name that is only in Resize_2 is not
    // marked.
    EXPECT_TRUE(descriptions->isResizedName(str("ui/shipped.png")));
    EXPECT_TRUE(descriptions->isResizedName(str("ui/self.png")));
    EXPECT_FALSE(descriptions->isResizedName(str("ui/back.png")));
    EXPECT_EQ(descriptions->getResizedName(str("ui/shipped.png")).toUtf8(), "ui/shipped_half.png");
    EXPECT_EQ(descriptions->getResizedName(str("ui/self.png")).toUtf8(), "ui/self.png");

    // One game notice for the load. The rejected sections go to the resources log in name order.
    EXPECT_EQ(textsOf("game", LEVEL_NOTICE), std::vector<std::string>{"  load texture descriptions"});
    EXPECT_EQ(textsOf("resources", LEVEL_NOTICE),
              (std::vector<std::string>{"Invalid criteria section: Criteria_y", "Invalid resize section: Resize",
                                        "Invalid resize section: Resize_0", "Invalid resize section: Resize_x"}));
}

// Uses cIni and cTextureDescriptions directly on an in-memory buffer, with no file manager or
// fixture start.
TEST_F(TextureDescriptionsTest, DefaultTakesTheNameOfItsOnlyKey) {
    struct Case {
        const char* section;
        u32 expected;
    };
    const Case cases[] = {
        {"[Default]\r\nA4R4G4B4\r\n", 2},
        {"[Default]\r\nA4R4G4B4 = R5G6B5\r\n", 2},  // the value is not read
        {"[Default]\r\nA4R4G4B4\r\nR5G6B5\r\n", 0},
        {"[Default]\r\nRGBA\r\n", 0},
        {"[Default]\r\n", 0},
    };
    // [Default] must hold exactly one key naming a known format, and that key's value is ignored.
    // Two keys, an unknown name or no key all give 0, the same code as AUTO.
    for (const Case& c : cases) {
        cIni document(LMH::String("d.ini"), false);
        document.parse(c.section, std::string(c.section).size());
        cTextureDescriptions tables;
        tables.parse(document);
        EXPECT_EQ(tables.getFormat(LMH::String("a.png")), c.expected) << c.section;
    }
}

// ---- the screen-size criterion ----

TEST_F(TextureDescriptionsTest, ABackBufferSmallerThanTheCriterionSwitchesShrinkingOn) {
    // Shrinking starts when either back-buffer side is below the criterion. Against 1024x768,
    // 1024x600 is below on height, 800x768 is below on width, and 1024x768 itself is not.
    struct Case {
        u32 width, height;
        const char* criteria;
        bool graphicsSwitch;
        bool below;
    };
    const Case cases[] = {
        {1024, 600, "[Criteria_1]\r\nresolution = 1024x768\r\n", true, true},
        {1024, 768, "[Criteria_1]\r\nresolution = 1024x768\r\n", true, false},
        {800, 768, "[Criteria_1]\r\nresolution = 1024x768\r\n", true, true},
        // A later section replaces an earlier one.
        {1024, 600, "[Criteria_1]\r\nresolution = 1024x768\r\n[Criteria_2]\r\nresolution = 640x480\r\n", true, false},
        {1024, 600, "", true, false},
        // Without graphics the back buffer is not asked for.
        {1024, 600, "[Criteria_1]\r\nresolution = 1024x768\r\n", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + c.criteria);
        // Each case restarts files, graphics and descriptions, since the criterion is read when
        // the descriptions start.
        describe(std::string(c.criteria) + "[Resize_2]\r\nui/back.png\r\n");
        startFiles();
        startGraphics(c.width, c.height);
        ASSERT_EQ(graphics->getBackBufferWidth(), c.width);
        ASSERT_EQ(graphics->getBackBufferHeight(), c.height);
        // Set before startDescriptions, because this switch decides whether the back buffer is
        // consulted at all.
        cPlatformConfig::getStartupConfig().enableGraphics = c.graphicsSwitch ? 1 : 0;
        startDescriptions();
        EXPECT_EQ(descriptions->isBelowCriteria(), c.below);
        // Resize enabled is off: the criterion alone shrinks.
        EXPECT_EQ(factor("ui/back.png"), c.below ? 2u : 1u);
        // Reset in reverse start order, with the graphics switch restored, so the next case starts
        // clean.
        descriptions.reset();
        graphics.reset();
        files.reset();
        cPlatformConfig::getStartupConfig().enableGraphics = 1;
    }
}

// ---- the cache check ----

TEST_F(TextureDescriptionsTest, ANewVersionOrALeftoverMarkerEmptiesTheCache) {
    struct Case {
        const char* what;
        bool versionFile;
        // Written verbatim to texcache/cache.version. storedString gives the form the descriptions
        // themselves write, while the last case holds two raw bytes instead.
        std::string storedVersion;  // as the version file holds it
        bool marker;
        bool emptied;
    };
    const Case cases[] = {
        {"first start", false, "", false, false},
        {"same version", true, storedString("7"), false, false},
        {"another version", true, storedString("6"), false, true},
        {"leftover marker", true, storedString("7"), true, true},
        {"damaged version file", true, std::string("\x01\x00", 2), false, true},
    };
    // The cache is emptied when the stored version differs from the [Cache] version, cannot be
    // read, or a usage marker is left over. A missing version file counts as a first start and
    // empties nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        describe("[Cache]\r\nversion = 7\r\n");
        writeUser("texcache/ui/back.png", "cached");
        writeUser("texcache/b.png", "cached");
        writeUser("texcache2/keep.png", "other");
        writeUser("other.txt", "other");
        if (c.versionFile) writeUser("texcache/cache.version", c.storedVersion);
        if (c.marker) writeUser("texcache/usage", "");
        startFiles();
        startDescriptions();

        // Only texcache's contents are affected: texcache2 and other.txt survive every case, the
        // marker is always removed and the version file is always rewritten as 7.
        EXPECT_EQ(userFileExists("texcache/ui/back.png"), !c.emptied);
        EXPECT_EQ(userFileExists("texcache/b.png"), !c.emptied);
        EXPECT_FALSE(userFileExists("texcache/usage"));
        EXPECT_TRUE(userFileExists("texcache2/keep.png"));
        EXPECT_TRUE(userFileExists("other.txt"));
        EXPECT_EQ(readUser("texcache/cache.version"), storedString("7"));

        // The user folder is wiped so each case sees only the files it writes.
        descriptions.reset();
        files.reset();
        std::filesystem::remove_all(userFolder());
    }
}

TEST_F(TextureDescriptionsTest, WithoutACacheSectionTheEmptyVersionIsKept) {
    describe("[AUTO]\r\nui/a.png\r\n");
    startFiles();
    startDescriptions();
    // Without a [Cache] section the version is the empty string, and it is still written.
    EXPECT_EQ(readUser("texcache/cache.version"), storedString(""));
}

// ---- the choice of image source ----

TEST_F(TextureDescriptionsTest, ChoosesTheSourceAndTheFilesForEachName) {
    // Resize_2 lists most names, so their factor differs between resize on and off. [Resized]
    // names shipped half-size copies, and ui/missing_half.png is never written.
    describe(
        "[A4R4G4B4]\r\nui/back.png\r\nui/logo.pvr\r\n"
        "[Resize_2]\r\nui/back.png\r\nui/photo.jpg\r\nui/plain.jpeg\r\nui/shipped.png\r\nui/self.png\r\n"
        "ui/missing.png\r\nui/logo.pvr\r\nui/pair.jpg\r\nui/loc.png\r\n"
        "[Resized]\r\nui/shipped.png = ui/shipped_half.png\r\nui/self.png\r\nui/missing.png = ui/missing_half.png\r\n"
        "ui/pair.jpg = ui/pair_half.jpg\r\n");
    // The choice depends on which files exist. The .alpha.png files make their JPEGs complex, and
    // local/en/ui/loc.png is the localised copy of ui/loc.png.
    for (const char* name : {"ui/back.png", "ui/photo.jpg", "ui/photo.alpha.png", "ui/plain.jpeg", "ui/shipped.png",
                             "ui/shipped_half.png", "ui/self.png", "ui/missing.png", "ui/logo.pvr", "ui/pair.jpg",
                             "ui/pair.alpha.png", "ui/pair_half.jpg", "ui/pair_half.alpha.png", "ui/loc.png",
                             "local/en/ui/loc.png"})
        writeAsset(name, "x");
    startFiles();
    startDescriptions();

    typedef sImageSourceChoice C;
    struct Case {
        const char* name;
        bool resize;
        const char* cached;  // a user file made before the choice ("" none)
        C::eKind kind;
        const char* colour;
        const char* mask;
        const char* cache;
        u32 format, factor;
    };
    // A .pvr is kPvrtc with no cache even when resized, and stays at factor 1 despite Resize_2. A
    // resized PNG or maskless JPEG gets a cache path, and once that file exists it becomes the
    // colour source with nothing left to cache. A JPEG with a .alpha.png mask is kComplex and
    // caches as name.complex.png. Format 2 comes from A4R4G4B4; the other names are in no format
    // section and get 0.
    const Case cases[] = {
        {"ui/logo.pvr", true, "", C::kPvrtc, "ui/logo.pvr", "", "", 2, 1},
        {"ui/back.png", false, "", C::kSimple, "ui/back.png", "", "", 2, 1},
        {"ui/back.png", true, "", C::kSimple, "ui/back.png", "", "user:texcache/ui/back.png", 2, 2},
        {"ui/back.png", true, "texcache/ui/back.png", C::kSimple, "user:texcache/ui/back.png", "", "", 2, 2},
        {"ui/photo.jpg", false, "", C::kComplex, "ui/photo.jpg", "ui/photo.alpha.png", "", 0, 1},
        {"ui/photo.jpg", true, "", C::kComplex, "ui/photo.jpg", "ui/photo.alpha.png",
         "user:texcache/ui/photo.jpg.complex.png", 0, 2},
        // The merged copy carries its alpha.
        {"ui/photo.jpg", true, "texcache/ui/photo.jpg.complex.png", C::kSimple, "user:texcache/ui/photo.jpg.complex.png",
         "", "", 0, 2},
        {"ui/plain.jpeg", true, "", C::kSimple, "ui/plain.jpeg", "", "user:texcache/ui/plain.jpeg", 0, 2},
        // Shipped copies are read, never written.
        {"ui/shipped.png", true, "", C::kSimple, "ui/shipped_half.png", "", "", 0, 2},
        {"ui/shipped.png", false, "", C::kSimple, "ui/shipped.png", "", "", 0, 1},
        {"ui/self.png", true, "", C::kSimple, "ui/self.png", "", "", 0, 2},
        // A shipped JPEG copy keeps a mask of its own size.
        {"ui/pair.jpg", true, "", C::kComplex, "ui/pair_half.jpg", "ui/pair_half.alpha.png", "", 0, 2},
        // The localised copy is the one cached.
        {"ui/loc.png", true, "", C::kSimple, "ui/loc.png", "", "user:texcache/local/en/ui/loc.png", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.resize ? " resized " : " ") + c.cached);
        descriptions->enableResize(c.resize);
        // The cached file is written for its case and removed after it, so one case's cache never
        // decides the next.
        if (*c.cached) writeUser(c.cached, "x");
        const C choice = chooseImageSource(str(c.name));
        EXPECT_EQ(choice.kind, c.kind);
        EXPECT_EQ(choice.colour.toUtf8(), c.colour);
        EXPECT_EQ(choice.mask.toUtf8(), c.mask);
        EXPECT_EQ(choice.cache.toUtf8(), c.cache);
        EXPECT_EQ(choice.format, c.format);
        EXPECT_EQ(choice.factor, c.factor);
        if (*c.cached) std::filesystem::remove(userFolder() + c.cached);
    }

    // A [Resized] entry whose copy is not shipped throws from the choice rather than falling back,
    // and no copy appears in the asset folder.
    descriptions->enableResize(true);
    EXPECT_EQ(messageOf([] { chooseImageSource(LMH::String("ui/missing.png")); }),
              "Can't open file: ui/missing_half.png");
    EXPECT_FALSE(fsfixture::fs::exists(path("assets/ui/missing_half.png")));
}

TEST_F(TextureDescriptionsTest, WithoutDescriptionsEveryNameIsReadAsItIs) {
    writeAsset("ui/photo.jpg", "x");
    writeAsset("ui/photo.alpha.png", "x");
    startFiles();
    // startDescriptions is never called, so no table or cache applies: factor 1 and no cache path.
    // The mask still makes the JPEG complex.
    const sImageSourceChoice choice = chooseImageSource(LMH::String("ui/photo.jpg"));
    EXPECT_EQ(choice.kind, sImageSourceChoice::kComplex);
    EXPECT_EQ(choice.cache.toUtf8(), "");
    EXPECT_EQ(choice.factor, 1u);
}

TEST_F(TextureDescriptionsTest, TheDescriptionsServeTheTextureCreatorWhileTheyLive) {
    // The singleton, the image source factory and the usage marker path all exist only between
    // startDescriptions and the reset of descriptions.
    startFiles();
    EXPECT_EQ(cTextureDescriptions::getInstance(), nullptr);
    startDescriptions();
    EXPECT_EQ(cTextureDescriptions::getInstance(), descriptions.get());
    EXPECT_EQ(getImageSourceFactory(), &loadImageByExtension);
    EXPECT_EQ(cTexCacheUsageGuard::getMarkerPath().toUtf8(), "user:texcache/usage");
    descriptions.reset();
    EXPECT_EQ(cTextureDescriptions::getInstance(), nullptr);
    EXPECT_EQ(getImageSourceFactory(), nullptr);
}

// No-op callbacks with the size and row signatures that loadImageByExtension takes as delegates.
void ignoreSize(iImageHelper*, u32, u32, eTextureFormat) {}
void ignoreRows(iImageHelper*, u32, u32, u32, u32, const u8*) {}

TEST_F(TextureDescriptionsTest, EachNameGetsTheSourceOfItsKindWhichOwnsTheCallbacks) {
    describe("[Resize_2]\r\nui/gone.png\r\n[Resized]\r\nui/gone.png = ui/gone_half.png\r\n");
    for (const char* name : {"ui/photo.jpg", "ui/photo.alpha.png", "ui/plain.jpg", "ui/a.png", "ui/logo.pvr", "ui/gone.png"})
        writeAsset(name, "x");
    startFiles();
    startDescriptions();
    descriptions->enableResize(true);
    // Each helper's unique_ptr is destroyed at the end of its full expression, so only the
    // helper's dynamic type is checked.
    auto make = [](const char* name) {
        return std::unique_ptr<iImageHelper>(
            loadImageByExtension(str(name), makeDelegate(&ignoreSize), makeDelegate(&ignoreRows)));
    };
    // The file kind decides the helper class: .pvr gives PvrtcHelper, a JPEG with a mask gives
    // ComplexHelper, and a maskless JPEG or a PNG gives SimpleHelper.
    EXPECT_NE(dynamic_cast<PvrtcHelper*>(make("ui/logo.pvr").get()), nullptr);
    EXPECT_NE(dynamic_cast<ComplexHelper*>(make("ui/photo.jpg").get()), nullptr);
    EXPECT_NE(dynamic_cast<SimpleHelper*>(make("ui/plain.jpg").get()), nullptr);
    EXPECT_NE(dynamic_cast<SimpleHelper*>(make("ui/a.png").get()), nullptr);
    // The callbacks go with the failure (the sanitizer sees a leak otherwise).
    EXPECT_EQ(messageOf([&] { make("ui/gone.png"); }), "Can't open file: ui/gone_half.png");
}

// ---- loads through the image sources ----

// An RGBA image whose every 2 x 2 block averages to a known colour.
std::vector<u8> rgbaPattern(u32 width, u32 height) {
    // Pixel (0,0) is (0, 0, 200, 255) and pixel (1,0) is (8, 2, 199, 247). The u8 casts wrap once
    // x * 8 or y * 8 reaches 256, as in the 64 x 64 image below.
    std::vector<u8> rgba;
    for (u32 y = 0; y < height; ++y)
        for (u32 x = 0; x < width; ++x) {
            rgba.push_back(u8(x * 8 + (y & 1) * 4));
            rgba.push_back(u8(y * 8 + (x & 1) * 2));
            rgba.push_back(u8(200 - x - y));
            rgba.push_back(u8(255 - ((x + y) & 1) * 8));
        }
    return rgba;
}

// The same image shrunk by 2 with the sources' box filter, as B, G, R, A.
std::vector<u8> halvedBgra(const std::vector<u8>& rgba, u32 width, u32 height) {
    // Rows and columns are taken in pairs, an odd last one is dropped and each sum is divided with
    // truncation. The first block of rgbaPattern gives R (0+8+4+12)/4 = 6, G 20/4 = 5, B 796/4 =
    // 199 and A 1004/4 = 251.
    std::vector<u8> bgra;
    for (u32 y = 0; y + 1 < height; y += 2)
        for (u32 x = 0; x + 1 < width; x += 2) {
            u32 sum[4] = {0, 0, 0, 0};
            for (u32 dy = 0; dy < 2; ++dy)
                for (u32 dx = 0; dx < 2; ++dx)
                    for (u32 c = 0; c < 4; ++c) sum[c] += rgba[((y + dy) * width + x + dx) * 4 + c];
            // Indices 2, 1, 0, 3 reorder the RGBA sums as B, G, R, A, so the first block is pushed
            // as 199, 5, 6, 251.
            for (u32 c : {2u, 1u, 0u, 3u}) bgra.push_back(u8(sum[c] / 4));
        }
    return bgra;
}

class TextureLoadTest : public TextureDescriptionsTest {
protected:
    // An empty description writes no file at all. The start order is files, then a 1024 x 768 back
    // buffer, then descriptions.
    void start(const std::string& description) {
        if (!description.empty()) describe(description);
        startFiles();
        startGraphics(1024, 768);
        startDescriptions();
    }
    // Casts the device texture to Host::RecordingTexture. The resource must already have a device
    // texture.
    static Host::RecordingTexture& deviceTexture(const cTextureResource& resource) {
        return *static_cast<Host::RecordingTexture*>(resource.getTextureData()->getDeviceTexture());
    }
    static std::vector<u8> bgraPixels(const cTextureResource& resource) {
        const Host::RecordingTexture& texture = deviceTexture(resource);
        return texture.pixels();
    }
};

TEST_F(TextureLoadTest, AShrunkTextureIsCachedOnceAndReadBackInTheSameRun) {
    const std::vector<u8> rgba = rgbaPattern(16, 8);
    writeAsset("ui/back.png", imagefiles::makeRgbaPng(16, 8, rgba));
    start("[Resize_2]\r\nui/back.png\r\n[Cache]\r\nversion = 1\r\n");
    descriptions->enableResize(true);

    // Pass 0 decodes, halves and writes the cache. The asset is then deleted, so pass 1 can only
    // succeed by reading user:texcache/ui/back.png.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "decoded and cached" : "read from the cache");
        std::unique_ptr<cTextureResource> resource(new cTextureResource(LMH::String("ui/back.png")));
        ASSERT_NE(resource->getTextureData()->getDeviceTexture(), nullptr);
        EXPECT_EQ(deviceTexture(*resource).width(), 8u);
        EXPECT_EQ(deviceTexture(*resource).height(), 4u);
        // Sprites keep their authored size.
        EXPECT_EQ(resource->getTexture()->getSize().x, 16);
        EXPECT_EQ(resource->getTexture()->getSize().y, 8);
        EXPECT_EQ(bgraPixels(*resource), halvedBgra(rgba, 16, 8));
        EXPECT_TRUE(userFileExists("texcache/ui/back.png"));
        // A successful write leaves no usage marker.
        EXPECT_FALSE(userFileExists("texcache/usage"));
        // The second pass must not need the full-size image.
        std::filesystem::remove(path("assets/ui/back.png"));
    }
    // The cached file holds the halved 8 x 4 image, not the original.
    const imagefiles::Decoded cached = imagefiles::readPngAsRgba(readUser("texcache/ui/back.png"));
    EXPECT_EQ(cached.width, 8u);
    EXPECT_EQ(cached.height, 4u);
}

TEST_F(TextureLoadTest, AJpegWithAMaskIsCachedAsOneMergedImage) {
    std::vector<u8> rgb;
    // Pixel i gets red (i % 16) * 16, green (i / 16) * 16 and blue 90, so pixel 17 is (16, 16,
    // 90). The grey value i * 7 wraps in u8 from i = 37.
    for (u32 i = 0; i < 16 * 16; ++i) rgb.insert(rgb.end(), {u8(i % 16 * 16), u8(i / 16 * 16), 90});
    const std::string jpeg = imagefiles::makeJpeg(16, 16, 3, rgb);
    std::vector<u8> grey;
    for (u32 i = 0; i < 16 * 16; ++i) grey.push_back(u8(i * 7));
    writeAsset("ui/photo.jpg", jpeg);
    writeAsset("ui/photo.alpha.png", imagefiles::makeGreyPng(16, 16, grey));
    start("[Resize_2]\r\nui/photo.jpg\r\n");
    descriptions->enableResize(true);

    // What the merge gives: libjpeg's colours with the mask as alpha, shrunk by 2.
    const imagefiles::Decoded colour = imagefiles::readJpegAsRgb(jpeg);
    ASSERT_TRUE(colour.ok);
    std::vector<u8> rgba;
    for (u32 i = 0; i < 16 * 16; ++i)
        rgba.insert(rgba.end(), {colour.pixels[i * 3], colour.pixels[i * 3 + 1], colour.pixels[i * 3 + 2], grey[i]});
    const std::vector<u8> expected = halvedBgra(rgba, 16, 16);

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "merged and cached" : "read from the cache");
        cTextureResource resource(LMH::String("ui/photo.jpg"));
        ASSERT_NE(resource.getTextureData()->getDeviceTexture(), nullptr);
        EXPECT_EQ(deviceTexture(resource).width(), 8u);
        EXPECT_EQ(resource.getTexture()->getSize().x, 16);
        EXPECT_EQ(bgraPixels(resource), expected);
        // Only the merged name.complex.png is cached, never a copy under the JPEG's own name.
        EXPECT_TRUE(userFileExists("texcache/ui/photo.jpg.complex.png"));
        EXPECT_FALSE(userFileExists("texcache/ui/photo.jpg"));
        // Neither the colour image nor the mask is read again.
        std::filesystem::remove(path("assets/ui/photo.jpg"));
        std::filesystem::remove(path("assets/ui/photo.alpha.png"));
    }
}

TEST_F(TextureLoadTest, ShippedCopiesAreReadAndNeverWritten) {
    writeAsset("ui/big.png", imagefiles::makeRgbaPng(16, 16, rgbaPattern(16, 16)));
    writeAsset("ui/big_half.png", imagefiles::makeRgbaPng(8, 8, rgbaPattern(8, 8)));
    writeAsset("ui/gone.png", imagefiles::makeRgbaPng(16, 16, rgbaPattern(16, 16)));
    start("[Resize_2]\r\nui/big.png\r\nui/gone.png\r\n[Resized]\r\nui/big.png = ui/big_half.png\r\n"
          "ui/gone.png = ui/gone_half.png\r\n");
    descriptions->enableResize(true);

    cTextureResource shipped(LMH::String("ui/big.png"));
    // The shipped half copy gives an 8-wide device texture while the sprite keeps its width of 16.
    EXPECT_EQ(deviceTexture(shipped).width(), 8u);
    EXPECT_EQ(shipped.getTexture()->getSize().x, 16);

    // A listed but absent shipped copy fails the load, and the failure writes nothing: no copy, no
    // .tmp file, no texcache/ui folder and no marker.
    EXPECT_EQ(messageOf([] { cTextureResource missing(LMH::String("ui/gone.png")); }),
              "Can't open file: ui/gone_half.png");
    EXPECT_FALSE(fsfixture::fs::exists(path("assets/ui/gone_half.png")));
    EXPECT_FALSE(fsfixture::fs::exists(path("assets/ui/gone_half.png.tmp")));
    EXPECT_FALSE(userFileExists("texcache/ui"));
    EXPECT_FALSE(userFileExists("texcache/usage"));
}

TEST_F(TextureLoadTest, WithoutADescriptionFileTexturesLoadWhole) {
    writeAsset("ui/back.png", imagefiles::makeRgbaPng(16, 8, rgbaPattern(16, 8)));
    start("");
    descriptions->enableResize(true);
    // No description file means no resize tables, so enabling resize still loads 16 x 8 and
    // creates no texcache folder.
    cTextureResource resource(LMH::String("ui/back.png"));
    EXPECT_EQ(deviceTexture(resource).width(), 16u);
    EXPECT_EQ(deviceTexture(resource).height(), 8u);
    EXPECT_FALSE(userFileExists("texcache"));
}

TEST_F(TextureLoadTest, ACacheWriteThatFailsEmptiesTheCacheAtTheNextStart) {
    std::string broken = imagefiles::makeRgbaPng(64, 64, rgbaPattern(64, 64));
    broken.resize(broken.size() / 2);  // the header holds, the rows end early
    writeAsset("ui/broken.png", broken);
    writeUser("texcache/ui/older.png", "cached before");
    const std::string description = "[Resize_2]\r\nui/broken.png\r\n[Cache]\r\nversion = 1\r\n";
    // The stored version matches the description, so only the marker can cause emptying at the
    // restart.
    writeUser("texcache/cache.version", storedString("1"));
    start(description);
    ASSERT_TRUE(userFileExists("texcache/ui/older.png"));
    descriptions->enableResize(true);

    // messageOf yields "(nothing thrown)" when the call returns, so this only requires that the
    // load throws.
    EXPECT_NE(messageOf([] { cTextureResource resource(LMH::String("ui/broken.png")); }), "(nothing thrown)");
    // The failed write leaves texcache/usage behind and no partial cache file.
    EXPECT_TRUE(userFileExists("texcache/usage"));
    EXPECT_FALSE(userFileExists("texcache/ui/broken.png"));

    descriptions.reset();
    graphics.reset();
    // At the restart the leftover marker empties the cache, removing older.png. The marker is then
    // deleted and version 1 is rewritten.
    start(description);
    EXPECT_FALSE(userFileExists("texcache/usage"));
    EXPECT_FALSE(userFileExists("texcache/ui/older.png"));
    EXPECT_EQ(readUser("texcache/cache.version"), storedString("1"));
}

}  // namespace
