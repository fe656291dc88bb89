#pragma once
// Stand-ins around the general loop: a platform with options the test sets that counts quits and
// throttle switches, and loops whose finished, idle and result flags the test sets.
#include <map>
#include <string>

#include "platform/Platform.h"
#include "ui/Control.h"
#include "ui/Loop.h"

namespace generalloopfakes {

class cFakePlatform : public iPlatform {
public:
    void quit() override { ++quits; }
    bool isActive() override { return true; }
    void openUrl(const LMH::String&) override {}
    iPlatformCursor* createCursor() override { return nullptr; }
    bool hasOption(const LMH::String& name) override { return options.count(name.toUtf8()) != 0; }
    LMH::String getOption(const LMH::String& name) override {
        auto found = options.find(name.toUtf8());
        return found == options.end() ? LMH::String() : LMH::String::fromUtf8(found->second);
    }
    void enableBackgroundThrottle() override {}
    void disableBackgroundThrottle() override { ++throttleOffs; }
    void setLanguage(const LMH::String&) override {}

    std::map<std::string, std::string> options;
    int quits = 0;
    int throttleOffs = 0;
};

class cFakeLoop : public UI::cControl, public iLoop {
public:
    explicit cFakeLoop(UI::cControl* parent) : UI::cControl(parent) {}
    bool isIdle() const override { return idle; }

    bool idle = true;
};

}  // namespace generalloopfakes
