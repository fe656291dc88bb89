/*
 * Each test builds every service fresh in UiTest::SetUp, after capturing the log, and then a
 * parentless root control that is shown, enabled, activated and set as the toolkit's root.
 * TearDown clears the root, releases it and flushes pending releases, checks that the draw set is
 * empty, and only then destroys the services in the reverse order of their creation. frame() moves
 * the clock, runs the update pass, clears the recorded sprites and runs the draw pass, so
 * `graphics->sprites` holds only the latest draw pass. The fake input owns every handler it keeps,
 * and removes one by `equals` against a key object that it deletes.
 */
#pragma once
// The services the toolkit calls, made up in memory: graphics that records every sprite, input
// whose pointer and held buttons the test sets and whose handlers it fires, a clock the test
// moves, resources (textures of given sizes, ini documents from text) and settings from a table.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "UiFakes.h"
#include "core/Device.h"
#include "core/Exception.h"
#include "core/Format.h"
#include "core/Ini.h"
#include "core/Matrix3.h"
#include "core/Rect.h"
#include "core/Time.h"
#include "media/ResourceManager.h"
#include "platform/Graphics.h"
#include "platform/GraphicsFixture.h"
#include "platform/Input.h"
#include "platform/Texture.h"
#include "ui/Control.h"
#include "ui/UIPasses.h"

namespace uifixture {

// One drawSprite call as the graphics service saw it.
struct sDrawnSprite {
    // Copied from the sprite source; the record does not own the texture.
    const cTexture* texture = nullptr;
    u32 addressU = 0;
    u32 addressV = 0;
    u32 flags = 0;
    sRect rect;
    sMatrix3 matrix;
    sColor color;
};

// Reports a fixed size with no offset and identity coordinate mappings; it records only
// drawSprite, drawSprites and addDebugLine calls and counts requestReset, while the other calls do
// nothing.
class cRecordingGraphics : public iGraphics {
public:
    u32 getWidth() const override { return u32(size.x); }
    u32 getHeight() const override { return u32(size.y); }
    sPoint getSize() const override { return size; }
    u32 getBackBufferWidth() const override { return u32(size.x); }
    u32 getBackBufferHeight() const override { return u32(size.y); }
    sPoint getBackBufferSize() const override { return size; }
    bool isFullscreen() override { return false; }
    bool canWindowFitDesktop() override { return fitsDesktop; }
    bool isWidescreen() const override { return false; }
    f32 getScale() const override { return scale; }
    sVector2 getOffset() const override { return sVector2(); }
    sPoint screenToClient(const sPoint& point) const override { return point; }
    sPoint logicalToBackBuffer(const sPoint& point) const override { return point; }
    sPoint getMaxTextureSize() const override { return sPoint(4096, 4096); }
    void requestReset() override { ++resets; }
    void beginFrame() override {}
    void present() override {}
    void lockBatch() override {}
    void unlockBatch() override {}
    void drawSprite(const sSpriteSource& source, const sSpriteGeometry& geometry) override {
        sDrawnSprite sprite;
        sprite.texture = source.texture;
        sprite.addressU = source.addressU;
        sprite.addressV = source.addressV;
        sprite.flags = source.flags;
        sprite.rect = sRect(geometry.x0, geometry.y0, geometry.x1, geometry.y1);
        // A geometry without a transform leaves the recorded matrix default-constructed.
        if (geometry.transform) sprite.matrix = *geometry.transform;
        sprite.color = sColor(geometry.r, geometry.g, geometry.b, geometry.a);
        sprites.push_back(sprite);
    }
    void drawPolygon(const sSpriteSource&, const sSpriteInstance*, u32) override {}
    // Each entry goes through drawSprite, so a batch appears in `sprites` as one record per entry,
    // in list order.
    void drawSprites(const sSpriteSource& source, const sSpriteGeometry* list, u32 count) override {
        for (u32 i = 0; i < count; ++i) drawSprite(source, list[i]);
    }
    void addDebugPoints(const sVector2&, u32) override {}
    void addDebugLine(const sVector2& from, const sVector2& to, u32 color) override {
        lines.push_back({from, to, color});
    }
    i32 getDrawMode() const override { return 0; }
    void setDrawMode(i32) override {}
    void setSkipPresent() override {}
    void requestUnscaledFrame() override {}
    // Returns whatever the test has put in `capture`; nothing is read back.
    const sFrameCapture& saveTexture() override { return capture; }
    u32 getBatchCount() const override { return 0; }
    u32 getTriangleCount() const override { return 0; }
    // Counts down the budget: with drawStatesToPrepare = 2, the calls answer true, true, false,
    // and preparedDrawStates ends at 2.
    bool prepareNextDrawState() override {
        if (drawStatesToPrepare == 0) return false;
        --drawStatesToPrepare;
        ++preparedDrawStates;
        if (onPrepareDrawState) onPrepareDrawState();
        return true;
    }

    struct sLine {
        sVector2 from, to;
        u32 color;
    };
    sPoint size{1024, 768};
    f32 scale = 1.0f;
    bool fitsDesktop = true;
    i32 resets = 0;
    // prepareNextDrawState answers true this many times, calling onPrepareDrawState each time.
    u32 drawStatesToPrepare = 0;
    u32 preparedDrawStates = 0;
    std::function<void()> onPrepareDrawState;
    std::vector<sDrawnSprite> sprites;
    std::vector<sLine> lines;
    sFrameCapture capture;
};

// Takes ownership of every handler passed in; key and gesture handlers are deleted at once and so
// are never called.
class cFakeInput : public iInput {
public:
    // A null handler is ignored; one code may hold several handlers, which fire in the order they
    // were added.
    void addButtonHandler(u32 code, ButtonHandler* handler) override {
        if (handler) buttons[code].emplace_back(handler);
    }
    void removeButtonHandler(u32 code, ButtonHandler* key) override { removeFrom(buttons[code], key); }
    void clearButtonHandlers(u32 code) override { buttons[code].clear(); }
    void addKeyHandler(KeyHandler* handler) override { delete handler; }
    void removeKeyHandler(KeyHandler* key) override { delete key; }
    void addAxisHandler(AxisHandler* handler) override {
        if (handler) axes.emplace_back(handler);
    }
    void removeAxisHandler(AxisHandler* key) override { removeFrom(axes, key); }
    // Only one focused char handler is kept: a new one replaces and deletes the previous one,
    // while unfocused ones accumulate.
    void addCharHandler(CharHandler* handler, bool focused) override {
        if (!handler) return;
        if (focused) {
            focusedChar.reset(handler);
        } else {
            plainChars.emplace_back(handler);
        }
    }
    void removeCharHandler(CharHandler* key, bool focused) override {
        // A focused removal drops the current focused handler whatever the key is, without
        // comparing them.
        if (focused) {
            delete key;
            focusedChar.reset();
        } else {
            removeFrom(plainChars, key);
        }
    }
    void addGestureHandler(GestureHandler* handler) override { delete handler; }
    void removeGestureHandler(GestureHandler* key) override { delete key; }
    void flush() override {}
    bool isButtonDown(u32 code) const override { return held.count(code) != 0; }
    // Keys share the `held` set with buttons, offset by CONTROL_KEY_UP, so a test marks key k as
    // held by inserting CONTROL_KEY_UP + k.
    bool isKeyDown(u32 keyCode) const override { return held.count(CONTROL_KEY_UP + keyCode) != 0; }
    u8 getKeyFlag(u32) const override { return 0; }
    const LMH::String& getKeyName(u32) const override { return LMH::String::empty(); }
    // Only the focused char handler counts; `plainChars` are ignored here.
    bool hasCharHandlers() override { return focusedChar != nullptr; }
    sVector2 getMousePosition() const override { return mouse; }
    void setCursorActive(bool on) override { cursorActive = on; }
    bool isCursorActive() const override { return cursorActive; }
    void enable() override {}
    void disable() override {}
    void disableMouse() override {}
    void enableMouse() override {}
    bool isMouseEnabled() const override { return true; }
    void resumeDevices() override {}

    // Fires the handlers of a code, as the service does for a key or button change.
    void fire(u32 code) {
        // Raw pointers are snapshotted first, so handlers added during this call are not fired by
        // it and the loop never walks a vector being changed.
        std::vector<ButtonHandler*> now;
        for (const std::unique_ptr<ButtonHandler>& handler : buttons[code]) now.push_back(handler.get());
        // A handler may remove others (a button disabled by a click unsubscribes): those are
        // gone and not called.
        for (ButtonHandler* handler : now)
            if (holds(buttons[code], handler)) handler->invoke();
    }
    // Same snapshot-and-recheck rule as fire, over the axis handlers.
    void fireAxis(eMouseAxis axis, int value) {
        std::vector<AxisHandler*> now;
        for (const std::unique_ptr<AxisHandler>& handler : axes) now.push_back(handler.get());
        for (AxisHandler* handler : now)
            if (holds(axes, handler)) handler->invoke(axis, value);
    }
    void typeChar(int unit) {
        // Only the focused handler receives typed units; with none, the unit is dropped.
        if (focusedChar) focusedChar->invoke(unit);
    }
    // Uses operator[], so asking about an unseen code adds an empty entry for it.
    std::size_t handlerCount(u32 code) { return buttons[code].size(); }

    sVector2 mouse;
    std::set<u32> held;
    bool cursorActive = false;
    std::map<u32, std::vector<std::unique_ptr<ButtonHandler>>> buttons;
    std::vector<std::unique_ptr<AxisHandler>> axes;
    std::unique_ptr<CharHandler> focusedChar;
    std::vector<std::unique_ptr<CharHandler>> plainChars;

private:
    // Matches by address, which is how fire tells whether a snapshotted handler is still
    // registered.
    template <class D>
    static bool holds(const std::vector<std::unique_ptr<D>>& list, const D* handler) {
        for (const std::unique_ptr<D>& entry : list)
            if (entry.get() == handler) return true;
        return false;
    }
    template <class D>
    static void removeFrom(std::vector<std::unique_ptr<D>>& list, D* key) {
        // The key is owned here and deleted on return whether or not it matched; only the first
        // entry that `equals` it is erased, and a null key erases nothing.
        std::unique_ptr<D> owned(key);
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (key && key->equals(*list[i])) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
};

// Every service of the toolkit, made fresh for each test. Controls a test makes belong to the
// tree: make them under root() (or release them yourself); TearDown releases the root and flushes.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::captureLog();
        settings = std::make_unique<graphicsfixture::cTableSettings>();
        device = std::make_unique<cDevice>();
        graphics = std::make_unique<cRecordingGraphics>();
        input = std::make_unique<cFakeInput>();
        time = std::make_unique<cManualTime>();
        resources = std::make_unique<cFakeResources>();
        // The root is a raw pointer owned by the toolkit's release mechanism, not by a smart
        // pointer.
        rootControl = new UI::cControl(nullptr);
        rootControl->show();
        rootControl->enable();
        rootControl->activate();
        UI::setRootControl(rootControl);
    }
    void TearDown() override {
        // The root is unset before it is released, and pending releases are flushed while every
        // service still exists, because releasing controls may call into them.
        UI::setRootControl(nullptr);
        UI::releaseControl(rootControl);
        UI::flushPendingReleases();
        // Checked only after the flush, since releases can be deferred until then.
        EXPECT_EQ(UI::getDrawSetSize(), 0u) << "a control outlived the test in the draw set";
        // Services go in the reverse order of SetUp.
        resources.reset();
        time.reset();
        input.reset();
        graphics.reset();
        device.reset();
        settings.reset();
    }

    UI::cControl* root() { return rootControl; }
    // The draw set's size without the root, which the fixture keeps shown.
    std::size_t filedBelowRoot() const { return UI::getDrawSetSize() - (rootControl->isInDrawSet() ? 1 : 0); }
    // One frame: the clock moves, the update pass runs, the recorded sprites are cleared and the
    // draw pass runs.
    void frame(u32 milliseconds = 16) {
        time->step(milliseconds);
        UI::updateAll();
        // Cleared after the update pass, so anything drawn during update is discarded and only
        // this frame's draw pass remains.
        graphics->sprites.clear();
        UI::drawAll();
    }

    std::unique_ptr<graphicsfixture::cTableSettings> settings;
    std::unique_ptr<cDevice> device;
    std::unique_ptr<cRecordingGraphics> graphics;
    std::unique_ptr<cFakeInput> input;
    std::unique_ptr<cManualTime> time;
    std::unique_ptr<cFakeResources> resources;
    UI::cControl* rootControl = nullptr;
};

// Each edge of the rectangle, as floats.
inline void expectRect(const sRect& rect, f32 left, f32 top, f32 right, f32 bottom) {
    // EXPECT rather than ASSERT, so every mismatched edge is reported and not just the first.
    EXPECT_FLOAT_EQ(rect.left, left);
    EXPECT_FLOAT_EQ(rect.top, top);
    EXPECT_FLOAT_EQ(rect.right, right);
    EXPECT_FLOAT_EQ(rect.bottom, bottom);
}

}  // namespace uifixture
