#pragma once
// The restaurant's services in steady work, on made-up resources: the kitchen with its cook
// walking his work points, the drive-through with a car waiting at the window and both passing
// cars on the road, the phone ringing, and the podium performing with its eleven lights. What the
// services benchmark and its allocation test run. Timers are long enough that nothing ends while
// measured: the dish cooks for good (the cook starts his walk again each time he is back, as
// further orders would send him), the car never loses patience, the call is never missed and
// the song never ends.
#include <memory>
#include <string>

#include "core/Time.h"
#include "progress/UserData.h"
#include "restaurant/level/LevelContext.h"
#include "restaurant/level/Upgrades.h"
#include "restaurant/objects/Drive.h"
#include "restaurant/objects/GameplayObject.h"
#include "restaurant/objects/Items.h"
#include "restaurant/objects/Kitchen.h"
#include "restaurant/objects/Phone.h"
#include "restaurant/objects/Podium.h"
#include "restaurant/objects/ThoughtCloud.h"
#include "ui/UISettings.h"
#include "ui/UiFakes.h"

namespace servicesscene {

const char kForever[] = "100000";

inline std::string kitchenIni() {
    return std::string("[COMMON]\nposition = 600, 200\ncooking_time = ") + kForever +
           "\nclick_area = -100, -80, 100, -80, 100, 0, -100, 0\n"
           "[IDLE]\npicture = sv/kitchen.png\n"
           "[PLATE_COMMON]\nclick_area = -10, -10, 10, -10, 10, 10, -10, 10\n"
           "[PLATE_1]\nposition = -60, -50\n[PLATE_2]\nposition = -20, -50\n"
           "[PLATE_3]\nposition = 20, -50\n[PLATE_4]\nposition = 60, -50\n"
           "[PLATE]\n[BAR_STAND]\npicture = sv/bar.png\n";
}

// A walk of about four seconds through five points, with the pot and the refrigerator door.
const char kCookIni[] =
    "[COMMON]\nspeed = 100\ntime_cooking = 0.5\n[BODY_BASE]\n"
    "[POINT_IDLE]\nposition = 0, 0\n[POINT_GET_ORDER]\nposition = 60, 0\n"
    "[POINT_REFRIGERATOR]\nposition = 60, -40\n[POINT_BOARD]\nposition = 0, -40\n"
    "[POINT_GAS]\nposition = -40, 20\n"
    "[STAND]\npicture = sv/cook.png\n[COOKING]\npicture = sv/cook.png\nanim_frame_size = 40, 80\n"
    "anim_frame_count = 4\nanim_frame_delay = 0.1\nanim_looped = 1\n"
    "[RUN_U]\npicture = sv/cook.png\nanim_frame_size = 40, 80\nanim_frame_count = 4\nanim_frame_delay = 0.1\n"
    "anim_looped = 1\n[RUN_D]\npicture = sv/cook.png\nanim_frame_size = 40, 80\nanim_frame_count = 4\n"
    "anim_frame_delay = 0.1\nanim_looped = 1\n"
    "[PICTURE_POT_1]\npicture = sv/pot.png\nanim_frame_size = 20, 20\nanim_frame_count = 2\nanim_length = 1\n"
    "anim_looped = 1\n"
    "[PICTURE_REFRIGERATOR_1]\npicture = sv/fridge.png\nanim_frame_size = 20, 20\nanim_frame_count = 2\n"
    "anim_length = 0.1\n"
    "[PICTURE_FOOD]\npicture = sv/food.png\n";

// Passing cars leave again at once (a pass takes 2.7 s); the car at the window keeps its mood.
inline std::string driveIni() {
    return std::string("[COMMON]\ntime_wait_order = ") + kForever + "\ntime_wait_food = " + kForever +
           "\ncoin_effect_offset = 5, -40\ncar_speed = 200\ncar_decor_speed = 300\n"
           "car_generation_time_interval = 0, 0\n"
           "[CAR_STAND]\nposition = 400, 300\n[CAR_1_START]\nposition = 100, 280\ndeep = 10\n"
           "[CAR_2_START]\nposition = 900, 260\ndeep = 11\n"
           "[MOOD]\npicture = sv/mood.png\nanim_frame_size = 10, 10\nanim_frame_count = 10\nanim_length = 1\n"
           "[CLOUD]\nposition = 0, -60\n[IDLE]\npicture = sv/drive.png\n"
           "[CAR_HAPPY]\npicture = sv/car.png\n[CAR_ANGRY]\npicture = sv/car.png\n[CAR_MASK]\npicture = sv/car.png\n"
           "[PICTURE_DOOR_BACK]\npicture = sv/window.png\n[PICTURE_WINDOW_BACK]\npicture = sv/window.png\n"
           "[PICTURE_WINDOW_BACK_1]\npicture = sv/window.png\n"
           "[PICTURE_DRIVE_TABLET]\npicture = sv/tablet.png\n[PICTURE_DRIVE_TABLET_ACTIVE]\npicture = sv/tablet.png\n";
}

// Rings for good, a ring sound every half second after the ring animation.
inline std::string phoneIni() {
    return std::string("[COMMON]\nring_time = ") + kForever +
           "\ndelay_ring = 0.5\neffect_penalty_offset = 3, 4\noffset = 0, -40\n"
           "[CLOUD]\nposition = 10, -60\ndeep = 1\n"
           "[PROGRESS_BAR]\npicture = sv/ring_bar.png\nanim_frame_size = 8, 8\nanim_frame_count = 4\n"
           "[IDLE]\npicture = sv/phone.png\n[WORK]\npicture = sv/phone.png\n"
           "[ACTIVE]\npicture = sv/phone.png\nanim_frame_size = 32, 32\nanim_frame_count = 4\n"
           "anim_frame_delay = 0.125\nanim_looped = 0\n";
}

// Ready after a second; the song never ends. The lights run their curves while performing.
inline std::string podiumIni() {
    std::string text = std::string("[COMMON]\nready_time = 1\nappear_effect_time = 0.5\n"
                                   "disappear_effect_time = 0.5\ngeneric_time = 0.5\nbear_song = ") +
                       kForever + "\n[MOOD]\ninc_mood_point = 1\n";
    for (int k = 1; k <= cPodium::kItems; ++k)
        text += "[PICTURE_ITEM_" + std::to_string(k) + "]\npicture = sv/item.png\nposition = " +
                std::to_string(40 * k) + ", 0\nposition_out_of_screen = " + std::to_string(40 * k) + ", -400\n";
    text += "[LIGHT_EFFECT]\ncurve = lights\nidle_folder = idle\nactive_folder = active\ndisappear_folder = idle\n"
            "appear_delay = 0.1\nidle_delay = 0.5\nactive_delay = 0.2\ndisappear_delay = 0\n"
            "[PICTURE_LIGHT]\npicture = sv/light.png\nposition = 0, -50\n";
    for (int v = 1; v <= cPodium::kLights; ++v) text += "v" + std::to_string(v) + " = " + std::to_string(10 * v) + ", 5\n";
    text += "[IDLE]\npicture = sv/podium.png\n[ACTIVE]\npicture = sv/podium.png\n";
    return text;
}

// The files, textures and curves the scene reads, as the level's resource groups would have them.
inline void addResources(uifixture::cFakeResources& resources) {
    resources.addIni(iGMObject::kCommonIni,
                     "[OBJECT_NEW_BLINK_EFFECT]\ncurve = lights\nfolder = idle\n"
                     "[OBJECT_BLINK_EFFECT]\ncurve = lights\nfolder = idle\n[TEXT_DRIVE_IN]\n");
    resources.addIni(cGMItem::kItemsIni, "[COMMON]\n[PICTURE_NUMBER]\npicture_template = sv/tag.png\n"
                                         "[FOOD]\npicture = sv/food.png\n");
    resources.addIni(cGMCook::kIniName, kCookIni);
    resources.addIni(kUpgradesIni, "[MOOD]\nupgrade_value = 0.5\n[GAS]\nupgrade_value = 1\n"
                                   "[PODIUM]\nupgrade_value = 2\n");
    resources.addIni(cGMCloud::kIni,
                     "[COMMON]\nclick_area = -20, -20, 20, -20, 20, 20, -20, 20\n[CLOUD]\npicture = sv/cloud.png\n"
                     "[BASE]\n[THINK_ORDER]\npicture = sv/think.png\n[THINK_SNACK]\npicture = sv/think.png\n"
                     "[THINK_PAY]\npicture = sv/think.png\n[THINK_PHONE]\npicture = sv/think.png\n");
    resources.addIni("config/game/people.ini", "[COLORS]\ncolor_red = 1, 0, 0, 1\n");
    const std::pair<const char*, sPoint> textures[] = {
        {"sv/kitchen.png", {200, 100}}, {"sv/bar.png", {200, 20}},   {"sv/cook.png", {160, 80}},
        {"sv/pot.png", {40, 20}},       {"sv/fridge.png", {40, 20}}, {"sv/food.png", {20, 20}},
        {"sv/tag.png", {20, 20}},       {"sv/mood.png", {100, 10}},  {"sv/drive.png", {120, 100}},
        {"sv/car.png", {120, 60}},      {"sv/window.png", {60, 60}}, {"sv/tablet.png", {20, 20}},
        {"sv/cloud.png", {60, 50}},     {"sv/think.png", {30, 30}},  {"sv/ring_bar.png", {32, 8}},
        {"sv/phone.png", {128, 32}},    {"sv/item.png", {30, 30}},   {"sv/light.png", {16, 16}},
        {"sv/podium.png", {160, 80}}};
    for (const auto& texture : textures) resources.addTexture(texture.first, texture.second.x, texture.second.y);
    resources.addCurve("lights", "idle.alpha", {{0.0f, 255.0f}, {1.0f, 128.0f}, {2.0f, 255.0f}});
    for (const char* channel : {"active.red", "active.green", "active.blue", "active.alpha"})
        resources.addCurve("lights", channel, {{0.0f, 0.0f}, {1.0f, 255.0f}, {100000.0f, 0.0f}});
}

// The location as the services see it: every object's parent, stepping its game timer before its
// children and the drive after them, as the level's does.
class cLocation : public UI::cControl, public iLevelContext {
public:
    cLocation(UI::cControl* parent, Timer& timer) : UI::cControl(parent), m_gameTimer(timer) { setTimer(&timer); }
    f32 getGameSpeed() const override { return 1.0f; }
    UI::cControl* getLocationControl() override { return this; }
    iGMObject* getDrive() const override { return drive; }
    i32 getDriveCarState() const override { return drive ? drive->getCarState() : 0; }
    void update() override {
        m_gameTimer.update();
        UI::cControl::update();
        if (drive) drive->step();
    }
    cDrive* drive = nullptr;

private:
    Timer& m_gameTimer;
};

inline int& soundsPlayed() {
    static int count = 0;
    return count;
}
inline void countSound(const LMH::String&) { ++soundsPlayed(); }

class cServices {
public:
    // Under the parent, on the time service; addResources first. The tree must be released
    // before the scene goes (the location steps the scene's timer).
    cServices(UI::cControl* parent, const iTime& time, uifixture::cFakeResources& resources)
        : m_resources(resources), m_timer(new Timer(time)), m_userData(new cUserData()) {
        soundsPlayed() = 0;
        m_previousHook = UI::getSoundHook();
        UI::setSoundHook(&countSound);
        m_userData->timeLeft = 100000.0f;
        m_userData->lives = 3;
        // 16 ms frames at this speed are 1/60 s of game time.
        m_timer->setSpeed(1000.0f / 960.0f);
        location = new cLocation(parent, *m_timer);
        location->show();
        location->enable();
        location->activate();
        setLevelContext(location);
        cGMItem::loadItemPictures();

        kitchen = make<cKitchen>("config/game/objects/world_1/kitchen.ini", kitchenIni());
        cook = kitchen->getCook();
        kitchen->addOrder(5);
        drive = make<cDrive>("config/game/objects/world_1/drive.ini", driveIni());
        drive->setInUse(true);
        drive->addCarTime(0.0);
        location->drive = drive;
        phone = make<cPhone>("config/game/objects/world_1/phone.ini", phoneIni());
        phone->addCall(0.1);
        podium = make<cPodium>("config/game/objects/world_1/podium.ini", podiumIni());
    }
    ~cServices() {
        setLevelContext(nullptr);
        UI::setSoundHook(m_previousHook);
    }
    cServices(const cServices&) = delete;
    cServices& operator=(const cServices&) = delete;

    // What the waiter and later orders would do: the cook sent round again once he is back, the
    // podium started once it is ready.
    void keepBusy() {
        if (cook->getReachedPoint() == eCookAction::IDLE && cook->getTargetPoint() == eCookAction::IDLE &&
            !cook->isOrderPending())
            cook->onOrder(f32(kitchen->getCookingTime()));
        if (podium->getState() == cPodium::READY) podium->startPerformance();
    }
    // The cook walks, the car waits at the window, both passing cars drive, the phone rings and
    // the podium performs.
    bool isSteady() const {
        const bool cookIdle = cook->getReachedPoint() == eCookAction::IDLE &&
                              cook->getTargetPoint() == eCookAction::IDLE && !cook->isOrderPending();
        return !cookIdle && drive->getCarState() == cDrive::CAR_AT_WINDOW &&
               drive->isPassingCarMoving(0) && drive->isPassingCarMoving(1) &&
               phone->getPhoneState() == PHONE_RINGING && podium->getState() == cPodium::PERFORMING;
    }

    cLocation* location = nullptr;
    cKitchen* kitchen = nullptr;
    cGMCook* cook = nullptr;
    cDrive* drive = nullptr;
    cPhone* phone = nullptr;
    cPodium* podium = nullptr;

private:
    template <class T>
    T* make(const char* iniName, const std::string& text) {
        const iIni* ini = m_resources.addIni(iniName, text);
        T* object = new T(location);
        object->init();
        object->load(*ini, LMH::String("COMMON"));
        object->show();
        object->enable();
        object->activate();
        return object;
    }

    uifixture::cFakeResources& m_resources;
    std::unique_ptr<Timer> m_timer;
    std::unique_ptr<cUserData> m_userData;
    UI::SoundHook m_previousHook = nullptr;
};

}  // namespace servicesscene
