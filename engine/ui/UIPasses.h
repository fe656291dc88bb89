#pragma once
// The two passes the frame runs over the control tree, and deferred release. The update pass
// fires the events the last draw pass held back, updates the tree under the root control, carries
// out the queued moves to another parent, then deletes every control released during the frame;
// the draw pass draws the effectively visible controls in ascending absolute depth (ties in
// creation order) and fires no events. Main thread only.
#include <cstddef>

#include "core/Event.h"
#include "ui/Control.h"

namespace UI {

void setRootControl(cControl* control);
cControl* getRootControl();

void updateAll();
// Between the graphics service's batch lock and unlock.
void drawAll();

// Releases the control and queues it and its subtree for deletion at the end of the update pass;
// null does nothing, a second call in one frame queues it once.
void releaseControl(cControl* control);
// releaseControl for a control that is not null.
void queueRelease(cControl* control);
// Deletes every queued control; releases made meanwhile by destructors wait for the next flush.
void flushPendingReleases();

// Fires the control's event now, or, while the draw pass runs, at the start of the next update
// pass: a handler may hide or release controls, which the draw pass must not see happen under it.
// A deferred event is dropped when its control is released or deleted before it fires.
void fireOutsideDraw(cControl* control, cEvent& event);

// Inserts (in) or removes the control from the draw set; the base onShow and onHide call it.
void fileInDrawSet(cControl* control, bool in);

// ---- for tests ----
std::size_t getDrawSetSize();
// The control at a position of the draw order; null past the end.
cControl* getDrawSetEntry(std::size_t index);
std::size_t getPendingMoveCount();
std::size_t getPendingReleaseCount();

}  // namespace UI
