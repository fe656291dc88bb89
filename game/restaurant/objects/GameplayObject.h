#pragma once
// The base of every object on the restaurant floor: a picture whose animation follows a small
// visual state, a click polygon, the place where the waiter stands to serve it, a height that
// pushes its drawing depth, two blink effects and the three task fields through which the
// objects and the waiter talk.
#include <memory>

#include "core/Polygon.h"
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "progress/EnumNames.h"
#include "ui/Control.h"

class cAnimationSet;
class cCurveController;
class cGMCloud;
class iIni;
namespace UI {
class cPicture;
}

// Task states: an object sets the visit it wants; the waiter sets TASK_NONE on arrival, so
// TASK_NONE means both "nothing wanted" and "the waiter is here". Items use their eItemType.
enum eTaskCode : i32 {
    TASK_FOOD_READY = 0,      // a kitchen plate holds food
    TASK_DRINK_READY = 2,     // drink station
    TASK_SNACK = 3,           // snack station, always
    TASK_CLEAR_TABLE = 5,     // the group paid or left; plates wait
    TASK_TAKE_ORDER = 6,      // group on its table, drive-through
    TASK_NONE = 7,            // nothing wanted / the waiter arrived
    TASK_TRASH = 8,           // the trash takes plates
    TASK_PERFORM = 9,         // podium
    TASK_ORDER_TICKET = 10,   // the order desk waits
    TASK_FOOD_DUE = 11,       // table: the kitchen cooks its order
    TASK_DRIVE_FOOD_DUE = 12, // drive-through
    TASK_SERVED = 13,         // the group has its food; a drink may be served
    TASK_SNACK_WANTED = 14,
    TASK_BILL = 15,
    TASK_PHONE_RINGING = 16,
    TASK_PHONE_PICKED_UP = 17,
};

// The "no item" value of an item's task state, beside eItemType's values.
const i32 kNoItem = TASK_NONE;

class iGMObject : public UI::cControl {
public:
    explicit iGMObject(UI::cControl* parent);
    ~iGMObject() override;

    // ---- the gameplay object's own virtual operations ----
    virtual eObjectKind getKind() const = 0;
    virtual void onHook(i32 argument) { (void)argument; }
    virtual const sVector2& getPoint() const { return m_point; }
    virtual void setPoint(const sVector2& point) { m_point = point; }
    // The point (in the parent's coordinates) against the click polygon; false while hidden,
    // disabled or locked and for a polygon of fewer than 3 points.
    virtual bool hitTest(const sVector2& point);
    virtual i32 getTaskState() const { return m_taskState; }
    // Stores the code; classes that act on the waiter's arrival override it.
    virtual bool setTaskState(i32 code);
    virtual i32 getTaskTable() const { return m_taskTable; }
    virtual void setTaskTable(i32 table) { m_taskTable = table; }
    virtual i32 getTaskCount() const { return m_taskCount; }
    virtual void setTaskCount(i32 count) { m_taskCount = count; }
    // depth = position.y + 0.001 x position.x + height.
    virtual void updateDepth();
    virtual void debugDrawHover();
    virtual void debugDrawClickArea();
    // The set-up every creator runs right after construction (as init): the body picture and
    // its animation set.
    virtual void create();

    // ---- cControl ----
    void init() final { create(); }
    // The control keys, then the object's own: "height", "waypoint_offset", "control_point",
    // "position" (when present), "click_area" (when present), "click_area_offset", the visual
    // state sections of the same ini and the blink curves of the locations' common file.
    void load(const iIni& ini, const LMH::String& section) override;
    // The debug overlay when the switch is on, then the children.
    void update() override;
    void setPosition(const sVector2& position) override;

    // Switches the body's animation to the state's pack, only on a change.
    void setVisualState(eVisualState state);
    // -1 before the first state is set.
    i32 getVisualState() const { return m_visualState; }
    // The cursor against the click polygon alone, whatever the flags.
    bool isMouseOver();
    // The thought cloud the object shows over its customer; null for an object without one.
    virtual cGMCloud* getCloud() const { return nullptr; }
    // Whether the point (in the parent's coordinates) lies on the object's thought cloud as it
    // is drawn; false while the object is hidden, disabled or locked. A cloud stands over the
    // objects around it, so the clicks on it go to its owner.
    bool cloudHitTest(const sVector2& point);
    // Each runs its blink once, on the game timer; ignored while a blink runs.
    void startNewObjectBlink();
    void startBlink();
    bool isBlinking() const { return m_blinking; }

    UI::cPicture* getPicture() const { return m_picture; }
    cAnimationSet& getAnimationSet() { return *m_animation; }
    // Applies a pending change of pack and plays it on by dt; nothing while no pack is stored.
    void animate(f32 dt);
    // The current pack reached its end in the last animate.
    bool isAnimationFinished() const;

    f32 getHeight() const { return m_height; }
    bool isHovered() const { return m_hovered; }
    void setHovered(bool on) { m_hovered = on; }
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool on) { m_highlighted = on; }
    bool isLocked() const { return m_locked; }
    void setLocked(bool on) { m_locked = on; }
    const sPoint& getControlPoint() const { return m_controlPoint; }
    void setControlPoint(const sPoint& cell) { m_controlPoint = cell; }
    const sVector2& getWaypointOffset() const { return m_waypointOffset; }
    const cPolygon& getClickArea() const { return m_clickArea; }
    const sVector2& getClickAreaOffset() const { return m_clickAreaOffset; }

    // The file the blink sections are read from.
    static const char* const kCommonIni;

protected:
    // The waiting state an object returns to: task state, table 0 and the count, in that order.
    void resetTask(i32 state, i32 count);

private:
    void startBlinkEffect(const LMH::String& curve, const LMH::String& folder);
    void onBlinkFinished(cCurveController* controller);

    UI::cPicture* m_picture = nullptr;
    std::unique_ptr<cAnimationSet> m_animation;
    i32 m_visualState = -1;
    f32 m_height = 0.0f;
    sVector2 m_point;
    bool m_hovered = false;
    bool m_highlighted = false;
    bool m_locked = false;
    sPoint m_controlPoint;
    sVector2 m_waypointOffset;
    cPolygon m_clickArea;
    sVector2 m_clickAreaOffset;
    i32 m_taskState = TASK_NONE;
    i32 m_taskTable = 0;
    i32 m_taskCount = 0;
    LMH::String m_newObjectCurve;
    LMH::String m_newObjectFolder;
    LMH::String m_blinkCurve;
    LMH::String m_blinkFolder;
    bool m_blinking = false;
};

// Stops the controller at its start, so that activating it runs it from there; null does nothing.
void stopCurve(cCurveController* curve);
