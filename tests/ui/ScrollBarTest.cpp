// The scroll bar: value from a point, held buttons, range changes, trackbar mode and the drag.
#include <gtest/gtest.h>

#include <string>

#include "ButtonFixture.h"
#include "core/Delegate.h"
#include "ui/PictureButton.h"
#include "ui/ScrollBar.h"

namespace {

// Counts what the scroll bar's events fired.
struct sBarRecorder {
    // The counts are reset by assigning a fresh recorder; the delegates stay bound to this same
    // member, so they keep counting into the new values.
    int changed = 0, started = 0, ended = 0;
    void onChanged(UI::cScrollBar*) { ++changed; }
    void onStarted(UI::cScrollBar*) { ++started; }
    void onEnded(UI::cScrollBar*) { ++ended; }
    // Subscribes the recorder to the bar's three events, so each test counts changes and drag
    // starts and ends.
    void listen(UI::cScrollBar* bar) {
        bar->changed.subscribe(makeDelegate(this, &sBarRecorder::onChanged));
        bar->dragStarted.subscribe(makeDelegate(this, &sBarRecorder::onStarted));
        bar->dragEnded.subscribe(makeDelegate(this, &sBarRecorder::onEnded));
    }
};

class ScrollBarTest : public buttonfixture::ButtonTest {
protected:
    // A track from (0, 0) to (100, 0) at the origin; minus at (-20, 0), plus at (120, 0).
    UI::cScrollBar* makeBar(const std::string& common, const std::string& slider = "") {
        // The counter gives every bar its own pair of ini names, so several bars made in one test
        // do not overwrite each other's documents.
        const std::string text =
            "[bar]\nscrollbar_ini = bar_keys" + std::to_string(++m_bars) + ".ini\n";
        // A non-empty slider argument replaces the default track from (0, 0) to (100, 0); the
        // caller's common keys follow the active rectangle in the COMMON section.
        const std::string keys = "[BACKGROUND]\n[BUTTON_SLIDER]\nsize = 10, 10\n" +
                                 (slider.empty() ? "position_begin = 0, 0\nposition_end = 100, 0\n" : slider) +
                                 "[BUTTON_MINUS]\nsize = 10, 10\nposition = -20, 0\n"
                                 "[BUTTON_PLUS]\nsize = 10, 10\nposition = 120, 0\n"
                                 "[COMMON]\nactive_rect = -5, -5, 105, 5\n" + common;
        resources->addIni("bar_keys" + std::to_string(m_bars) + ".ini", keys);
        const iIni& ini = *resources->addIni("bar" + std::to_string(m_bars) + ".ini", text);
        // The factory returns the general control type, so the result is cast to the scroll bar it
        // builds.
        UI::cScrollBar* bar = static_cast<UI::cScrollBar*>(UI::createScrollBarControl(root()));
        bar->load(ini, "bar");
        bar->show();
        bar->enable();
        bar->activate();
        recorder.listen(bar);
        return bar;
    }
    // The axis event is what makes the new mouse position reach the controls before the frame
    // runs.
    void pointAt(f32 x, f32 y) {
        input->mouse = sVector2(x, y);
        input->fireAxis(MOUSE_AXIS_X, 1);
        frame();
    }
    // Press and release are fired back to back, then one frame processes them at the point just
    // set.
    void click(f32 x, f32 y) {
        pointAt(x, y);
        input->fire(CONTROL_LEFT_DOWN);
        input->fire(CONTROL_LEFT_UP);
        frame();
    }

    sBarRecorder recorder;

private:
    int m_bars = 0;
};

struct sPointCase {
    const char* name;
    const char* common;
    // For the rows below, the value is taken from the fraction of the way along this track: x /
    // 100 times the range.
    const char* slider;  // empty: the track (0, 0) to (100, 0)
    i32 start;
    f32 x;
    i32 expected;
    f32 sliderX;
};

TEST_F(ScrollBarTest, ValueFromPointTable) {
    // With range 0 to 10 over 100 units, x = 34 gives 3.4, which rounds to 3, and 36 gives 3.6,
    // which rounds to 4. The slider then sits at value × 10. On the reversed track, 66 is 34 from
    // the begin point at 100, so the value is 3 and the slider sits at 70. An empty range keeps 5
    // with the slider at the begin point. A zero-length track gives 0 with the slider at 10.
    const sPointCase cases[] = {
        {"below the middle", "range = 0, 10\n", "", 0, 34.0f, 3, 30.0f},
        {"above the middle", "range = 0, 10\n", "", 0, 36.0f, 4, 40.0f},
        {"before the track", "range = 0, 10\n", "", 5, -80.0f, 0, 0.0f},
        {"far past the end", "range = 0, 10\n", "", 5, 1.0e9f, 10, 100.0f},
        {"reversed track", "range = 0, 10\n", "position_begin = 100, 0\nposition_end = 0, 0\n", 0, 66.0f, 3, 70.0f},
        {"empty range", "range = 5, 5\n", "", 5, 50.0f, 5, 0.0f},
        {"zero-length track", "range = 0, 10\n", "position_begin = 10, 0\nposition_end = 10, 0\n", 5, 60.0f, 0,
         10.0f},
    };
    for (const sPointCase& c : cases) {
        SCOPED_TRACE(c.name);
        UI::cScrollBar* bar = makeBar(c.common, c.slider);
        bar->setValue(c.start);
        recorder = sBarRecorder();
        bar->setValueFromPoint(sVector2(c.x, 0.0f));
        EXPECT_EQ(bar->getValue(), c.expected);
        // The changed event fires once only when the value really moves; setting the same value
        // fires nothing.
        EXPECT_EQ(recorder.changed, c.start == c.expected ? 0 : 1);
        EXPECT_FLOAT_EQ(bar->getSliderButton()->getPosition().x, c.sliderX);
    }
}

// The number follows the track's direction: 0 when x decreases from begin to end, 1 when x
// increases, 2 when y decreases, 3 when y increases.
TEST_F(ScrollBarTest, OrientationFollowsTheTrack) {
    EXPECT_EQ(makeBar("", "position_begin = 100, 0\nposition_end = 0, 0\n")->getOrientation(), 0);
    EXPECT_EQ(makeBar("", "position_begin = 0, 0\nposition_end = 100, 0\n")->getOrientation(), 1);
    EXPECT_EQ(makeBar("", "position_begin = 0, 100\nposition_end = 0, 0\n")->getOrientation(), 2);
    EXPECT_EQ(makeBar("", "position_begin = 0, 0\nposition_end = 0, 100\n")->getOrientation(), 3);
}

TEST_F(ScrollBarTest, TrackClickMovesTheValueAndAnEmptyRangeIgnoresIt) {
    UI::cScrollBar* bar = makeBar("range = 0, 10\n");
    // x = 72 is 7.2 units of the range 0 to 10, which rounds to 7. The next click is 40 units
    // below the track, outside the active rectangle that spans -5 to 5 in y, so it changes
    // nothing.
    click(72.0f, 0.0f);
    EXPECT_EQ(bar->getValue(), 7);
    click(50.0f, 40.0f);  // outside the active rectangle
    EXPECT_EQ(bar->getValue(), 7);

    UI::cScrollBar* empty = makeBar("range = 4, 4\n");
    recorder = sBarRecorder();
    // Both bars share the same place on screen, so the first one is disabled and the click reaches
    // only the bar with the empty range.
    bar->disable();
    click(60.0f, 0.0f);
    EXPECT_EQ(empty->getValue(), 4);
    EXPECT_EQ(recorder.changed, 0);
    EXPECT_FLOAT_EQ(empty->getSliderButton()->getPosition().x, 0.0f);
}

// With a period of 0.2 s and each frame cut to 0.1 s, the value steps on the press frame and then
// on every second frame: 1, 1, 2, 2, 3, 3. At the maximum it stops, and only three changes fire,
// yet the held state stays DRAG_PLUS until release.
TEST_F(ScrollBarTest, HeldPlusStepsAtOnceThenOncePerPeriodUntilTheMaximum) {
    UI::cScrollBar* bar = makeBar("range = 0, 3\nscroll_period = 0.2\n");
    pointAt(120.0f, 0.0f);
    input->fire(CONTROL_LEFT_DOWN);
    // Frames of 125 ms are cut to the clock's longest step, 0.1 s: two frames per period.
    std::string values;
    for (int i = 0; i < 8; ++i) {
        frame(125);
        values += std::to_string(bar->getValue());
    }
    EXPECT_EQ(values, "11223333");
    EXPECT_EQ(bar->getDragState(), UI::cScrollBar::DRAG_PLUS);
    EXPECT_EQ(recorder.changed, 3);
    input->fire(CONTROL_LEFT_UP);
    frame(125);
    EXPECT_EQ(bar->getDragState(), UI::cScrollBar::DRAG_IDLE);
}

TEST_F(ScrollBarTest, HeldMinusStepsDown) {
    // The step of 2 moves 6 to 4 on the press frame; after two more 0.1 s frames a full period has
    // passed and the value reaches 2.
    UI::cScrollBar* bar = makeBar("range = 0, 10\nvalue = 6\nstep = 2\nscroll_period = 0.2\n");
    pointAt(-20.0f, 0.0f);
    input->fire(CONTROL_LEFT_DOWN);
    frame(125);
    EXPECT_EQ(bar->getValue(), 4);
    frame(125);
    frame(125);
    EXPECT_EQ(bar->getValue(), 2);
}

TEST_F(ScrollBarTest, RangeChangesClampTheValueAndAlwaysMoveTheSlider) {
    struct sCase {
        const char* name;
        const char* common;
        f32 sliderBefore;
        // A pointer to the setter lets one table drive both setMinimum and setMaximum.
        void (UI::cScrollBar::*set)(i32);
        i32 bound;
        i32 value;
        int changed;
        f32 sliderAfter;
    };
    // The slider sits at (value − min) / (max − min) × 100. Lowering the minimum from 5 to 0 with
    // value 8 moves it from 60 to 80; raising the maximum from 4 to 10 with value 2 moves it from
    // 50 to 20. In the first two rows the value is clamped to the new bound and changed fires
    // once.
    const sCase cases[] = {
        {"maximum below the value", "range = 0, 10\nvalue = 8\n", 80.0f, &UI::cScrollBar::setMaximum, 5, 5, 1, 100.0f},
        {"minimum above the value", "range = 0, 10\nvalue = 5\n", 50.0f, &UI::cScrollBar::setMinimum, 8, 8, 1, 0.0f},
        // The value stays inside the wider range, yet its place on the track changes.
        {"minimum lowered", "range = 5, 10\nvalue = 8\n", 60.0f, &UI::cScrollBar::setMinimum, 0, 8, 0, 80.0f},
        {"maximum raised", "range = 0, 4\nvalue = 2\n", 50.0f, &UI::cScrollBar::setMaximum, 10, 2, 0, 20.0f},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        UI::cScrollBar* bar = makeBar(c.common);
        recorder = sBarRecorder();
        EXPECT_FLOAT_EQ(bar->getSliderButton()->getPosition().x, c.sliderBefore);
        (bar->*c.set)(c.bound);
        EXPECT_EQ(bar->getValue(), c.value);
        EXPECT_EQ(recorder.changed, c.changed);
        EXPECT_FLOAT_EQ(bar->getSliderButton()->getPosition().x, c.sliderAfter);
        (bar->*c.set)(c.bound);
        EXPECT_EQ(recorder.changed, c.changed);
        // Each row's bar is disabled at the end, so only the newest bar is enabled in the
        // following rows.
        bar->disable();
    }
}

TEST_F(ScrollBarTest, ATrackClickOnAPressedButtonLeavesTheValueToTheButton) {
    struct sCase {
        const char* name;
        f32 x;
        i32 expected;  // after the press and one frame
    };
    // A press on the slider (at 50, 10 wide) keeps the value at 50 instead of jumping to the
    // point. A press on the minus button steps once from 50 to 49 instead of taking the track
    // value for x = -20.
    const sCase cases[] = {
        {"the slider", 54.0f, 50},
        // The track's rectangle reaches under the minus button: the held minus steps once.
        {"the minus button", -20.0f, 49},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        UI::cScrollBar* bar = makeBar("range = 0, 100\nvalue = 50\n");
        // The rectangle is widened to x = -25 so that it also covers the minus button at -20.
        bar->setActiveRect(sRect(-25.0f, -5.0f, 105.0f, 5.0f));
        pointAt(c.x, 0.0f);
        input->fire(CONTROL_LEFT_DOWN);
        frame();
        EXPECT_EQ(bar->getValue(), c.expected);
        input->fire(CONTROL_LEFT_UP);
        bar->disable();
        frame();
    }
}

// Content may hold any int: sums and differences are taken wide and clamped into the range.
TEST_F(ScrollBarTest, ExtremeContentValuesClampInsteadOfOverflowing) {
    struct sCase {
        const char* name;
        const char* common;
        f32 holdX;  // the held button: minus at -20, plus at 120; 0 holds nothing
        i32 expected;
        f32 sliderX;
    };
    // A step of INT_MAX added to 5 clamps to 10. Subtracting INT_MIN on minus points upward, so it
    // also clamps to 10, while adding INT_MIN on plus clamps to 0. Over the full int range a value
    // of 0 sits at the middle, x = 50, and stepping up from INT_MAX stays at INT_MAX.
    const sCase cases[] = {
        {"plus with the largest step", "range = 0, 10\nvalue = 5\nstep = 2147483647\n", 120.0f, 10, 100.0f},
        {"minus with the most negative step", "range = 0, 10\nvalue = 5\nstep = -2147483648\n", -20.0f, 10,
         100.0f},
        {"plus with the most negative step", "range = 0, 10\nvalue = 5\nstep = -2147483648\n", 120.0f, 0, 0.0f},
        {"the whole int range", "range = -2147483648, 2147483647\nvalue = 0\n", 0.0f, 0, 50.0f},
        {"the whole range at its top", "range = -2147483648, 2147483647\nvalue = 2147483647\nstep = 9\n",
         120.0f, 2147483647, 100.0f},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        UI::cScrollBar* bar = makeBar(c.common);
        // A hold position of 0 means no button is pressed, so the row checks only the loaded value
        // and the slider's place.
        if (c.holdX != 0.0f) {
            pointAt(c.holdX, 0.0f);
            input->fire(CONTROL_LEFT_DOWN);
            frame();
            input->fire(CONTROL_LEFT_UP);
        }
        EXPECT_EQ(bar->getValue(), c.expected);
        EXPECT_FLOAT_EQ(bar->getSliderButton()->getPosition().x, c.sliderX);
        bar->disable();
        frame();
    }
}

TEST_F(ScrollBarTest, TrackbarModeHidesTheStepButtonsAndTheTrackStillClicks) {
    // In trackbar mode the minus button is hidden and the plus button is disabled and inactive;
    // only the slider remains.
    UI::cScrollBar* bar = makeBar("mode = trackbar\nrange = 0, 100\n");
    EXPECT_FALSE(bar->getMinusButton()->isVisible());
    EXPECT_FALSE(bar->getPlusButton()->isEnabled());
    EXPECT_FALSE(bar->getPlusButton()->isActive());
    EXPECT_TRUE(bar->getSliderButton()->isVisible());
    click(120.0f, 0.0f);  // where plus would be: past the track
    // With range 0 to 100 over 100 units, x maps directly to the value, so a click at 42 gives 42
    // and starts no drag.
    click(42.0f, 0.0f);
    EXPECT_EQ(bar->getValue(), 42);
    EXPECT_EQ(bar->getDragState(), UI::cScrollBar::DRAG_IDLE);
}

// A press on the slider starts a drag that follows every mouse move, even without a frame and off
// the track's rectangle. A left release, a cancel or disabling the bar each end the drag, and each
// fires dragEnded once.
TEST_F(ScrollBarTest, DragFollowsTheMouseAndEnds) {
    const char* endings[] = {"up", "cancel", "disable"};
    for (const char* ending : endings) {
        SCOPED_TRACE(ending);
        UI::cScrollBar* bar = makeBar("range = 0, 10\n");
        recorder = sBarRecorder();
        pointAt(0.0f, 0.0f);
        input->fire(CONTROL_LEFT_DOWN);
        frame();
        EXPECT_EQ(recorder.started, 1);
        EXPECT_EQ(bar->getDragState(), UI::cScrollBar::DRAG_SLIDER);
        input->mouse = sVector2(52.0f, 30.0f);  // off the track's rectangle: a drag still follows
        input->fireAxis(MOUSE_AXIS_X, 1);
        // x = 52 gives 5.2, which rounds to 5, even though y = 30 is off the track.
        EXPECT_EQ(bar->getValue(), 5);
        input->mouse = sVector2(88.0f, 0.0f);
        // A move reported on the Y axis updates the drag as well: x = 88 gives 8.8, which rounds
        // to 9.
        input->fireAxis(MOUSE_AXIS_Y, 1);
        EXPECT_EQ(bar->getValue(), 9);
        // The wheel axis does not end the drag.
        input->fireAxis(MOUSE_AXIS_WHEEL, 1);
        EXPECT_EQ(recorder.ended, 0);
        const std::string end = ending;
        if (end == "up") input->fire(CONTROL_LEFT_UP);
        if (end == "cancel") input->fire(CONTROL_LEFT_CANCEL);
        if (end == "disable") bar->disable();
        EXPECT_EQ(recorder.ended, 1);
        EXPECT_EQ(bar->getDragState(), UI::cScrollBar::DRAG_IDLE);
        input->mouse = sVector2(20.0f, 0.0f);
        input->fireAxis(MOUSE_AXIS_X, 1);
        // Once the drag has ended, mouse moves no longer change the value, which stays at 9.
        EXPECT_EQ(bar->getValue(), 9);
        if (end != "disable") input->fire(CONTROL_LEFT_UP);
        bar->disable();
        frame();
    }
}

}  // namespace
