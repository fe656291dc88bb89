#pragma once
// The restaurant of the level being played: reads the level's files and pack, builds every
// object under itself and keeps them, routes the mouse to the waiter, runs the closing time and
// the endless speed-up, applies upgrades and tells the game loop when the floor has gone quiet.
// It is the level context of the objects while it lives.
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "restaurant/level/LevelContext.h"
#include "restaurant/level/LevelPack.h"
#include "ui/Control.h"

class cCat;
class cCurveController;
class cDrinkStation;
class cDrive;
class cFXMessage;
class cFigureLooks;
class cKitchen;
class cOrder;
class cPathfind;
class cPeopleList;
class cPhone;
class cPodium;
class cSnackStation;
class cSpeakers;
class cTrash;
class cUserData;
class cWaiter;
namespace UI {
class cPicture;
class cText;
}  // namespace UI

// What the location asks of the level around it, which the game loop owns: the tutorial and the
// window manager. Without a host there is no tutorial and no window.
class iLocationHost {
public:
    virtual ~iLocationHost() {}
    // A level starts: the tutorial's per-level state goes back to its start.
    virtual void resetTutorial() {}
    virtual bool isTutorialRunning() const { return false; }
    // The tutorial holds the level's time.
    virtual bool isTimeFrozen() const { return false; }
    // A panel is open over the level.
    virtual bool isWindowOpen() const { return false; }
};

// Which level a location reads: its pack, the index in it, and its world ini and section.
struct sLevelChoice {
    LMH::String pack;
    i32 index = 0;
    LMH::String worldIni;
    LMH::String section;
    // The endless pack, read with its world's speed-up. A level chosen on the command line is
    // from the career pack in either mode: the mode, not this, tells an endless run.
    bool endless = false;
};

// The singleton comes first: a second location throws before it joins its parent.
class cGMLocation : public Singleton<cGMLocation>, public UI::cControl, public iLevelContext {
public:
    static const char* const kCommonIni;

    // Under the parent; a second location throws "Object already exists.". The host may be null.
    cGMLocation(UI::cControl* parent, iLocationHost* host = nullptr);
    ~cGMLocation() override;

    // The level's set-up (loadLevel). Throws Debug::Exception on a pack that can't be read, a
    // level out of range, a bad "-start_level" or a mode that is neither career nor endless.
    void init() override { loadLevel(); }
    // The location's layout from the common file.
    void load(const iIni& ini, const LMH::String& section) override;
    void update() override;
    void release() override;

    // The level, its pack and files, chosen from the user data and the "-start_level" option
    // (null when the option is absent). Throws on a negative or non-numeric option or a mode
    // that is neither career nor endless.
    static sLevelChoice chooseLevel(const cUserData& user, const LMH::String* startLevel);

    void loadLevel();
    // The per-frame play step while the level is played.
    void updateClosingTime();
    // The player pressed the button with no panel open: the table, else the object, under the
    // mouse goes to the waiter.
    void onMouseClick();
    void updateHover() override;
    // No group seated or waiting, every table done with, the waiter's first hand empty and no
    // car at the drive-through.
    bool isIdle() const;
    // The debug commands: every seated group's mood one up (down) with a happy (angry) reaction,
    // then the line's.
    void raiseAllMoods();
    void lowerAllMoods();
    // eUpgrade number 0..5; any other does nothing.
    void applyUpgrade(i32 upgrade);
    // Whether applyUpgrade would change the restaurant now: the table only while an extra table
    // waits; false for any other number.
    bool canApplyUpgrade(i32 upgrade) const;
    // "DRINK", "SNACK", "PODIUM", "PHONE", "DRIVE"; null for any other name or a missing station.
    iGMObject* findStation(const LMH::String& name) const;
    cTable* findTableByNumber(i32 number) const;
    // The endless level-up message under the parent.
    cFXMessage* levelUp(UI::cControl* parent);

    // iLevelContext.
    f32 getGameSpeed() const override;
    UI::cControl* getLocationControl() override { return this; }
    const std::vector<cTable*>& getTables() const override { return m_tables; }
    iSeatedGroup* getDraggedGroup() const override;
    void setDraggedGroup(cPeople* group) override { m_draggedGroup = group; }
    cTable* getHoveredTable() const override { return m_hoveredTable; }
    cPeople* getDroppedGroup() const override { return m_droppedGroup; }
    void setDroppedGroup(cPeople* group) override { m_droppedGroup = group; }
    bool isTimeFrozen() const override;
    bool isTutorialRunning() const override;
    bool isWaiterEntertaining() const override;
    const cGMWaypointQueue* getWaiterQueue() const override;
    bool isWindowOpen() const override;
    cDrinkStation* getDrinkStation() const override { return m_drinkStation; }
    iGMObject* getDrive() const override;
    i32 getDriveCarState() const override;
    cPathfind* getPathfind() override { return m_pathfind.get(); }
    cFigureLooks* getFigureLooks() override { return m_figureLooks.get(); }

    const sLevelData& getLevelData() const { return m_level; }
    const sLevelChoice& getLevelChoice() const { return m_choice; }
    const std::vector<cTable*>& getExtraTables() const { return m_extraTables; }
    const std::vector<iGMObject*>& getObjects() const { return m_objects; }
    cPeopleList* getPeopleList() const { return m_peopleList; }
    cWaiter* getWaiter() const { return m_waiter; }
    cKitchen* getKitchen() const { return m_kitchen; }
    cTrash* getTrash() const { return m_trash; }
    cSnackStation* getSnackStation() const { return m_snackStation; }
    cOrder* getOrder() const { return m_order; }
    cDrive* getDriveObject() const { return m_drive; }
    cPhone* getPhone() const { return m_phone; }
    cPodium* getPodium() const { return m_podium; }
    cCat* getCat() const { return m_cat; }
    cSpeakers* getSpeakers() const { return m_speakers; }
    iGMObject* getHoveredObject() const { return m_hoveredObject; }
    UI::cPicture* getBackground() const { return m_background; }
    UI::cPicture* getPreviousBackground() const { return m_previousBackground; }
    UI::cPicture* getBar() const { return m_bar; }
    UI::cPicture* getPreviousBar() const { return m_previousBar; }
    UI::cPicture* getClosedPicture() const { return m_closedPicture; }
    const LMH::String& getPictureGroup() const { return m_pictureGroup; }
    const LMH::String& getPreviousPictureGroup() const { return m_previousPictureGroup; }
    const LMH::String& getAddingObject() const { return m_addingObject; }
    f32 getSpeedUpDelay() const { return m_speedUpDelay; }
    f32 getSpeedUpStep() const { return m_speedUpStep; }
    const sVector2& getMousePoint() const { return m_mousePoint; }
    // Non-zero: every frame draws the path finder's last search over the floor.
    void setShowPathDebug(i32 show) { m_showPathDebug = show; }
    i32 getShowPathDebug() const { return m_showPathDebug; }

    // The object files of the level's world: "config/game/objects/world_<n>/" + file.
    LMH::String objectIni(const char* file) const;

private:
    void loadLook(const iIni& world, const LMH::String& section);
    bool lookPicture(UI::cPicture* picture, UI::cPicture* previous, const iIni& world, const LMH::String& key,
                     const LMH::String& previousKey);
    void onBackgroundAppeared(cCurveController* controller);
    void onBarAppeared(cCurveController* controller);
    void createTables();
    void createGroups();
    void createStations();
    void createWaiter();
    void linkPathfind();
    template <class T>
    T* createObject(const char* file, bool listed = true);
    void addPhoneCalls();
    void changeSeatedMoods(i32 delta);
    // The mouse in the location's coordinates.
    sVector2 mouseInLocation();

    iLocationHost* m_host = nullptr;
    sLevelChoice m_choice;
    sLevelData m_level;
    std::vector<cTable*> m_tables;
    std::vector<cTable*> m_extraTables;
    std::vector<iGMObject*> m_objects;
    cPeopleList* m_peopleList = nullptr;
    cWaiter* m_waiter = nullptr;
    cKitchen* m_kitchen = nullptr;
    cTrash* m_trash = nullptr;
    cSnackStation* m_snackStation = nullptr;
    cDrinkStation* m_drinkStation = nullptr;
    cOrder* m_order = nullptr;
    cDrive* m_drive = nullptr;
    cPhone* m_phone = nullptr;
    cPodium* m_podium = nullptr;
    cCat* m_cat = nullptr;
    cSpeakers* m_speakers = nullptr;
    std::unique_ptr<cPathfind> m_pathfind;
    std::unique_ptr<cFigureLooks> m_figureLooks;
    LMH::String m_pictureGroup;
    LMH::String m_previousPictureGroup;
    UI::cPicture* m_background = nullptr;
    UI::cPicture* m_previousBackground = nullptr;
    UI::cPicture* m_bar = nullptr;
    UI::cPicture* m_previousBar = nullptr;
    LMH::String m_addingObject;
    UI::cPicture* m_closedPicture = nullptr;
    UI::cText* m_closedText = nullptr;
    sVector2 m_mousePoint;
    i32 m_showPathDebug = 0;
    cTable* m_hoveredTable = nullptr;
    cPeople* m_draggedGroup = nullptr;
    cPeople* m_droppedGroup = nullptr;
    iGMObject* m_hoveredObject = nullptr;
    f32 m_speedUpTimer = 0.0f;
    f32 m_speedUpDelay = 0.0f;
    f32 m_speedUpStep = 0.0f;
    LMH::String m_blinkCurve;
    LMH::String m_blinkFolder;
    cCurveController* m_backgroundAppear = nullptr;
    cCurveController* m_barAppear = nullptr;
};
