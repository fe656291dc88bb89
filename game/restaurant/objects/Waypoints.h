#pragma once
// The markers the waiter's pending targets show on the floor, and his ordered list of them.
// Several clicks on one object fan its markers out beside each other from its waypoint.
#include <vector>

#include "core/Vector.h"
#include "ui/Picture.h"

class iGMObject;

// A marker picture under the object it belongs to, standing where the waiter will serve it.
class cGMWaypoint : public UI::cPicture {
public:
    // Under the object; the target stays none until the queue sets it.
    explicit cGMWaypoint(iGMObject& object);
    // Loads "COMMON" of the waypoint file into the picture.
    void create();
    void init() override { create(); }

    iGMObject* getTarget() const { return m_target; }
    void setTarget(iGMObject* target) { m_target = target; }

    static const char* const kIni;

private:
    iGMObject* m_target = nullptr;
};

// A marker under the object, set up.
cGMWaypoint* createWaypoint(iGMObject& object);

// The waiter's pending targets, oldest first. The markers belong to the control tree (children
// of their objects); the queue only refers to them.
class cGMWaypointQueue {
public:
    // Reads the step between one object's markers from the waypoint file.
    cGMWaypointQueue();
    // Leaves the markers to the tree.
    virtual ~cGMWaypointQueue();
    cGMWaypointQueue(const cGMWaypointQueue&) = delete;
    cGMWaypointQueue& operator=(const cGMWaypointQueue&) = delete;

    // A new marker for the object at the end of the queue; the object's markers are laid out
    // again.
    cGMWaypoint* push(iGMObject& object);
    // Releases a queued marker and lays out the rest of its object's; a marker not in the queue
    // changes nothing.
    void remove(cGMWaypoint* marker);
    // Releases every queued marker.
    void clear();
    // The object's markers in queue order into the list (emptied first), so that a per-frame
    // caller can keep one list.
    void markersOf(const iGMObject& object, std::vector<cGMWaypoint*>& markers) const;
    // Whether a marker for the object is queued; asked by every group each frame, so it builds
    // nothing.
    bool hasMarkerFor(const iGMObject& object) const;
    std::vector<cGMWaypoint*> getMarkers() const { return m_markers; }
    // Per-frame readers that copy nothing.
    bool isEmpty() const { return m_markers.empty(); }
    u32 getCount() const { return u32(m_markers.size()); }
    // index below getCount().
    cGMWaypoint* getMarker(u32 index) const { return m_markers[index]; }
    const sVector2& getStep() const { return m_step; }

private:
    // Places k = 0, 1, 2, 2, ... in queue order: waypoint offset + step x k, depth 2000 + 0.01 x k.
    void layOut(const iGMObject& object);

    std::vector<cGMWaypoint*> m_markers;
    sVector2 m_step;
};
