#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MediaFixture.h"
#include "TestSupport.h"
#include "core/Ini.h"
#include "media/TextureDescriptions.h"
#include "platform/ImageHelper.h"
#include "platform/ImageHelpers.h"

using testsupport::messageOf;
using testsupport::textsOf;

namespace {

LMH::String str(const std::string& text) { return LMH::String::fromUtf8(text); }

class TextureDescriptionsTest : public mediafixture::MediaTest {
protected:
    void describe(const std::string& text) { writeAsset("config/texture.description", text); }
    u32 format(const std::string& name) const { return descriptions->getFormat(str(name)); }
    u32 factor(const std::string& name) const { return descriptions->getResizeFactor(str(name)); }
};

// ---- reading the description file ----

TEST_F(TextureDescriptionsTest, WithoutAFileEveryTextureIsAutoUnshrunkAndNoCacheIsKept) {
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
    for (const Case& c : cases) EXPECT_EQ(factor(c.name), 1u) << c.name << ": resize is off";
    descriptions->enableResize(true);
    for (const Case& c : cases) EXPECT_EQ(factor(c.name), c.factor) << c.name;

    EXPECT_TRUE(descriptions->isResizedName(str("ui/shipped.png")));
    EXPECT_TRUE(descriptions->isResizedName(str("ui/self.png")));
    EXPECT_FALSE(descriptions->isResizedName(str("ui/back.png")));
    EXPECT_EQ(descriptions->getResizedName(str("ui/shipped.png")).toUtf8(), "ui/shipped_half.png");
    EXPECT_EQ(descriptions->getResizedName(str("ui/self.png")).toUtf8(), "ui/self.png");

    EXPECT_EQ(textsOf("game", LEVEL_NOTICE), std::vector<std::string>{"  load texture descriptions"});
    EXPECT_EQ(textsOf("resources", LEVEL_NOTICE),
              (std::vector<std::string>{"Invalid criteria section: Criteria_y", "Invalid resize section: Resize",
                                        "Invalid resize section: Resize_0", "Invalid resize section: Resize_x"}));
}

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
        describe(std::string(c.criteria) + "[Resize_2]\r\nui/back.png\r\n");
        startFiles();
        startGraphics(c.width, c.height);
        ASSERT_EQ(graphics->getBackBufferWidth(), c.width);
        ASSERT_EQ(graphics->getBackBufferHeight(), c.height);
        cPlatformConfig::getStartupConfig().enableGraphics = c.graphicsSwitch ? 1 : 0;
        startDescriptions();
        EXPECT_EQ(descriptions->isBelowCriteria(), c.below);
        // Resize enabled is off: the criterion alone shrinks.
        EXPECT_EQ(factor("ui/back.png"), c.below ? 2u : 1u);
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

        EXPECT_EQ(userFileExists("texcache/ui/back.png"), !c.emptied);
        EXPECT_EQ(userFileExists("texcache/b.png"), !c.emptied);
        EXPECT_FALSE(userFileExists("texcache/usage"));
        EXPECT_TRUE(userFileExists("texcache2/keep.png"));
        EXPECT_TRUE(userFileExists("other.txt"));
        EXPECT_EQ(readUser("texcache/cache.version"), storedString("7"));

        descriptions.reset();
        files.reset();
        std::filesystem::remove_all(userFolder());
    }
}

TEST_F(TextureDescriptionsTest, WithoutACacheSectionTheEmptyVersionIsKept) {
    describe("[AUTO]\r\nui/a.png\r\n");
    startFiles();
    startDescriptions();
    EXPECT_EQ(readUser("texcache/cache.version"), storedString(""));
}

// ---- the choice of image source ----

TEST_F(TextureDescriptionsTest, ChoosesTheSourceAndTheFilesForEachName) {
    describe(
        "[A4R4G4B4]\r\nui/back.png\r\nui/logo.pvr\r\n"
        "[Resize_2]\r\nui/back.png\r\nui/photo.jpg\r\nui/plain.jpeg\r\nui/shipped.png\r\nui/self.png\r\n"
        "ui/missing.png\r\nui/logo.pvr\r\nui/pair.jpg\r\nui/loc.png\r\n"
        "[Resized]\r\nui/shipped.png = ui/shipped_half.png\r\nui/self.png\r\nui/missing.png = ui/missing_half.png\r\n"
        "ui/pair.jpg = ui/pair_half.jpg\r\n");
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

    descriptions->enableResize(true);
    EXPECT_EQ(messageOf([] { chooseImageSource(LMH::String("ui/missing.png")); }),
              "Can't open file: ui/missing_half.png");
    EXPECT_FALSE(fsfixture::fs::exists(path("assets/ui/missing_half.png")));
}

TEST_F(TextureDescriptionsTest, WithoutDescriptionsEveryNameIsReadAsItIs) {
    writeAsset("ui/photo.jpg", "x");
    writeAsset("ui/photo.alpha.png", "x");
    startFiles();
    const sImageSourceChoice choice = chooseImageSource(LMH::String("ui/photo.jpg"));
    EXPECT_EQ(choice.kind, sImageSourceChoice::kComplex);
    EXPECT_EQ(choice.cache.toUtf8(), "");
    EXPECT_EQ(choice.factor, 1u);
}

TEST_F(TextureDescriptionsTest, TheDescriptionsServeTheTextureCreatorWhileTheyLive) {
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

}  // namespace
