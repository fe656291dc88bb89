#pragma once
// The drive-through window on the road beside the restaurant. Cars come one at a time on a
// schedule, stop at the window and call the waiter twice (the order, then the food); a served car
// pays and drives off, a car that waits too long leaves angry. Two more cars pass on the road as
// scenery. The location runs the cars once per frame through step(); the control-tree update only
// keeps the pictures and the engine sounds in line with them.
#include <vector>

#include "core/Color.h"
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "restaurant/objects/GameplayObject.h"

class cCurveController;
class cGamePanel;
class cGMCloud;
class cGMProgress;
class iSound;
namespace UI {
class cPicture;
}

class cDrive : public iGMObject {
public:
    // The number orders and dishes for the drive carry.
    static constexpr i32 kNumber = 99;
    static constexpr i32 kEndlessTimes = 16;
    static constexpr i32 kColors = 7;
    // The stop at the window and the leave each take two phases of 2/17 s.
    static constexpr f32 kManoeuvreTime = 4.0f / 17.0f;

    enum eCarState : i32 {
        CAR_NONE = 0,
        CAR_DRIVING_IN = 1,
        CAR_STOPPING = 2,
        CAR_LEAVING_ANGRY = 3,
        CAR_LEAVING_PAID = 4,
        CAR_DRIVING_OFF = 5,
        CAR_AT_WINDOW = 6,
    };

    explicit cDrive(UI::cControl* parent);
    ~cDrive() override;

    eObjectKind getKind() const override { return eObjectKind::DRIVE; }
    // The tablets (children of the drive); the window backs, door, cars (children of the location),
    // the drive-in panel, cloud and mood bar; nothing wanted.
    void create() override;
    void load(const iIni& ini, const LMH::String& section) override;
    // Pictures and engine sounds only; the cars move in step().
    void update() override;
    void release() override;
    // Code 7 is the waiter's arrival: the order is taken, or the food paid for; any other code is
    // stored.
    bool setTaskState(i32 code) override;

    // The per-frame step the location runs: endless refill, passing cars, schedule, the car.
    void step();

    // The location opens the drive after loading; the window pictures follow.
    void setInUse(bool inUse);
    bool isInUse() const { return m_inUse; }
    // Cars being served: non-zero keeps the level from counting as idle.
    i32 getServedCarCount() const { return m_carState != CAR_NONE ? 1 : 0; }
    // A career car time, in level order.
    void addCarTime(f64 seconds) { m_schedule.push_back(seconds); }
    const std::vector<f64>& getSchedule() const { return m_schedule; }

    void setMood(i32 mood);
    i32 getMood() const { return m_mood; }
    i32 getCarState() const { return m_carState; }
    i32 getCarFace() const { return m_carFace; }
    i32 getCarColor() const { return m_carColor; }
    const sVector2& getCarPosition() const { return m_carPosition; }
    const sVector2& getStandPosition() const { return m_standPosition; }
    f32 getWaitTimer() const { return m_waitTimer; }
    bool isPassingCarMoving(i32 index) const { return m_passingMoving[index]; }
    const sVector2& getPassingCarPosition(i32 index) const { return m_passingPosition[index]; }

    f32 getEngineVolume() const { return m_engineVolume; }
    f32 getEngineReferenceDistance() const { return m_engineReferenceDistance; }
    // What the engine volume is multiplied by: 0 while muted, inactive, closing or while a window
    // is open; the common sound volume otherwise.
    static f32 engineVolumeFactor(bool windowOpen);

    cGMCloud* getCloud() const override { return m_cloud; }
    cGMProgress* getMoodBar() const { return m_moodBar; }
    UI::cPicture* getTablet() const { return m_tablet; }
    UI::cPicture* getActiveTablet() const { return m_activeTablet; }
    UI::cPicture* getWindowBack() const { return m_windowBack; }
    UI::cPicture* getClosedWindowBack() const { return m_windowBack1; }
    UI::cPicture* getHappyCar() const { return m_happyCar; }
    UI::cPicture* getAngryCar() const { return m_angryCar; }
    UI::cPicture* getCarMask() const { return m_carMask; }
    UI::cPicture* getPassingCar(i32 index) const { return m_passingCar[index]; }

    // Where a stop (CAR_STOPPING) or a leave (CAR_LEAVING_*) has taken the car after that many
    // seconds of it, from where it began; held at its end after kManoeuvreTime.
    static sVector2 manoeuvreOffset(i32 carState, f32 seconds);

    // The world's drive file.
    static LMH::String iniName();

private:
    f32 gameStep() const;
    void refillEndless();
    f64 drawEndlessTime(i32 count);
    void stepPassingCars(f32 dt);
    void stepSchedule(f32 dt);
    void stepCar(f32 dt);
    void stepWait(f32 dt);
    void startCar();
    void startManoeuvre(i32 carState);
    void restartPassingCar(i32 index);
    void applyWindowPictures();
    void updateTablets();
    void updateEngineSounds();

    bool m_inUse = false;
    f32 m_waitTimer = 0.0f;
    f32 m_phaseTimer = 0.0f;
    i32 m_mood = 0;
    sVector2 m_carPosition;
    sVector2 m_manoeuvreStart;
    sVector2 m_passingPosition[2];
    f32 m_trackDeep[2] = {};
    i32 m_carState = CAR_NONE;
    i32 m_carFace = 0;
    i32 m_carColor = 0;
    std::vector<f64> m_schedule;
    f32 m_passingTimer[2] = {};
    bool m_passingMoving[2] = {};
    i32 m_passingLook[2] = {};
    f64 m_endlessTimes[kEndlessTimes] = {};
    bool m_endlessUsed[kEndlessTimes] = {};

    UI::cPicture* m_windowBack = nullptr;
    UI::cPicture* m_windowBack1 = nullptr;
    UI::cPicture* m_doorBack = nullptr;
    UI::cPicture* m_happyCar = nullptr;
    UI::cPicture* m_angryCar = nullptr;
    UI::cPicture* m_carMask = nullptr;
    UI::cPicture* m_passingCar[2] = {};
    cGamePanel* m_driveInPanel = nullptr;
    sVector2 m_standPosition;
    sVector2 m_startPosition[2];
    cGMCloud* m_cloud = nullptr;
    f32 m_timeWaitOrder = 0.0f;
    f32 m_timeWaitFood = 0.0f;
    cGMProgress* m_moodBar = nullptr;
    UI::cPicture* m_tablet = nullptr;
    UI::cPicture* m_activeTablet = nullptr;
    f32 m_carSpeed = 0.0f;
    f32 m_passingSpeed = 0.0f;
    sColor m_colors[kColors];
    f32 m_interval[2] = {};
    iSound* m_engine[3] = {};
    LMH::String m_enginePath;
    f32 m_engineVolume = 1.0f;
    f32 m_engineRadius = 0.0f;
    f32 m_engineReferenceDistance = 0.0f;
    f32 m_engineRolloff = 1.0f;
    sVector2 m_coinOffset;
    cCurveController* m_tabletCurve = nullptr;
};
