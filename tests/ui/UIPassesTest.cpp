// The draw pass's order, the update pass, queued moves, deferred release, and events raised while
// drawing.
#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "core/Delegate.h"
#include "ui/Animation.h"
#include "ui/Picture.h"
#include "ui/UIPlatformServices.h"

namespace {

using uifixture::UiTest;

// Counts live instances; draws by writing its name into a shared log; can run a callback from
// its update or its destructor.
class cProbe : public UI::cControl {
public:
    cProbe(UI::cControl* parent, const std::string& name = std::string()) : UI::cControl(parent), name(name) {
        ++live();
    }
    ~cProbe() override {
        --live();
        if (onDelete) onDelete();
    }
    void update() override {
        UI::cControl::update();
        if (onUpdate) onUpdate();
    }
    void draw() override { drawn().push_back(name); }

    static int& live() {
        static int count = 0;
        return count;
    }
    static std::vector<std::string>& drawn() {
        static std::vector<std::string> log;
        return log;
    }

    std::string name;
    std::function<void()> onUpdate;
    std::function<void()> onDelete;
};

class UIPassesTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        cProbe::live() = 0;
        cProbe::drawn().clear();
    }
    void TearDown() override {
        UiTest::TearDown();
        EXPECT_EQ(cProbe::live(), 0) << "controls leaked or deleted twice";
    }
    cProbe* shown(const std::string& name, f32 deep, UI::cControl* parent = nullptr) {
        cProbe* probe = new cProbe(parent ? parent : root(), name);
        probe->setDeep(deep);
        probe->show();
        probe->activate();
        return probe;
    }
    std::vector<std::string> drawFrame() {
        cProbe::drawn().clear();
        UI::drawAll();
        return cProbe::drawn();
    }
};

typedef std::vector<std::string> Names;

struct sHandler {
    std::function<void()> run;
    void call() { run(); }
};

TEST_F(UIPassesTest, DrawsVisibleControlsInAscendingDepthWithStableTies) {
    shown("c", 5);
    cProbe* a = shown("a", 1);
    shown("b", 5);
    cProbe* hidden = shown("hidden", 0);
    hidden->hide();
    EXPECT_EQ(drawFrame(), (Names{"a", "c", "b"}));
    EXPECT_EQ(drawFrame(), (Names{"a", "c", "b"}));

    // A depth change re-files the control.
    a->setDeep(9);
    EXPECT_EQ(drawFrame(), (Names{"c", "b", "a"}));
    // A hidden control's depth changes without drawing it; shown, it stands at the new depth.
    hidden->setDeep(7);
    EXPECT_EQ(drawFrame(), (Names{"c", "b", "a"}));
    hidden->show();
    EXPECT_EQ(drawFrame(), (Names{"c", "b", "hidden", "a"}));
    // A parent's depth carries its visible children along.
    cProbe* parent = shown("parent", 0);
    shown("child", 1, parent);
    parent->setDeep(20);
    EXPECT_EQ(drawFrame(), (Names{"c", "b", "hidden", "a", "parent", "child"}));
    // Hiding the parent takes the subtree out of the draw set.
    parent->hide();
    EXPECT_EQ(filedBelowRoot(), 4u);
}

TEST_F(UIPassesTest, UpdatesReachOnlyEffectivelyActiveControls) {
    int updates = 0;
    cProbe* parent = shown("parent", 0);
    cProbe* child = shown("child", 0, parent);
    child->onUpdate = [&] { ++updates; };
    UI::updateAll();
    EXPECT_EQ(updates, 1);
    parent->deactivate();
    UI::updateAll();
    EXPECT_EQ(updates, 1);
    parent->activate();
    // A control created during the update is a sibling the loop still reaches safely.
    child->onUpdate = [&] {
        ++updates;
        if (parent->getChildren().size() < 40) new cProbe(parent);
    };
    UI::updateAll();
    EXPECT_EQ(updates, 2);
}

TEST_F(UIPassesTest, AControlReleasedDuringTheUpdateIsGoneBeforeTheDraw) {
    cProbe* victim = shown("victim", 1);
    shown("other", 2);
    bool deletedInUpdate = false;
    victim->onDelete = [&] { deletedInUpdate = true; };
    cProbe* killer = shown("killer", 0);
    killer->onUpdate = [&] {
        UI::releaseControl(victim);
        UI::releaseControl(victim);  // twice in a frame: once
        killer->onUpdate = nullptr;
    };
    UI::updateAll();
    EXPECT_TRUE(deletedInUpdate);
    EXPECT_EQ(drawFrame(), (Names{"killer", "other"}));
    EXPECT_EQ(root()->getChildren().size(), 2u);
}

TEST_F(UIPassesTest, AReleasedSubtreeIsDeletedOnceWithChildrenMadeAfterTheRelease) {
    cProbe* panel = shown("panel", 0);
    cProbe* child = shown("child", 0, panel);
    shown("grandchild", 0, child);
    UI::releaseControl(panel);
    EXPECT_TRUE(child->isReleased());
    EXPECT_EQ(filedBelowRoot(), 0u);
    // Made under a released parent: never visible, still deleted with the rest.
    cProbe* late = new cProbe(child, "late");
    late->show();
    EXPECT_FALSE(late->isVisible());
    UI::releaseControl(child);  // queued on its own as well: still deleted once
    EXPECT_EQ(cProbe::live(), 4);
    UI::flushPendingReleases();
    EXPECT_EQ(cProbe::live(), 0);
    EXPECT_TRUE(root()->getChildren().empty());
    UI::releaseControl(nullptr);
}

TEST_F(UIPassesTest, AReleaseFromADestructorWaitsForTheNextFlush) {
    cProbe* survivor = shown("survivor", 0);
    cProbe* doomed = shown("doomed", 0);
    doomed->onDelete = [survivor] { UI::releaseControl(survivor); };
    UI::releaseControl(doomed);
    UI::flushPendingReleases();
    EXPECT_EQ(cProbe::live(), 1);
    EXPECT_TRUE(survivor->isReleased());
    EXPECT_EQ(UI::getPendingReleaseCount(), 1u);
    UI::flushPendingReleases();
    EXPECT_EQ(cProbe::live(), 0);
}

TEST_F(UIPassesTest, TheShutDownFlushRepeatsUntilNothingIsQueued) {
    sPlatformServices services;
    UI::installPlatformServices(services);
    ASSERT_TRUE(services.flushPendingReleases);
    cProbe* third = shown("third", 0);
    cProbe* second = shown("second", 0);
    cProbe* first = shown("first", 0);
    first->onDelete = [second] { UI::releaseControl(second); };
    second->onDelete = [third] { UI::releaseControl(third); };
    UI::releaseControl(first);
    services.flushPendingReleases();
    EXPECT_EQ(cProbe::live(), 0);
}

// Effects release themselves when their animation ends, and the end is found when the frame is
// drawn: a handler that hides and releases controls later in the draw order, its own picture and
// another that ended in the same frame among them.
TEST_F(UIPassesTest, AnAnimationEndFoundWhileDrawingIsHeardInTheNextUpdate) {
    UI::Animation once;
    once.setSequence({1, 2});
    once.setLooped(false);
    auto effect = [&](f32 deep) {
        UI::cPicture* picture = new UI::cPicture(root());
        picture->init();
        picture->setDeep(deep);
        picture->show();
        picture->setAnimationOrigin(once, UI::ANIM_ORIGIN_BEGIN, 0.0f);
        return picture;
    };
    UI::cPicture* first = effect(1);
    UI::cPicture* second = effect(2);
    cProbe* nearer = shown("nearer", 3);
    cProbe* farther = shown("farther", 4);
    cProbe* owner = shown("owner", 0);
    owner->onUpdate = [&] {
        first->advanceAnimation(2.0f);
        second->advanceAnimation(2.0f);
        owner->onUpdate = nullptr;
    };

    bool drawing = false;
    Names heard;
    sHandler onFirst{[&] {
        heard.push_back(drawing ? "first, while drawing" : "first");
        nearer->hide();
        UI::releaseControl(nearer);
        UI::releaseControl(farther);
        UI::releaseControl(second);
        UI::releaseControl(first);
    }};
    sHandler onSecond{[&] { heard.push_back(drawing ? "second, while drawing" : "second"); }};
    first->animationEnd.subscribe(makeDelegate(&onFirst, &sHandler::call));
    second->animationEnd.subscribe(makeDelegate(&onSecond, &sHandler::call));

    UI::updateAll();
    drawing = true;
    EXPECT_EQ(drawFrame(), (Names{"owner", "nearer", "farther"}));
    drawing = false;
    EXPECT_TRUE(heard.empty()) << "nothing fires from the draw pass";

    UI::updateAll();
    EXPECT_EQ(heard, (Names{"first"})) << "a picture released before its end is heard stays silent";
    EXPECT_EQ(cProbe::live(), 1);
    EXPECT_EQ(drawFrame(), (Names{"owner"}));
    EXPECT_EQ(filedBelowRoot(), 1u);
    UI::updateAll();
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(UIPassesTest, AMoveGoesToTheLaterParentAndTheLinkFollowsIt) {
    cProbe* first = shown("first", 10);
    cProbe* second = shown("second", 20);
    cProbe* item = shown("item", 1);
    UI::cControl::moveToParent(item, first);
    UI::cControl::moveToParent(item, second);
    EXPECT_EQ(UI::getPendingMoveCount(), 1u);
    EXPECT_EQ(item->getParent(), root());  // nothing happens before the update pass ends
    UI::updateAll();
    EXPECT_EQ(UI::getPendingMoveCount(), 0u);
    EXPECT_EQ(item->getParent(), second);
    EXPECT_EQ(second->getChildren(), (std::vector<UI::cControl*>{item}));
    EXPECT_TRUE(first->getChildren().empty());
    EXPECT_EQ(item->getAbsoluteDeep(), 21.0f);

    // Released after the move it leaves its new parent, which can then go without touching it.
    UI::releaseControl(item);
    UI::flushPendingReleases();
    EXPECT_TRUE(second->getChildren().empty());
    UI::releaseControl(second);
    UI::flushPendingReleases();
    EXPECT_EQ(cProbe::live(), 1);
}

TEST_F(UIPassesTest, AControlMovedUnderAReleasedParentGoesWithIt) {
    cProbe* doomedParent = shown("parent", 0);
    cProbe* item = shown("item", 0);
    UI::releaseControl(doomedParent);
    UI::cControl::moveToParent(item, doomedParent);
    UI::updateAll();
    EXPECT_EQ(cProbe::live(), 0);
    EXPECT_EQ(filedBelowRoot(), 0u);

    // A move whose control is deleted first is dropped with it.
    cProbe* target = shown("target", 0);
    cProbe* moved = shown("moved", 0);
    UI::cControl::moveToParent(moved, target);
    UI::releaseControl(moved);
    UI::flushPendingReleases();
    EXPECT_EQ(UI::getPendingMoveCount(), 0u);
    UI::updateAll();
    EXPECT_TRUE(target->getChildren().empty());
}

}  // namespace
