#pragma once
// The small objects the waiter walks to: the drink station brews one drink at a time and holds
// it until the waiter takes it, the snack station hands out snacks at any time, and the trash
// takes the dirty plates he throws away.
#include "core/Types.h"
#include "restaurant/objects/GameplayObject.h"

class cDrinkStation : public iGMObject {
public:
    explicit cDrinkStation(UI::cControl* parent) : iGMObject(parent) {}

    eObjectKind getKind() const override { return eObjectKind::DRINK_STATION; }
    void create() override;
    // "time_complete" of the section, "inc_mood_point" of "MOOD" and the upgrade step.
    void load(const iIni& ini, const LMH::String& section) override;
    void update() override;

    // Seconds one drink takes now: endless play takes one upgrade step off per level above 1.
    f32 getDrinkTime() const;
    f32 getBrewTime() const { return m_brewTime; }
    // The mood bonus a served drink gives; the table adds it.
    i32 getIncMoodPoint() const { return m_incMoodPoint; }

private:
    f32 m_brewTime = 0.0f;
    f32 m_timeComplete = 0.0f;
    i32 m_incMoodPoint = 0;
    f32 m_upgradeStep = 0.0f;
};

class cSnackStation : public iGMObject {
public:
    explicit cSnackStation(UI::cControl* parent) : iGMObject(parent) {}

    eObjectKind getKind() const override { return eObjectKind::SNACK_STATION; }
    void create() override;
    void load(const iIni& ini, const LMH::String& section) override;
    void update() override;
    // Snacks are always there: whatever the code, the state stays TASK_SNACK and WORK plays again.
    bool setTaskState(i32 code) override;
};

class cTrash : public iGMObject {
public:
    explicit cTrash(UI::cControl* parent) : iGMObject(parent) {}

    eObjectKind getKind() const override { return eObjectKind::TRASH; }
    void create() override;
    void load(const iIni& ini, const LMH::String& section) override;
    void update() override;
};
