#pragma once
// A player of a real location: from the objects' states alone (never the clock) it picks what to
// do next, and says where on the logical screen that click or drag lands. It seats waiting
// groups where they fit best, and sends the waiter one target at a time: only while his queue is
// empty, never to a locked object. How a move reaches the game is the caller's (MoveDriver.h).
#include <functional>
#include <string>

#include "core/Types.h"
#include "core/Vector.h"
#include "progress/EnumNames.h"

class cGMLocation;
class cGMTutorialHint;
class cPeople;
class cPolygon;
class cTable;
class cWaiter;
class iGMObject;
namespace UI {
class cControl;
class iButton;
}  // namespace UI

namespace scriptedplayer {

enum class eMoveKind { WAIT, SEAT_GROUP, CLICK };

// CAREFUL plays to win. CARELESS seats groups and clears their tables, but never takes an order,
// a bill or a call: the level ends below its goal.
enum class eStyle { CAREFUL, CARELESS };

struct sMove {
    eMoveKind kind = eMoveKind::WAIT;
    // SEAT_GROUP: the group dragged onto the table; CLICK: the object clicked.
    cPeople* group = nullptr;
    iGMObject* target = nullptr;
};

// Habits beyond the style; the defaults are the expert's.
struct sHabits {
    // Nothing is done on the floor while the waiter has a target or sings: one job at a time.
    bool oneJobAtATime = false;
    // The group is seated at the first table that fits, not the best one.
    bool firstFreeTable = false;
};

sMove nextMove(const cGMLocation& location, eStyle style = eStyle::CAREFUL, const sHabits& habits = sHabits());

// The waiter has no target queued and is not singing.
bool isWaiterFree(const cWaiter& waiter);

// A one-line account of the move, for failure messages.
std::string describe(const sMove& move);

// The hand holding an item of that type (kNoItem: an empty hand); -1 when none does.
i32 handHolding(const cWaiter& waiter, eItemType type);
i32 handHolding(const cWaiter& waiter, i32 type);

// A table the group may be dropped on now: standing, unlocked, free and big enough, reserved for
// it when it is a VIP group and for nobody else otherwise, its colours matching where the table
// asks for that.
bool fits(const cPeople& group, const cTable& table);
// The chairs whose colour a member of the group would match on the table.
i32 colorMatches(const cPeople& group, const cTable& table);
// A group standing in line that can be grabbed now.
bool isWaitingInLine(const cPeople& group);

// ---- where moves land, on the logical screen ----

// A point inside the polygon: the mean of its corners when inside, else the first inside point
// of a 16 x 16 scan of its bounds; with open, the first such point open says yes to. False for an
// area without inside.
bool pointInside(const cPolygon& area, sVector2& point,
                 const std::function<bool(const sVector2&)>& open = nullptr);
// Inside the object's click area.
bool clickPoint(iGMObject& object, sVector2& point);
// Inside the object's click area where no other table's thought cloud lies, where there is such
// a point: the floor gives a click on a cloud to its table.
bool clickPoint(cGMLocation& location, iGMObject& object, sVector2& point);
// The middle of the group's first member.
sVector2 grabPoint(cPeople& group);
// Where the cursor lets go of a dragged group for the table: over the table, as a player points
// at it.
bool dropPoint(cTable& table, sVector2& point);

// ---- the level's panels ----

enum class ePanelChoice { GO_ON, QUIT };

// The button to press on an open panel: "BUTTON" of the start, continue and fail panels (and any
// panel built from a control map with one), "BUTTON_TRY_AGAIN" or "BUTTON_QUIT" of the game-over
// panel by the choice, a tutorial hint's close button, the endless start panel's button, the upgrade panel's first offer (its
// close button when it offers nothing), else the panel's first shown button. Null while there is
// none (a hint that closes by itself).
UI::iButton* panelButton(UI::cControl& panel, ePanelChoice choice = ePanelChoice::GO_ON);
// A tutorial hint on screen whose close button takes a press now; null when none. Hints without
// one wait for the player's moves on the floor or close by themselves.
cGMTutorialHint* closableHint();
// The button takes a press now: shown, enabled and active, its panel done appearing.
bool isClickable(UI::iButton& button);
// The middle of the button's hit shape.
sVector2 buttonPoint(UI::iButton& button);

}  // namespace scriptedplayer
