// The mouse cursor over a back end that records what the desktop would be told: the look shown,
// hiding, and the clip rectangle. Cursor images are real PNG files served from memory.
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "UiFixture.h"
#include "core/FileManager.h"
#include "core/Prefs.h"
#include "host/HostCursor.h"
#include "MemoryFileManager.h"
#include "media/ResourceManagerFixture.h"
#include "platform/ImageFiles.h"
#include "platform/Platform.h"
#include "platform/TextureCreator.h"
#include "ui/Cursor.h"
#include "ui/Picture.h"

namespace {

// ---- the recording back end ----

struct sFakeCursor : Host::Cursor {
    // Each fake bumps the backend's shared `live` counter when made and drops it when destroyed,
    // so TearDown's check that `live` is zero shows that every desktop cursor the control made was
    // also deleted.
    sFakeCursor(std::string cursorName, int x, int y, int& live)
        : name(std::move(cursorName)), hotX(x), hotY(y), m_live(live) {
        ++m_live;
    }
    ~sFakeCursor() override { --m_live; }
    std::string name;
    int hotX, hotY;

private:
    // A reference into the recording backend's `live` counter, so every fake must be destroyed
    // while the backend still exists.
    int& m_live;
};

// The backend keeps the latest desktop state in `shown`, `hidden` and `clip`, and appends each
// call as text to `calls`, so tests can check both the result and whether a call was sent at all.
class cRecordingCursors : public Host::CursorBackend {
public:
    Host::Cursor* createSystemArrow() override { return new sFakeCursor("arrow", 0, 0, live); }
    // The bytes come in blue, green, red order, so the red, green and blue of the first pixel are
    // looked up against the colours that addImage registered; a colour no file was given comes
    // back named "?".
    Host::Cursor* createColorCursor(const std::uint8_t* bgra, int, int, int hotX, int hotY) override {
        // The images are solid: the first pixel names the file.
        auto found = namesByColour.find(std::make_tuple(bgra[2], bgra[1], bgra[0]));
        // The hotspot is stored as given so tests can compare it with the ini's hardware_hotspot
        // values.
        return new sFakeCursor(found != namesByColour.end() ? found->second : "?", hotX, hotY, live);
    }
    void setCursor(Host::Cursor* cursor) override {
        // A null cursor stands for the desktop's own pointer, and showing any cursor also clears
        // `hidden`.
        shown = cursor ? static_cast<sFakeCursor*>(cursor)->name : "desktop default";
        hidden = false;
        calls.push_back("set " + shown);
    }
    void hideCursor() override {
        hidden = true;
        calls.push_back("hide");
    }
    // The window and drawable sizes let the control scale its clip from back-buffer pixels to
    // window pixels; for example, a 512 x 384 window over a 1024 x 768 drawable halves every edge.
    bool getWindowSizes(int& w, int& h, int& dw, int& dh) override {
        w = windowSize.first;
        h = windowSize.second;
        dw = drawableSize.first;
        dh = drawableSize.second;
        return haveWindow;
    }
    // The rectangle is stored as "left,top,right,bottom" and the call always reports success.
    bool clipCursor(const Host::PointerRect& rect) override {
        clip = std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
               std::to_string(rect.bottom);
        calls.push_back("clip " + clip);
        return true;
    }
    void unclipCursor() override {
        clip.clear();
        calls.push_back("unclip");
    }

    // Filled by addImage: each image file's solid colour maps to the file's name, which is how
    // createColorCursor names the cursor it is handed.
    std::map<std::tuple<u8, u8, u8>, std::string> namesByColour;
    std::string shown;
    bool hidden = false;
    std::string clip;  // empty: not clipped
    std::vector<std::string> calls;
    // Both sizes start equal, so by default the clip reaches the backend unscaled.
    std::pair<int, int> windowSize{1024, 768};
    std::pair<int, int> drawableSize{1024, 768};
    // Returned by getWindowSizes as its success flag.
    bool haveWindow = true;
    int live = 0;
};

// ---- services around it ----

// Switches the window's activity as the window procedure does.
class cTestPlatform : public resourcefixture::cTestPlatform {
public:
    // `active` is set before the event fires, so listeners that read the platform's state already
    // see the new value.
    void setActive(bool on) {
        active = on;
        (on ? activateEvent : deactivateEvent).fire();
    }
};

// The offset is where the picture starts in the back buffer, which the clip is computed from;
// drawMode records what the right-button wireframe switch sets.
class cLetterboxGraphics : public uifixture::cRecordingGraphics {
public:
    // Returns the offset the test stored.
    sVector2 getOffset() const override { return offset; }
    i32 getDrawMode() const override { return drawMode; }
    void setDrawMode(i32 mode) override { drawMode = mode; }
    sVector2 offset;
    i32 drawMode = 0;
};

// Two sets and the arrows; set B names no software hotspots, and its active picture is odd-sized.
const char kCursorIni[] =
    "[COMMON]\ndeep=1000\n"
    "[SET_A]\n"
    "software_picture_normal=cursor/a_normal.png\nsoftware_hotspot_normal=3,4\nhardware_hotspot_normal=1,2\n"
    "software_picture_active=cursor/a_active.png\nsoftware_hotspot_active=0,0\n"
    "software_picture_pressed=cursor/a_pressed.png\nsoftware_hotspot_pressed=5,5\n"
    "[SET_B]\n"
    "software_picture_normal=cursor/b_normal.png\n"
    "software_picture_active=cursor/b_active.png\n"
    "software_picture_pressed=cursor/b_pressed.png\n"
    "[MISSING]\n"
    "software_picture_normal=cursor/a_normal.png\n"
    "software_picture_active=cursor/nowhere.png\n"
    "software_picture_pressed=cursor/a_pressed.png\n"
    "[SMALL]\n"
    "software_picture_normal=cursor/small.png\nsoftware_picture_active=cursor/small.png\n"
    "software_picture_pressed=cursor/small.png\n"
    "[BROKEN]\n"
    "software_picture_normal=cursor/broken.png\nsoftware_picture_active=cursor/broken.png\n"
    "software_picture_pressed=cursor/broken.png\n";

// One picture key per arrow name, for example "software_picture_l=cursor/arrow_l.png", matching
// the files SetUp registers for the same names.
std::string arrowsSection() {
    std::string text = "[ARROWS]\n";
    for (const char* name : UI::kCursorArrowNames)
        text += std::string("software_picture_") + name + "=cursor/arrow_" + name + ".png\n";
    return text;
}

class CursorTest : public uifixture::UiTest {
protected:
    // The fixture's graphics are replaced by the letterbox recorder; `letterbox` keeps a plain
    // pointer to it while `graphics` owns it.
    void SetUp() override {
        UiTest::SetUp();
        graphics.reset();
        letterbox = new cLetterboxGraphics();
        graphics.reset(letterbox);
        platform = std::make_unique<cTestPlatform>();
        prefs = std::make_unique<cPrefs>(false);
        files = std::make_unique<fuzzsupport::cMemoryFileManager>();
        creator = std::make_unique<cTextureCreator>(nullptr, false);
        // The recording backend is installed before any cursor exists and removed only after the
        // base TearDown has released the controls.
        Host::setCursorBackend(&backend);
        // Windowed by default, so creating a cursor clips nothing unless a test turns fullscreen
        // on.
        settings->values[{"Graphics", "fullscreen"}] = "0";
        for (const char* name : {"a_normal", "a_active", "a_pressed", "b_normal", "b_pressed"})
            addImage(std::string("cursor/") + name + ".png", 32, 32);
        // An odd-sized texture, so a set without software hotspots halves it by integer division:
        // 33 x 21 gives 16, 10.
        addImage("cursor/b_active.png", 33, 21);
        for (const char* name : UI::kCursorArrowNames) addImage(std::string("cursor/arrow_") + name + ".png", 32, 32);
        // The file itself is 20 x 20 pixels, so the hardware cursor's 32 x 32 size check rejects
        // it.
        addImage("cursor/small.png", 20, 20, 20);
        // These bytes are not a PNG, but the texture resource still exists at 32 x 32, so only
        // decoding the file can fail.
        putFile("cursor/broken.png", "not an image");
        resources->addTexture("cursor/broken.png", 32, 32);
    }
    void TearDown() override {
        // The base TearDown runs first so the cursor control is released before the live count is
        // checked.
        UiTest::TearDown();
        EXPECT_EQ(backend.live, 0) << "a cursor outlived the control";
        Host::setCursorBackend(nullptr);
        creator.reset();
        files.reset();
        prefs.reset();
        platform.reset();
    }

    void putFile(const std::string& name, const std::string& bytes) {
        // The key is converted from UTF-8 with LMH::String::fromUtf8, the same way the file
        // manager's lookups are keyed.
        files->files[LMH::String::fromUtf8(name)] = std::vector<u8>(bytes.begin(), bytes.end());
    }
    // A 32 x 32 file of one colour of its own; the texture resource of that name gets the size
    // given (the software look only reads the resource).
    void addImage(const std::string& name, i32 width, i32 height, u32 fileSize = 32) {
        // The colour is derived from how many images are already registered, so each file gets a
        // colour of its own: the first gets (1, 200, 10), the second (4, 195, 17), and so on.
        const u8 n = u8(backend.namesByColour.size());
        const u8 r = u8(1 + n * 3), g = u8(200 - n * 5), b = u8(10 + n * 7);
        putFile(name, imagefiles::makeSolidPng(fileSize, r, g, b));
        // Registering the colour lets the backend name a hardware cursor after the file its pixels
        // came from.
        backend.namesByColour[std::make_tuple(r, g, b)] = name;
        resources->addTexture(name, width, height);
    }

    UI::cCursor* makeCursor(bool arrows = true) {
        // cursor.ini is registered again on each call; without arrows the ARROWS section is left
        // out, so areArrowsLoaded reports false.
        resources->addIni("config/common/cursor.ini", kCursorIni + (arrows ? arrowsSection() : std::string()));
        iPlatformCursor* made = UI::createPlatformCursor();
        // The static_cast expects createPlatformCursor to hand back a cCursor; the pointer is kept
        // so seen() and the tests can reach it.
        return cursor = static_cast<UI::cCursor*>(made);
    }

    // What the player sees: the desktop pointer's look, or the picture's texture with the desktop
    // pointer hidden; both at once is a fault.
    std::string seen() const {
        // Checks the software picture first, because a visible picture must go with a hidden
        // desktop pointer.
        UI::cPicture* picture = cursor->getPicture();
        if (picture->isVisible()) {
            // Any other pairing comes back as a "both ..." string so the expectation fails and
            // shows both looks.
            if (!backend.hidden) return "both " + backend.shown + " and " + picture->getTextureName().toUtf8();
            return picture->getTextureName().toUtf8();
        }
        // With the picture hidden, the player sees the desktop's look, or nothing when the pointer
        // is hidden.
        return backend.hidden ? "nothing" : backend.shown;
    }

    // Owned by `graphics`; this plain pointer lets tests set the offset, size and draw mode.
    cLetterboxGraphics* letterbox = nullptr;
    std::unique_ptr<cTestPlatform> platform;
    std::unique_ptr<cPrefs> prefs;
    std::unique_ptr<fuzzsupport::cMemoryFileManager> files;
    std::unique_ptr<cTextureCreator> creator;
    // Declared as a fixture member, so it exists for the whole test, across every cursor made and
    // released.
    cRecordingCursors backend;
    // The last cursor made; it belongs to the control tree and is released through
    // UI::releaseControl.
    UI::cCursor* cursor = nullptr;
};

// ---- creation ----

TEST_F(CursorTest, IsMadeUnderTheRootOnceAndOnlyWithARoot) {
    // Without a root control, creating the cursor must throw with the message below.
    UI::setRootControl(nullptr);
    EXPECT_EQ(testsupport::messageOf([&] { UI::createPlatformCursor(); }),
              "The cursor can't be made before the root control is set.");
    UI::setRootControl(root());

    // A new cursor is a child of the root and the single iCursor instance, has no set chosen (-1),
    // and therefore shows the desktop's standard arrow.
    makeCursor();
    EXPECT_EQ(cursor->getParent(), root());
    EXPECT_EQ(iCursor::getInstance(), static_cast<iCursor*>(cursor));
    EXPECT_FALSE(cursor->isInheritTransform());
    EXPECT_FALSE(cursor->getPicture()->isTransformFlag(UI::TRANSFORM_CENTERED));
    EXPECT_EQ(cursor->getDeep(), 1000.0f) << "COMMON is loaded";
    EXPECT_TRUE(cursor->areArrowsLoaded());
    EXPECT_EQ(cursor->getCursorSet(), -1);
    EXPECT_EQ(seen(), "arrow");
    // A second cursor can't be made while the first exists.
    EXPECT_EQ(testsupport::messageOf([&] { UI::createPlatformCursor(); }), "Object already exists.");

    // Release destroys the desktop cursors and hides the pointer at once, but the instance is
    // cleared only when pending releases are flushed.
    UI::releaseControl(cursor);
    EXPECT_EQ(backend.live, 0) << "release destroys the desktop cursors";
    EXPECT_TRUE(backend.hidden);
    UI::flushPendingReleases();
    EXPECT_EQ(iCursor::getInstance(), nullptr);
}

TEST_F(CursorTest, ModeComesFromTheInputSetting) {
    // The Input hardware_cursor setting chooses hardware mode when the cursor is created.
    settings->values[{"Input", "hardware_cursor"}] = "1";
    EXPECT_TRUE(makeCursor()->isHardware());
}

// ---- the look per frame ----

TEST_F(CursorTest, EachFrameShowsTheLookOfTheWantedStateInBothModes) {
    // One frame's worth of input: the set to select, left press or release, hover, arrow
    // direction, and the look expected afterwards.
    struct sStep {
        const char* what;
        i32 set;
        bool press, release, hover;
        sVector2 arrow;
        const char* look;  // "arrow" for the standard arrow, else the image under "cursor/"
    };
    // Read in order: a press keeps "pressed" even while hovered, until release; an arrow overrides
    // the press for one frame only, because the direction is reset after each update.
    const sStep steps[] = {
        {"no set: the standard arrow", -1, false, false, false, sVector2(), "arrow"},
        {"no set even with an arrow wanted", -1, false, false, false, sVector2(1, 0), "arrow"},
        {"set 0 selected", 0, false, false, false, sVector2(), "a_normal"},
        {"hovered this frame", 0, false, false, true, sVector2(), "a_active"},
        {"not hovered again", 0, false, false, false, sVector2(), "a_normal"},
        {"left pressed", 0, true, false, false, sVector2(), "a_pressed"},
        {"still held, hovered too", 0, false, false, true, sVector2(), "a_pressed"},
        {"an arrow wins over the press", 0, false, false, false, sVector2(3, 0), "arrow_l"},
        {"the arrow is gone next frame", 0, false, false, false, sVector2(), "a_pressed"},
        {"released", 0, false, true, false, sVector2(), "a_normal"},
        {"another set", 1, false, false, false, sVector2(), "b_normal"},
    };
    // The same steps run in both modes; each pass releases and flushes its cursor, so the next
    // makeCursor doesn't throw "Object already exists.".
    for (bool hardware : {false, true}) {
        SCOPED_TRACE(hardware ? "hardware" : "software");
        makeCursor();
        cursor->loadCursorSet(0, LMH::String("SET_A"));
        cursor->loadCursorSet(1, LMH::String("SET_B"));
        cursor->setHardware(hardware);
        for (const sStep& step : steps) {
            cursor->setCursorSet(step.set);
            if (step.press) input->fire(CONTROL_LEFT_DOWN);
            if (step.release) input->fire(CONTROL_LEFT_UP);
            if (step.hover) input->setCursorActive(true);
            cursor->setArrowDirection(step.arrow);
            frame();
            const std::string look = step.look;
            // Image looks are named by file, so "a_normal" is expected as "cursor/a_normal.png".
            const std::string want = look == "arrow" ? look : "cursor/" + look + ".png";
            EXPECT_EQ(seen(), want) << step.what;
            // Hover and the arrow direction are cleared by each update, which is why each step has
            // to set them again.
            EXPECT_FALSE(input->cursorActive) << "cleared after each update: " << step.what;
            EXPECT_EQ(cursor->getArrowDirection(), sVector2()) << step.what;
        }
        UI::releaseControl(cursor);
        UI::flushPendingReleases();
    }
}

// Once the first frame has sent the look, frames with nothing changed must send no calls to the
// desktop at all.
TEST_F(CursorTest, TheLookIsSentOnlyWhenItChanges) {
    makeCursor();
    cursor->loadCursorSet(0, LMH::String("SET_A"));
    cursor->setHardware(true);
    cursor->setCursorSet(0);
    frame();
    backend.calls.clear();
    frame();
    frame();
    EXPECT_TRUE(backend.calls.empty());
    // Switching the mode changes the pointer at the next update.
    cursor->setHardware(false);
    frame();
    EXPECT_EQ(seen(), "cursor/a_normal.png");
    cursor->setHardware(true);
    frame();
    EXPECT_EQ(seen(), "cursor/a_normal.png");
    EXPECT_FALSE(cursor->getPicture()->isVisible());
}

// Both hide and disable leave nothing on screen, and show and enable each bring back the set's
// look.
TEST_F(CursorTest, HiddenOrDisabledShowsNoPointerAndComesBackWhenShown) {
    makeCursor();
    cursor->loadCursorSet(0, LMH::String("SET_A"));
    cursor->setCursorSet(0);
    cursor->setHardware(true);
    frame();
    ASSERT_EQ(seen(), "cursor/a_normal.png");

    cursor->hide();
    frame();
    EXPECT_FALSE(cursor->isVisible());
    EXPECT_EQ(seen(), "nothing");
    cursor->show();
    frame();
    EXPECT_EQ(seen(), "cursor/a_normal.png");

    cursor->disable();
    frame();
    EXPECT_EQ(seen(), "nothing");
    cursor->enable();
    frame();
    EXPECT_EQ(seen(), "cursor/a_normal.png");
}

// While the window is inactive, a mouse move shows the standard arrow at once, without waiting for
// a frame.
TEST_F(CursorTest, MouseMovesReapplyWhileActiveAndShowTheArrowWhileInactive) {
    makeCursor();
    cursor->loadCursorSet(0, LMH::String("SET_A"));
    cursor->setCursorSet(0);
    cursor->setHardware(true);
    frame();
    platform->active = false;
    cursor->onMouseMove();
    EXPECT_EQ(seen(), "arrow");
    platform->active = true;
    // Once active again, the move itself sends nothing; the next frame sends the set's look once,
    // although that look is the same as before the window went inactive.
    cursor->onMouseMove();
    backend.calls.clear();
    frame();
    EXPECT_EQ(backend.calls, std::vector<std::string>{"set cursor/a_normal.png"});
}

// ---- arrows ----

TEST_F(CursorTest, ArrowsArePickedBySignsOfTheDirection) {
    // Only the signs count: positive x picks "l" and negative x "r", positive y "u" and negative y
    // "d", so (-2, 5) gives "ur" and (1, 9) gives "ul".
    const struct {
        sVector2 direction;
        const char* arrow;
    } cases[] = {
        {sVector2(0, 1), "u"},     {sVector2(-2, 5), "ur"}, {sVector2(-0.5f, 0), "r"}, {sVector2(-1, -1), "dr"},
        {sVector2(0, -2), "d"},    {sVector2(4, -1), "dl"}, {sVector2(3, 0), "l"},     {sVector2(1, 9), "ul"},
    };
    // A zero direction maps to no arrow.
    EXPECT_EQ(UI::cursorArrowFor(sVector2()), -1);
    for (bool hardware : {false, true}) {
        makeCursor();
        cursor->loadCursorSet(0, LMH::String("SET_A"));
        cursor->setCursorSet(0);
        cursor->setHardware(hardware);
        for (const auto& c : cases) {
            cursor->setArrowDirection(c.direction);
            frame();
            EXPECT_EQ(seen(), std::string("cursor/arrow_") + c.arrow + ".png")
                << c.direction.x << ", " << c.direction.y << (hardware ? " hardware" : " software");
            // While an arrow is shown, the cursor reports no state (-1).
            EXPECT_EQ(cursor->getCurrentState(), -1);
        }
        UI::releaseControl(cursor);
        UI::flushPendingReleases();
    }
}

// Without the ARROWS section, a direction is ignored and the set's normal look stays.
TEST_F(CursorTest, WithoutArrowsADirectionIsIgnored) {
    makeCursor(false);
    EXPECT_FALSE(cursor->areArrowsLoaded());
    cursor->loadCursorSet(0, LMH::String("SET_A"));
    cursor->setCursorSet(0);
    cursor->setArrowDirection(sVector2(1, 0));
    frame();
    EXPECT_EQ(seen(), "cursor/a_normal.png");
}

// ---- sets ----

TEST_F(CursorTest, AnUnknownSetFallsBackToTheLowestLoadedAndNoneToTheStandardArrow) {
    // Selecting set 0 before any set is loaded gives the standard arrow, with the picture hidden.
    for (bool hardware : {false, true}) {
        SCOPED_TRACE(hardware ? "hardware" : "software");
        makeCursor();
        cursor->setHardware(hardware);
        cursor->setCursorSet(0);
        frame();
        EXPECT_EQ(seen(), "arrow") << "no set loaded";
        EXPECT_FALSE(cursor->getPicture()->isVisible());

        // The ids are loaded out of order on purpose: the unknown id 9 falls back to the lowest
        // loaded id, 3, which holds SET_B.
        cursor->loadCursorSet(7, LMH::String("SET_A"));
        cursor->loadCursorSet(3, LMH::String("SET_B"));
        cursor->setCursorSet(9);
        frame();
        EXPECT_EQ(seen(), "cursor/b_normal.png") << "the lowest id, 3";
        cursor->setCursorSet(7);
        frame();
        EXPECT_EQ(seen(), "cursor/a_normal.png");
        // Loading again under the same id replaces the set and its cursors.
        cursor->loadCursorSet(7, LMH::String("SET_B"));
        frame();
        EXPECT_EQ(seen(), "cursor/b_normal.png");
        // 15 = one standard arrow, eight arrow cursors, and three states for each of the two
        // loaded sets.
        EXPECT_EQ(backend.live, 1 + 8 + 3 + 3) << "the default pointer, the arrows and two sets";
        UI::releaseControl(cursor);
        UI::flushPendingReleases();
    }
}

// SET_A gives its software hotspots in the ini; SET_B gives none, so each hotspot is half the
// texture size: 32 x 32 gives 16, 16.
TEST_F(CursorTest, HotspotsAreReadOrHalfThePictureSize) {
    makeCursor();
    cursor->loadCursorSet(0, LMH::String("SET_A"));
    cursor->loadCursorSet(1, LMH::String("SET_B"));
    const struct {
        i32 set, state;
        sVector2 hotSpot;
    } cases[] = {
        {0, 0, sVector2(3, 4)}, {0, 1, sVector2(0, 0)}, {0, 2, sVector2(5, 5)},
        {1, 0, sVector2(16, 16)}, {1, 1, sVector2(16, 10)},  // 33 x 21 halved by integer division
    };
    for (const auto& c : cases)
        EXPECT_EQ(cursor->getSoftwareCursor(c.set, c.state)->hotSpot, c.hotSpot) << c.set << "/" << c.state;
    // Arrows name no hotspot either, so the 32 x 32 arrow picture gives 16, 16.
    EXPECT_EQ(cursor->getSoftwareArrow(0).hotSpot, sVector2(16, 16));

    // The hardware cursor for set 0, state 0 is made from the same picture file, but with
    // hardware_hotspot_normal (1, 2) rather than the software hotspot (3, 4).
    const UI::cCursor::sHardwareCursor* hardware = cursor->getHardwareCursor(0, 0);
    ASSERT_NE(hardware, nullptr);
    const sFakeCursor* made = static_cast<const sFakeCursor*>(hardware->cursor);
    EXPECT_EQ(made->name, "cursor/a_normal.png") << "the software picture is the image file";
    EXPECT_EQ(made->hotX, 1);
    EXPECT_EQ(made->hotY, 2);

    // The picture's hotspot lands on the mouse.
    input->mouse = sVector2(200, 150);
    cursor->setCursorSet(0);
    frame();
    EXPECT_EQ(cursor->getPosition(), sVector2(200, 150));
    EXPECT_EQ(cursor->getPicture()->getPosition(), sVector2(-3, -4));
    // Uncentred, the 32 x 32 quad's centre sits half its size past its top-left corner.
    EXPECT_EQ(cursor->getPicture()->getWorldPosition(), sVector2(197 + 16, 146 + 16));
}

// Each bad section is loaded into id 0, which already holds SET_A; each must throw, make no
// lasting desktop cursor, and leave SET_A in place.
TEST_F(CursorTest, BadImagesThrowAndKeepTheSetLoadedBefore) {
    makeCursor();
    cursor->loadCursorSet(0, LMH::String("SET_A"));
    // The live count with SET_A and the arrows loaded; each failed load must return to exactly
    // this number.
    const int live = backend.live;
    const struct {
        const char* section;
        const char* message;
    } cases[] = {
        {"MISSING", "Can't load cursor from file cursor/nowhere.png"},
        {"SMALL", "The cursor texture must be in TF_BGRA_8 format and 32x32 pixels in size."},
        {"BROKEN", "Can't load the cursor from file 'cursor/broken.png'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(testsupport::messageOf([&] { cursor->loadCursorSet(0, LMH::String(c.section)); }), c.message);
        EXPECT_EQ(backend.live, live) << c.section << ": no cursor left behind";
    }
    EXPECT_EQ(cursor->getSoftwareCursor(0, 0)->texture.toUtf8(), "cursor/a_normal.png");
}

// 16-bit colour is switched on through both the Graphics colorbit setting and a texture creator
// rebuilt with its flag set to true.
TEST_F(CursorTest, SixteenBitColourDoesNotSpoilCursorImages) {
    settings->values[{"Graphics", "colorbit"}] = "16";
    creator.reset();
    creator = std::make_unique<cTextureCreator>(nullptr, true);
    makeCursor();
    cursor->loadCursorSet(0, LMH::String("SET_A"));
    // The 32 x 32 cursor files must still give desktop cursors with 16-bit colour on.
    EXPECT_NE(cursor->getHardwareCursor(0, 0)->cursor, nullptr);
    // Padded up to a power of two a small image would pass the size check; it must not.
    EXPECT_EQ(testsupport::messageOf([&] { cursor->loadCursorSet(1, LMH::String("SMALL")); }),
              "The cursor texture must be in TF_BGRA_8 format and 32x32 pixels in size.");
}

// ---- clip ----

TEST_F(CursorTest, FullscreenClipsToThePictureWhileActive) {
    // Each case gives the Graphics fullscreen setting, the preference that overrides it, the
    // window and drawable sizes, and the expected clip, where empty means not clipped.
    const struct {
        const char* what;
        const char* setting;  // "Graphics"/"fullscreen"; null: absent (fullscreen)
        const char* preference;
        std::pair<int, int> window, drawable;
        const char* clip;
    } cases[] = {
        {"windowed", "0", nullptr, {1024, 768}, {1024, 768}, ""},
        {"fullscreen by default", nullptr, nullptr, {1024, 768}, {1024, 768}, "10,20,1014,748"},
        {"the preference wins", "0", "1", {1024, 768}, {1024, 768}, "10,20,1014,748"},
        {"the preference wins the other way", "1", "0", {1024, 768}, {1024, 768}, ""},
        {"a high-density drawable", "1", nullptr, {512, 384}, {1024, 768}, "5,10,507,374"},
    };
    // The fractional offset is cut to whole pixels: (10.9, 20.2) gives a left and top of 10, 20,
    // and the right and bottom are the 1024 x 768 size minus the offset, 1014 and 748; a half-size
    // window halves these to 5, 10, 507, 374.
    letterbox->offset = sVector2(10.9f, 20.2f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.setting) {
            settings->values[{"Graphics", "fullscreen"}] = c.setting;
        } else {
            settings->values.erase({"Graphics", "fullscreen"});
        }
        if (c.preference) {
            prefs->setString(LMH::String("Graphics::fullscreen"), LMH::String(c.preference), -1);
        } else {
            prefs->removeKey(LMH::String("Graphics::fullscreen"), -1);
        }
        backend.windowSize = c.window;
        backend.drawableSize = c.drawable;
        // A marker value: the windowed case expects "" rather than "not asked", so creating a
        // windowed cursor actually unclips.
        backend.clip = "not asked";
        makeCursor();
        EXPECT_EQ(backend.clip, c.clip) << "at creation";
        // Deactivation unclips and activation clips again, through the platform's events.
        platform->setActive(false);
        EXPECT_EQ(backend.clip, "") << "released on deactivation";
        platform->setActive(true);
        EXPECT_EQ(backend.clip, c.clip) << "again on activation";
        UI::releaseControl(cursor);
        // Release unclips at once, before pending releases are flushed.
        EXPECT_EQ(backend.clip, "") << "released with the cursor";
        UI::flushPendingReleases();
        // Nothing is subscribed any more.
        backend.clip = "untouched";
        platform->setActive(true);
        EXPECT_EQ(backend.clip, "untouched");
    }
}

TEST_F(CursorTest, ADeviceResetClipsToTheNewPicture) {
    settings->values[{"Graphics", "fullscreen"}] = "1";
    makeCursor();
    // With fullscreen on and no offset, the clip covers the whole 1024 x 768 picture.
    EXPECT_EQ(backend.clip, "0,0,1024,768");
    letterbox->offset = sVector2(128, 0);
    letterbox->size = sPoint(1280, 720);
    // A device reset recomputes the clip from the new offset and size: 128 to 1280 - 128 = 1152
    // across and 0 to 720 down.
    letterbox->deviceRestoredEvent.fire();
    EXPECT_EQ(backend.clip, "128,0,1152,720");
}

// ---- the debug wireframe switch ----

TEST_F(CursorTest, TheRightButtonSwitchesWireframeOnlyWithBothDebugSettings) {
    // Wireframe is on while the right button is held only when both debug settings are "1";
    // releasing the button always returns to draw mode 0.
    const struct {
        const char* features;
        const char* wireframe;
        i32 whileHeld;
    } cases[] = {{"1", "1", 1}, {"1", "0", 0}, {"0", "1", 0}, {"", "", 0}};
    makeCursor();
    for (const auto& c : cases) {
        settings->values[{"Debug", "enable_debug_features"}] = c.features;
        settings->values[{"Debug", "mouse_wireframe"}] = c.wireframe;
        input->fire(CONTROL_RIGHT_DOWN);
        EXPECT_EQ(letterbox->drawMode, c.whileHeld) << c.features << c.wireframe;
        input->fire(CONTROL_RIGHT_UP);
        EXPECT_EQ(letterbox->drawMode, 0);
    }
    // Disabling the cursor removes its left and right button handlers from the input.
    cursor->disable();
    EXPECT_EQ(input->handlerCount(CONTROL_LEFT_DOWN), 0u);
    EXPECT_EQ(input->handlerCount(CONTROL_RIGHT_DOWN), 0u);
}

// ---- the window conversion itself ----

TEST(CursorClipConversion, ScalesEachAxisAndLeavesUnknownSizesAlone) {
    // Back-buffer coordinates for a 1024 x 768 drawable.
    Host::PointerRect rect;
    rect.left = 11;
    rect.top = 20;
    rect.right = 1013;
    rect.bottom = 748;
    // A 512 x 384 window halves each edge: 11 becomes 6 and 1013 becomes 507, so in both these
    // cases a half pixel goes up.
    const Host::PointerRect half = Host::backBufferToWindow(rect, 512, 384, 1024, 768);
    EXPECT_EQ(std::make_tuple(half.left, half.top, half.right, half.bottom), std::make_tuple(6, 10, 507, 374));
    // Zero sizes leave the rectangle as it was rather than scaling it.
    const Host::PointerRect same = Host::backBufferToWindow(rect, 0, 0, 0, 0);
    EXPECT_EQ(std::make_tuple(same.left, same.top, same.right, same.bottom), std::make_tuple(11, 20, 1013, 748));
}

}  // namespace
