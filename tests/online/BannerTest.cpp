// The advertising banner over the test z/ tree: its layout by the ad's type, the click on the ad
// and on the close button, going away on and off a window manager, and the images it refuses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PromotionFixture.h"
#include "core/FileManager.h"
#include "online/Banner.h"
#include "platform/ImageReader.h"
#include "ui/Button.h"
#include "ui/Picture.h"
#include "ui/Text.h"

namespace {

using Marketing::AdItem;
using Marketing::Banner;
using Marketing::eAdType;

struct sHost : Marketing::iAdHost {
    void openAdLink(const LMH::String& link, u32 id) override {
        calls.push_back("open " + link.toUtf8() + " " + std::to_string(id));
    }
    void removeAd(const AdItem& item) override { calls.push_back("remove " + item.img.toUtf8()); }
    std::vector<std::string> calls;
};

AdItem makeAd(eAdType type, const char* img = "z/ad_ui/sample_ad.png") {
    AdItem item;
    item.type = type;
    item.img = LMH::String(img);
    item.description = LMH::String("Soup of the day");
    item.link = LMH::String("https://example.test/soup");
    item.id = 42;
    return item;
}

// The banner stands at the screen's centre.
const sVector2 kCentre(512.0f, 384.0f);

class BannerTest : public promotionfixture::PromotionTest {
protected:
    Banner* build(const AdItem& item) {
        Banner* banner = Banner::build(root(), item, host);
        if (banner) banner->closedEvent.subscribe(makeDelegate(this, &BannerTest::onClosed));
        return banner;
    }
    void onClosed() { ++closed; }
    void clickAt(const sVector2& point) {
        input->mouse = point;
        input->fireAxis(MOUSE_AXIS_X, 1);
        frame();
        input->fire(CONTROL_LEFT_DOWN);
        input->fire(CONTROL_LEFT_UP);
    }
    // A picture of that size in the user folder, written by the engine's writer.
    void writeImage(const char* name, i32 width, i32 height) {
        std::unique_ptr<iImageWriter> writer = createImageWriter(LMH::String(name), TF_RGBA_8, sPoint(width, height));
        std::vector<u8> row(std::size_t(width) * 4, 0x80);
        for (i32 y = 0; y < height; ++y) writer->writeRow(row.data());
        resources->addTexture(name, width, height);
    }

    sHost host;
    int closed = 0;
};

TEST_F(BannerTest, TheAdsTypeChoosesTheLayout) {
    struct sCase {
        eAdType type;
        const char* ini;
        const char* panel;
    };
    const sCase cases[] = {
        {eAdType::NORMAL, "z/ad_ui/normal-ad.ini", "z/ad_ui/panel_normal.png"},
        {eAdType::FULLSCREEN, "z/ad_ui/fullscreen-ad.ini", "z/ad_ui/panel_fullscreen.png"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.ini);
        Banner* banner = build(makeAd(c.type));
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(Banner::getIniName(c.type).toUtf8(), c.ini);
        EXPECT_EQ(buttonfixture::joined(promotionfixture::texts(banner->getResourceNames())),
                  std::string(c.ini) + " " + c.panel +
                      " z/ad_ui/fade.png z/ad_ui/sample_ad.png z/ad_ui/close_normal.png z/ad_ui/close_hover.png"
                      " z/ad_ui/close_pressed.png z/ad_ui/close_disabled.png");
        EXPECT_EQ(banner->getTextureName().toUtf8(), c.panel);
        EXPECT_EQ(banner->getImage()->getTextureName().toUtf8(), "z/ad_ui/sample_ad.png");
        EXPECT_EQ(banner->getText()->getText().toUtf8(), "Soup of the day");
        EXPECT_FALSE(banner->isVisible());
        // The 64-pixel image above the text, the two centred as a block on (0, -10).
        const f32 textHeight = banner->getText()->getTextSize().y;
        EXPECT_GT(textHeight, 0.0f);
        EXPECT_FLOAT_EQ(banner->getImage()->getPosition().y, -10.0f - textHeight / 2);
        EXPECT_FLOAT_EQ(banner->getText()->getPosition().y, -10.0f + 32.0f);
        UI::releaseControl(banner);
        frame();
        EXPECT_EQ(heldResources(), 0);
    }
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(BannerTest, WithoutItsLayoutNoBannerIsMade) {
    withoutPromotionFiles();
    for (eAdType type : {eAdType::NORMAL, eAdType::FULLSCREEN}) EXPECT_EQ(build(makeAd(type)), nullptr);
    EXPECT_EQ(filedBelowRoot(), 0u);
    EXPECT_TRUE(resources->loads.empty());
    EXPECT_TRUE(host.calls.empty()) << "an ad without its layout stays";
}

// Only a click on the ad reports it; the ad and the close button both close the banner, which
// then goes for good: off the manager once the stack has let it go (also when it was the last
// window), or at once when it was opened without one.
TEST_F(BannerTest, AClickOnTheAdReportsItAndEveryCloseReleasesTheBanner) {
    struct sCase {
        const char* name;
        bool onManager;
        sVector2 click;
        const char* calls;
        bool closes;
    };
    const sVector2 closeButton = kCentre + sVector2(140.0f, -90.0f);
    const sCase cases[] = {
        {"ad on the manager", true, kCentre, "open https://example.test/soup 42", true},
        {"ad, shown alone", false, kCentre + sVector2(-150.0f, 100.0f), "open https://example.test/soup 42", true},
        {"close button on the manager", true, closeButton, "", true},
        {"close button, shown alone", false, closeButton, "", true},
        {"outside the banner", true, kCentre + sVector2(200.0f, 0.0f), "", false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        host.calls.clear();
        closed = 0;
        Banner* banner = build(makeAd(eAdType::NORMAL));
        ASSERT_NE(banner, nullptr);
        if (c.onManager) {
            banner->showIn(*windows);
        } else {
            banner->show(true);
        }
        frame();
        ASSERT_TRUE(banner->isVisible() && banner->isEnabled());
        clickAt(c.click);
        EXPECT_EQ(buttonfixture::joined(host.calls), c.calls);
        EXPECT_EQ(banner->isVisible(), !c.closes);
        settle();
        EXPECT_EQ(closed, c.closes ? 1 : 0);
        EXPECT_EQ(underRoot(banner), !c.closes);
        if (c.onManager) {
            EXPECT_EQ(windows->isEmpty(), c.closes);
        }
        if (!c.closes) {
            windows->clear();
            settle();
            EXPECT_EQ(closed, 1) << "a cleared stack lets the banner go";
        }
        EXPECT_EQ(filedBelowRoot(), 0u);
        EXPECT_EQ(heldResources(), 0);
    }
}

TEST_F(BannerTest, ACoveredBannerStaysUntilItIsClosed) {
    Banner* banner = build(makeAd(eAdType::NORMAL));
    ASSERT_NE(banner, nullptr);
    banner->showIn(*windows);
    Banner* over = build(makeAd(eAdType::FULLSCREEN));
    ASSERT_NE(over, nullptr);
    over->showIn(*windows);
    settle();
    EXPECT_FALSE(banner->isVisible());
    over->getCloseButton()->fireClick();
    settle();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(banner->isVisible() && underRoot(banner));
    banner->getCloseButton()->fireClick();
    settle();
    EXPECT_EQ(closed, 2);
    EXPECT_TRUE(host.calls.empty());
}

// The image is read through the engine's readers before it is loaded: a file that isn't a PNG
// or JPEG picture of at most 2048 pixels a side, like a resource that can't be loaded, drops the
// ad, and nothing of the half-made banner stays.
TEST_F(BannerTest, AnImageThatCantBeShownDropsTheAd) {
    writeImage("user:ads/wide_ok.png", 2048, 2);
    writeImage("user:ads/wide.png", 2049, 2);
    writeImage("user:ads/tall.png", 2, 2049);
    writeImage("user:ads/unloaded.png", 4, 4);
    resources->textures.erase("user:ads/unloaded.png");
    {
        std::unique_ptr<iFile> broken = iFileManager::getInstance()->open(LMH::String("user:ads/broken.png"), 1);
        broken->write("\x89PNG\r\n\x1a\n garbage", 17);
    }
    resources->addTexture("user:ads/broken.png", 4, 4);
    resources->addTexture("user:ads/picture.gif", 4, 4);
    struct sCase {
        const char* img;
        bool built;
    };
    const sCase cases[] = {
        {"user:ads/wide_ok.png", true},
        {"user:ads/wide.png", false},
        {"user:ads/tall.png", false},
        {"user:ads/broken.png", false},
        {"user:ads/picture.gif", false},
        {"user:ads/missing.png", false},
        // A good picture that the resources can't give: the layout fails.
        {"user:ads/unloaded.png", false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.img);
        host.calls.clear();
        Banner* banner = build(makeAd(eAdType::NORMAL, c.img));
        EXPECT_EQ(banner != nullptr, c.built);
        EXPECT_EQ(buttonfixture::joined(host.calls), c.built ? "" : std::string("remove ") + c.img);
        if (banner) UI::releaseControl(banner);
        frame();
        EXPECT_EQ(filedBelowRoot(), 0u);
        EXPECT_EQ(heldResources(), 0);
    }
}

}  // namespace
