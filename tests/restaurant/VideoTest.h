#pragma once
// The base of the restaurant's drawing tests: skipped where no display can be had, SDL's video
// shut down after each test.
#include <gtest/gtest.h>

#include <string>

#include "platform/GraphicsLibraries.h"

namespace restaurantgl {

class VideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!startTestVideo(why)) GTEST_SKIP() << "no display: " << why;
        m_videoStarted = true;
    }
    void TearDown() override {
        if (m_videoStarted) Host::quitSdl();
    }

private:
    bool m_videoStarted = false;
};

}  // namespace restaurantgl
