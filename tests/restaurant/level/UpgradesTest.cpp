/*
 * Tests getUpgradeValue against ini text served by a small resource manager that parses documents
 * from strings and throws for any document it doesn't hold. One test covers a whole number, a
 * fraction with a trailing comment, an empty value, a word, and a missing key or section, plus
 * indices outside the upgrades; every case without a readable number must give zero. The other
 * checks that a missing document fails with the manager's own message.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "TestSupport.h"
#include "core/Format.h"
#include "core/Ini.h"
#include "media/ResourceManager.h"
#include "restaurant/level/Upgrades.h"

namespace {

using testsupport::messageOf;

// A resource manager that holds ini documents parsed from text and nothing else.
class cIniResources : public iResourceManager {
public:
    void addIni(const std::string& name, const std::string& text) {
        std::unique_ptr<cIni> ini(new cIni(LMH::String::fromUtf8(name), false));
        ini->parse(text.data(), text.size());
        // The map is keyed by the UTF-8 name, so a second addIni with the same name replaces the
        // earlier document.
        m_inis[name] = std::move(ini);
    }

    // Any name never given to addIni throws notLoaded, whose text is what the second test compares
    // against.
    iIni* getIni(const LMH::String& name) override {
        auto found = m_inis.find(name.toUtf8());
        if (found == m_inis.end()) throw notLoaded(name);
        return found->second.get();
    }
    iTexture* getResource(const LMH::String& name) override { throw notLoaded(name); }
    iFontMetrics* getFontMetrics(const LMH::String& name) override { throw notLoaded(name); }
    iXml* getXml(const LMH::String& name) override { throw notLoaded(name); }
    // Curve sets give null instead of throwing, unlike the other lookups.
    iCurve* getCurveSet(const LMH::String&, const LMH::String&) override { return nullptr; }
    void registerExtension(const LMH::String&, u32) override {}
    void load(const LMH::String&) override {}
    void unload(const LMH::String&) override {}
    void reload(const LMH::String&) override {}
    void addResource(const LMH::String&, const void*) override {}
    void replaceTextureImage(const LMH::String&, const void*) override {}
    // Agrees with getIni: true just for names passed to addIni.
    bool isLoaded(const LMH::String& name) override { return m_inis.count(name.toUtf8()) != 0; }
    void onDeviceLost() override {}
    void onDeviceReset() override {}
    void enableTextureResize(bool) override {}
    void getGroupFiles(const LMH::String&, std::vector<LMH::String>&) override {}
    u32 getExtensionKind(const LMH::String&) const override { return 0; }

private:
    static Debug::Exception notLoaded(const LMH::String& name) {
        return Debug::Exception(LMH::format(LMH::String("Resource '%s' is not loaded."), name));
    }
    std::map<std::string, std::unique_ptr<cIni>> m_inis;
};

TEST(UpgradesTest, ValueOfEachUpgradeComesFromItsOwnSectionAndIsZeroWithoutANumber) {
    cIniResources resources;
    resources.addIni("config/game/upgrades.ini",
                     "[TABLE]\r\n"
                     "probability = 10\r\n"
                     "[PODIUM]\r\n"
                     "upgrade_value = 2\r\n"
                     "[DRINK_STATION]\r\n"
                     "upgrade_value = 0.75 // seconds\r\n"
                     "[GAS]\r\n"
                     "upgrade_value =\r\n"
                     "[WAITER]\r\n"
                     "upgrade_value = fast\r\n"
                     "[MOODS]\r\n"
                     "upgrade_value = 9\r\n");
    struct sCase {
        i32 upgrade;
        f32 value;
        const char* why;
    };
    const sCase cases[] = {
        {0, 0.0f, "no key"},
        {1, 2.0f, "a whole number"},
        {2, 0.75f, "a fraction with a comment"},
        {3, 0.0f, "an empty value"},
        {4, 0.0f, "not a number"},
        {5, 0.0f, "no section of that name"},
        {-1, 0.0f, "below the upgrades"},
        {6, 0.0f, "past the upgrades"},
    };
    // eUpgrade is built from raw integers, so -1 and 6 reach getUpgradeValue outside the listed
    // upgrades, where 0 is expected.
    for (const sCase& c : cases) EXPECT_EQ(getUpgradeValue(eUpgrade(c.upgrade)), c.value) << c.upgrade << ": " << c.why;
}

TEST(UpgradesTest, AnUnloadedDocumentFailsWithTheManagersMessage) {
    const std::string expected = "Resource 'config/game/upgrades.ini' is not loaded.";
    EXPECT_EQ(messageOf([] { getUpgradeValue(eUpgrade::PODIUM); }), expected) << "no resource manager";
    cIniResources resources;
    // This document has a PODIUM value but is stored under another name, so looking up the
    // upgrades document still throws.
    resources.addIni("config/game/other.ini", "[PODIUM]\r\nupgrade_value = 2\r\n");
    EXPECT_EQ(messageOf([] { getUpgradeValue(eUpgrade::PODIUM); }), expected);
}

}  // namespace
