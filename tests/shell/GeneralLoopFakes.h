#pragma once
// Stand-ins around the general loop: a platform with options the test sets that counts quits and
// throttle switches, loops whose finished, idle and result flags the test sets, and a general loop
// that is never started, over them.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TestPlatform.h"
#include "TestSupport.h"
#include "core/Prefs.h"
#include "platform/Platform.h"
#include "shell/GeneralLoop.h"
#include "ui/Control.h"
#include "ui/Loop.h"
#include "ui/ResourceLoader.h"
#include "ui/UIPasses.h"
#include "ui/UiFakes.h"
#include "ui/UiFixture.h"

namespace generalloopfakes {

class cFakePlatform : public testsupport::cQuietPlatform {
public:
    void quit() override { ++quits; }
    bool hasOption(const LMH::String& name) override { return options.count(name.toUtf8()) != 0; }
    LMH::String getOption(const LMH::String& name) override {
        auto found = options.find(name.toUtf8());
        return found == options.end() ? LMH::String() : LMH::String::fromUtf8(found->second);
    }
    void disableBackgroundThrottle() override { ++throttleOffs; }
    void hurryNextFrame() override { ++hurries; }

    std::map<std::string, std::string> options;
    int quits = 0;
    int throttleOffs = 0;
    int hurries = 0;
};

class cFakeLoop : public UI::cControl, public iLoop {
public:
    explicit cFakeLoop(UI::cControl* parent) : UI::cControl(parent) {}
    bool isIdle() const override { return idle; }

    bool idle = true;
};

inline std::vector<std::string> texts(const std::vector<LMH::String>& names) {
    std::vector<std::string> out;
    for (const LMH::String& name : names) out.push_back(name.toUtf8());
    return out;
}

// A general loop that is never started: fake loops and group lists per kind, a loader the test
// moves from state to state, resources that record loads and unloads.
class BareGeneralLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::captureLog();
        loop = new cGeneralLoop();
        UI::setRootControl(loop);
        loop->createCheatManager();
        loader = new cResourceLoader(loop);
        loop->setResourceLoader(loader);
        const std::vector<std::vector<const char*>> groups = {
            {}, {"branding"}, {"cutscenes"}, {"menu", "trophy", "shared"}, {"shared", "game", "trophy"}};
        for (i32 kind = LOOP_LOGO; kind < LOOP_KIND_COUNT; ++kind) {
            cGeneralLoop::sLoopKindEntry entry;
            entry.create = [this, kind](cGeneralLoop& owner) {
                made = new cFakeLoop(&owner);
                madeKinds.push_back(kind);
                return cGeneralLoop::sMadeLoop{made, made};
            };
            std::vector<LMH::String> names;
            for (const char* name : groups[kind]) names.push_back(LMH::String(name));
            entry.groups = [names] { return names; };
            loop->setLoopKind(eLoopKind(kind), entry);
        }
    }
    void TearDown() override {
        UI::setRootControl(nullptr);
        UI::releaseControl(loop);
        UI::flushPendingReleases();
        Debug::setLogHook(nullptr);
    }

    // The switcher's step with the loader in that state.
    i32 stepAt(u32 loaderState) {
        loader->setState(loaderState);
        loop->switchLoop();
        return loop->getSwitchState();
    }
    // A whole switch to the kind, ending in state 5 with the loader's queue emptied.
    void switchTo(eLoopKind kind) {
        loop->requestLoop(kind);
        if (loop->getSwitchState() == 0 || loop->getSwitchState() == 5) stepAt(0);
        for (u32 state : {0u, 2u, 4u, 0u}) stepAt(state);
        emptyQueue();
    }
    // What the loader was handed, then the loader idle and empty again.
    std::vector<std::string> emptyQueue() {
        const std::vector<std::string> queued =
            texts(std::vector<LMH::String>(loader->getQueue().begin(), loader->getQueue().end()));
        loader->setState(cResourceLoader::STATE_WAITING);
        loader->startLoading();
        loader->setPacing(cResourceLoader::PACING_ALL, 0);
        loader->update();
        loader->setState(cResourceLoader::STATE_IDLE);
        return queued;
    }

    cFakePlatform platform;
    uifixture::cManualTime time;
    uifixture::cFakeInput input;
    uifixture::cFakeResources resources;
    std::unique_ptr<cPrefs> prefs = std::make_unique<cPrefs>(false);
    cGeneralLoop* loop = nullptr;
    cResourceLoader* loader = nullptr;
    cFakeLoop* made = nullptr;
    std::vector<i32> madeKinds;
};

}  // namespace generalloopfakes
