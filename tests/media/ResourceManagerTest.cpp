/*
 * Checks that cResourceManager folds every spelling of a name (case, backslashes, doubled or
 * trailing slashes) into one lower-case key with a reference count, loads only registered
 * extensions, and treats a folder name as a group of files. It also checks that the typed getters
 * reject absent names and wrong kinds, that device events and reloads reach each texture, and that
 * destruction frees everything. Each test first writes files under assets/, then calls start(),
 * because the file manager only sees files written before it is built. The made-up textures report
 * what happens to them as event strings, and takeEvents() hands over and clears the ones gathered
 * since its last call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ResourceManagerFixture.h"
#include "core/Ini.h"
#include "core/Xml.h"

namespace {

using resourcefixture::cSwitchPlatform;
using resourcefixture::ResourceManagerTest;
using testsupport::messageOf;

// Expected events or log lines are compared whole, so both their order and their number matter.
typedef std::vector<std::string> Lines;

// A font file with its header only: no symbols.
const std::string kEmptyFont("TFML\0\0", 6);

// Keeps the order of the list, so a group's file order can be compared against plain strings.
std::vector<std::string> utf8(const std::vector<LMH::String>& list) {
    std::vector<std::string> out;
    for (const LMH::String& item : list) out.push_back(item.toUtf8());
    return out;
}

// ---- names, counts and extensions ----

TEST_F(ResourceManagerTest, SpellingsOfOneNameShareOneRecordUntilTheLastUnload) {
    // An empty file is enough: the made-up texture reads no sub-image lines from it and creates
    // just the one texture.
    writeFile("assets/ui/button.png", "");
    cResourceManager& manager = start();

    // Both spellings fold to ui/button.png, so the second load only raises the count to 2 and no
    // second create event appears.
    manager.load("UI\\Button.png");
    manager.load("ui//button.png");
    EXPECT_EQ(count("ui/button.png"), 2u);
    EXPECT_EQ(takeEvents(), Lines({"create ui/button.png"}));

    // This takes the count from 2 to 1, so the resource survives and nothing is destroyed.
    manager.unload("ui/button.png");
    EXPECT_TRUE(manager.isLoaded("UI/BUTTON.PNG"));
    EXPECT_TRUE(takeEvents().empty());

    // The last reference goes (1 to 0), so the texture is destroyed now; a further unload finds no
    // record and does nothing.
    manager.unload("Ui\\Button.png");
    EXPECT_FALSE(manager.isLoaded("ui/button.png"));
    EXPECT_EQ(count("ui/button.png"), 0u);
    EXPECT_EQ(takeEvents(), Lines({"destroy ui/button.png"}));
    // One unload too many is ignored.
    manager.unload("ui/button.png");
}

TEST_F(ResourceManagerTest, OnlyRegisteredExtensionsAsWrittenAreLoaded) {
    writeFile("assets/ui/button.png", "");
    writeFile("assets/ui/menu.jpg", "");
    writeFile("assets/ui/menu.alpha.png", "");
    writeFile("assets/ui/notes.txt", "");
    writeFile("assets/ui/font.lnf", kEmptyFont);
    writeFile("assets/ui/move.curve", "<curves count=\"0\"/>");
    writeFile("assets/ui/panel.ini", "[COMMON]\r\n");
    writeFile("assets/ui/strings.xml", "<strings/>");
    cResourceManager& manager = start();

    struct sCase {
        const char* name;
        const char* key;
        u32 count;
    };
    // The cases share one manager and run in order, so a count includes earlier loads: button.PNG
    // still reads 1, which shows its load added nothing to ui/button.png.
    const sCase cases[] = {
        {"ui/button.png", "ui/button.png", 1},
        {"ui/button.PNG", "ui/button.png", 1},  // the upper-case extension is not registered
        {"ui/menu.jpg", "ui/menu.jpg", 1},
        {"ui/menu.alpha.png", "ui/menu.alpha.png", 0},  // the mask the texture reads itself
        {"UI/Menu.Alpha.png", "ui/menu.alpha.png", 0},
        {"ui/notes.txt", "ui/notes.txt", 0},
        {"ui/font.lnf", "ui/font.lnf", 1},
        {"ui/move.curve", "ui/move.curve", 1},
        {"ui/panel.ini", "ui/panel.ini", 1},
        {"ui/strings.xml", "ui/strings.xml", 1},
        {"", "", 0},
    };
    for (const sCase& c : cases) {
        manager.load(c.name);
        EXPECT_EQ(count(c.key), c.count) << c.name;
    }
    // Only texture loads produce events, so the font, curve, ini and xml loads leave none, and the
    // skipped names leave none either.
    EXPECT_EQ(takeEvents(), Lines({"create ui/button.png", "create ui/menu.jpg"}));
}

TEST_F(ResourceManagerTest, AFileThatCannotBeReadLeavesNoRecord) {
    writeFile("assets/ui/bad.png", "broken");
    cResourceManager& manager = start();

    // The made-up texture throws this message for a file holding "broken", and the exception
    // leaves load().
    EXPECT_EQ(messageOf([&] { manager.load("ui/bad.png"); }), "Broken image.");
    // The exact message for a missing file comes from the file manager, so this only requires that
    // something was thrown.
    EXPECT_NE(messageOf([&] { manager.load("ui/missing.png"); }), "(nothing thrown)");
    EXPECT_NE(messageOf([&] { manager.load("config/missing.ini"); }), "(nothing thrown)");
    // A load that failed must not leave a record with a zero count behind.
    EXPECT_EQ(count("ui/bad.png"), 0u);
    EXPECT_EQ(count("ui/missing.png"), 0u);
    EXPECT_EQ(count("config/missing.ini"), 0u);
    EXPECT_FALSE(manager.isLoaded("ui/bad.png"));
}

// ---- getters ----

TEST_F(ResourceManagerTest, TypedGettersCheckTheNameAndTheKind) {
    writeFile("assets/config/game.ini", "[COMMON]\r\nspeed = 3\r\n");
    writeFile("assets/xml/strings.xml", "<strings lang=\"de\"/>");
    writeFile("assets/ui/button.png", "");
    cResourceManager& manager = start();
    manager.load("config/game.ini");
    manager.load("xml/strings.xml");
    manager.load("ui/button.png");

    // The getters fold names as load() does, so a backslash and capital letters still find
    // config/game.ini.
    EXPECT_EQ(manager.getIni("Config\\Game.ini")->getValue("COMMON", "speed").toUtf8(), "3");
    EXPECT_EQ(manager.getXml("XML/strings.xml")->getAttribute("lang").toUtf8(), "de");
    // The name given back is the folded key, not the spelling that was asked for.
    EXPECT_EQ(manager.getResource("UI/Button.png")->getName().toUtf8(), "ui/button.png");

    struct sCase {
        const char* what;
        std::function<void()> call;
        const char* message;
    };
    // The not-loaded messages quote the name exactly as passed, unfolded. Because getResource sees
    // only textures, a loaded ini reports "not loaded" there rather than the wrong type.
    const sCase cases[] = {
        {"ini as xml", [&] { manager.getXml("config/game.ini"); }, "Wrong resource type."},
        {"xml as ini", [&] { manager.getIni("xml/strings.xml"); }, "Wrong resource type."},
        {"texture as ini", [&] { manager.getIni("ui/button.png"); }, "Wrong resource type."},
        {"ini as font", [&] { manager.getFontMetrics("config/game.ini"); }, "Wrong resource type."},
        {"ini as curves", [&] { manager.getCurveSet("config/game.ini", "pos_x"); }, "Wrong resource type."},
        {"ini never loaded", [&] { manager.getIni("Config\\Missing.ini"); },
         "Resource 'Config\\Missing.ini' is not loaded."},
        {"xml never loaded", [&] { manager.getXml("a.xml"); }, "Resource 'a.xml' is not loaded."},
        {"font never loaded", [&] { manager.getFontMetrics("f.lnf"); }, "Resource 'f.lnf' is not loaded."},
        {"curve set never loaded", [&] { manager.getCurve("Menu.curve", "x"); },
         "Resource 'Menu.curve' is not loaded."},
        // Only textures are looked up by getResource.
        {"ini as texture", [&] { manager.getResource("config/game.ini"); },
         "Resource 'config/game.ini' is not loaded."},
        {"texture never loaded", [&] { manager.getResource("UI/Other.png"); },
         "Resource 'UI/Other.png' is not loaded."},
        // The printf placeholder takes the name as text, never as a format.
        {"name with a per-cent sign", [&] { manager.getIni("%s%d.ini"); }, "Resource '%s%d.ini' is not loaded."},
    };
    // messageOf catches each throw, so one failing case cannot stop the rest from running.
    for (const sCase& c : cases) EXPECT_EQ(messageOf(c.call), c.message) << c.what;

    // The ini is loaded, yet isLoaded answers false for it; like getResource, isLoaded only looks
    // at textures and their sub-images.
    EXPECT_FALSE(manager.isLoaded("config/game.ini"));
}

TEST_F(ResourceManagerTest, AtlasSubImagesComeAndGoWithTheirTexture) {
    // Each line names a sub-image beside the atlas, giving ui/button and ui/Icon; the latter is
    // then found as ui/icon.
    writeFile("assets/ui/menu.png", "button\nIcon\n");
    cResourceManager& manager = start();

    manager.load("ui/menu.png");
    // Sub-image names fold like any other name, so UI\Button finds the same texture as ui/button.
    for (const char* name : {"ui/menu.png", "ui/button", "UI\\Button", "ui/icon"}) {
        EXPECT_TRUE(manager.isLoaded(name)) << name;
        EXPECT_NE(manager.getResource(name), nullptr) << name;
    }
    EXPECT_EQ(manager.getResource("ui/button")->getName().toUtf8(), "ui/button");
    EXPECT_NE(manager.getResource("ui/button"), manager.getResource("ui/menu.png"));
    // Sub-images are names of textures, not resources.
    EXPECT_EQ(count("ui/button"), 0u);

    // Unloading the atlas takes its sub-image names with it, and the lookups then throw the usual
    // not-loaded message.
    manager.unload("ui/menu.png");
    for (const char* name : {"ui/menu.png", "ui/button", "ui/icon"}) {
        EXPECT_FALSE(manager.isLoaded(name)) << name;
        EXPECT_EQ(messageOf([&] { manager.getResource(name); }), std::string("Resource '") + name + "' is not loaded.");
    }
}

// Both atlases name ui/shared, and the later load takes the name over.
TEST_F(ResourceManagerTest, ASubImageNameTakenOverByALaterAtlasStaysWithIt) {
    writeFile("assets/ui/first.png", "shared\n");
    writeFile("assets/ui/second.png", "shared\n");
    cResourceManager& manager = start();

    manager.load("ui/first.png");
    iTexture* fromFirst = manager.getResource("ui/shared");
    manager.load("ui/second.png");
    iTexture* fromSecond = manager.getResource("ui/shared");
    EXPECT_NE(fromFirst, fromSecond);

    // Unloading the first atlas must not remove a name that the second atlas now holds.
    manager.unload("ui/first.png");
    EXPECT_EQ(manager.getResource("ui/shared"), fromSecond);
    manager.unload("ui/second.png");
    EXPECT_FALSE(manager.isLoaded("ui/shared"));
}

// ---- extensions and switches ----

TEST_F(ResourceManagerTest, StartsWithTexturesFontsIniAndXmlRegistered) {
    // The log is captured before start() so that the constructor's notice line is kept.
    testsupport::captureLog();
    cResourceManager& manager = start();

    EXPECT_EQ(testsupport::textsOf("game", LEVEL_NOTICE), Lines({"  register standard extensions"}));
    struct sCase {
        const char* extension;
        u32 kind;
    };
    // Kind 0 means unregistered. The lookup is case-sensitive (PNG is 0), and pvr is not
    // registered until something registers it.
    const sCase cases[] = {{"png", 1}, {"jpg", 1}, {"jpeg", 1}, {"ini", 3}, {"xml", 4},
                           {"pvr", 0}, {"lnf", 2}, {"curve", 5}, {"PNG", 0}, {"", 0}};
    for (const sCase& c : cases) EXPECT_EQ(manager.getExtensionKind(c.extension), c.kind) << c.extension;
}

TEST_F(ResourceManagerTest, RegisteringFollowsThePlatformSwitches) {
    struct sCase {
        int platform;  // 0 none, else with the switches below
        bool graphics;
        bool text;
        u32 kind;
        bool recorded;
    };
    // With no platform every kind is kept. With a platform, kind 1 needs graphics, kind 2 needs
    // both graphics and text, and kinds 3 to 5 are kept whatever the switches say.
    const sCase cases[] = {
        {0, false, false, 1, true},  {0, false, false, 2, true},  {1, true, true, 1, true},
        {1, false, true, 1, false},  {1, true, false, 1, true},   {1, true, true, 2, true},
        {1, true, false, 2, false},  {1, false, true, 2, false},  {1, false, false, 3, true},
        {1, false, false, 4, true},  {1, false, false, 5, true},
    };
    // Each case builds its own platform and manager instead of calling start(), because a second
    // live manager would throw; declaring the platform first keeps it alive until the manager is
    // gone.
    for (const sCase& c : cases) {
        std::unique_ptr<cSwitchPlatform> platform;
        if (c.platform) platform.reset(new cSwitchPlatform(c.graphics, c.text));
        cResourceManager manager(resourcefixture::fakeFactories());
        manager.registerExtension("ext", c.kind);
        EXPECT_EQ(manager.getExtensionKind("ext"), c.recorded ? c.kind : 0u)
            << "platform " << c.platform << " graphics " << c.graphics << " text " << c.text << " kind " << c.kind;
    }
}

TEST_F(ResourceManagerTest, WithTheGraphicsSwitchOffNoTextureIsLoaded) {
    writeFile("assets/ui/button.png", "");
    writeFile("assets/config/game.ini", "");
    // The platform is created before start() so that its switches are set when the standard
    // extensions are registered.
    cSwitchPlatform platform(false, true);
    cResourceManager& manager = start();

    EXPECT_EQ(manager.getExtensionKind("png"), 0u);
    // A later registration of kind 1 is refused too, not only the standard ones.
    manager.registerExtension("pvr", 1);
    EXPECT_EQ(manager.getExtensionKind("pvr"), 0u);
    // With png unregistered, this load adds no count and no event, while the ini still loads.
    manager.load("ui/button.png");
    manager.load("config/game.ini");
    EXPECT_EQ(count("ui/button.png"), 0u);
    EXPECT_EQ(count("config/game.ini"), 1u);
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(ResourceManagerTest, WithTheTextSwitchOffFontFilesAreNotRegistered) {
    cSwitchPlatform platform(true, false);
    cResourceManager& manager = start();
    // With text off, kind 2 is refused even though graphics is on.
    manager.registerExtension("lnf", 2);
    EXPECT_EQ(manager.getExtensionKind("lnf"), 0u);
    // A later registration replaces an earlier one.
    manager.registerExtension("txt", 3);
    manager.registerExtension("txt", 4);
    EXPECT_EQ(manager.getExtensionKind("txt"), 4u);
}

// ---- groups ----

class ResourceGroupTest : public ResourceManagerTest {
protected:
    // The tree holds unregistered files (txt, atlas), an alpha mask, a mixed-case subfolder, a
    // font, and a sibling folder menuitems whose name begins with menu.
    void SetUp() override {
        ResourceManagerTest::SetUp();
        writeFile("assets/menu/z.png", "");
        writeFile("assets/menu/a.png", "");
        writeFile("assets/menu/b.ini", "[COMMON]\r\n");
        writeFile("assets/menu/Sub/C.xml", "<c/>");
        writeFile("assets/menu/sub/d.png", "");
        writeFile("assets/menu/sub/deep/e.jpg", "");
        writeFile("assets/menu/sub/deep/e.alpha.png", "");
        writeFile("assets/menu/notes.txt", "");
        writeFile("assets/menu/font.lnf", kEmptyFont);
        writeFile("assets/menu/b.atlas", "");
        writeFile("assets/menuitems/f.png", "");
    }
};

// Lower-case keys in name order, with the mask, notes.txt, b.atlas and menuitems/f.png all left
// out.
const Lines kMenuFiles = {"menu/a.png",     "menu/b.ini",          "menu/font.lnf", "menu/sub/c.xml",
                          "menu/sub/d.png", "menu/sub/deep/e.jpg", "menu/z.png"};

TEST_F(ResourceGroupTest, AGroupIsEveryRegisteredFileUnderTheFolderInNameOrder) {
    cResourceManager& manager = start();
    // A folder given with a trailing backslash or doubled slashes yields the same group.
    for (const char* name : {"menu", "Menu\\", "MENU//"}) {
        std::vector<LMH::String> files;
        manager.getGroupFiles(name, files);
        EXPECT_EQ(utf8(files), kMenuFiles) << name;
    }
    // getGroupFiles appends to the list instead of clearing it, so "kept" stays first.
    std::vector<LMH::String> files(1, LMH::String("kept"));
    manager.getGroupFiles("menu/sub/deep", files);
    EXPECT_EQ(utf8(files), Lines({"kept", "menu/sub/deep/e.jpg"}));

    // An empty name, an absent folder, a file name without its extension, a file name, and a mere
    // prefix of a folder all yield nothing.
    for (const char* name : {"", "nowhere", "menu/a", "menu.png", "men"}) {
        files.clear();
        manager.getGroupFiles(name, files);
        EXPECT_TRUE(files.empty()) << name;
    }
}

TEST_F(ResourceGroupTest, LoadingAGroupReferencesEachFileOnceInNameOrder) {
    cResourceManager& manager = start();
    manager.load("menu");

    for (const std::string& file : kMenuFiles) EXPECT_EQ(count(file.c_str()), 1u) << file;
    // Only the textures raise events, and they are created in the group's name order.
    EXPECT_EQ(takeEvents(), Lines({"create menu/a.png", "create menu/sub/d.png", "create menu/sub/deep/e.jpg",
                                   "create menu/z.png"}));
    EXPECT_EQ(manager.getIni("menu/b.ini")->getName().toUtf8(), "menu/b.ini");
    EXPECT_NE(manager.getXml("Menu/Sub/C.xml"), nullptr);
    // The mask, the unregistered files and the sibling folder sharing the prefix gain no
    // reference.
    for (const char* other : {"menu/sub/deep/e.alpha.png", "menu/notes.txt", "menu/b.atlas",
                              "menuitems/f.png"})
        EXPECT_EQ(count(other), 0u) << other;
}

TEST_F(ResourceGroupTest, UnloadingAGroupDropsOneReferenceFromEachFile) {
    cResourceManager& manager = start();
    // After these loads menu/a.png has 2 references and each file under menu/sub has 2; the other
    // menu files have 1.
    manager.load("menu");
    manager.load("menu/sub");
    manager.load("menu/a.png");
    takeEvents();

    // Each count drops by one: a.png, c.xml and e.jpg fall to 1, while b.ini and z.png fall to 0,
    // and only z.png raises a destroy event.
    manager.unload("menu");
    EXPECT_EQ(count("menu/a.png"), 1u);
    EXPECT_EQ(count("menu/sub/c.xml"), 1u);
    EXPECT_EQ(count("menu/sub/deep/e.jpg"), 1u);
    EXPECT_EQ(count("menu/b.ini"), 0u);
    EXPECT_EQ(takeEvents(), Lines({"destroy menu/z.png"}));

    // The subfolder's files fall from 1 to 0; its two textures are destroyed in name order, and
    // a.png, outside the subfolder, keeps 1.
    manager.unload("Menu/Sub");
    EXPECT_EQ(takeEvents(), Lines({"destroy menu/sub/d.png", "destroy menu/sub/deep/e.jpg"}));
    EXPECT_EQ(count("menu/sub/c.xml"), 0u);
    EXPECT_EQ(count("menu/a.png"), 1u);

    // Neither a file of a registered kind nor a folder: nothing happens.
    manager.load("nowhere");
    // Unloading a name that matches neither a record nor a group is ignored.
    manager.unload("nowhere");
    manager.unload("menu/a");
    EXPECT_EQ(count("menu/a.png"), 1u);
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(ResourceGroupTest, AGroupThatFailsToLoadTakesBackItsReferences) {
    // In name order m.png comes after a.png, b.ini and font.lnf, so the group fails only after
    // those have taken a reference.
    writeFile("assets/menu/m.png", "broken");
    cResourceManager& manager = start();
    manager.load("menu/a.png");

    EXPECT_EQ(messageOf([&] { manager.load("menu"); }), "Broken image.");
    // The rollback returns a.png to its earlier count of 1 rather than to 0, and b.ini to 0.
    EXPECT_EQ(count("menu/a.png"), 1u);
    for (const char* other : {"menu/b.ini", "menu/sub/c.xml", "menu/sub/d.png", "menu/z.png"})
        EXPECT_EQ(count(other), 0u) << other;
}

// ---- device events, reload, images ----

TEST_F(ResourceManagerTest, DeviceLossAndResetReachEachTextureOnceInNameOrder) {
    writeFile("assets/b.png", "sub\n");
    writeFile("assets/a/z.jpg", "");
    writeFile("assets/c.ini", "");
    cResourceManager& manager = start();
    manager.load("b.png");
    manager.load("c.ini");
    manager.load("a/z.jpg");
    takeEvents();

    // Each texture resource is told once, in name order, whatever the load order was; b.png's
    // sub-image adds no second call and the ini gets none.
    manager.onDeviceLost();
    EXPECT_EQ(takeEvents(), Lines({"lost a/z.jpg", "lost b.png"}));
    // The graphics service reaches the manager through its own interface.
    ASSERT_EQ(iGraphicsResources::get(), static_cast<iGraphicsResources*>(&manager));
    // The reset goes through the graphics-resources interface and follows the same order.
    iGraphicsResources::get()->onDeviceReset();
    EXPECT_EQ(takeEvents(), Lines({"reset a/z.jpg", "reset b.png"}));
}

TEST_F(ResourceManagerTest, ReloadKeepsObjectsAndCounts) {
    writeFile("assets/ui/button.png", "");
    writeFile("assets/config/game.ini", "[COMMON]\r\nspeed = 3\r\n");
    cResourceManager& manager = start();
    manager.load("ui/button.png");
    manager.load("config/game.ini");
    manager.load("config/game.ini");
    iTexture* texture = manager.getResource("ui/button.png");
    iIni* ini = manager.getIni("config/game.ini");
    takeEvents();

    // The ini on disk is rewritten before the reload so the new value can be seen.
    writeFile("assets/config/game.ini", "[COMMON]\r\nspeed = 5\r\n");
    manager.reload("UI/Button.png");
    manager.reload("Config/Game.ini");
    // A name that was never loaded, or an empty name, is skipped without throwing.
    manager.reload("config/missing.ini");
    manager.reload("");

    // Only the texture raises an event; the ini is read again in place, so both objects and both
    // counts stay the same.
    EXPECT_EQ(takeEvents(), Lines({"reload ui/button.png"}));
    EXPECT_EQ(manager.getResource("ui/button.png"), texture);
    EXPECT_EQ(manager.getIni("config/game.ini"), ini);
    EXPECT_EQ(ini->getValue("COMMON", "speed").toUtf8(), "5");
    EXPECT_EQ(count("config/game.ini"), 2u);
    EXPECT_EQ(count("ui/button.png"), 1u);
}

TEST_F(ResourceManagerTest, TexturesMadeInCodeAreNamedOnceAndTakeNewImages) {
    writeFile("assets/config/game.ini", "");
    cResourceManager& manager = start();
    // The two values serve only as two distinct addresses; the contents are never read.
    const int image = 0, other = 0;

    // The texture is kept under the folded key with a count of 1.
    manager.addResource("Gen\\Pic.png", &image);
    EXPECT_EQ(takeEvents(), Lines({"create from image gen/pic.png"}));
    EXPECT_EQ(resourcefixture::replacedImage(), &image);
    EXPECT_TRUE(manager.isLoaded("gen/pic.png"));
    EXPECT_EQ(count("gen/pic.png"), 1u);
    // Any spelling of an existing key is refused; this message has no closing full stop.
    EXPECT_EQ(messageOf([&] { manager.addResource("GEN/pic.png", &other); }), "Resource 'GEN/pic.png' already exists");

    manager.replaceTextureImage("gen/PIC.png", &other);
    EXPECT_EQ(takeEvents(), Lines({"replace gen/pic.png"}));
    EXPECT_EQ(resourcefixture::replacedImage(), &other);

    // The ini is loaded so that the wrong-kind case below has something to hit.
    manager.load("config/game.ini");
    EXPECT_EQ(messageOf([&] { manager.replaceTextureImage("Gen/None.png", &other); }),
              "Resource 'Gen/None.png' is not loaded.");
    EXPECT_EQ(messageOf([&] { manager.replaceTextureImage("config/game.ini", &other); }), "Wrong resource type.");

    // Unloaded like any other texture.
    manager.unload("gen/pic.png");
    // A texture added in code is destroyed on its last unload just like a loaded one.
    EXPECT_EQ(takeEvents(), Lines({"destroy gen/pic.png"}));
}

TEST_F(ResourceManagerTest, TheGraphicsServiceLoadsSingleTexturesOnly) {
    writeFile("assets/ui/bar.png", "part\n");
    writeFile("assets/config/game.ini", "");
    cResourceManager& manager = start();
    iGraphicsResources& resources = manager;

    // loadTexture takes a reference the same way load() does and returns the texture.
    iTexture* bar = resources.loadTexture("UI/Bar.png");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar, manager.getResource("ui/bar.png"));
    // The same texture again, with a second reference, giving a count of 2.
    EXPECT_EQ(resources.loadTexture("ui/bar.png"), bar);
    EXPECT_EQ(count("ui/bar.png"), 2u);
    // A sub-image is found without a reference of its own.
    EXPECT_EQ(resources.loadTexture("ui/part"), manager.getResource("ui/part"));
    EXPECT_EQ(count("ui/bar.png"), 2u);

    // No texture behind these names: null, no exception, no reference.
    EXPECT_EQ(resources.loadTexture("ui/missing"), nullptr);
    EXPECT_EQ(resources.loadTexture("config/game.ini"), nullptr);
    EXPECT_EQ(resources.loadTexture("ui"), nullptr);
    EXPECT_EQ(count("config/game.ini"), 0u);

    // Unloading a sub-image name or a folder name leaves the count alone; only bar's own name
    // drops it from 2 to 1.
    resources.unloadTexture("ui/part");
    resources.unloadTexture("ui");
    resources.unloadTexture(bar->getName());
    EXPECT_EQ(count("ui/bar.png"), 1u);
}

// ---- life ----

TEST_F(ResourceManagerTest, DestructionFreesEveryResourceWhateverItsCount) {
    writeFile("assets/ui/a.png", "");
    writeFile("assets/ui/b.png", "");
    writeFile("assets/config/game.ini", "");
    cResourceManager& manager = start();
    // b.png is held twice, yet destruction must still free it.
    manager.load("ui/b.png");
    manager.load("ui/b.png");
    manager.load("ui/a.png");
    manager.load("config/game.ini");
    takeEvents();
    // A second manager throws while one exists and leaves the first as the instance.
    EXPECT_EQ(messageOf([] { cResourceManager second(resourcefixture::fakeFactories()); }), "Object already exists.");
    EXPECT_EQ(iResourceManager::getInstance(), &manager);

    // The log is captured only now so that just the destructor's notice line is kept.
    testsupport::captureLog();
    m_manager.reset();
    // Textures are destroyed in name order, a before b, whatever their counts; the ini raises no
    // event.
    EXPECT_EQ(takeEvents(), Lines({"destroy ui/a.png", "destroy ui/b.png"}));
    EXPECT_EQ(testsupport::textsOf("game", LEVEL_NOTICE), Lines({"  free loaded resources"}));
    EXPECT_EQ(iResourceManager::getInstance(), nullptr);
    EXPECT_EQ(iGraphicsResources::get(), nullptr);

    // A new manager can follow.
    start();
    // Once both instance pointers have been cleared, start() can install a fresh manager.
    EXPECT_EQ(iResourceManager::getInstance(), m_manager.get());
}

}  // namespace
