/*
 * Drives cTrophyManager against trophy settings and preferences held in memory. Needs come from
 * the settings INI, and counts move through progress calls and served customers. Each new earn is
 * announced through both OnTrophyEarned and earnedQueue. Counts are saved to and loaded from the
 * current player's preferences, and progress is reported to the achievement service once it is
 * ready. The fixture owns one manager at a time through make(), subscribes to its announcements,
 * and routes achievement reports to a spy backend that keeps them as text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MemoryFileManager.h"
#include "TestSupport.h"
#include "core/Prefs.h"
#include "progress/AchievementService.h"
#include "progress/TrophyManager.h"
#include "ui/UiFakes.h"

namespace {

using testsupport::messageOf;
typedef cTrophyManager::sEntry Entry;

// The need a trophy gets when its section or its actions_need key is missing; the cases below show
// such a trophy earns only once its count reaches 0xFFFFFFFF.
const u32 kNoNeed = cTrophyManager::kNoNeed;

// Needs of the fixture's settings: FIRST_CUSTOMER 1, GARCON 3, HAPPY_COIN 100, GREAT_OPENING 0,
// TRUE_RESTAURATEUR 14, everything else none.
const char kSettings[] =
    "[great_opening]\nactions_need = 0\n"
    "[first_customer]\nactions_need = 1\n"
    "[garcon]\nactions_need = 3\n"
    "[happy_coin]\nactions_need = 100\n"
    "[true_restaurateur]\nactions_need = 14\n"
    "[waiter]\ntext_title = trophy_waiter_title\n"
    "[FIRST_CUSTOMER]\nactions_need = 7\n";

// Keeps each report as the id and the percent cut to a whole number, so 1 of 3 (33.3) reads "33".
class cSpyBackend : public AchievementService::iBackend {
public:
    void reportAchievement(const LMH::String& id, f32 percent) override {
        reports.push_back(id.toUtf8() + " " + std::to_string(int(percent)));
    }
    std::vector<std::string> reports;
};

// Settings and preferences in memory, a player record, and the announcements kept.
class TrophyManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Loaded before any manager exists, since construction fails without these settings.
        resources.addIni("config/trophy/trophy_settings.ini", kSettings);
        // A current player, so save and load have a record to write to and read from.
        prefs.setCurrentUser(prefs.addUser(LMH::String("first")));
        // Reports go to the spy until TearDown clears the backend, after the manager is gone.
        AchievementService::setBackend(&spy);
    }
    void TearDown() override {
        // The manager goes first, so it leaves the service's event while the spy backend is still
        // set.
        manager.reset();
        AchievementService::setBackend(nullptr);
    }

    cTrophyManager& make() {
        // The old manager must be destroyed before the new one is built: a second live
        // cTrophyManager is refused with "Object already exists."
        manager.reset();
        manager = std::make_unique<cTrophyManager>();
        // Every announcement lands in announced, so it can be compared with the manager's own
        // earnedQueue.
        manager->OnTrophyEarned.subscribe(makeDelegate(this, &TrophyManagerTest::onEarned));
        return *manager;
    }
    void onEarned(eTrophy id) { announced.push_back(id); }
    // The platform file that turns the achievement service on.
    void addPlatformFile(const std::string& text) {
        // The same text goes into the memory file system and into the loaded INI resources, under
        // one path.
        files.files[LMH::String("z/game_center/game_center.ini")] = std::vector<u8>(text.begin(), text.end());
        resources.addIni("z/game_center/game_center.ini", text);
    }
    std::string pref(const std::string& key) {
        const LMH::String name = LMH::String::fromUtf8(key);
        // A missing key reads as "(none)", so a test can tell an absent key from a stored "0".
        return prefs.hasKey(name, -2) ? prefs.getString(name, -2).toUtf8() : "(none)";
    }

    testsupport::ScopedLogHook log{&testsupport::dropLine};
    uifixture::cFakeResources resources;
    fuzzsupport::cMemoryFileManager files;
    cPrefs prefs{false};
    cSpyBackend spy;
    // Declared after the resources, prefs and spy, so it is destroyed before any of them.
    std::unique_ptr<cTrophyManager> manager;
    std::vector<eTrophy> announced;
};

TEST_F(TrophyManagerTest, NeedsComeFromTheLowerCaseSectionsAndTheSettingsMustBeLoaded) {
    cTrophyManager& trophies = make();
    // One entry per eTrophy value, 19 in all.
    ASSERT_EQ(trophies.entries.size(), 19u);
    EXPECT_EQ(trophies.entries[u32(eTrophy::GREAT_OPENING)].need, 0u);
    // Only [first_customer] counts; the later [FIRST_CUSTOMER] section with its need of 7 is
    // ignored.
    EXPECT_EQ(trophies.entries[u32(eTrophy::FIRST_CUSTOMER)].need, 1u) << "section names are case-sensitive";
    EXPECT_EQ(trophies.entries[u32(eTrophy::WAITER)].need, kNoNeed) << "a section without the key";
    EXPECT_EQ(trophies.entries[u32(eTrophy::ENDLESS_1)].need, kNoNeed) << "no section";
    for (const Entry& e : trophies.entries) {
        EXPECT_FALSE(e.earned);
        EXPECT_EQ(e.done, 0u);
    }
    // The fixture's manager is still alive here, so a second one fails as it is built.
    EXPECT_EQ(messageOf([] { cTrophyManager second; }), "Object already exists.");

    manager.reset();
    // With the manager gone and the settings dropped, construction now fails on the missing INI
    // instead.
    resources.inis.clear();
    EXPECT_EQ(messageOf([] { cTrophyManager missing; }),
              "Resource 'config/trophy/trophy_settings.ini' is not loaded.");
}

// Each case drives one trophy from a fresh manager and checks where it ends.
TEST_F(TrophyManagerTest, ProgressEarnsOnceTheCountReachesTheNeed) {
    struct Case {
        const char* what;
        eTrophy id;
        std::function<void(cTrophyManager&)> act;
        bool earned;
        u32 done;
        size_t announcements;
    };
    // Needs from kSettings: GREAT_OPENING 0, ENDLESS_1 none, FIRST_CUSTOMER 1, GARCON 3.
    const eTrophy opening = eTrophy::GREAT_OPENING, none = eTrophy::ENDLESS_1, first = eTrophy::FIRST_CUSTOMER;
    const eTrophy garcon = eTrophy::GARCON;
    const Case cases[] = {
        {"need 0: adding 0 earns", opening, [&](cTrophyManager& t) { t.addProgress(opening, 0); }, true, 0, 1},
        {"need 0: setting 0 earns", opening, [&](cTrophyManager& t) { t.setProgress(opening, 0); }, true, 0, 1},
        {"no need: a large count does not earn", none,
         [&](cTrophyManager& t) { t.setProgress(none, 0xFFFFFFFEu); }, false, 0xFFFFFFFEu, 0},
        {"no need: the count reaches 0xFFFFFFFF", none,
         [&](cTrophyManager& t) {
             // 0xFFFFFFFE alone stays short; adding 1 brings the count to 0xFFFFFFFF, which meets
             // the no-need value and earns.
             t.setProgress(none, 0xFFFFFFFEu);
             t.addProgress(none, 1);
         },
         true, 0xFFFFFFFFu, 1},
        {"no need: earn still earns", none, [&](cTrophyManager& t) { t.earn(none, false); }, true, 0, 1},
        {"need 1: the first customer earns, later ones do not announce again", first,
         [](cTrophyManager& t) {
             // Three serves end at a count of 1 and a single announcement, though the need was met
             // by the first.
             t.onCustomerServed();
             t.onCustomerServed();
             t.onCustomerServed();
         },
         true, 1, 1},
        {"need 3: the customer count adds up", garcon,
         [](cTrophyManager& t) {
             // Two serves give 2 of 3: counted but not earned.
             t.onCustomerServed();
             t.onCustomerServed();
         },
         false, 2, 0},
        {"lowering the count keeps the trophy", garcon,
         [&](cTrophyManager& t) {
             // 5 passes the need of 3 and earns; setting 1 afterwards lowers the count but keeps
             // the trophy.
             t.setProgress(garcon, 5);
             t.setProgress(garcon, 1);
         },
         true, 1, 1},
        {"adding wraps as u32", garcon,
         [&](cTrophyManager& t) {
             // Set directly, so no earn check runs and nothing is announced for them.
             t.entries[u32(garcon)].done = 0xFFFFFFFFu;
             t.entries[u32(garcon)].earned = true;
             // 0xFFFFFFFF + 2 wraps to 1; the trophy stays earned and, being earned already, is
             // not announced again.
             t.addProgress(garcon, 2);
         },
         true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        announced.clear();
        // A fresh manager per case, so no earned state carries over from the case before.
        cTrophyManager& trophies = make();
        c.act(trophies);
        const Entry& e = trophies.entries[u32(c.id)];
        EXPECT_EQ(e.earned, c.earned);
        EXPECT_EQ(e.done, c.done);
        // The event and the queue must agree on how many times the trophy was announced.
        EXPECT_EQ(std::count(announced.begin(), announced.end(), c.id), long(c.announcements));
        EXPECT_EQ(std::count(trophies.earnedQueue.begin(), trophies.earnedQueue.end(), c.id), long(c.announcements));
    }
}

TEST_F(TrophyManagerTest, AServedCustomerMovesTheFourCustomerTrophiesInOrder) {
    // Replaces the fixture's settings, so all four customer trophies need 1.
    resources.addIni("config/trophy/trophy_settings.ini",
                     "[first_customer]\nactions_need = 1\n[garcon]\nactions_need = 1\n"
                     "[waiter]\nactions_need = 1\n[restaurateur]\nactions_need = 1\n");
    // One serve meets all four needs at once; they are announced in this order.
    make().onCustomerServed();
    EXPECT_EQ(announced, (std::vector<eTrophy>{eTrophy::FIRST_CUSTOMER, eTrophy::GARCON, eTrophy::WAITER,
                                               eTrophy::RESTAURATEUR}));
    EXPECT_EQ(std::vector<eTrophy>(manager->earnedQueue.begin(), manager->earnedQueue.end()), announced);
}

TEST_F(TrophyManagerTest, OnlyAForcedEarnAnnouncesAnEarnedTrophyAgain) {
    for (bool force : {false, true}) {
        SCOPED_TRACE(force ? "forced" : "not forced");
        announced.clear();
        cTrophyManager& trophies = make();
        trophies.earn(eTrophy::SWEET_SUCCESS, false);
        // Already earned: only with force set is it announced and queued a second time; either way
        // it stays earned.
        trophies.earn(eTrophy::SWEET_SUCCESS, force);
        const size_t times = force ? 2 : 1;
        EXPECT_EQ(announced, std::vector<eTrophy>(times, eTrophy::SWEET_SUCCESS));
        EXPECT_EQ(std::vector<eTrophy>(trophies.earnedQueue.begin(), trophies.earnedQueue.end()), announced);
        EXPECT_TRUE(trophies.entries[u32(eTrophy::SWEET_SUCCESS)].earned);
    }
}

// The count saturates at 0 for a negative delta; a positive one adds as addProgress does.
TEST_F(TrophyManagerTest, HappyCoinStopsAtZeroForABadMoodPayment) {
    struct Case {
        u32 start;
        i32 delta;
        u32 done;
        bool earned;
    };
    // Traced: 5 - 10 stops at 0; 50 - 20 gives 30; 90 + 10 reaches the need of 100 and earns;
    // 0xFFFFFFF0 + 0x20 wraps to 0x10, below the need.
    const Case cases[] = {
        {5, -10, 0, false},       // would wrap to nearly 2^32 and earn
        {50, -20, 30, false},     //
        {20, -20, 0, false},      //
        {7, INT_MIN, 0, false},   // the largest loss
        {90, 10, 100, true},      //
        {0xFFFFFFF0u, 0x20, 0x10, false},  // a positive delta still wraps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.delta));
        cTrophyManager& trophies = make();
        Entry& coin = trophies.entries[u32(eTrophy::HAPPY_COIN)];
        // Set directly, so each case starts from its own count without an earn check.
        coin.done = c.start;
        trophies.addHappyCoin(c.delta);
        EXPECT_EQ(coin.done, c.done);
        EXPECT_EQ(coin.earned, c.earned);
    }
}

TEST_F(TrophyManagerTest, TrueRestaurateurCountsEveryTrophyButTheExpertOnesAndItself) {
    cTrophyManager& trophies = make();
    // Earns one trophy at a time. Values 0 to 8 and 12 to 16 count. The three expert restaurants
    // (9 to 11), GAME_COMPLETE_EXPERT (17) and TRUE_RESTAURATEUR (18) do not.
    for (u32 i = 0; i < 19; ++i) {
        SCOPED_TRACE(enumNames<eTrophy>().getName(eTrophy(i)).toUtf8());
        for (Entry& e : trophies.entries) e.earned = false;
        trophies.entries[i].earned = true;
        trophies.updateTrueRestaurateur();
        const bool counted = i <= 8 || (i >= 12 && i <= 16);
        EXPECT_EQ(trophies.entries[u32(eTrophy::TRUE_RESTAURATEUR)].done, counted ? 1u : 0u);
    }
    announced.clear();
    // Everything earned but TRUE_RESTAURATEUR itself: 9 + 5 = 14 counted trophies.
    for (Entry& e : trophies.entries) e.earned = true;
    trophies.entries[u32(eTrophy::TRUE_RESTAURATEUR)].earned = false;
    trophies.updateTrueRestaurateur();
    EXPECT_EQ(trophies.entries[u32(eTrophy::TRUE_RESTAURATEUR)].done, 14u);
    EXPECT_EQ(announced, std::vector<eTrophy>{eTrophy::TRUE_RESTAURATEUR}) << "14 meets the need of 14";
}

TEST_F(TrophyManagerTest, SavesTheExactKeysAndLoadsThemBackSilently) {
    cTrophyManager& trophies = make();
    // GARCON at 2 of 3, GREAT_OPENING earned by hand, and HAPPY_COIN's count set past its need of
    // 100 without an earn check.
    trophies.setProgress(eTrophy::GARCON, 2);
    trophies.earn(eTrophy::GREAT_OPENING, false);
    trophies.entries[u32(eTrophy::HAPPY_COIN)].done = 4000000000u;  // at the need, not earned
    trophies.setProgress(eTrophy::ENDLESS_1, 12);                   // no need: count not kept
    trophies.save();

    // Keys are trophy_<NAME>_earned and trophy_<NAME>_done, named by the enum's names, with values
    // written as text.
    EXPECT_EQ(pref("trophy_GREAT_OPENING_earned"), "1");
    EXPECT_EQ(pref("trophy_GREAT_OPENING_done"), "0");
    EXPECT_EQ(pref("trophy_GARCON_earned"), "0");
    EXPECT_EQ(pref("trophy_GARCON_done"), "2");
    EXPECT_EQ(pref("trophy_HAPPY_COIN_done"), "4000000000");
    EXPECT_EQ(pref("trophy_1ST_RESTAURANT_EXPERT_earned"), "0");
    EXPECT_EQ(pref("trophy_ENDLESS_1_earned"), "0");
    // ENDLESS_1 has no need, so only its earned key is written.
    EXPECT_EQ(pref("trophy_ENDLESS_1_done"), "(none)");
    EXPECT_EQ(pref("trophy_TRUE_RESTAURATEUR_done"), "0");

    // Kept to compare against after the load.
    const std::vector<Entry> saved = trophies.entries;
    announced.clear();
    cTrophyManager& again = make();
    again.setProgress(eTrophy::WAITER, 9);  // gone after the load: WAITER has no done key
    again.earn(eTrophy::WAITER, false);
    // Its earned key is removed, so the load must clear the earn made in memory rather than keep
    // it.
    prefs.removeKey(LMH::String("trophy_WAITER_earned"), -2);
    announced.clear();
    // Cleared, so anything that the load itself queued would show.
    again.earnedQueue.clear();
    again.load();
    for (u32 i = 0; i < 19; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(again.entries[i].earned, saved[i].earned);
        // ENDLESS_1's count of 12 was never saved, so it loads as 0.
        EXPECT_EQ(again.entries[i].done, i == u32(eTrophy::ENDLESS_1) ? 0u : saved[i].done);
        EXPECT_EQ(again.entries[i].need, saved[i].need);
    }
    EXPECT_TRUE(announced.empty());
    EXPECT_TRUE(again.earnedQueue.empty());
    EXPECT_FALSE(again.entries[u32(eTrophy::HAPPY_COIN)].earned) << "load does not test counts";
    // Adding 0 runs the earn check on 4000000000 against the need of 100.
    again.addHappyCoin(0);
    EXPECT_TRUE(again.entries[u32(eTrophy::HAPPY_COIN)].earned) << "the next progress call does";
}

TEST_F(TrophyManagerTest, AchievementsAreReportedOnlyOnceReadyAndOnlyWithAnId) {
    // No platform file: signing in reaches nothing.
    make().earn(eTrophy::GARCON, false);
    // Without the platform file, signing in leaves the manager not ready and reports nothing.
    AchievementService::signIn();
    EXPECT_FALSE(manager->achievementsReady);
    EXPECT_TRUE(spy.reports.empty());

    // Ids for FIRST_CUSTOMER and GARCON; WAITER's is empty and counts as no id.
    addPlatformFile("[ACHIEVEMENTS]\nfirst_customer = ach.first\ngarcon = ach.garcon\nwaiter =\n");
    cTrophyManager& trophies = make();
    trophies.setProgress(eTrophy::GARCON, 1);
    trophies.earn(eTrophy::FIRST_CUSTOMER, false);
    // Progress made before sign-in is not reported as it happens.
    EXPECT_TRUE(spy.reports.empty()) << "not ready yet";

    AchievementService::signIn();
    EXPECT_TRUE(trophies.achievementsReady);
    // FIRST_CUSTOMER is earned but its count is 0 of 1, so it reports 0; GARCON's 1 of 3 reports
    // 33.
    EXPECT_EQ(spy.reports, (std::vector<std::string>{"ach.first 0", "ach.garcon 33"}))
        << "every trophy with an id, earned or not, by its percent";

    spy.reports.clear();
    trophies.earn(eTrophy::WAITER, false);
    // The two serves take GARCON from 1 to 3 of 3, reported as 100; the WAITER earn reports
    // nothing without an id.
    trophies.onCustomerServed();
    trophies.onCustomerServed();
    EXPECT_EQ(spy.reports, (std::vector<std::string>{"ach.garcon 100"}));

    // The manager leaves the service's event when it goes.
    manager.reset();
    // Must not reach the destroyed manager.
    AchievementService::signIn();
}

TEST(TrophyPercentTest, IsTheClampedShareOfTheNeed) {
    struct Case {
        u32 done, need;
        f32 percent;
    };
    // 0 of 4 is 0, 1 of 4 is 25, 9 of 4 clamps to 100, 0 of 0 gives 100, and 0xFFFFFFFF of
    // 0xFFFFFFFF is exactly 100.
    const Case cases[] = {{0, 4, 0.0f}, {1, 4, 25.0f}, {9, 4, 100.0f}, {0, 0, 100.0f},
                          {0xFFFFFFFFu, 0xFFFFFFFFu, 100.0f}};
    for (const Case& c : cases) {
        Entry e;
        e.done = c.done;
        e.need = c.need;
        EXPECT_FLOAT_EQ(cTrophyManager::progressPercent(e), c.percent) << c.done << "/" << c.need;
    }
}

}  // namespace
