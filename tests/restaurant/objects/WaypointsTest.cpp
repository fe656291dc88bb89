#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "restaurant/LevelFixture.h"
#include "restaurant/objects/Waypoints.h"

namespace {

using levelfixture::LevelTest;

// The smallest concrete object the queue accepts. It reports itself as a table and adds nothing
// else.
class cTarget : public iGMObject {
public:
    explicit cTarget(UI::cControl* parent) : iGMObject(parent) {}
    eObjectKind getKind() const override { return eObjectKind::TABLE; }
};

// Each marker of one object 30 px right and 4 px down of the one before.
const char kWaypointIni[] = "[COMMON]\noffset = 30,4\npicture = marker.png\n";

class WaypointsTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        resources->addTexture("marker.png", 24, 12);
        resources->addIni(cGMWaypoint::kIni, kWaypointIni);
        // Object a has its waypoint at (10, 50) and object b at (-20, 40), so their markers start
        // from different places.
        objects[0] = makeObject<cTarget>("a.ini", "[COMMON]\nposition = 100,200\nwaypoint_offset = 10,50\n");
        objects[1] = makeObject<cTarget>("b.ini", "[COMMON]\nposition = 400,200\nwaypoint_offset = -20,40\n");
    }
    // Counts only direct children that are markers, so it counts the markers parented to one
    // object.
    static std::size_t markersUnder(const UI::cControl& object) {
        std::size_t count = 0;
        for (UI::cControl* child : object.getChildren())
            if (dynamic_cast<cGMWaypoint*>(child)) ++count;
        return count;
    }
    cTarget* objects[2] = {};
};

TEST_F(WaypointsTest, EachObjectsMarkersFanOutFromItsWaypointAndCloseUpOnRemoval) {
    struct sCase {
        const char* name;
        std::vector<int> pushes;    // object of each push
        std::vector<int> removals;  // push indices removed in turn
        std::vector<int> places[2]; // each object's places in queue order
    };
    // In the second case the fourth marker takes place 2 again, like the third, so a place stops
    // growing after 2. In the last case the same marker is removed twice, which must end as one
    // removal.
    const sCase cases[] = {
        {"the first of three removed", {0, 0, 0}, {0}, {{0, 1}, {}}},
        {"a fourth shares the third place", {0, 0, 0, 0}, {}, {{0, 1, 2, 2}, {}}},
        {"two objects interleaved", {0, 1, 0, 1, 0}, {}, {{0, 1, 2}, {0, 1}}},
        {"interleaved, the other's first removed", {0, 1, 0, 1}, {1}, {{0, 1}, {0}}},
        {"a marker removed twice", {0, 0, 0}, {1, 1}, {{0, 1}, {}}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cGMWaypointQueue queue;
        std::vector<cGMWaypoint*> pushed;
        // Keeps the returned markers in push order, so removals and the expected queue can refer
        // to them by push index.
        for (int index : c.pushes) pushed.push_back(queue.push(*objects[index]));
        for (int index : c.removals) queue.remove(pushed[index]);
        frame();

        std::vector<cGMWaypoint*> remaining;
        // The expected queue is every push not named in removals, in push order. A marker removed
        // twice is still left out only once.
        for (std::size_t i = 0; i < pushed.size(); ++i)
            if (std::find(c.removals.begin(), c.removals.end(), int(i)) == c.removals.end())
                remaining.push_back(pushed[i]);
        EXPECT_EQ(queue.getMarkers(), remaining);

        std::vector<cGMWaypoint*> markers;
        for (int o = 0; o < 2; ++o) {
            SCOPED_TRACE(o);
            queue.markersOf(*objects[o], markers);
            ASSERT_EQ(markers.size(), c.places[o].size());
            // Removed markers are gone from the tree after the frame.
            EXPECT_EQ(markersUnder(*objects[o]), markers.size());
            const sVector2& offset = objects[o]->getWaypointOffset();
            for (std::size_t i = 0; i < markers.size(); ++i) {
                const f32 k = f32(c.places[o][i]);
                EXPECT_EQ(markers[i]->getParent(), objects[o]);
                EXPECT_EQ(markers[i]->getTarget(), objects[o]);
                EXPECT_TRUE(markers[i]->isVisible());
                EXPECT_EQ(markers[i]->getTextureName().toUtf8(), "marker.png");
                // For object a at place 1 this is (10 + 30, 50 + 4) = (40, 54). For object b at
                // place 1 it is (-20 + 30, 40 + 4) = (10, 44).
                EXPECT_FLOAT_EQ(markers[i]->getPosition().x, offset.x + 30.0f * k);
                EXPECT_FLOAT_EQ(markers[i]->getPosition().y, offset.y + 4.0f * k);
                // Depth rises by 0.01 per place from 2000, so a later marker is drawn on a
                // different layer from an earlier one.
                EXPECT_FLOAT_EQ(markers[i]->getDeep(), 2000.0f + 0.01f * k);
            }
        }
        // Empties the queue and lets a frame take the markers away, so the next case starts with
        // no markers under either object.
        for (cGMWaypoint* marker : queue.getMarkers()) queue.remove(marker);
        frame();
    }
}

TEST_F(WaypointsTest, AnUnknownObjectHasNoMarkersAndAnUnknownMarkerChangesNothing) {
    cGMWaypointQueue queue;
    cGMWaypoint* first = queue.push(*objects[0]);
    cGMWaypoint* second = queue.push(*objects[0]);

    // Fills the vector first, to show that markersOf clears its output before filling it.
    std::vector<cGMWaypoint*> markers(3, nullptr);  // emptied before it is filled
    queue.markersOf(*objects[1], markers);
    EXPECT_TRUE(markers.empty());

    // Made for object a but never pushed, so the queue does not hold it.
    cGMWaypoint* stray = createWaypoint(*objects[0]);
    queue.remove(stray);
    queue.remove(nullptr);
    // The queue leaves alone a marker it does not hold, and removing null does nothing.
    EXPECT_FALSE(stray->isReleased());
    frame();
    EXPECT_EQ(queue.getMarkers(), (std::vector<cGMWaypoint*>{first, second}));
    // The second marker stays at place 1, x = 10 + 30, because neither removal took a marker of
    // the queue.
    EXPECT_FLOAT_EQ(second->getPosition().x, 10.0f + 30.0f);
}

}  // namespace
