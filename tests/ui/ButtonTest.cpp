// UI::iButton through the picture button: the state machine over scripted pointer sequences, the
// listeners and sounds, what drops a pending press, the cursor flag, the ini keys, the hit shape's
// debug outline and the choice of kind by UI::createButton. Then what the picture button adds:
// its state textures, sizing from picture and caption, and copies.
#include <string>
#include <vector>

#include "ButtonFixture.h"
#include "TestSupport.h"
#include "ui/CloudButton.h"
#include "ui/Picture.h"
#include "ui/PictureButton.h"
#include "ui/Text.h"

namespace {

using buttonfixture::joined;
using buttonfixture::playedSounds;
using testsupport::messageOf;

// Ini keys for a plain 40 x 20 button with distinct sound names, so each hook call can be told
// apart: "hover" is the hover sound and "press" the pressed one. The rectangle is centred on (100,
// 100), so "in" lands at its centre and "out" at (400, 400) is far outside.
const char kPlain[] =
    "button_type = button\nsize = 40, 20\nsound_active = hover\nsound_pressed = press\n";

class ButtonStateTest : public buttonfixture::ButtonTest {
protected:
    // Each call builds a fresh button under the root and subscribes the one shared recorder, so
    // any loop that makes several buttons must clear recorder.events between them.
    UI::iButton* plain() {
        UI::iButton* button = make(kPlain);
        recorder.listen(button);
        return button;
    }
};

// ---- the state machine ----

struct sScript {
    // The words handed to run(), executed in order against the fixture's fake input.
    const char* script;
    // The listener calls expected, joined with single spaces; an empty string means no listener
    // ran.
    const char* events;
    // The sound names the hook received during the script, joined the same way.
    const char* sounds;
    // The state getState() must report once the whole script has run.
    u32 finalState;
};

TEST_F(ButtonStateTest, ScriptedSequences) {
    const sScript scripts[] = {
        // A press taken away and let go outside: no click.
        {"in down out up", "press release", "hover press", UI::BUTTON_STATE_NORMAL},
        // Still showing pressed, but the pointer is no longer over it at the release.
        {"in down jump up", "press release", "hover press", UI::BUTTON_STATE_NORMAL},
        // Back over the button the press shows again (with its sound) and the release clicks;
        // the hover after it is silent.
        {"in down out in up", "press release click", "hover press press", UI::BUTTON_STATE_HOVER},
        {"in down up", "press release click", "hover press", UI::BUTTON_STATE_HOVER},
        // After a click, moving on the button plays no hover sound again.
        {"in down up in frame", "press release click", "hover press", UI::BUTTON_STATE_HOVER},
        // A press that began elsewhere: nothing to release.
        {"out down in up", "", "hover", UI::BUTTON_STATE_HOVER},
        // A cancelled press calls nobody, and a later release finds nothing held.
        {"in down cancel up", "press", "hover press", UI::BUTTON_STATE_HOVER},
        {"in down out cancel in", "press", "hover press hover", UI::BUTTON_STATE_HOVER},
        // Pressed outside the button: nothing at all.
        {"out down up", "", "", UI::BUTTON_STATE_NORMAL},
    };
    // Each script gets its own button, so no state carries over from the previous script.
    for (const sScript& s : scripts) {
        SCOPED_TRACE(s.script);
        UI::iButton* button = plain();
        // One frame settles the new button with the pointer still outside; clearing the sounds
        // afterwards leaves only the script's own sounds to compare.
        run("frame");
        playedSounds().clear();
        run(s.script);
        EXPECT_EQ(joined(recorder.events), s.events);
        EXPECT_EQ(joined(playedSounds()), s.sounds);
        EXPECT_EQ(button->getState(), s.finalState);
        // No script may end with a press still held, whether it ended in a release, a cancel or no
        // press at all.
        EXPECT_FALSE(button->isPressHeld());
        // Release the button, then move the pointer out and pass a frame, so the next button
        // starts with the pointer away and no hover carried over.
        UI::releaseControl(button);
        run("out frame");
        recorder.events.clear();
    }
}

// Both watchers record the state while they run: a release and a click each see
// BUTTON_STATE_PRESSED, so the state moves on only after the listeners return.
TEST_F(ButtonStateTest, TheReleaseListenersRunBeforeTheClickAndTheButtonStillShowsPressed) {
    UI::iButton* button = plain();
    std::vector<u32> states;
    // The watch is subscribed after the recorder, so the recorder's events show the order of
    // release and click, and states holds one entry per call.
    struct sWatch {
        std::vector<u32>* states;
        void onAny(UI::iButton* b) { states->push_back(b->getState()); }
    } watch{&states};
    button->releaseListeners.subscribe(makeDelegate(&watch, &sWatch::onAny));
    button->clickListeners.subscribe(makeDelegate(&watch, &sWatch::onAny));
    run("in down up");
    EXPECT_EQ(joined(recorder.events), "press release click");
    EXPECT_EQ(states, (std::vector<u32>{UI::BUTTON_STATE_PRESSED, UI::BUTTON_STATE_PRESSED}));
}

// Setting input->mouse directly sends no axis event. A wheel turn alone does not make the button
// look at the pointer again, while a Y-axis move does, but only when the next frame runs.
TEST_F(ButtonStateTest, AWheelTurnAloneDoesNotReevaluateAMoveDoesOnTheNextUpdate) {
    UI::iButton* button = plain();
    run("frame");
    ASSERT_EQ(button->getState(), u32(UI::BUTTON_STATE_NORMAL));
    // The pointer is now over the centre, yet no move event has been fired.
    input->mouse = sVector2(kX, kY);
    run("wheel frame");
    EXPECT_EQ(button->getState(), u32(UI::BUTTON_STATE_NORMAL));
    input->fireAxis(MOUSE_AXIS_Y, 1);
    EXPECT_EQ(button->getState(), u32(UI::BUTTON_STATE_NORMAL)) << "not before the update";
    run("frame");
    EXPECT_EQ(button->getState(), u32(UI::BUTTON_STATE_HOVER));
}

TEST_F(ButtonStateTest, DisablingHidingOrDeactivatingDropsAPendingPress) {
    struct sCase {
        const char* name;
        void (UI::cControl::*off)();
        void (UI::cControl::*on)();
    };
    // Each case pairs a member that switches the control off with the member that switches it back
    // on, called through pointers to members of UI::cControl.
    const sCase cases[] = {
        {"disable", &UI::cControl::disable, &UI::cControl::enable},
        {"hide", &UI::cControl::hide, &UI::cControl::show},
        {"deactivate", &UI::cControl::deactivate, &UI::cControl::activate},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        UI::iButton* button = plain();
        // The press is taken over the button so that a press is held before the control is
        // switched off.
        run("in down");
        ASSERT_TRUE(button->isPressHeld());
        (button->*c.off)();
        EXPECT_FALSE(button->isPressHeld());
        (button->*c.on)();
        // Back on and over the button, the release finds no held press. The only event stays
        // "press" from before, yet the state is hover.
        run("in up");
        EXPECT_EQ(joined(recorder.events), "press") << "no release and no click";
        EXPECT_EQ(button->getState(), u32(UI::BUTTON_STATE_HOVER));
        // Same cleanup as in ScriptedSequences: release the button, move the pointer away and
        // clear the shared recorder.
        UI::releaseControl(button);
        run("out frame");
        recorder.events.clear();
    }
}

// While disabled, the button keeps no left-down handler and no axis subscription, so "in down up"
// reaches nothing. It reports NORMAL while it is still active and DISABLED only after it is also
// deactivated.
TEST_F(ButtonStateTest, ADisabledButtonIgnoresClicksAndShowsNormalWhileActive) {
    UI::iButton* button = plain();
    button->disable();
    EXPECT_EQ(input->handlerCount(CONTROL_LEFT_DOWN), 0u) << "input handlers leave with the enabled flag";
    EXPECT_EQ(input->axes.size(), 0u);
    run("in down up");
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(button->getState(), u32(UI::BUTTON_STATE_NORMAL));
    button->deactivate();
    EXPECT_EQ(button->getState(), u32(UI::BUTTON_STATE_DISABLED));
    // Enabling and activating again brings back the left-down handler, and the state becomes HOVER
    // at once, without a frame, because the pointer is still at the centre from the last script.
    button->enable();
    button->activate();
    EXPECT_EQ(input->handlerCount(CONTROL_LEFT_DOWN), 1u);
    EXPECT_EQ(button->getState(), u32(UI::BUTTON_STATE_HOVER));
    run("down up");
    EXPECT_EQ(joined(recorder.events), "press release click");
}

// A live button holds one handler each for left up and cancel. After releaseControl and
// flushPendingReleases, it holds none for up, down or cancel and no axis subscription.
TEST_F(ButtonStateTest, AReleasedButtonLeavesNoInputHandlers) {
    UI::iButton* button = plain();
    EXPECT_EQ(input->handlerCount(CONTROL_LEFT_UP), 1u);
    EXPECT_EQ(input->handlerCount(CONTROL_LEFT_CANCEL), 1u);
    UI::releaseControl(button);
    UI::flushPendingReleases();
    for (u32 code : {CONTROL_LEFT_UP, CONTROL_LEFT_DOWN, CONTROL_LEFT_CANCEL}) EXPECT_EQ(input->handlerCount(code), 0u);
    EXPECT_TRUE(input->axes.empty());
}

// The click listener releases its own button while the click is being dispatched. The recorder,
// subscribed earlier, still logs the full sequence, and once the trailing frame has passed no
// left-up handler remains.
TEST_F(ButtonStateTest, AClickListenerMayReleaseItsButton) {
    UI::iButton* button = plain();
    struct sCloser {
        void onClick(UI::iButton* b) { UI::releaseControl(b); }
    } closer;
    button->clickListeners.subscribe(makeDelegate(&closer, &sCloser::onClick));
    run("in down up frame");
    EXPECT_EQ(joined(recorder.events), "press release click");
    EXPECT_EQ(input->handlerCount(CONTROL_LEFT_UP), 0u);
}

// Hovering sets cursorActive on each frame it lasts. The test clears the flag between frames to
// play the part of the cursor, and then checks that leaving the button, or pressing it, no longer
// sets the flag.
TEST_F(ButtonStateTest, HoveringMarksTheCursorActiveForThatFrame) {
    plain();
    run("in");
    EXPECT_TRUE(input->cursorActive);
    input->cursorActive = false;  // the cursor clears it every frame
    run("frame");
    EXPECT_TRUE(input->cursorActive);
    input->cursorActive = false;
    run("out");
    EXPECT_FALSE(input->cursorActive);
    run("in down");
    input->cursorActive = false;
    run("frame");
    EXPECT_FALSE(input->cursorActive) << "pressed is not hovered";
}

// fireClick runs the click listeners directly: no press or release listeners, and no sound.
TEST_F(ButtonStateTest, FireClickCallsOnlyTheClickListeners) {
    UI::iButton* button = plain();
    button->fireClick();
    EXPECT_EQ(joined(recorder.events), "click");
    EXPECT_TRUE(playedSounds().empty());
}

// With no sound keys, the hook is still called twice, once for the hover on "in" and once for the
// press on "down", and each call carries an empty name.
TEST_F(ButtonStateTest, EmptySoundNamesStillReachTheHook) {
    make("button_type = button\nsize = 40, 20\n");
    run("in down");
    EXPECT_EQ(playedSounds(), (std::vector<std::string>{"", ""}));
}

TEST_F(ButtonStateTest, APolygonReplacesTheRectangleAsHitShape) {
    // A triangle over the right half only.
    UI::iButton* button = make(std::string(kPlain) + "v1 = 0, -10\nv2 = 20, 0\nv3 = 0, 10\n");
    input->mouse = sVector2(kX - 10.0f, kY);
    EXPECT_FALSE(button->isMouseOver());
    input->mouse = sVector2(kX + 5.0f, kY);
    EXPECT_TRUE(button->isMouseOver());
    EXPECT_EQ(button->getHitPolygon().getPointCount(), 3u);
}

// ---- ini keys ----

TEST_F(ButtonStateTest, PerStateKeysOverrideTheGeneralOnes) {
    // The state indices run normal, hover, pressed, disabled. Each state takes its own
    // _normal/_hover/_pressed/_disabled key when one is present and the general key otherwise. For
    // example, index 1 (hover) gets the font "other", but offset (1, 2), scale (2, 2) and red 0.5
    // from the general keys.
    UI::iButton* button = make(
        "button_type = button\n"
        "text_font = fixed\ntext_font_hover = other\n"
        "text_offset = 1, 2\ntext_offset_pressed = 5, 6\n"
        "text_scale = 2, 2\ntext_scale_disabled = 3, 4\n"
        "text_color = 0.5, 0.5, 0.5, 1\ntext_color_normal = 1, 0, 0, 1\n"
        "texture_hover = hover.png\n");
    const std::string fonts[] = {"fixed", "other", "fixed", "fixed"};
    const sVector2 offsets[] = {{1, 2}, {1, 2}, {5, 6}, {1, 2}};
    const sVector2 scales[] = {{2, 2}, {2, 2}, {2, 2}, {3, 4}};
    const f32 reds[] = {1.0f, 0.5f, 0.5f, 0.5f};
    for (u32 s = 0; s < UI::kButtonStateCount; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(button->getTextFont(s).toUtf8(), fonts[s]);
        EXPECT_EQ(button->getTextOffset(s).x, offsets[s].x);
        EXPECT_EQ(button->getTextOffset(s).y, offsets[s].y);
        EXPECT_EQ(button->getTextScale(s).x, scales[s].x);
        EXPECT_EQ(button->getTextScale(s).y, scales[s].y);
        EXPECT_EQ(button->getTextColor(s).r, reds[s]);
    }
    // Only the hover texture is given, so the normal texture stays empty. With no size key,
    // isSizeSet() is false.
    EXPECT_EQ(button->getHoverTexture().toUtf8(), "hover.png");
    EXPECT_TRUE(button->getNormalTexture().isEmpty());
    EXPECT_FALSE(button->isSizeSet());
}

// Only (0, 0) counts as unset: one nonzero component is enough to mark the size as set.
TEST_F(ButtonStateTest, ASizeOfZeroIsNoExplicitSize) {
    EXPECT_FALSE(make("button_type = button\nsize = 0, 0\n")->isSizeSet());
    EXPECT_TRUE(make("button_type = button\nsize = 0, 5\n")->isSizeSet());
}

// ---- the hit shape's outline ----

TEST_F(ButtonStateTest, TheHitShapeIsOutlinedOnlyWithBothDebugSettings) {
    // draw_button_rect alone draws nothing, and the button made at this point still draws nothing
    // after the second setting is turned on. That is why exactly four edges appear below, all of
    // them from the second button.
    settings->values[{"Debug", "draw_button_rect"}] = "1";
    make(kPlain);
    run("frame");
    EXPECT_TRUE(graphics->lines.empty());

    settings->values[{"Debug", "enable_debug_features"}] = "1";
    UI::iButton* button = make(kPlain);
    run("frame");
    // The edges of the 40 x 20 rectangle centred at (100, 100) run from x 80 to 120 and from y 90
    // to 110. The first edge starts at the top-left corner (80, 90), the second at x 120, and the
    // third at y 110.
    ASSERT_EQ(graphics->lines.size(), 4u);
    EXPECT_EQ(graphics->lines[0].color, 0xFFFF00FFu);
    EXPECT_EQ(graphics->lines[0].from.x, kX - 20.0f);
    EXPECT_EQ(graphics->lines[0].from.y, kY - 10.0f);
    EXPECT_EQ(graphics->lines[1].from.x, kX + 20.0f);
    EXPECT_EQ(graphics->lines[2].from.y, kY + 10.0f);

    graphics->lines.clear();
    // A disabled button stops drawing its outline.
    button->disable();
    run("frame");
    EXPECT_TRUE(graphics->lines.empty()) << "only while enabled";
}

// ---- the kind of button ----

TEST_F(ButtonStateTest, CreateButtonFindsTheKind) {
    resources->addTexture("n.png", 10, 10);
    resources->addIni("common.ini",
                      "[CLOUD]\nbutton_type = Cloud_Button\n"
                      "[TEXTURES]\ntexture_normal = n.png\ntexture_pressed = n.png\ntexture_hover = n.png\n"
                      "texture_disabled = n.png\n"
                      "[HALF]\ntexture_normal = n.png\ntexture_pressed = n.png\n");
    const char kTextures[] =
        "texture_normal = n.png\ntexture_pressed = n.png\ntexture_hover = n.png\ntexture_disabled = n.png\n";
    struct sCase {
        std::string keys;
        u32 type;
    };
    // An explicit button_type that names a kind wins, matched without regard to case. An unknown
    // type such as "fancy" falls back to the keys present: rect_center alone gives a cloud button,
    // while a full set of four textures gives a picture button even alongside rect_center. The
    // ini/tag include contributes both its button_type and its keys.
    const sCase cases[] = {
        {"button_type = CLOUD_BUTTON\n", UI::CONTROL_TYPE_CLOUD_BUTTON},
        {"button_type = button\nrect_center = 1, 1, 2, 2\n", UI::CONTROL_TYPE_BUTTON},
        {"button_type = fancy\nrect_center = 1, 1, 2, 2\n", UI::CONTROL_TYPE_CLOUD_BUTTON},
        // The four textures outweigh the one cloud key.
        {std::string(kTextures) + "rect_center = 1, 1, 2, 2\n", UI::CONTROL_TYPE_BUTTON},
        {"ini = common.ini\ntag = CLOUD\n", UI::CONTROL_TYPE_CLOUD_BUTTON},
        {"button_type = fancy\nini = common.ini\ntag = TEXTURES\n", UI::CONTROL_TYPE_BUTTON},
        // Keys of the section and of its include together make the signature.
        {"ini = common.ini\ntag = HALF\ntexture_hover = n.png\ntexture_disabled = n.png\n", UI::CONTROL_TYPE_BUTTON},
        {"ini = common.ini\ntag = HALF\ntexture_hover = n.png\nrect_center = 1, 1, 2, 2\n", UI::CONTROL_TYPE_CLOUD_BUTTON},
    };
    // Every kind is created under the root, loaded and visible.
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.keys);
        UI::iButton* button = make(c.keys);
        EXPECT_EQ(button->getTypeId(), c.type);
        EXPECT_EQ(button->getParent(), root());
        EXPECT_TRUE(button->isVisible()) << "loaded";
    }
}

TEST_F(ButtonStateTest, CreateButtonWithoutAKindThrows) {
    // A single texture, the check_button type and an empty section each leave no kind to choose.
    // The error names the ini file and the section, and no child is left under the root.
    for (const char* keys : {"texture_normal = n.png\n", "button_type = check_button\n", ""}) {
        SCOPED_TRACE(keys);
        const iIni& ini = *resources->addIni("panel.ini", std::string("[b]\n") + keys);
        EXPECT_EQ(messageOf([&] { UI::createButton(ini, "b", root()); }),
                  "iButton: can't define button type in ini \"panel.ini\" with section \"b\"");
    }
    EXPECT_TRUE(root()->getChildren().empty());
}

// A load that fails on a missing texture throws the resource's own message. The button stays a
// child of the root and is marked released.
TEST_F(ButtonStateTest, ALoadThatFailsLeavesTheButtonReleased) {
    EXPECT_EQ(messageOf([&] { make("button_type = button\ntexture_normal = missing.png\n"); }),
              "Resource 'missing.png' is not loaded.");
    ASSERT_EQ(root()->getChildren().size(), 1u);
    EXPECT_TRUE(root()->getChildren()[0]->isReleased());
}

// ---- the picture button ----

class PictureButtonTest : public buttonfixture::ButtonTest {
protected:
    // The four state textures are 60 x 30, so their sizes are easy to tell from the 16 x 16
    // texture used by the setter test.
    void SetUp() override {
        ButtonTest::SetUp();
        for (const char* name : {"n.png", "h.png", "p.png", "d.png"}) resources->addTexture(name, 60, 30);
        resources->addTexture("small.png", 16, 16);
    }
    // The button is made empty by createButtonControl and then loaded from the section, with all
    // four state textures plus the given keys.
    UI::cButton* picture(const std::string& keys) {
        return makeAs<UI::cButton>(&UI::createButtonControl,
                                   "texture_normal = n.png\ntexture_hover = h.png\ntexture_pressed = p.png\n"
                                   "texture_disabled = d.png\n" +
                                       keys);
    }
};

// The caption is the first child and the picture the second. The caption sits at depth 0.5, and
// the type checks pass for the button and its base kinds but not for the check button.
TEST_F(PictureButtonTest, IsAButtonWithAPictureAndACaption) {
    UI::cButton* button = picture("");
    EXPECT_EQ(button->getTypeId(), u32(UI::CONTROL_TYPE_BUTTON));
    EXPECT_TRUE(button->isType(UI::CONTROL_TYPE_BUTTON_BASE));
    EXPECT_TRUE(button->isType(UI::CONTROL_TYPE_CONTROL));
    EXPECT_FALSE(button->isType(UI::CONTROL_TYPE_CHECK_BUTTON));
    ASSERT_EQ(button->getChildren().size(), 2u);
    EXPECT_EQ(button->getChildren()[0], button->getTextControl());
    EXPECT_EQ(button->getChildren()[1], button->getPicture());
    EXPECT_FLOAT_EQ(button->getTextControl()->getDeep(), 0.5f);
    EXPECT_TRUE(button->getTextControl()->isVisible());
    EXPECT_TRUE(button->getPicture()->isVisible());
}

// The picture follows the state: n, h, p, and then d once the button is disabled and deactivated.
// A setter for the state currently shown replaces the picture at once.
TEST_F(PictureButtonTest, ThePictureShowsTheStatesTexture) {
    UI::cButton* button = picture("");
    run("frame");
    EXPECT_EQ(button->getPicture()->getTextureName().toUtf8(), "n.png");
    run("in");
    EXPECT_EQ(button->getPicture()->getTextureName().toUtf8(), "h.png");
    run("down");
    EXPECT_EQ(button->getPicture()->getTextureName().toUtf8(), "p.png");
    run("up out");
    button->disable();
    button->deactivate();
    EXPECT_EQ(button->getPicture()->getTextureName().toUtf8(), "d.png");
    button->setDisabledTexture("small.png");
    EXPECT_EQ(button->getPicture()->getTextureName().toUtf8(), "small.png") << "a setter shows it at once";
    EXPECT_EQ(button->getDisabledTexture().toUtf8(), "small.png");
}

// The normal state uses the general offset (1, 2), so x is 1; hover uses (3, 4) with scale 2 and
// green text. A colour setter takes effect only when its state is the one shown, so the normal
// colour 0.75 appears only after "out".
TEST_F(PictureButtonTest, TheCaptionTakesTheStatesSettings) {
    UI::cButton* button = picture("text_offset = 1, 2\ntext_offset_hover = 3, 4\ntext_scale_hover = 2, 2\n"
                                  "text_color_hover = 0, 1, 0, 1\ntext_font = fixed\n");
    UI::cText* caption = button->getTextControl();
    run("frame");
    EXPECT_EQ(caption->getPosition().x, 1.0f);
    EXPECT_EQ(caption->getFontName().toUtf8(), "fixed");
    run("in");
    EXPECT_EQ(caption->getPosition().x, 3.0f);
    EXPECT_EQ(caption->getScale().x, 2.0f);
    EXPECT_EQ(caption->getColor().r, 0.0f);
    button->setTextColorHover(sColor(0.25f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(caption->getColor().r, 0.25f) << "the shown state's colour applies at once";
    button->setTextColorNormal(sColor(0.75f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(caption->getColor().r, 0.25f) << "another state's colour waits";
    run("out");
    EXPECT_EQ(caption->getColor().r, 0.75f);
}

// Without a size key, the button takes the picture's 60 x 30. A caption of ten 8-pixel glyphs is
// 80 wide, so it widens the button to 80, while its 12-pixel height stays under 30.
TEST_F(PictureButtonTest, WithoutASizeItTakesThePicturesSizeOrTheWiderCaption) {
    UI::cButton* button = picture("");
    run("frame");
    EXPECT_EQ(button->getSize().x, 60.0f);
    EXPECT_EQ(button->getSize().y, 30.0f);

    // Ten glyphs of 8 pixels: 80 wide, wider than the 60 of the picture; 12 high, lower.
    UI::cButton* wide = picture("font = fixed\nstring = ABCDEFGHIJ\n");
    run("frame");
    EXPECT_EQ(wide->getText().toUtf8(), "ABCDEFGHIJ");
    EXPECT_EQ(wide->getSize().x, 80.0f);
    EXPECT_EQ(wide->getSize().y, 30.0f);
    // The point at x + 35 is past the picture's half-width of 30 but within the button's
    // half-width of 40.
    input->mouse = sVector2(kX + 35.0f, kY);
    EXPECT_TRUE(wide->isMouseOver()) << "the caption's width is hit";
}

// The given size 10 x 10 is kept. With centered = 0, the shift is half the picture, (30, 15), so
// the hit rectangle covers 130 to 140 across and 115 to 125 down, and (100, 100) misses it.
TEST_F(PictureButtonTest, AGivenSizeIsKeptAndTheShiftIsHalfThePicture) {
    UI::cButton* button = picture("size = 10, 10\ncentered = 0\n");
    run("frame");
    EXPECT_EQ(button->getSize().x, 10.0f);
    EXPECT_EQ(button->getShift().x, 30.0f);
    EXPECT_EQ(button->getShift().y, 15.0f);
    // The shift moves the hit rectangle with the picture: (100, 100) is its top-left corner.
    input->mouse = sVector2(kX + 30.0f, kY + 15.0f);
    EXPECT_TRUE(button->isMouseOver());
    input->mouse = sVector2(kX, kY);
    EXPECT_FALSE(button->isMouseOver());
}

// The text key is stored as it was given. auto_filtering = 1 marks the picture as both
// auto-filtering and explicitly set, and it sets the caption's filtering type to 1, while 0 leaves
// it at 0.
TEST_F(PictureButtonTest, TextKeysAndAutoFiltering) {
    UI::cButton* button = picture("text = KEY_OK\nauto_filtering = 1\n");
    EXPECT_EQ(button->getTextKey().toUtf8(), "KEY_OK");
    EXPECT_TRUE(button->getPicture()->isAutoFiltering());
    EXPECT_TRUE(button->getPicture()->isAutoFilteringExplicit());
    EXPECT_EQ(button->getTextControl()->getFilteringType(), 1);
    UI::cButton* plainOne = picture("auto_filtering = 0\n");
    EXPECT_EQ(plainOne->getTextControl()->getFilteringType(), 0);
    plainOne->setText("Hello");
    EXPECT_EQ(plainOne->getText().toUtf8(), "Hello");
}

// A draw flag set on the button is passed to the picture only; the caption does not get it.
TEST_F(PictureButtonTest, DrawFlagsReachThePictureButNotTheCaption) {
    UI::cButton* button = picture("");
    button->setDrawFlag(DF_ADDITIVE, true);
    EXPECT_TRUE(button->isDrawFlag(DF_ADDITIVE));
    EXPECT_TRUE(button->getPicture()->isDrawFlag(DF_ADDITIVE));
    EXPECT_FALSE(button->getTextControl()->isDrawFlag(DF_ADDITIVE));
}

// The copy keeps the position, textures, per-state offsets, size with its flag, hit polygon and
// caption text. It gets no sound_active and no click listeners, and it has a caption and a picture
// of its own, parented to the copy.
TEST_F(PictureButtonTest, ACloneCopiesLookAndDataButNotListenersOrSounds) {
    UI::cButton* button = picture("size = 50, 40\nsound_active = hover\ntext_offset_hover = 3, 4\nstring = Go\n"
                                  "font = fixed\nv1 = 0, 0\nv2 = 10, 0\nv3 = 0, 10\n");
    recorder.listen(button);
    UI::cButton* copy = static_cast<UI::cButton*>(button->clone(root()));
    EXPECT_EQ(copy->getTypeId(), u32(UI::CONTROL_TYPE_BUTTON));
    EXPECT_EQ(copy->getPosition().x, kX);
    EXPECT_EQ(copy->getHoverTexture().toUtf8(), "h.png");
    EXPECT_EQ(copy->getTextOffset(UI::BUTTON_STATE_HOVER).x, 3.0f);
    EXPECT_EQ(copy->getSize().x, 50.0f);
    EXPECT_TRUE(copy->isSizeSet());
    EXPECT_EQ(copy->getHitPolygon().getPointCount(), 3u);
    EXPECT_TRUE(copy->getSoundActive().isEmpty());
    EXPECT_TRUE(copy->clickListeners.empty());
    ASSERT_NE(copy->getTextControl(), button->getTextControl());
    EXPECT_EQ(copy->getTextControl()->getParent(), copy);
    EXPECT_EQ(copy->getPicture()->getParent(), copy);
    EXPECT_EQ(copy->getTextControl()->getText().toUtf8(), "Go");
    EXPECT_EQ(copy->getPicture()->getTextureName().toUtf8(), "n.png");
    EXPECT_FLOAT_EQ(copy->getTextControl()->getDeep(), 0.5f);
    // Its own caption and picture made by init are on their way out.
    std::size_t released = 0;
    // Besides the copied caption and picture, the copy holds two released children, the ones made
    // by its own init.
    for (UI::cControl* child : copy->getChildren()) released += child->isReleased() ? 1 : 0;
    EXPECT_EQ(released, 2u);
    // The copy is shown, enabled and activated before the frame, after which its picture is
    // visible.
    copy->show();
    copy->enable();
    copy->activate();
    run("frame");
    EXPECT_TRUE(copy->getPicture()->isVisible());
}

}  // namespace
