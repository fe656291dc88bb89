/*
 * Tests a panel resource holder built from the name of an INI document. The holder loads that
 * document first, then takes one reference to each name in the document's sections that the
 * in-memory file manager holds and whose extension it accepts. It releases every reference when it
 * is destroyed, and the document goes last. Before each test the fixture adds seven one-byte files
 * and registers the document. Each test reads the resource counts, loads and unloads that the
 * fixture recorded.
 */
#include <memory>
#include <set>
#include <string>

#include "MemoryFileManager.h"
#include "UiFixture.h"
#include "ui/PanelResourceHolder.h"

namespace {

using testsupport::messageOf;

// Every name in a section is looked at; ADDITIONAL_RESOURCES adds its key names.
const char kHolderPanelIni[] =
    "[COMMON]\n"
    "texture = panel/back.png\n"
    "curve = panel/moves.curve\n"
    "appear_sound = click.ogg\n"
    "position = 10, 20\n"
    "[BUTTON_OK]\n"
    "texture = panel/back.png\n"     // the same name again: held once
    "pressed = panel/missing.png\n"  // no such file
    "hover = panel/LOUD.PNG\n"       // the extension is case-sensitive
    "photo = panel/photo.jpg\n"
    "packed = panel/packed.pvr\n"
    "[ADDITIONAL_RESOURCES]\n"
    "panel/extra.png\n"
    "panel/gone.png\n";

class PanelResourceHolderTest : public uifixture::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Every listed name becomes a one-byte file, while panel/missing.png and panel/gone.png
        // are left out. The holder must therefore skip the two names that the document mentions
        // but no file backs.
        files = std::make_unique<fuzzsupport::cMemoryFileManager>();
        for (const char* name : {"panel/back.png", "panel/moves.curve", "click.ogg", "panel/LOUD.PNG",
                                 "panel/photo.jpg", "panel/packed.pvr", "panel/extra.png"})
            files->files[LMH::String(name)] = std::vector<u8>(1, 0);
        resources->addIni("panel.ini", kHolderPanelIni);
    }
    void TearDown() override {
        // The file manager is dropped before the base fixture tears down, the reverse of the order
        // in SetUp.
        files.reset();
        UiTest::TearDown();
    }

    std::unique_ptr<fuzzsupport::cMemoryFileManager> files;
};

TEST_F(PanelResourceHolderTest, HoldsEveryExistingPictureAndCurveOnceAndGivesThemBack) {
    // Five section resources plus the document each get one reference. click.ogg and
    // panel/LOUD.PNG exist but are not held, two named files do not exist, and back.png appears
    // twice but is counted once.
    const std::map<std::string, int> held = {
        {"panel.ini", 1},         {"panel/back.png", 1},   {"panel/moves.curve", 1},
        {"panel/photo.jpg", 1},   {"panel/packed.pvr", 1}, {"panel/extra.png", 1},
    };
    {
        cPanelResourceHolder holder(LMH::String("panel.ini"));
        EXPECT_EQ(resources->counts, held);
        EXPECT_EQ(resources->loads.front(), "panel.ini") << "the document is read first";
        // getResources lists the five section resources but not the document itself.
        EXPECT_EQ(holder.getResources().size(), 5u);
        EXPECT_EQ(holder.getResources().count(LMH::String("panel/LOUD.PNG")), 0u);
    }
    EXPECT_TRUE(resources->counts.empty());
    EXPECT_EQ(resources->unloads.back(), "panel.ini") << "the document goes last";
    // Six unloads: the five resources and then the document.
    EXPECT_EQ(resources->unloads.size(), 6u);
}

TEST_F(PanelResourceHolderTest, SharesResourcesWithOtherHolders) {
    resources->load(LMH::String("panel/back.png"));  // the screen behind keeps its own reference
    {
        cPanelResourceHolder first(LMH::String("panel.ini"));
        cPanelResourceHolder second(LMH::String("panel.ini"));
        // The test's own reference plus one per holder gives back.png a count of 3, while
        // extra.png is held only by the two holders and gets 2.
        EXPECT_EQ(resources->counts["panel/back.png"], 3);
        EXPECT_EQ(resources->counts["panel/extra.png"], 2);
        EXPECT_EQ(resources->counts["panel.ini"], 2);
    }
    const std::map<std::string, int> left = {{"panel/back.png", 1}};
    // Once both holders are gone, only the reference taken directly by the test is left.
    EXPECT_EQ(resources->counts, left);
}

TEST_F(PanelResourceHolderTest, AMissingDocumentThrowsAndTakesNothing) {
    // An unregistered document throws before anything is loaded, so no count is left behind.
    EXPECT_EQ(messageOf([] { cPanelResourceHolder holder(LMH::String("nowhere.ini")); }),
              "Resource 'nowhere.ini' is not loaded.");
    EXPECT_TRUE(resources->counts.empty());

    // Without a file manager nothing is known to exist: only the document is held.
    files.reset();
    {
        cPanelResourceHolder holder(LMH::String("panel.ini"));
        EXPECT_TRUE(holder.getResources().empty());
        // The single count is the document.
        EXPECT_EQ(resources->counts.size(), 1u);
    }
    EXPECT_TRUE(resources->counts.empty());
}

}  // namespace
