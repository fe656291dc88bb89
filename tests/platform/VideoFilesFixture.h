#pragma once
// A test over a temporary asset tree that also draws: SDL video is started for it, and the test
// is skipped when this machine can't show a window.
#include <gtest/gtest.h>

#include <string>

#include "core/FileSystemFixture.h"
#include "platform/GraphicsLibraries.h"

namespace graphicsfixture {

class VideoFilesTest : public fsfixture::FileSystemTest {
protected:
    void SetUp() override {
        FileSystemTest::SetUp();
        std::string error;
        if (!startTestVideo(error)) GTEST_SKIP() << "no display: " << error;
        m_videoStarted = true;
    }
    void TearDown() override {
        if (m_videoStarted) Host::quitSdl();
        FileSystemTest::TearDown();
    }

private:
    bool m_videoStarted = false;
};

}  // namespace graphicsfixture
