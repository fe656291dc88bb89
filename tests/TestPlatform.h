#pragma once
// A platform that does nothing: tests derive from it and override what they watch.
#include "platform/Platform.h"

namespace testsupport {

class cQuietPlatform : public iPlatform {
public:
    void quit() override {}
    bool isActive() override { return true; }
    void openUrl(const LMH::String&) override {}
    iPlatformCursor* createCursor() override { return nullptr; }
    bool hasOption(const LMH::String&) override { return false; }
    LMH::String getOption(const LMH::String&) override { return LMH::String(); }
    void enableBackgroundThrottle() override {}
    void disableBackgroundThrottle() override {}
    void setLanguage(const LMH::String&) override {}
};

}  // namespace testsupport
