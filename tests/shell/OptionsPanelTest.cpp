// The options dialog over made-up layouts (no curves: it opens and closes at once), real
// preferences that count their saves, and a made-up owner that records what the dialog asks.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "restaurant/ShippedAssets.h"
#include "ui/ButtonFixture.h"
#include "core/Delegate.h"
#include "core/Prefs.h"
#include "media/SoundPlayer.h"
#include "shell/OptionsPanel.h"
#include "shell/QuitConfirm.h"
#include "CountingPrefs.h"
#include "ui/Button.h"
#include "ui/CheckButton.h"
#include "ui/ControlFactory.h"
#include "ui/ScrollBar.h"
#include "ui/WindowManager.h"

namespace {

using buttonfixture::joined;

using shelltest::cCountingPrefs;

class cFakeHost : public iOptionsHost {
public:
    bool isLevelRunning() override { return levelRunning; }
    void askInLevel(const LMH::String& question, AnswerListener* listener) override {
        heard.push_back("ask " + question.toUtf8());
        answer.reset(listener);
        if (windows && questionPanel) windows->showWindow(questionPanel);
    }
    void requestReload() override { heard.push_back("reload"); }
    void showCredits() override { heard.push_back("credits"); }

    bool levelRunning = false;
    // When set, the question opens on this manager, over the options, as the level's does.
    cWindowManager* windows = nullptr;
    cGamePanel* questionPanel = nullptr;
    std::unique_ptr<AnswerListener> answer;
    std::vector<std::string> heard;
};

std::string checkSection(const char* name, int x) {
    return std::string("[") + name + "]\nsize = 40, 20\nposition = " + std::to_string(x) + ", 100\n";
}

// The mute box sits at the fixture's "in" point (100, 100), HD at (300, 100), full screen at
// (500, 100).
std::string layout() {
    std::string text = "[COMMON]\nvisible = 0\nstring_confirm_turn_off_hd = hd_question\n[FADE]\n";
    for (const char* name : {"TEXT_TITLE", "TEXT_MUSIC_VOLUME", "TEXT_SOUND_VOLUME"}) {
        text += std::string("[") + name + "]\nfont = fixed\n";
    }
    for (const char* name : {"TRACKBAR_MUSIC_VOLUME", "TRACKBAR_SOUND_VOLUME"}) {
        text += std::string("[") + name + "]\nscrollbar_ini = bar.ini\nposition = 100, 400\n";
    }
    text += checkSection("CHECKBUTTON_MUTE", 100) + checkSection("CHECKBUTTON_HD", 300) +
            checkSection("CHECKBUTTON_FULLSCREEN", 500);
    for (const char* name : {"BUTTON_OK", "BUTTON_CANCEL", "BUTTON_CREDITS"}) {
        text += std::string("[") + name + "]\nbutton_type = button\nsize = 40, 20\nposition = 0, 600\n";
    }
    return text;
}

class OptionsPanelTest : public buttonfixture::ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        UI::unregisterBuiltinControls();
        UI::registerBuiltinControls();
        resources->addIni("bar.ini",
                          "[BACKGROUND]\n[BUTTON_SLIDER]\nsize = 10, 10\nposition_begin = 0, 0\nposition_end = 100, 0\n"
                          "[COMMON]\nmode = trackbar\nrange = 0, 100\n");
        resources->addIni("config/common/options_panel.ini", layout());
        strings.add("hd_question", "Switch?");
        prefs.reset(new cCountingPrefs());
    }
    void TearDown() override {
        ButtonTest::TearDown();
        UI::unregisterBuiltinControls();
        prefs.reset();
    }

    // Built, hidden as its layout says, its closing heard.
    cOptionsPanel* build() {
        cOptionsPanel* panel = new cOptionsPanel(root(), host);
        panel->init();
        panel->closedEvent.subscribe(makeDelegate(this, &OptionsPanelTest::onClosed));
        return panel;
    }
    cOptionsPanel* open() {
        cOptionsPanel* panel = build();
        panel->show(false);
        frame();
        return panel;
    }
    // A press and release at the point, as the player clicks.
    void clickAt(f32 x, f32 y) {
        input->mouse = sVector2(x, y);
        input->fireAxis(MOUSE_AXIS_X, 1);
        frame();
        input->fire(CONTROL_LEFT_DOWN);
        input->fire(CONTROL_LEFT_UP);
        frame();
    }
    void onClosed() { host.heard.push_back("closed"); }
    std::string flag(const char* key) { return prefs->getString(key, -1).toUtf8(); }

    textfakes::cFakeStrings strings;
    std::unique_ptr<cCountingPrefs> prefs;
    cFakeHost host;
};

TEST_F(OptionsPanelTest, ShowingReadsTheSettingsIntoTheControls) {
    struct sCase {
        const char* fullscreen;  // null: the key is absent
        const char* mute;
        const char* hd;
        f32 music, sound;
        bool fits;
        bool wantFullscreen, wantMute, wantHd;
        i32 wantMusic, wantSound;
    };
    const sCase cases[] = {
        {"1", "1", "0", 0.5f, 0.25f, true, true, true, false, 50, 25},
        {"true", "true", "false", 1.0f, 0.0f, true, true, true, false, 100, 0},
        {"false", "false", "true", 0.755f, 0.999f, true, false, false, true, 75, 99},
        {"0", "0", "1", 0.3f, 0.3f, false, false, false, true, 30, 30},
        {nullptr, nullptr, nullptr, 0.2f, 0.7f, false, false, false, true, 20, 70},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(std::string(c.fullscreen ? c.fullscreen : "absent") + " music " + std::to_string(c.music));
        prefs.reset();
        prefs.reset(new cCountingPrefs());
        if (c.fullscreen) prefs->setString("Graphics::fullscreen", c.fullscreen, -1);
        if (c.mute) prefs->setString("Sound::mute", c.mute, -1);
        if (c.hd) prefs->setString("Graphics::use_hd", c.hd, -1);
        prefs->setMusicVolume(c.music, -1);
        prefs->setSoundVolume(c.sound, -1);
        graphics->fitsDesktop = c.fits;

        cOptionsPanel* panel = open();
        EXPECT_EQ(panel->getFullscreenBox()->checked, c.wantFullscreen);
        EXPECT_EQ(panel->getFullscreenBox()->isVisible(), c.fits);
        EXPECT_EQ(panel->getMuteBox()->checked, c.wantMute);
        EXPECT_EQ(panel->getHdBox()->checked, c.wantHd);
        EXPECT_EQ(panel->getMusicBar()->getValue(), c.wantMusic);
        EXPECT_EQ(panel->getSoundBar()->getValue(), c.wantSound);
        EXPECT_EQ(prefs->getMusicVolume(-1), c.music) << "showing changes no volume";
        EXPECT_EQ(prefs->getSoundVolume(-1), c.sound);
        EXPECT_EQ(panel->getHdQuestionKey(), LMH::String("hd_question"));
        UI::releaseControl(panel);
    }
}

TEST_F(OptionsPanelTest, MuteAndVolumesAreHeardAtOnceAndCancelUndoesThem) {
    resources->addIni("config/audio/stereo_scheme.ini", "[STEREO_SCHEME]\n");
    cSoundPlayer player;
    prefs->setString("Sound::mute", "0", -1);
    prefs->setMusicVolume(0.755f, -1);
    prefs->setSoundVolume(0.5f, -1);
    cOptionsPanel* panel = open();

    run("in down up frame");
    EXPECT_TRUE(panel->getMuteBox()->checked);
    EXPECT_EQ(flag("Sound::mute"), "1") << "the new state, not the one the listener saw";
    player.update(sVector2());
    EXPECT_EQ(player.getEffectiveVolume(), 0.0f);

    panel->getMusicBar()->setValue(20);
    panel->getSoundBar()->setValue(90);
    EXPECT_FLOAT_EQ(prefs->getMusicVolume(-1), 0.2f);
    EXPECT_FLOAT_EQ(prefs->getSoundVolume(-1), 0.9f);

    panel->getCancelButton()->fireClick();
    EXPECT_EQ(prefs->getMusicVolume(-1), 0.755f) << "the volume heard before, not the bar's step";
    EXPECT_EQ(prefs->getSoundVolume(-1), 0.5f);
    EXPECT_EQ(flag("Sound::mute"), "0");
    EXPECT_FALSE(panel->getMuteBox()->checked);
    player.update(sVector2());
    EXPECT_EQ(player.getEffectiveVolume(), 0.5f);
    EXPECT_EQ(prefs->saves, 0);
    EXPECT_EQ(joined(host.heard), "closed");
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(OptionsPanelTest, OkKeepsTheChangesSavesOnceAndCloses) {
    prefs->setString("Sound::mute", "1", -1);
    prefs->setString("Graphics::fullscreen", "0", -1);
    cOptionsPanel* panel = open();
    run("in down up frame");
    panel->getMusicBar()->setValue(40);
    clickAt(500.0f, 100.0f);
    EXPECT_TRUE(panel->getFullscreenBox()->checked);
    EXPECT_EQ(graphics->resets, 0) << "full screen waits for OK";

    panel->getOkButton()->fireClick();
    EXPECT_EQ(flag("Sound::mute"), "0");
    EXPECT_FLOAT_EQ(prefs->getMusicVolume(-1), 0.4f);
    EXPECT_EQ(flag("Graphics::fullscreen"), "1");
    EXPECT_EQ(graphics->resets, 1);
    EXPECT_TRUE(resources->textureResizes.empty()) << "HD was not touched";
    EXPECT_EQ(prefs->saves, 1);
    EXPECT_EQ(joined(host.heard), "closed");
    EXPECT_FALSE(panel->isVisible());

    // Opened again and closed by OK with nothing changed: no second reset.
    panel->show(false);
    frame();
    EXPECT_TRUE(panel->getFullscreenBox()->checked);
    panel->getOkButton()->fireClick();
    EXPECT_EQ(graphics->resets, 1);
    EXPECT_EQ(prefs->saves, 2);
}

TEST_F(OptionsPanelTest, AnHdChangeReloadsOnOkUnlessTakenBack) {
    struct sCase {
        const char* name;
        int clicks;
        const char* wantHd;
        std::vector<bool> wantResizes;
        const char* wantHeard;
    };
    const sCase cases[] = {
        {"turned off", 1, "0", {true}, "reload closed"},
        {"turned off and on again", 2, "1", {}, "closed"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        prefs->setString("Graphics::use_hd", "1", -1);
        resources->textureResizes.clear();
        host.heard.clear();
        cOptionsPanel* panel = open();
        for (int i = 0; i < c.clicks; ++i) clickAt(300.0f, 100.0f);
        panel->getOkButton()->fireClick();
        EXPECT_EQ(flag("Graphics::use_hd"), c.wantHd);
        EXPECT_EQ(resources->textureResizes, c.wantResizes);
        EXPECT_EQ(joined(host.heard), c.wantHeard);
        UI::releaseControl(panel);
    }
}

TEST_F(OptionsPanelTest, TurningHdOffDuringALevelAsksFirst) {
    struct sCase {
        const char* name;
        bool level;
        bool answer;
        bool wantHd;
        const char* wantHeard;
        const char* wantAfterClickBack;  // a click back to the saved value asks nothing
    };
    const sCase cases[] = {
        {"outside a level", false, false, false, "", ""},
        {"answered yes", true, true, false, "ask Switch?", "ask Switch?"},
        {"answered no", true, false, true, "ask Switch?", "ask Switch? ask Switch?"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        host.levelRunning = c.level;
        host.heard.clear();
        host.answer.reset();
        cOptionsPanel* panel = open();
        ASSERT_TRUE(panel->getHdBox()->checked) << "HD is on while the key is absent";
        clickAt(300.0f, 100.0f);
        EXPECT_EQ(joined(host.heard), c.wantHeard);
        if (host.answer) host.answer->invoke(c.answer);
        EXPECT_EQ(panel->getHdBox()->checked, c.wantHd);
        clickAt(300.0f, 100.0f);
        EXPECT_EQ(joined(host.heard), c.wantAfterClickBack);
        UI::releaseControl(panel);
    }
}

// In a level the HD question opens on the options' own window manager: the options are put away
// under it and shown again when it closes, and what the player set stands until OK or Cancel.
TEST_F(OptionsPanelTest, TheHdAnswerAndTheOtherChangesOutlastTheQuestionOverThePanel) {
    struct sCase {
        const char* name;
        bool answer;
        bool ok;  // else Cancel
        bool wantHdBox;
        const char* wantHd;
        std::vector<bool> wantResizes;
        const char* wantFullscreen;
        f32 wantMusic;
        const char* wantHeard;
    };
    const sCase cases[] = {
        {"yes, then OK", true, true, false, "0", {true}, "1", 0.2f, "ask Switch? reload closed"},
        {"no, then OK", false, true, true, "1", {}, "1", 0.2f, "ask Switch? closed"},
        {"yes, then Cancel", true, false, false, "1", {}, "0", 0.755f, "ask Switch? closed"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        prefs.reset();
        prefs.reset(new cCountingPrefs());
        prefs->setString("Graphics::use_hd", "1", -1);
        prefs->setString("Graphics::fullscreen", "0", -1);
        prefs->setMusicVolume(0.755f, -1);
        resources->textureResizes.clear();
        host.heard.clear();
        host.answer.reset();
        host.levelRunning = true;
        cWindowManager* windows = new cWindowManager(root());
        windows->init();
        cGamePanel* question = new cGamePanel(root());
        question->init();
        question->hide();
        host.windows = windows;
        host.questionPanel = question;
        cOptionsPanel* panel = build();
        windows->showWindow(panel);
        frame();

        panel->getMusicBar()->setValue(20);
        clickAt(500.0f, 100.0f);  // full screen on
        clickAt(300.0f, 100.0f);  // HD off: asked first
        ASSERT_TRUE(host.answer);
        ASSERT_EQ(windows->getTopWindow(), question);
        EXPECT_FALSE(panel->isVisible()) << "put away under the question";

        host.answer->invoke(c.answer);
        question->hide(false);
        frame();
        frame();
        ASSERT_EQ(windows->getTopWindow(), panel);
        ASSERT_TRUE(panel->isVisible());
        EXPECT_EQ(panel->getHdBox()->checked, c.wantHdBox) << "the answer stands";
        EXPECT_TRUE(panel->getFullscreenBox()->checked);
        EXPECT_EQ(panel->getMusicBar()->getValue(), 20);

        (c.ok ? panel->getOkButton() : panel->getCancelButton())->fireClick();
        frame();
        EXPECT_TRUE(windows->isEmpty());
        EXPECT_EQ(flag("Graphics::use_hd"), c.wantHd);
        EXPECT_EQ(resources->textureResizes, c.wantResizes);
        EXPECT_EQ(flag("Graphics::fullscreen"), c.wantFullscreen);
        EXPECT_FLOAT_EQ(prefs->getMusicVolume(-1), c.wantMusic);
        EXPECT_EQ(joined(host.heard), c.wantHeard);

        // Opened again, the panel reads the settings afresh.
        windows->showWindow(panel);
        frame();
        EXPECT_EQ(panel->getHdBox()->checked, std::string(c.wantHd) == "1");
        EXPECT_EQ(panel->getFullscreenBox()->checked, std::string(c.wantFullscreen) == "1");
        host.windows = nullptr;
        host.questionPanel = nullptr;
        windows->clear();
        UI::releaseControl(panel);
        UI::releaseControl(question);
        UI::releaseControl(windows);
    }
}

TEST_F(OptionsPanelTest, CreditsOpenOverTheDisabledPanel) {
    cOptionsPanel* panel = open();
    ASSERT_TRUE(panel->isEnabled());
    panel->getCreditsButton()->fireClick();
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(joined(host.heard), "credits");
}

// The shipped layouts, their pictures at the shipped sizes and the shipped strings: every
// control sits on the dialog's backing, and the volume track maps its picture onto 0..100.
TEST_F(OptionsPanelTest, TheShippedLayoutsFitTheirBackingAndTheTrackSpansTheVolume) {
    shippedassets::addShippedTextures(*resources, "common");
    shippedassets::addSampledCurves(*resources, "config/curves/panels.curve");
    for (const char* ini : {"config/common/options_panel.ini", "config/common/options_trackbar.ini",
                            "config/common/quit_confirm.ini"}) {
        resources->addIni(ini, shippedassets::withoutFonts(shippedassets::readShipped(ini)));
    }
    std::ifstream table(std::string(PV_SOURCE_DIR) + "/content/strings/strings.tsv");
    for (std::string line; std::getline(table, line);) {
        const std::size_t tab = line.find('\t');
        if (tab != std::string::npos) strings.add(line.substr(0, tab).c_str(), line.substr(tab + 1).c_str());
    }

    cOptionsPanel* options = open();
    cQuitConfirm* quit = new cQuitConfirm(root());
    quit->init();
    for (cGamePanel* panel : {static_cast<cGamePanel*>(options), static_cast<cGamePanel*>(quit)}) {
        const iTexture* backing = panel->getTexture();
        ASSERT_NE(backing, nullptr);
        const sVector2 half(f32(backing->getSize().x) / 2.0f, f32(backing->getSize().y) / 2.0f);
        for (UI::cControl* child : panel->getChildren()) {
            if (child->getTextureName() == LMH::String("common/fade.png")) continue;
            const sVector2 at = child->getPosition();
            EXPECT_TRUE(at.x > -half.x && at.x < half.x && at.y > -half.y && at.y < half.y)
                << child->getTextureName().toUtf8() << " at " << at.x << ", " << at.y;
        }
    }

    for (int i = 0; i < 60 && !options->isIdle(); ++i) frame();
    const sVector2 track = options->getMusicBar()->getWorldPosition();
    clickAt(track.x + 50.0f, track.y);
    EXPECT_EQ(options->getMusicBar()->getValue(), 75);
    EXPECT_FLOAT_EQ(prefs->getMusicVolume(-1), 0.75f);
}

}  // namespace
