/*
 * Creates the waiter's floor markers and keeps them in one queue, oldest first. push makes a
 * marker as a child of its object and tags it with that object as its target. It then lays out all
 * of that object's markers again, and remove does the same after releasing one. layOut finds an
 * object's markers only by comparing targets, so it steps over other objects' markers while
 * keeping queue order. The queue owns only the pointer list; clear and remove release the controls
 * through the UI.
 */
#include "restaurant/objects/Waypoints.h"

#include <algorithm>

#include "core/Conversions.h"
#include "core/Ini.h"
#include "restaurant/objects/GameplayObject.h"
#include "ui/UIPasses.h"
#include "ui/UIResources.h"

namespace {

const f32 kMarkerDeep = 2000.0f;
const f32 kPlaceDeepStep = 0.01f;
const f32 kPushDeepStep = 0.001f;
// From the third marker on, one object's markers share a place.
const i32 kLastPlace = 2;

}  // namespace

const char* const cGMWaypoint::kIni = "config/game/waypoint.ini";

cGMWaypoint::cGMWaypoint(iGMObject& object) : UI::cPicture(&object) {}

void cGMWaypoint::create() { load(UI::requireIni(LMH::String(kIni)), "COMMON"); }

cGMWaypoint* createWaypoint(iGMObject& object) {
    cGMWaypoint* marker = new cGMWaypoint(object);
    marker->init();
    return marker;
}

cGMWaypointQueue::cGMWaypointQueue() {
    // Read once, so every object fans its markers by the same step.
    LMH::fromString(UI::requireIni(LMH::String(cGMWaypoint::kIni)).getValue("COMMON", "offset"), m_step);
}

cGMWaypointQueue::~cGMWaypointQueue() = default;

cGMWaypoint* cGMWaypointQueue::push(iGMObject& object) {
    cGMWaypoint* marker = createWaypoint(object);
    marker->setPosition(object.getWaypointOffset());
    marker->setDeep(f32(m_markers.size()) * kPushDeepStep + kMarkerDeep);
    // layOut matches markers by target, so without this the new marker would not be counted or
    // placed.
    marker->setTarget(&object);
    marker->show();
    m_markers.push_back(marker);
    layOut(object);
    return marker;
}

void cGMWaypointQueue::remove(cGMWaypoint* marker) {
    auto found = std::find(m_markers.begin(), m_markers.end(), marker);
    if (found == m_markers.end()) return;
    // Taken before the release, since the marker is not touched after it.
    iGMObject* target = marker->getTarget();
    UI::releaseControl(marker);
    m_markers.erase(found);
    // With three markers on one object, removing the first moves the other two to places 0 and 1.
    if (target) layOut(*target);
}

void cGMWaypointQueue::clear() {
    for (cGMWaypoint* marker : m_markers) UI::releaseControl(marker);
    // Nothing is left to lay out.
    m_markers.clear();
}

void cGMWaypointQueue::markersOf(const iGMObject& object, std::vector<cGMWaypoint*>& markers) const {
    markers.clear();
    for (cGMWaypoint* marker : m_markers)
        if (marker->getTarget() == &object) markers.push_back(marker);
}

bool cGMWaypointQueue::hasMarkerFor(const iGMObject& object) const {
    for (const cGMWaypoint* marker : m_markers)
        if (marker->getTarget() == &object) return true;
    return false;
}

void cGMWaypointQueue::layOut(const iGMObject& object) {
    i32 place = 0;
    for (cGMWaypoint* marker : m_markers) {
        if (marker->getTarget() != &object) continue;
        // With offset (5,5) and step (10,0), four markers land at (5,5), (15,5), (25,5), (25,5).
        marker->setPosition(object.getWaypointOffset() + m_step * f32(place));
        marker->setDeep(kMarkerDeep + kPlaceDeepStep * f32(place));
        if (place < kLastPlace) ++place;
    }
}
