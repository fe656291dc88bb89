/*
 * Keeps each trophy's earned flag and counts in entries, indexed by the trophy's value. Counts
 * arrive through addProgress and setProgress, which call testCount. markEarned then flags the
 * trophy, queues it, fires OnTrophyEarned and calls report. report reaches the achievement service
 * only after OnReady has run onAchievementsReady, and the constructor subscribes to OnReady only
 * when the platform ini exists. Needs come from the settings ini; flags and counts move through
 * the preferences under keys built from each trophy's configuration name.
 */
#include "progress/TrophyManager.h"

#include <algorithm>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/FileManager.h"
#include "core/Format.h"
#include "core/Ini.h"
#include "core/Prefs.h"
#include "media/ResourceManager.h"
#include "progress/AchievementService.h"

namespace {

const char kSettingsIni[] = "config/trophy/trophy_settings.ini";
const char kPlatformIni[] = "z/game_center/game_center.ini";
// With the trophy's configuration name substituted, for example "trophy_GARCON_earned".
const char kEarnedKey[] = "trophy_%1%_earned";
const char kDoneKey[] = "trophy_%1%_done";
const i32 kCurrentUser = -2;

// Valid for 0 to kTrophies - 1, the range every loop here uses.
eTrophy trophyAt(u32 index) { return eTrophy(index); }

const LMH::String& nameOf(eTrophy id) { return enumNames<eTrophy>().getName(id); }

LMH::String keyOf(const char* pattern, eTrophy id) { return LMH::format(LMH::String(pattern), nameOf(id)); }

// The loaded ini document; the resource manager's own message when there is none.
const iIni& requireIni(const char* name) {
    const LMH::String fileName(name);
    iResourceManager* resources = iResourceManager::getInstance();
    // Throws only when there is no resource manager at all.
    if (!resources) throw Debug::Exception(LMH::format(LMH::String("Resource '%s' is not loaded."), fileName));
    return *resources->getIni(fileName);
}

bool platformFileExists() {
    iFileManager* files = iFileManager::getInstance();
    return files && files->exists(LMH::String(kPlatformIni));
}

// Every trophy but the three expert restaurant ones, GAME_COMPLETE_EXPERT and itself.
bool countsForTrueRestaurateur(u32 index) { return index <= 8 || (index >= 12 && index <= 16); }

}  // namespace

// entries starts with kTrophies default entries, so every need is kNoNeed until the settings are
// read.
cTrophyManager::cTrophyManager() : entries(kTrophies) {
    const iIni& settings = requireIni(kSettingsIni);
    for (u32 i = 0; i < kTrophies; ++i) {
        // The section is the lowercased trophy name, for example "garcon", and the key is
        // "actions_need".
        const LMH::String& need = settings.getValue(nameOf(trophyAt(i)).toLower(), LMH::String("actions_need"));
        LMH::fromString(need, entries[i].need);
    }
    // Checked once and kept; the destructor removes the subscription under the same flag.
    m_platformFile = platformFileExists();
    if (m_platformFile) {
        const iIni& platform = requireIni(kPlatformIni);
        for (u32 i = 0; i < kTrophies; ++i)
            achievementIds.add(trophyAt(i), platform.getValue(LMH::String("ACHIEVEMENTS"), nameOf(trophyAt(i)).toLower()));
    }
    for (sEntry& e : entries) {
        e.earned = false;
        e.done = 0;
    }
    if (m_platformFile) AchievementService::OnReady.subscribe(makeDelegate(this, &cTrophyManager::onAchievementsReady));
}

cTrophyManager::~cTrophyManager() {
    if (m_platformFile) AchievementService::OnReady.remove(makeDelegate(this, &cTrophyManager::onAchievementsReady));
}

void cTrophyManager::earn(eTrophy id, bool force) {
    if (entry(id).earned && !force) return;
    markEarned(id);
}

void cTrophyManager::addProgress(eTrophy id, u32 delta) {
    entry(id).done += delta;
    testCount(id);
}

void cTrophyManager::setProgress(eTrophy id, u32 value) {
    entry(id).done = value;
    testCount(id);
}

void cTrophyManager::addHappyCoin(i32 delta) {
    if (delta >= 0) {
        addProgress(eTrophy::HAPPY_COIN, u32(delta));
        return;
    }
    // In unsigned arithmetic: -INT32_MIN does not fit an i32.
    const u32 loss = 0u - u32(delta);
    const u32 done = entry(eTrophy::HAPPY_COIN).done;
    // Done 50 and delta -80 give a loss of 80, which is not below 50, so the count becomes 0. A
    // delta of -20 gives 30.
    setProgress(eTrophy::HAPPY_COIN, done > loss ? done - loss : 0u);
}

f32 cTrophyManager::progressPercent(const sEntry& entry) {
    // A need of 0 is met by any count; 0 / 0 would give no number.
    if (entry.need == 0) return 100.0f;
    // Computed in double, then clamped. Done 30 with need 20 gives 1.5, clamped to 1.0 and
    // returned as 100; done 5 with need 20 gives 25.
    const double ratio = std::min(1.0, double(entry.done) / double(entry.need));
    return f32(ratio * 100.0);
}

void cTrophyManager::testCount(eTrophy id) {
    const sEntry& e = entry(id);
    // The earned check keeps repeated counts from queueing the trophy again. A trophy with kNoNeed
    // is earned by count only when done reaches 4294967295.
    if (e.done >= e.need && !e.earned) markEarned(id);
}

void cTrophyManager::markEarned(eTrophy id) {
    // The flag is set before the event fires, so handlers that read entries already see the trophy
    // as earned.
    entry(id).earned = true;
    earnedQueue.push_back(id);
    OnTrophyEarned.fire(id);
    report(id);
}

void cTrophyManager::report(eTrophy id) {
    const f32 percent = progressPercent(entry(id));
    const LMH::String& achievement = achievementIds.getName(id);
    // Nothing is sent before onAchievementsReady or for a trophy without an id. Without the
    // platform file, every trophy lacks an id.
    if (achievementsReady && !achievement.isEmpty()) AchievementService::reportAchievement(achievement, percent);
}

void cTrophyManager::load() {
    // Starts from cleared entries, so keys this player lacks give zero and unearned instead of the
    // previous player's values.
    for (sEntry& e : entries) {
        e.earned = false;
        e.done = 0;
    }
    iPrefs* prefs = iPrefs::getInstance();
    if (!prefs) return;
    for (u32 i = 0; i < kTrophies; ++i) {
        const LMH::String earnedKey = keyOf(kEarnedKey, trophyAt(i));
        entries[i].earned = readFlag(*prefs, earnedKey, kCurrentUser, entries[i].earned);
        const LMH::String doneKey = keyOf(kDoneKey, trophyAt(i));
        // Read only when present; a trophy saved without the key (need kNoNeed) keeps 0.
        if (prefs->hasKey(doneKey, kCurrentUser)) LMH::fromString(prefs->getString(doneKey, kCurrentUser), entries[i].done);
    }
}

void cTrophyManager::save() const {
    iPrefs* prefs = iPrefs::getInstance();
    if (!prefs) return;
    for (u32 i = 0; i < kTrophies; ++i) {
        const sEntry& e = entries[i];
        prefs->setString(keyOf(kEarnedKey, trophyAt(i)), LMH::String(e.earned ? "1" : "0"), kCurrentUser);
        // A trophy with need kNoNeed stores only its earned flag.
        if (e.need != kNoNeed) prefs->setString(keyOf(kDoneKey, trophyAt(i)), LMH::toString(unsigned(e.done)), kCurrentUser);
    }
}

void cTrophyManager::onCustomerServed() {
    // Set, not added, so FIRST_CUSTOMER stays at 1 however many customers are served; the other
    // three accumulate.
    setProgress(eTrophy::FIRST_CUSTOMER, 1);
    addProgress(eTrophy::GARCON, 1);
    addProgress(eTrophy::WAITER, 1);
    addProgress(eTrophy::RESTAURATEUR, 1);
}

void cTrophyManager::updateTrueRestaurateur() {
    u32 count = 0;
    // Indexes 0 to 8 and 12 to 16 count, which is at most 14 trophies.
    for (u32 i = 0; i < kTrophies; ++i)
        if (countsForTrueRestaurateur(i) && entries[i].earned) ++count;
    // setProgress rather than addProgress, so a repeat call recounts instead of adding.
    setProgress(eTrophy::TRUE_RESTAURATEUR, count);
}

void cTrophyManager::onAchievementsReady() {
    // Set before the loop, so report does not drop the calls below.
    achievementsReady = true;
    // Every trophy is passed to report, earned or not, with its current percent.
    for (u32 i = 0; i < kTrophies; ++i) report(trophyAt(i));
}
