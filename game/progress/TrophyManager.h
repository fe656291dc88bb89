#pragma once
// The current player's trophies: for each, whether it is earned, its progress count and the
// count it needs. Every earning is announced on OnTrophyEarned and queued for the end-of-level
// screens. Kept in the current player's preferences record as "trophy_<NAME>_earned" and
// "trophy_<NAME>_done".
#include <list>
#include <vector>

#include "core/Event.h"
#include "core/Singleton.h"
#include "core/Types.h"
#include "progress/EnumNames.h"

class cTrophyManager : public Singleton<cTrophyManager> {
public:
    static constexpr u32 kTrophies = 19;
    // The need of a trophy whose settings give none.
    static constexpr u32 kNoNeed = 0xFFFFFFFFu;

    struct sEntry {
        bool earned = false;
        u32 done = 0;
        u32 need = kNoNeed;
    };

    // Reads the needs from "config/trophy/trophy_settings.ini" (it must be loaded) and, when
    // "z/game_center/game_center.ini" exists, the achievement ids; then waits for the service.
    cTrophyManager();
    virtual ~cTrophyManager();

    // Earns the trophy; an earned one only when forced, and then it is announced again.
    void earn(eTrophy id, bool force);
    // done += delta, wrapping as u32; earns the trophy once done reaches the need.
    void addProgress(eTrophy id, u32 delta);
    // done = value; earns as addProgress does. A lower count never takes a trophy back.
    void setProgress(eTrophy id, u32 value);
    // HAPPY_COIN's progress by a payment's bonus less its penalty: a negative delta stops the
    // count at 0, so a bad-mood payment can't earn the trophy by wrapping.
    void addHappyCoin(i32 delta);
    // done / need, clamped, as a percent (100 when the need is 0).
    static f32 progressPercent(const sEntry& entry);

    // Reads the current player's keys; announces nothing and does not test counts.
    void load();
    // Writes the current player's keys (the done key only when the trophy has a need); the
    // caller writes the preferences file.
    void save() const;

    // A customer served: FIRST_CUSTOMER, GARCON, WAITER and RESTAURATEUR.
    void onCustomerServed();
    // TRUE_RESTAURATEUR's count: the earned trophies but the expert ones and itself.
    void updateTrueRestaurateur();
    // The achievement service is ready: reports every trophy that has an id.
    void onAchievementsReady();

    cEvent1<eTrophy> OnTrophyEarned;
    std::vector<sEntry> entries;
    // Every earning since the game loop last emptied it, in order.
    std::list<eTrophy> earnedQueue;
    // The platform's achievement id per trophy; empty without the platform file.
    cEnumNameTable<eTrophy> achievementIds;
    bool achievementsReady = false;

private:
    sEntry& entry(eTrophy id) { return entries[u32(id)]; }
    // Earns the trophy when its count has reached its need and it is not earned yet.
    void testCount(eTrophy id);
    void markEarned(eTrophy id);
    void report(eTrophy id);

    bool m_platformFile = false;
};
