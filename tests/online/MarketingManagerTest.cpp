// The marketing manager over the test z/ tree and the loopback server: which ads of a reply become
// ready, which reply is kept in the cache, the image downloads, the full-screen ad's skip counter,
// the pings, and the links it opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "OnlinePlatform.h"
#include "PromotionFixture.h"
#include "TestSupport.h"
#include "core/File.h"
#include "core/FileManager.h"
#include "core/StartupConfig.h"
#include "online/HttpDownloader.h"
#include "online/HttpRequest.h"
#include "online/HttpSession.h"
#include "online/MarketingManager.h"
#include "online/MetricsRecords.h"
#include "ui/WindowManager.h"

namespace {

using Marketing::Manager;

const char kCachedReply[] = "user:mk-cache/mk-init";
const char kCounterKey[] = "mk-fs_ad_show_counter";
// A local ad, shown until a reply lists others.
const char kLocalAds[] =
    "[first]\ntype = normal\nimg = z/ad_ui/sample_ad.png\ndescription = Local\nlink = \"https://local.test/\"\n"
    "id = 7\n";

std::string server(const std::string& path) { return "http://" + std::string(onlinetest::kLoopbackHost) + path; }

// An address whose reply is the text.
std::string replying(const std::string& name, const std::string& body) {
    return server("/body/" + name + "?b=" + online::percentEncoded(LMH::String::fromUtf8(body)).toUtf8());
}

// An address serving the fixture's picture, under the path given.
std::string picture(const std::string& path) {
    return server("/file/" + path + "?f=" + promotionfixture::fixtureFolder() + "z/ad_ui/sample_ad.png");
}

std::string ad(const std::string& type, const std::string& img, const std::string& id) {
    return R"({"type":")" + type + R"(","img":")" + img + R"(","description":"Soup","link":"https://ad.test/","id":")" +
           id + R"("})";
}

std::string reply(const std::string& ads) { return R"({"ads":[)" + ads + "]}"; }

class MarketingManagerTest : public promotionfixture::PromotionTest {
protected:
    void SetUp() override {
        PromotionTest::SetUp();
        ASSERT_TRUE(onlinetest::loopbackServer().ok());
        session.setConnectTo(onlinetest::loopbackConnectTo(onlinetest::loopbackServer()));
        char pattern[] = "/tmp/pv_marketing_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_assets = pattern;
        m_seenRequests = onlinetest::loopbackServer().requests().size();
    }
    void TearDown() override {
        manager.reset();
        online::deleteAllHttpRequests();
        platform.frameEvent.clear();
        PromotionTest::TearDown();
        std::filesystem::remove_all(m_assets);
    }

    // A z/ file of the test's own, found by the file manager made by start().
    void putAsset(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(m_assets + "/" + name).parent_path());
        std::ofstream(m_assets + "/" + name) << text;
        resources->addIni(name, text);
    }
    // "z/marketing.ini" with the init address given, pings to the loopback server.
    void configure(const std::string& initUrl, int skip = 0) {
        putAsset("z/marketing.ini", "[CONFIG]\nfs_skip_full_counter = " + std::to_string(skip) +
                                        "\n[PRODUCT]\nfull_test = pv.test\ninit_url = \"" + initUrl +
                                        "\"\nad_url = \"" + server("/status/200/ping?ad=%adid%") + "\"\n");
    }
    // An address whose reply is the bytes, served from a file of the test's (for replies too long
    // for an address).
    std::string servedFile(const std::string& name, const std::string& bytes) {
        const std::string path = m_assets + "/served-" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return server("/file/" + name + "?f=" + path);
    }
    void writeUserFile(const std::string& name, const std::string& bytes) {
        std::unique_ptr<iFile> file = iFileManager::getInstance()->open(LMH::String(name), 1);
        file->write(bytes.data(), u32(bytes.size()));
    }
    std::string readUserFile(const std::string& name) {
        std::unique_ptr<iFile> file = iFileManager::getInstance()->open(LMH::String(name), 0);
        std::string bytes(file->getSize(), '\0');
        if (!bytes.empty()) bytes.resize(file->read(&bytes[0], u32(bytes.size())));
        return bytes;
    }
    // The file manager over the shipped assets, the fixture tree and the test's z/ files, as at
    // start-up; the user folder starts empty.
    void start() {
        manager.reset();
        files.reset();
        files = std::make_unique<uifixture::cShippedFiles>(shippedassets::assetsFolder() + "," +
                                                           promotionfixture::fixtureFolder() + "," + m_assets);
    }
    Manager& open() {
        manager.reset();
        manager = std::make_unique<Manager>(LMH::String("full_test"));
        return *manager;
    }
    bool runUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < 2000; ++frame) {
            platform.frameEvent.fire();
            if (done()) return true;
            session.waitForActivity(20);
        }
        return false;
    }
    // Until every request has ended and been deleted.
    bool settleRequests() {
        return runUntil([] { return online::liveHttpRequestCount() == 0; });
    }
    // The targets the server received since the test began.
    std::vector<std::string> newTargets() {
        std::vector<std::string> targets;
        const auto requests = onlinetest::loopbackServer().requests();
        for (std::size_t i = m_seenRequests; i < requests.size(); ++i) targets.push_back(requests[i].target);
        return targets;
    }
    // Pings go out side by side and reach the server in any order: sorted.
    std::vector<std::string> pings() {
        std::vector<std::string> found;
        for (const std::string& target : newTargets())
            if (target.find("/ping?") != std::string::npos) found.push_back(target.substr(target.find('?') + 1));
        std::sort(found.begin(), found.end());
        return found;
    }
    std::vector<std::string> readyIds() const {
        std::vector<std::string> ids;
        for (const Marketing::AdItem& item : manager->getReadyAds()) ids.push_back(std::to_string(item.id));
        return ids;
    }
    // Every file the game wrote, relative to its user folder.
    std::vector<std::string> userFiles() {
        std::vector<std::string> found;
        const std::string root = iFileManager::getInstance()->getUserFolder().toUtf8();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
            if (entry.is_regular_file()) found.push_back(std::filesystem::relative(entry.path(), root).string());
        return found;
    }

    online::HttpSession session;
    std::unique_ptr<Manager> manager;
    std::string m_assets;
    std::size_t m_seenRequests = 0;
};

// Each reply as the cached one at start-up: only valid entries count, and a reply with none
// leaves the local ad. Nothing is sent without an init address.
TEST_F(MarketingManagerTest, TheRepliesValidAdsReplaceTheLocalOnes) {
    const std::string cachedImage = "http://ads.test/a/cached.png";
    const std::string missingImage = "http://ads.test/a/missing.jpeg";
    struct sCase {
        const char* name;
        std::string reply;
        std::vector<std::string> ready;
        std::size_t received;
    };
    const sCase cases[] = {
        {"valid, image cached", reply(ad("fullscreen", cachedImage, "11")), {"11"}, 0},
        {"valid, image missing", reply(ad("normal", missingImage, "12")), {}, 1},
        {"valid, a promotion asset", reply(ad("normal", "z/ad_ui/sample_ad.png", "13")), {"13"}, 0},
        {"one valid among invalid",
         reply(R"({"type":"normal","img":")" + cachedImage + R"(","link":"l"},)" + ad("normal", cachedImage, "14")),
         {"14"},
         0},
        {"missing id", reply(R"({"type":"normal","img":")" + cachedImage + R"(","link":"l"})"), {"7"}, 0},
        {"missing img", reply(R"({"type":"normal","link":"l","id":"3"})"), {"7"}, 0},
        {"unknown type", reply(ad("banner", cachedImage, "3")), {"7"}, 0},
        {"img an object", reply(R"({"type":"normal","img":{},"link":"l","id":"3"})"), {"7"}, 0},
        {"id a number", reply(R"({"type":"normal","img":"x.png","link":"l","id":3})"), {"7"}, 0},
        {"id not decimal", reply(ad("normal", cachedImage, "-3")), {"7"}, 0},
        {"entry an array", reply("[]"), {"7"}, 0},
        {"root an array", "[" + reply(ad("normal", cachedImage, "3")) + "]", {"7"}, 0},
        {"ads an object", R"({"ads":{}})", {"7"}, 0},
        {"ads a string", R"({"ads":"x"})", {"7"}, 0},
        {"no ads", "{}", {"7"}, 0},
        {"not JSON", "{\"ads\":[", {"7"}, 0},
        {"empty ads", reply(""), {"7"}, 0},
        {"image of another kind", reply(ad("normal", "http://ads.test/a/x.gif", "3")), {"7"}, 0},
        {"image a page", reply(ad("normal", "http://ads.test/../../config.ini", "3")), {"7"}, 0},
        {"image outside z/", reply(ad("normal", "config/../z/ad_ui/sample_ad.png", "3")), {"7"}, 0},
    };
    putAsset("z/banner/ad.ini", kLocalAds);
    configure("");
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        writeUserFile(Manager::imageCacheName(LMH::String(cachedImage)).toUtf8(), "png");
        writeUserFile(kCachedReply, c.reply);
        Manager& marketing = open();
        EXPECT_EQ(readyIds(), c.ready);
        EXPECT_EQ(marketing.getReceivedAds().size(), c.received);
    }
    EXPECT_TRUE(newTargets().empty());
    EXPECT_EQ(Manager::imageCacheName(LMH::String(cachedImage)),
              online::mkCacheFileName(LMH::String(cachedImage), LMH::String(".png")));
    EXPECT_EQ(Manager::imageCacheName(LMH::String(missingImage)),
              online::mkCacheFileName(LMH::String(missingImage), LMH::String(".jpg")));
}

// The init request carries its values encoded; only a 200 reply that reads as a reply replaces the
// cached one, and a restart then finds the last good reply.
TEST_F(MarketingManagerTest, OnlyAFreshReplyThatParsesReplacesTheCachedOne) {
    const std::string good = reply(ad("normal", "z/ad_ui/sample_ad.png", "21"));
    const std::string fresh = reply(ad("normal", "z/ad_ui/sample_ad.png", "22"));
    struct sCase {
        const char* name;
        std::string url;
        std::string cached;
        std::vector<std::string> ready;
    };
    const sCase cases[] = {
        {"good", replying("a", fresh), fresh, {"22"}},
        {"not JSON", replying("b", "<html>"), good, {"21"}},
        {"root an array", replying("c", "[]"), good, {"21"}},
        {"ads an object", replying("d", R"({"ads":{}})"), good, {"21"}},
        {"not found", server("/status/404/f?"), good, {"21"}},
        {"server error", server("/status/500/g?"), good, {"21"}},
    };
    device->machineId = LMH::String("m/1 2");
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        configure(c.url + "&id=%id%&udid=%udid%&loc=%locale%");
        start();
        cPlatformConfig::setLanguage(LMH::String("pt&br,en"));
        writeUserFile(kCachedReply, good);
        open();
        EXPECT_EQ(readyIds(), std::vector<std::string>{"21"}) << "the cached reply before any answer";
        EXPECT_TRUE(settleRequests());
        EXPECT_EQ(readyIds(), c.ready);
        EXPECT_EQ(readUserFile(kCachedReply), c.cached);
        EXPECT_FALSE(iFileManager::getInstance()->exists(LMH::String("user:mk-cache/__mk-init")));
        configure("");
        open();
        EXPECT_EQ(readyIds(), c.ready) << "after a restart";
    }
    const std::vector<std::string> targets = newTargets();
    ASSERT_EQ(targets.size(), sizeof(cases) / sizeof(cases[0]));
    EXPECT_NE(targets.front().find("&id=pv.test&udid=m%2F1%202&loc=pt%26br"), std::string::npos) << targets.front();
}

// Fresh ads whose images download become ready under their cache names; a failed download or a
// second entry with the same image drops the ad, and nothing lands outside the cache folder.
TEST_F(MarketingManagerTest, DownloadedImagesMakeTheirAdsReady) {
    const std::string image = picture("a/ad.png");
    const std::string sneaky = picture("x/%2e%2e/%2e%2e/%2e%2e/%2e%2e/escape.png");
    const std::string missing = server("/status/404/b/ad.jpg");
    configure(replying("init", reply(ad("normal", image, "31") + "," + ad("normal", missing, "32") + "," +
                                     ad("normal", image, "33") + "," + ad("fullscreen", sneaky, "34"))));
    start();
    Manager& marketing = open();
    ASSERT_TRUE(settleRequests());
    EXPECT_TRUE(marketing.getReceivedAds().empty());
    // Ads become ready as their images arrive, in whatever order the downloads end.
    std::vector<std::string> ready = readyIds();
    std::sort(ready.begin(), ready.end());
    EXPECT_EQ(ready, (std::vector<std::string>{"31", "34"})) << "the escaping path is only a name";
    for (const Marketing::AdItem& item : marketing.getReadyAds())
        if (item.id == 31) {
            EXPECT_EQ(item.img, online::mkCacheFileName(LMH::String(image), LMH::String(".png")));
        }
    // Named by the address's digest only, whatever its path says.
    for (const std::string& file : userFiles())
        EXPECT_TRUE(file == "mk-cache/mk-init" || (file.size() == 45 && file.compare(0, 9, "mk-cache/") == 0 &&
                                                   file.find_first_not_of("0123456789abcdef", 9) == 41 &&
                                                   file.compare(41, 4, ".png") == 0))
            << file;
}

// Skip 2: show, skip, skip, show; the counter is kept in the common record, read back only when it
// has the size it was written with.
TEST_F(MarketingManagerTest, TheFullScreenAdSkipsTheConfiguredChances) {
    putAsset("z/banner/ad.ini", kLocalAds + std::string("[second]\ntype = fullscreen\nimg = z/ad_ui/sample_ad.png\n"
                                                        "link = \"https://full.test/\"\nid = 8\n"));
    resources->addTexture("z/ad_ui/sample_ad.png", 64, 64);
    configure("", 2);
    start();
    Manager& marketing = open();
    const LMH::String key(kCounterKey);
    std::vector<std::string> seen;
    for (int chance = 0; chance < 4; ++chance) {
        const bool shown = marketing.tryShowFullScreenAd(root(), windows);
        i32 stored = -1;
        prefs->get(key, &stored, 4, -1);
        seen.push_back((shown ? "shown " : "skipped ") + std::to_string(stored));
        windows->clear();
        settle();
    }
    EXPECT_EQ(buttonfixture::joined(seen), "shown 2 skipped 1 skipped 0 shown 2");
    ASSERT_TRUE(settleRequests());
    EXPECT_EQ(pings(), (std::vector<std::string>{"ad=8&show", "ad=8&show"}));
    EXPECT_EQ(prefs->getBinarySize(key, -1), 4u);

    open();
    EXPECT_EQ(manager->getShowCounter(), 2) << "read back at start-up";
    const u16 wrongSize = 1;
    prefs->setBinary(key, &wrongSize, sizeof(wrongSize), -1);
    open();
    EXPECT_EQ(manager->getShowCounter(), 0);
    EXPECT_TRUE(manager->tryShowFullScreenAd(root(), nullptr));
    settle();
}

TEST_F(MarketingManagerTest, WithoutAFullScreenAdNothingIsShownOrCounted) {
    putAsset("z/banner/ad.ini", kLocalAds);
    configure("", 2);
    start();
    Manager& marketing = open();
    EXPECT_FALSE(marketing.tryShowFullScreenAd(root(), windows));
    EXPECT_EQ(marketing.getShowCounter(), 0);
    EXPECT_FALSE(prefs->hasKey(LMH::String(kCounterKey), -1));
    EXPECT_EQ(filedBelowRoot(), 0u);
}

// An ad whose banner can't be built goes, unseen and unreported.
TEST_F(MarketingManagerTest, AnAdThatCantBeShownIsDropped) {
    putAsset("z/banner/ad.ini", "[broken]\ntype = fullscreen\nimg = z/banner/missing.png\nlink = \"https://x.test/\"\n"
                                "id = 9\n");
    configure("", 2);
    start();
    Manager& marketing = open();
    ASSERT_EQ(readyIds(), std::vector<std::string>{"9"});
    EXPECT_FALSE(marketing.tryShowFullScreenAd(root(), windows));
    EXPECT_TRUE(readyIds().empty());
    EXPECT_FALSE(prefs->hasKey(LMH::String(kCounterKey), -1));
    ASSERT_TRUE(settleRequests());
    EXPECT_TRUE(pings().empty());
}

// A click pings without "&show" and leaves the game only for a web address.
TEST_F(MarketingManagerTest, AClickPingsAndOpensOnlyWebLinks) {
    struct sCase {
        const char* link;
        u32 id;
        bool opened;
        const char* ping;
    };
    const sCase cases[] = {
        {"https://ad.test/x", 41, true, "ad=41"},
        {"http://ad.test/y", 0, true, nullptr},
        {"in-game:shop", 42, false, "ad=42"},
        {"file:///etc/passwd", 43, false, "ad=43"},
        {"/usr/bin/xterm", 0, false, nullptr},
        {"https://ad.test/a b", 0, false, nullptr},
    };
    configure("");
    start();
    Manager& marketing = open();
    std::vector<std::string> expectedPings;
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.link);
        platform.opened.clear();
        marketing.openAdLink(LMH::String(c.link), c.id);
        EXPECT_EQ(platform.opened, c.opened ? std::vector<std::string>{c.link} : std::vector<std::string>{});
        if (c.ping) expectedPings.push_back(c.ping);
    }
    marketing.requestAd(0, true);
    ASSERT_TRUE(settleRequests());
    EXPECT_EQ(pings(), expectedPings);
}

TEST_F(MarketingManagerTest, TheLikeLinkOpensAndIsRememberedOnlyWhenItIsAWebAddress) {
    struct sCase {
        const char* ini;  // null: no file
        bool liked;
    };
    const sCase cases[] = {
        {"[FACEBOOK]\nlike_url = \"https://like.test/page\"\n", true},
        {"[FACEBOOK]\nlike_url =\n", false},
        {"[FACEBOOK]\nlike_url = \"file:///home\"\n", false},
        {nullptr, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.ini ? c.ini : "no file");
        std::filesystem::remove_all(m_assets + "/z/facebook");
        if (c.ini) putAsset("z/facebook/facebook.ini", c.ini);
        start();
        prefs.reset();
        prefs = std::make_unique<shelltest::cCountingPrefs>();
        platform.opened.clear();
        open().facebookLike();
        EXPECT_EQ(prefs->hasKey(LMH::String("facebook_unlocked"), -1), c.liked);
        EXPECT_EQ(prefs->getString(LMH::String("facebook_unlocked"), -1).toUtf8(), c.liked ? "1" : "");
        EXPECT_EQ(prefs->saves, c.liked ? 1 : 0);
        EXPECT_EQ(platform.opened.size(), c.liked ? 1u : 0u);
        EXPECT_EQ(heldResources(), 0);
    }
}

// {"ads":[0,0,...]}: under the reply's cap, yet every entry junk.
std::string junkReply(std::size_t entries) {
    std::string junk = R"({"ads":[)";
    junk.reserve(entries * 2 + 16);
    for (std::size_t i = 0; i < entries; ++i) junk += i ? ",0" : "0";
    return junk + "]}";
}

// A reply of junk costs a line or two of log, not one per entry, and is never kept as the cached
// reply, which it would otherwise slow every start with; a reply is kept only when it has an ad
// that can be shown.
TEST_F(MarketingManagerTest, OnlyAReplyWithAUsableAdIsKept) {
    const std::string usable = reply(ad("normal", "z/ad_ui/sample_ad.png", "51"));
    const std::string refusedImages =
        reply(ad("normal", "ftp://ads.test/a.png", "52") + "," + ad("normal", "file:///etc/b.png", "53"));
    struct sCase {
        const char* name;
        std::string reply;
        bool fresh;  // from the service; else the cached reply found at start
        bool kept;
        std::vector<std::string> ready;
    };
    const std::string junk = junkReply(130000);
    ASSERT_LT(junk.size(), Marketing::kMaxReplyBytes);
    const sCase cases[] = {
        {"junk, fresh", junk, true, false, {"7"}},
        {"junk, cached", junk, false, false, {"7"}},
        {"refused images only, fresh", refusedImages, true, false, {"7"}},
        {"refused images only, cached", refusedImages, false, false, {"7"}},
        {"no ads, fresh", reply(""), true, false, {"7"}},
        {"a usable ad, fresh", usable, true, true, {"51"}},
        {"a usable ad, cached", usable, false, true, {"51"}},
    };
    putAsset("z/banner/ad.ini", kLocalAds);
    int served = 0;
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        configure(c.fresh ? servedFile("reply" + std::to_string(++served), c.reply) : "");
        start();
        if (!c.fresh) writeUserFile(kCachedReply, c.reply);
        testsupport::ScopedLogHook log(&testsupport::captureLine);
        open();
        EXPECT_TRUE(settleRequests());
        EXPECT_EQ(readyIds(), c.ready);
        EXPECT_EQ(iFileManager::getInstance()->exists(LMH::String(kCachedReply)), c.kept);
        if (c.kept) {
            EXPECT_EQ(readUserFile(kCachedReply), c.reply);
        }
        EXPECT_LE(testsupport::loggedLines().size(), 10u);
        manager.reset();
    }
}

// A reply is taken up to its byte cap, fetched or cached: a longer one is refused with one warning
// that names the cap, and a cached one is removed without being read.
TEST_F(MarketingManagerTest, AReplyOverTheByteCapIsRefusedUnread) {
    const std::string ads = reply(ad("normal", "z/ad_ui/sample_ad.png", "71"));
    // Blanks after the JSON text make a reply of any length that reads the same.
    const auto ofSize = [&](std::size_t size) { return ads + std::string(size - ads.size(), ' '); };
    struct sCase {
        const char* name;
        std::size_t size;
        bool fresh;  // from the service; else the cached reply found at start
        bool taken;
    };
    const sCase cases[] = {
        {"fresh, at the cap", Marketing::kMaxReplyBytes, true, true},
        {"fresh, a byte over", Marketing::kMaxReplyBytes + 1, true, false},
        {"cached, at the cap", Marketing::kMaxReplyBytes, false, true},
        {"cached, a byte over", Marketing::kMaxReplyBytes + 1, false, false},
    };
    putAsset("z/banner/ad.ini", kLocalAds);
    int served = 0;
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        configure(c.fresh ? servedFile("capped" + std::to_string(++served), ofSize(c.size)) : "");
        start();
        if (!c.fresh) writeUserFile(kCachedReply, ofSize(c.size));
        testsupport::ScopedLogHook log(&testsupport::captureLine);
        open();
        EXPECT_TRUE(settleRequests());
        EXPECT_EQ(readyIds(), c.taken ? std::vector<std::string>{"71"} : std::vector<std::string>{"7"});
        EXPECT_EQ(iFileManager::getInstance()->exists(LMH::String(kCachedReply)), c.taken);
        if (c.taken) {
            EXPECT_EQ(readUserFile(kCachedReply), ofSize(c.size)) << "the raw bytes";
        }
        std::vector<std::string> warnings;
        for (const testsupport::LoggedLine& line : testsupport::loggedLines())
            if (line.level == LEVEL_WARNING) warnings.push_back(line.text);
        if (c.fresh && !c.taken) {
            EXPECT_EQ(warnings.size(), 1u);
            if (!warnings.empty()) {
                EXPECT_NE(warnings[0].find(std::to_string(Marketing::kMaxReplyBytes) + " bytes"), std::string::npos)
                    << warnings[0];
            }
        } else {
            EXPECT_TRUE(warnings.empty()) << warnings.front();
        }
        manager.reset();
    }
}

// Entries past the bound are counted in one line; the images of the ads taken are asked for at a
// cost of one look-up each, not one per download already under way.
TEST_F(MarketingManagerTest, AReplyHoldsAtMostTheBoundsAdsAndTheirDownloadsCostLittle) {
    const std::size_t extra = 44;
    std::string ads;
    for (std::size_t i = 0; i < Marketing::kMaxReplyAds + extra; ++i) {
        if (i) ads += ",";
        ads += ad("normal", server("/hold/" + std::to_string(i) + ".png"), std::to_string(100 + i));
    }
    configure(servedFile("many", reply(ads)));
    start();
    testsupport::ScopedLogHook log(&testsupport::captureLine);
    Manager& marketing = open();
    ASSERT_TRUE(runUntil([&] { return !marketing.getReceivedAds().empty(); }));
    EXPECT_EQ(marketing.getReceivedAds().size(), Marketing::kMaxReplyAds);
    const online::HttpDownloader& downloads = marketing.getDownloader();
    EXPECT_EQ(downloads.activeCount() + downloads.waitingCount(), Marketing::kMaxReplyAds);
    EXPECT_LE(downloads.addressChecks(), Marketing::kMaxReplyAds);
    EXPECT_EQ(testsupport::textsOf("game", LEVEL_WARNING),
              std::vector<std::string>{"Marketing reply: 44 ads beyond the first 256 ignored"});
}

// An image that can't be fetched is told apart from one of the wrong kind.
TEST_F(MarketingManagerTest, AnImageAddressOfAnotherSchemeIsRefusedAsSuch) {
    putAsset("z/banner/ad.ini", kLocalAds);
    configure("");
    start();
    writeUserFile(kCachedReply, reply(ad("normal", "file:///etc/a.png", "61") + "," +
                                      ad("normal", "ftp://ads.test/b.png", "62") + "," +
                                      ad("normal", "http://ads.test/c.gif", "63") + "," +
                                      ad("normal", "HTTPS://ads.test/d.PNG", "64")));
    testsupport::ScopedLogHook log(&testsupport::captureLine);
    Manager& marketing = open();
    EXPECT_EQ(testsupport::textsOf("game", LEVEL_WARNING),
              (std::vector<std::string>{"Marketing ad 61 ignored: its image address is refused",
                                        "Marketing ad 62 ignored: its image address is refused",
                                        "Marketing ad 63 ignored: its image is not a PNG or JPEG file"}));
    ASSERT_EQ(marketing.getReceivedAds().size(), 1u);
    EXPECT_EQ(marketing.getReceivedAds()[0].id, 64u);
}

}  // namespace
