#pragma once
// The kitchen turns the orders the waiter brings into dishes on its four counter plates, which
// wait there for the waiter; the cook walks his work points once per order that finds him idle.
// The cook is decoration: he never changes the game's state.
#include <vector>

#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "restaurant/objects/GameplayObject.h"

class cPlate;
namespace UI {
class cPicture;
}

class cKitchen;

class cGMCook : public iGMObject {
public:
    explicit cGMCook(UI::cControl* parent);

    eObjectKind getKind() const override { return eObjectKind::COOK; }
    // The pot and refrigerator pictures (under the kitchen) and the food, then "COMMON" of the
    // cook's file; he stands idle.
    void create() override;
    void load(const iIni& ini, const LMH::String& section) override;
    void update() override;

    // An order came in: one more cycle once he is back at IDLE; the pot runs this long.
    void onOrder(f32 cookingTime);

    eCookAction getReachedPoint() const { return m_reached; }
    eCookAction getTargetPoint() const { return m_target; }
    eCookAnim getAnimation() const { return m_anim; }
    const sVector2& getVelocity() const { return m_velocity; }
    const sVector2& getWorkPoint(eCookAction point) const { return m_points[i32(point)]; }
    bool isOrderPending() const { return m_orderPending; }
    bool isPotRunning() const { return m_potRunning; }
    bool isRefrigeratorRunning() const { return m_refrigeratorRunning; }
    f32 getPotTime() const { return m_potTime; }
    f32 getWorkTimer() const { return m_workTimer; }
    UI::cPicture* getPot() const { return m_pot; }
    UI::cPicture* getRefrigerator() const { return m_refrigerator; }
    UI::cPicture* getFood() const { return m_food; }

    static const char* const kIniName;

private:
    void walk(f32 dt);
    void arrive();
    void setAnimation(eCookAnim anim);

    bool m_orderPending = false;
    bool m_potRunning = false;
    bool m_refrigeratorRunning = false;
    f32 m_potTime = 0.0f;
    f32 m_walkSpeed = 0.0f;
    f32 m_boardTime = 0.0f;
    f32 m_workTimer = 0.0f;
    sVector2 m_velocity;
    eCookAnim m_anim = eCookAnim::STAND;
    eCookAction m_reached = eCookAction::IDLE;
    eCookAction m_target = eCookAction::IDLE;
    sVector2 m_points[5];
    UI::cPicture* m_pot = nullptr;
    UI::cPicture* m_refrigerator = nullptr;
    UI::cPicture* m_food = nullptr;
    f32 m_speed = 0.0f;
    f32 m_timeCooking = 0.0f;
};

class cKitchen : public iGMObject {
public:
    static constexpr i32 kPlateCount = 4;
    static constexpr i32 kNoDestination = -1;

    struct sOrder {
        f64 remaining;
        i32 destination;  // a table number, or 99 for the drive-through
    };

    explicit cKitchen(UI::cControl* parent);
    ~cKitchen() override;

    eObjectKind getKind() const override { return eObjectKind::KITCHEN; }
    // The cook, the four empty plate places and the counter picture.
    void create() override;
    // The object's keys, the plates from "PLATE_1".."PLATE_4", "cooking_time", the GAS upgrade's
    // value and the counter from "BAR_STAND".
    void load(const iIni& ini, const LMH::String& section) override;
    void update() override;

    // The waiter hands over one order for a table or the drive-through.
    void addOrder(i32 destination);
    // Clears the last highlight, then (when active) hovers the topmost plate under the cursor
    // that holds something and highlights the table or drive-through it is for.
    cPlate* highlightPlateUnderMouse(bool active);
    // No plate holds a dish waiting for the waiter.
    bool hasNoWaitingFood() const;

    // Seconds one order takes now: the base time less the GAS bonus per upgrade level.
    f64 getCookingTime() const;
    const std::vector<sOrder>& getOrders() const { return m_orders; }
    cPlate* getPlate(i32 index) const { return m_plates[index]; }
    cGMCook* getCook() const { return m_cook; }
    UI::cPicture* getBar() const { return m_bar; }
    i32 getHighlightedDestination() const { return m_highlighted; }
    // Set while the kitchen is busy; the location's item hover waits meanwhile.
    bool isBusy() const { return m_busy; }
    void setBusy(bool on) { m_busy = on; }
    // The object the GAS upgrade blinks when it is bought.
    iGMObject& getGasBlinkTarget() { return *this; }

private:
    bool isStale(i32 destination) const;
    void dropStaleWork();
    void serveReadyOrders(f64 dt);
    void startFoodWindow(i32 destination);
    iGMObject* findDestination(i32 destination) const;

    std::vector<sOrder> m_orders;
    std::vector<cPlate*> m_plates;
    UI::cPicture* m_bar = nullptr;
    f32 m_baseCookingTime = 0.0f;
    f32 m_gasBonus = 0.0f;
    i32 m_highlighted = kNoDestination;
    bool m_busy = false;
    cGMCook* m_cook = nullptr;
};
