#pragma once
// A restaurant floor of 60 objects under one location, on made-up resources: what the floor's
// benchmark and allocation test run. The location steps its game timer before its children, as
// the level's does. On it: a drink station brewing and holding drinks, a snack station, a trash,
// an order desk (each with a multi-frame IDLE and WORK), 20 kitchen plates whose dishes bob in
// their idle loop, 20 carried items of mixed types, counts and tables, 8 thought clouds (6 with
// a thought) and 8 waypoint markers, two on each station. change(frame) plays the waiter's part
// every few frames, as a level does: a drink taken, a plate thrown away, a snack taken, an order
// handed in, a cloud's thought switched.
//
// The clouds' texture names stay within 8 bytes: a picture given a new name asks the made-up
// resource manager for name + "/01.png" through a std::string, and a longer one would count the
// fake's own allocation against the objects.
#include <memory>
#include <string>
#include <vector>

#include "core/Time.h"
#include "progress/UserData.h"
#include "restaurant/level/LevelContext.h"
#include "restaurant/level/Upgrades.h"
#include "restaurant/objects/GameplayObject.h"
#include "restaurant/objects/Items.h"
#include "restaurant/objects/OrderTicket.h"
#include "restaurant/objects/Plate.h"
#include "restaurant/objects/Stations.h"
#include "restaurant/objects/ThoughtCloud.h"
#include "restaurant/objects/Waypoints.h"
#include "ui/UIPasses.h"
#include "ui/UIResources.h"
#include "ui/UISettings.h"
#include "ui/UiFakes.h"

namespace floorscene {

const int kPlates = 20;
const int kItems = 20;
const int kClouds = 8;
const int kShownClouds = 6;
const int kMarkersPerStation = 2;
const int kStations = 4;
const int kObjects = kStations + kPlates + kItems + kClouds + kStations * kMarkersPerStation;
// Frames between two of the waiter's acts.
const int kChangeEvery = 6;
// Textured sprites a frame of the floor draws, a stack counted as its copies: 4 stations, 8
// markers, 20 plates and 16 number tags (table 99 has none), 39 carried copies and 4 tags,
// and three pictures for each of the 6 clouds with a thought.
const int kDrawnSprites = 4 + 8 + 20 + 16 + 39 + 4 + 18;

// A station's ini: the shipped keys, a two-frame looped IDLE from a folder of frames, a WORK
// sheet (looped for the drink station's brewing, once for the others), HOVER and ACTIVE.
inline std::string stationIni(const std::string& name, const std::string& common, bool loopedWork) {
    const std::string dir = "fl/" + name;
    std::string text = "[COMMON]\n" + common + "height = 0\nwaypoint_offset = 0,20\n" +
                       "click_area = -43,-108,43,-108,43,0,-43,0\nclick_area_offset = 0,0\n";
    text += "[IDLE]\npicture = " + dir + "i\nanim_frame_size = 90,110\nanim_frame_count = 2\n" +
            "anim_frame_delay = 0.2\nanim_looped = 1\noffset = -45,-110\n";
    text += "[WORK]\npicture = " + dir + "w.png\nanim_frame_size = 90,110\nanim_frame_count = 4\n" +
            "anim_frame_delay = 0.05\nanim_looped = " + (loopedWork ? "1" : "0") + "\noffset = -45,-110\n";
    text += "[HOVER]\npicture = " + dir + "h.png\noffset = -45,-110\n";
    text += "[ACTIVE]\npicture = " + dir + "a.png\noffset = -45,-110\n";
    return text;
}

inline const char* const* stationNames() {
    static const char* const names[kStations] = {"dr", "sn", "tr", "or"};
    return names;
}

// The files and textures the floor reads, as the level's resource groups would have them.
inline void addResources(uifixture::cFakeResources& resources) {
    resources.addIni(iGMObject::kCommonIni,
                     "[OBJECT_NEW_BLINK_EFFECT]\ncurve = objects\nfolder = new_object_blink\n"
                     "[OBJECT_BLINK_EFFECT]\ncurve = objects\nfolder = blink\n");
    resources.addCurve("objects", "new_object_blink.scale", {{0.0f, 100.0f}, {0.25f, 120.0f}, {0.5f, 100.0f}});
    resources.addCurve("objects", "blink.alpha", {{0.0f, 255.0f}, {0.25f, 128.0f}, {0.5f, 255.0f}});
    resources.addCurve("objects", "plate_appear.scale", {{0.0f, 0.0f}, {0.1f, 100.0f}});
    resources.addCurve("objects", "plate_idle.pos_y", {{0.0f, 0.0f}, {0.5f, -4.0f}, {1.0f, 0.0f}});
    resources.addCurve("objects", "plate_disappear.scale", {{0.0f, 100.0f}, {0.1f, 0.0f}});
    resources.addCurve("objects", "thought.pos_y", {{0.0f, 0.0f}, {0.4f, -3.0f}, {0.8f, 0.0f}});
    resources.addIni(kUpgradesIni, "[DRINK_STATION]\nprobability = 10\nunlock_level = 0\nupgrade_value = 0.5\n");

    const std::string common[kStations] = {"position = 512,328\ncontrol_point = 12,8\ntime_complete = 0.3\n",
                                           "position = 717,328\ncontrol_point = 17,8\n",
                                           "position = 398,440\ncontrol_point = 10,10\n",
                                           "position = 922,328\ncontrol_point = 22,8\n"};
    for (int s = 0; s < kStations; ++s) {
        const std::string name = stationNames()[s];
        std::string text = stationIni(name, common[s], s == 0);
        if (s == 0) text += "[MOOD]\ninc_mood_point = 2\n";
        resources.addIni(name + ".ini", text);
        for (const char* frame : {"i/01.png", "i/02.png"}) resources.addTexture("fl/" + name + frame, 90, 110);
        resources.addTexture("fl/" + name + "w.png", 360, 110);
        resources.addTexture("fl/" + name + "h.png", 90, 110);
        resources.addTexture("fl/" + name + "a.png", 90, 110);
    }

    std::string items =
        "[COMMON]\npicture = it/food.png\nposition = 0,0\ncentered = 1\nitems_offset = 0,-5\n"
        "stack_offset = 0,-5\nangle_offset = 3\n"
        "[PICTURE_NUMBER]\npicture_template = it/n#N#.png\nposition = 13,-9\ncentered = 1\ndeep = 1\n";
    for (const char* type : {"food", "drive", "drink", "snack", "plate", "dirty", "order"}) {
        resources.addTexture(std::string("it/") + type + ".png", 32, 32);
        resources.addTexture(std::string("it/") + type + "_h.png", 32, 32);
    }
    const char* sections[] = {"FOOD", "FOOD_DRIVE", "DRINK", "SNACK", "PLATE", "DIRTY_PLATE", "ORDER"};
    const char* files[] = {"food", "drive", "drink", "snack", "plate", "dirty", "order"};
    for (int t = 0; t < 7; ++t) {
        items += std::string("[") + sections[t] + "]\npicture = it/" + files[t] + ".png\n";
        items += std::string("[") + sections[t] + "_HOVER]\npicture = it/" + files[t] + "_h.png\n";
    }
    resources.addIni(cGMItem::kItemsIni, items);
    for (const char* table : {"1", "2", "3", "4"}) resources.addTexture(std::string("it/n") + table + ".png", 12, 12);

    std::string kitchen = "[PLATE_COMMON]\nheight = 60\nclick_area = -20,-15,20,-15,20,13,-20,13\n"
                          "click_area_offset = 0,0\n"
                          "[PLATE]\nappear_curve = objects\nappear_folder = plate_appear\n"
                          "idle_curve = objects\nidle_folder = plate_idle\n"
                          "disappear_curve = objects\ndisappear_folder = plate_disappear\n";
    for (int p = 0; p < kPlates; ++p)
        kitchen += "[PLATE_" + std::to_string(p + 1) + "]\nposition = " + std::to_string(100 + 44 * (p % 10)) + "," +
                   std::to_string(120 + 40 * (p / 10)) + "\n";
    resources.addIni("kitchen.ini", kitchen);

    resources.addIni(cGMCloud::kIni,
                     "[COMMON]\npicture = c/t.png\nposition = 0,0\ncentered = 1\n"
                     "click_area = -14,-80,64,-80,64,12,-14,12\ncurve = objects\nfolder = thought\n"
                     "[CLOUD]\npicture = c/c.png\nposition = 25,-49\ncentered = 1\ndeep = 0.1\n"
                     "[BASE]\npicture = c/o.png\nposition = 25,-50\ncentered = 1\ndeep = 0.2\n"
                     "[THINK_ORDER]\npicture = c/o.png\nposition = 25,-50\n"
                     "[THINK_SNACK]\npicture = c/s.png\nposition = 25,-50\n"
                     "[THINK_PAY]\npicture = c/p.png\nposition = 25,-51\n"
                     "[THINK_PHONE]\npicture = c/f.png\nposition = 26,-50\n");
    for (const char* name : {"c/t.png", "c/c.png", "c/o.png", "c/s.png", "c/p.png", "c/f.png"})
        resources.addTexture(name, 48, 40);

    resources.addIni(cGMWaypoint::kIni, "[COMMON]\npicture = wp/marker.png\ncentered = 1\noffset = 10,-6\n");
    resources.addTexture("wp/marker.png", 24, 12);
}

// The location as the objects see it: every object's parent, with the game timer they inherit.
class cLocation : public UI::cControl, public iLevelContext {
public:
    cLocation(UI::cControl* parent, Timer& timer) : UI::cControl(parent), m_gameTimer(timer) { setTimer(&timer); }
    f32 getGameSpeed() const override { return 1.0f; }
    void update() override {
        m_gameTimer.update();
        UI::cControl::update();
    }

private:
    Timer& m_gameTimer;
};

// What the waiter did, counted; the throws as the trash's sound reports them.
struct sActs {
    int drinksTaken = 0;
    int snacksTaken = 0;
    int ordersHandedIn = 0;
    int thoughtsSwitched = 0;
};
inline int& soundsPlayed() {
    static int count = 0;
    return count;
}
inline void countSound(const LMH::String&) { ++soundsPlayed(); }

class cFloor {
public:
    // Under the parent, on the time service; addResources first. The tree must be released
    // before the floor goes (the location steps the floor's timer).
    cFloor(UI::cControl* parent, const iTime& time) : m_timer(new Timer(time)), m_userData(new cUserData()) {
        soundsPlayed() = 0;
        m_previousHook = UI::getSoundHook();
        UI::setSoundHook(&countSound);
        location = new cLocation(parent, *m_timer);
        location->show();
        location->enable();
        location->activate();
        setLevelContext(location);

        drink = make<cDrinkStation>("dr.ini", "COMMON");
        snack = make<cSnackStation>("sn.ini", "COMMON");
        trash = make<cTrash>("tr.ini", "COMMON");
        desk = make<cOrder>("or.ini", "COMMON");

        cGMItem::loadItemPictures();
        const i32 tables[] = {1, 2, 3, 4, kDriveTable};
        for (int p = 0; p < kPlates; ++p) {
            cPlate* plate = make<cPlate>("kitchen.ini", "PLATE_" + std::to_string(p + 1));
            plate->setTaskState(i32(eItemType::FOOD));
            plate->setTaskCount(1);
            plate->setTaskTable(tables[p % 5]);
            plate->startAppear();
            plates.push_back(plate);
        }
        // The waiter's hands and the counter: every type, one to three copies, food for every table.
        const eItemType types[] = {eItemType::FOOD, eItemType::DRINK, eItemType::SNACK,
                                   eItemType::PLATE, eItemType::DIRTY_PLATE, eItemType::ORDER};
        for (int i = 0; i < kItems; ++i) {
            cGMItem* item = make<cGMItem>(cGMItem::kItemsIni, "COMMON");
            item->setPosition(sVector2(f32(560 + 40 * (i % 10)), f32(480 + 60 * (i / 10))));
            item->setTaskState(i32(types[i % 6]));
            item->setTaskTable(tables[i % 5]);
            item->setTaskCount(1 + i % 3);
            item->setHovered(i % 7 == 0);
            items.push_back(item);
        }

        for (int c = 0; c < kClouds; ++c) {
            cGMCloud* cloud = new cGMCloud(location);
            cloud->init();
            cloud->setPosition(sVector2(f32(120 + 110 * c), 600.0f));
            cloud->setDeep(1000.0f);
            if (c < kShownClouds) cloud->showThought(eThought(c % cGMCloud::kThoughtCount));
            clouds.push_back(cloud);
        }

        markers.reset(new cGMWaypointQueue());
        iGMObject* stations[kStations] = {drink, snack, trash, desk};
        for (int m = 0; m < kMarkersPerStation; ++m)
            for (iGMObject* station : stations) markers->push(*station);
    }
    ~cFloor() {
        markers.reset();
        setLevelContext(nullptr);
        UI::setSoundHook(m_previousHook);
    }
    cFloor(const cFloor&) = delete;
    cFloor& operator=(const cFloor&) = delete;

    // The waiter's act due at this frame, if any: one every kChangeEvery frames, in turn.
    void change(int frame) {
        if (frame % kChangeEvery != 0) return;
        switch ((frame / kChangeEvery) % 5) {
        case 0:
            if (drink->getTaskState() == TASK_DRINK_READY) {
                arrive(*drink);
                ++acts.drinksTaken;
            }
            break;
        case 1:
            arrive(*trash);  // a dirty plate thrown away
            break;
        case 2:
            arrive(*snack);
            ++acts.snacksTaken;
            break;
        case 3:
            arrive(*desk);
            ++acts.ordersHandedIn;
            break;
        default: {
            if (!switchThoughts) break;
            // Round the clouds; each shown one moves on to the next thought, an empty one stays empty.
            cGMCloud* cloud = clouds[std::size_t(m_nextCloud)];
            m_nextCloud = (m_nextCloud + 1) % kShownClouds;
            cloud->showThought(eThought((cloud->getThought() + 1) % cGMCloud::kThoughtCount));
            ++acts.thoughtsSwitched;
            break;
        }
        }
    }

    cLocation* location = nullptr;
    cDrinkStation* drink = nullptr;
    cSnackStation* snack = nullptr;
    cTrash* trash = nullptr;
    cOrder* desk = nullptr;
    std::vector<cPlate*> plates;
    std::vector<cGMItem*> items;
    std::vector<cGMCloud*> clouds;
    std::unique_ptr<cGMWaypointQueue> markers;
    sActs acts;
    // Off, the clouds keep their thoughts.
    bool switchThoughts = true;

private:
    template <class T>
    T* make(const std::string& iniName, const std::string& section) {
        T* object = new T(location);
        object->init();
        object->load(UI::requireIni(LMH::String::fromUtf8(iniName)), LMH::String::fromUtf8(section));
        object->show();
        object->enable();
        object->activate();
        return object;
    }
    // The waiter's reset after an act: both integers 0, then code 7 last.
    static void arrive(iGMObject& object) {
        object.setTaskTable(0);
        object.setTaskCount(0);
        object.setTaskState(TASK_NONE);
    }

    std::unique_ptr<Timer> m_timer;
    std::unique_ptr<cUserData> m_userData;
    UI::SoundHook m_previousHook = nullptr;
    int m_nextCloud = 0;
};

}  // namespace floorscene
