// UI::cCheckButton: what toggles it and what must not, what its click listeners see, and the
// checked textures.
#include <string>
#include <vector>

#include "ButtonFixture.h"
#include "ui/CheckButton.h"
#include "ui/Picture.h"
#include "ui/Text.h"

namespace {

// Each of the four states has its own unchecked and checked texture, all with distinct names, so a
// test can tell from the picture's texture name which state and which value are shown; check()
// appends its extra keys after these.
const char kCheckKeys[] =
    "size = 40, 20\n"
    "texture_normal = n.png\ntexture_hover = h.png\ntexture_pressed = p.png\ntexture_disabled = d.png\n"
    "texture_normal_checked = nc.png\ntexture_hover_checked = hc.png\ntexture_pressed_checked = pc.png\n"
    "texture_disabled_checked = dc.png\n";

class CheckButtonTest : public buttonfixture::ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        // Registers every texture named in kCheckKeys at 40 x 20, matching the size key, so
        // loading finds each of them.
        for (const char* name : {"n.png", "h.png", "p.png", "d.png", "nc.png", "hc.png", "pc.png", "dc.png"})
            resources->addTexture(name, 40, 20);
    }
    // Each call builds a fresh button, subscribes onClick and replaces the remembered button, so
    // onClick always reads the most recently built one.
    UI::cCheckButton* check(const std::string& keys = "") {
        UI::cCheckButton* button = makeAs<UI::cCheckButton>(&UI::createCheckButtonControl, kCheckKeys + keys);
        button->clickListeners.subscribe(makeDelegate(this, &CheckButtonTest::onClick));
        m_button = button;
        return button;
    }
    // Records the checked value at the moment a click listener runs, which tells whether listeners
    // see the value before or after the toggle.
    void onClick(UI::iButton*) { seenAtClick.push_back(m_button->checked); }

    std::vector<bool> seenAtClick;

private:
    UI::cCheckButton* m_button = nullptr;
};

TEST_F(CheckButtonTest, IsACheckButton) {
    UI::cCheckButton* button = check();
    // The test expects a check button to count as a button base but not as a plain button.
    EXPECT_EQ(button->getTypeId(), u32(UI::CONTROL_TYPE_CHECK_BUTTON));
    EXPECT_TRUE(button->isType(UI::CONTROL_TYPE_BUTTON_BASE));
    EXPECT_FALSE(button->isType(UI::CONTROL_TYPE_BUTTON));
    EXPECT_FALSE(button->checked);
    EXPECT_FLOAT_EQ(button->getTextControl()->getDeep(), 0.5f);
    EXPECT_EQ(button->getCheckedTexture(UI::BUTTON_STATE_PRESSED).toUtf8(), "pc.png");
}

TEST_F(CheckButtonTest, OnlyACompletedClickToggles) {
    struct sCase {
        const char* script;
        bool toggled;
        std::size_t clicks;
    };
    // Each script is a sequence of fixture input steps; toggled says whether the final value
    // differs from the starting one, and clicks how many times listeners ran. Two clicks toggle
    // back, so that case ends with toggled false.
    const sCase cases[] = {
        {"in down up", true, 1},
        {"in down out in up", true, 1},
        // Let go away from the box.
        {"in down out up", false, 0},
        // A press that began elsewhere, let go over the box.
        {"out down in up", false, 0},
        // The press cancelled over the box (the window lost the focus).
        {"in down cancel", false, 0},
        {"in down cancel up", false, 0},
        // Moving on and off, and a wheel, never toggle.
        {"in out in wheel frame", false, 0},
        // Two clicks toggle twice.
        {"in down up down up", false, 2},
    };
    // Every case runs unchecked and then starting checked, so the expected value is initially !=
    // toggled: for example, starting checked with toggled true ends unchecked.
    for (bool initially : {false, true}) {
        for (const sCase& c : cases) {
            SCOPED_TRACE(std::string(c.script) + (initially ? " (checked)" : ""));
            UI::cCheckButton* button = check(initially ? "checked = 1\n" : "");
            seenAtClick.clear();
            run(c.script);
            EXPECT_EQ(button->checked, initially != c.toggled);
            // ASSERT rather than EXPECT, so the loop below never indexes past what was recorded;
            // with two clicks from unchecked the expected values are false then true.
            ASSERT_EQ(seenAtClick.size(), c.clicks);
            // Each click listener saw the value from before its own toggle.
            for (std::size_t i = 0; i < c.clicks; ++i) EXPECT_EQ(seenAtClick[i], initially != (i % 2 == 1));
            // Moving the pointer out and running a frame after releasing the button lets the next
            // case start with the pointer outside.
            UI::releaseControl(button);
            run("out frame");
        }
    }
}

TEST_F(CheckButtonTest, LoadingUnderThePointerDoesNotToggle) {
    // The pointer is already over the button's point when it is built, so it starts in the hover
    // state without any click.
    input->mouse = sVector2(kX, kY);
    UI::cCheckButton* button = check();
    EXPECT_EQ(button->getState(), u32(UI::BUTTON_STATE_HOVER));
    run("frame");
    EXPECT_FALSE(button->checked);
    // Loading again while the pointer is over the button also leaves it unchecked.
    button->load(document(kCheckKeys), "b");
    EXPECT_FALSE(button->checked);
}

TEST_F(CheckButtonTest, AClickMadeInCodeDoesNotToggle) {
    UI::cCheckButton* button = check();
    // fireClick runs the click listeners once, but the test expects the value unchanged, so only
    // pointer input toggles.
    button->fireClick();
    EXPECT_EQ(seenAtClick.size(), 1u);
    EXPECT_FALSE(button->checked);
}

TEST_F(CheckButtonTest, CheckedShowsTheCheckedTextures) {
    UI::cCheckButton* button = check("checked = 1\n");
    EXPECT_TRUE(button->checked);
    EXPECT_EQ(button->getPicture()->getTextureName().toUtf8(), "nc.png");
    run("in");
    EXPECT_EQ(button->getPicture()->getTextureName().toUtf8(), "hc.png");
    run("down");
    EXPECT_EQ(button->getPicture()->getTextureName().toUtf8(), "pc.png");
    // The release toggles the button to unchecked, and because the pointer is still over it the
    // picture drops to the unchecked hover texture.
    run("up");
    EXPECT_FALSE(button->checked);
    EXPECT_EQ(button->getPicture()->getTextureName().toUtf8(), "h.png");
    // An owner writes the value and shows it.
    button->checked = true;
    // Writing checked alone does not touch the picture; applyState is what makes it show the
    // checked hover texture.
    button->applyState();
    EXPECT_EQ(button->getPicture()->getTextureName().toUtf8(), "hc.png");
}

TEST_F(CheckButtonTest, ItsSizeIsOnlyTheGivenOne) {
    // The caption is far wider than 40 pixels, yet the test expects the width to stay 40 and no
    // shift, so the caption never resizes a check button.
    UI::cCheckButton* button = check("font = fixed\nstring = A long caption\n");
    EXPECT_EQ(button->getSize().x, 40.0f);
    EXPECT_EQ(button->getShift().x, 0.0f);
    EXPECT_EQ(button->getText().toUtf8(), "A long caption");
}

}  // namespace
