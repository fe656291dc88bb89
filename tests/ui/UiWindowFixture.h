#pragma once
// A real window fed to the input service, with the toolkit's passes running under a shown,
// enabled and active root: for tests that click and type through the X server with xdotool.
#include "platform/InputWindowFixture.h"
#include "ui/UIPasses.h"

namespace uifixture {

using graphicsfixture::kPatience;

class UiWindowTest : public graphicsfixture::InputWindowTest {
protected:
    void SetUp() override {
        InputWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_root = new UI::cControl(nullptr);
        m_root->show();
        m_root->enable();
        m_root->activate();
        UI::setRootControl(m_root);
    }
    void TearDown() override {
        releaseRoot();
        InputWindowTest::TearDown();
    }
    // The controls go before the services they draw and play with: tests with services of their
    // own call this first.
    void releaseRoot() {
        if (!m_root) return;
        UI::setRootControl(nullptr);
        UI::releaseControl(m_root);
        UI::flushPendingReleases();
        m_root = nullptr;
    }

    // One frame of the main loop: the window's events, the input service's step, then the
    // update and draw passes.
    void frame() {
        pump();
        m_input->update();
        UI::updateAll();
        UI::drawAll();
    }

    // The pointer to the window's pixel (x, y), seen there by the frames.
    using InputWindowTest::movePointer;
    void movePointer(int x, int y) {
        movePointer(x, y, [this] { frame(); });
    }

    // Gives the window the keyboard focus, running frames until it arrives.
    void focusWindow() {
        InputWindowTest::focusWindow([this] { frame(); });
    }

    UI::cControl* m_root = nullptr;
};

}  // namespace uifixture
