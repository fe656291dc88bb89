/*
 * An options dialog that builds its controls in init and takes a snapshot of the current
 * preferences in onShow. Volume changes apply live as the bars move. OK saves everything and
 * applies HD and fullscreen changes, while Cancel puts the snapshot back. m_open keeps the
 * snapshot from being taken again when the panel reappears from under the HD question, and hide
 * clears it. close hides the panel and fires closedEvent.
 */
#include "shell/OptionsPanel.h"

#include "core/Conversions.h"
#include "core/Ini.h"
#include "core/Prefs.h"
#include "core/StringManager.h"
#include "media/AudioCommon.h"
#include "media/ResourceManager.h"
#include "platform/Graphics.h"
#include "ui/Button.h"
#include "ui/CheckButton.h"
#include "ui/ControlFactory.h"
#include "ui/Picture.h"
#include "ui/ScrollBar.h"
#include "ui/Text.h"
#include "ui/UIResources.h"

namespace {

const char kLayout[] = "config/common/options_panel.ini";
// Passed as the record to every preferences call here, so all settings of this panel go to one
// record.
const i32 kCommon = -1;

const LMH::String& fullscreenKey() {
    static const LMH::String key("Graphics::fullscreen");
    return key;
}
const LMH::String& hdKey() {
    static const LMH::String key("Graphics::use_hd");
    return key;
}

// Dereferences the singleton unchecked: the preferences must exist while the panel is used.
iPrefs& prefs() { return *iPrefs::getInstance(); }

// The flag of the common record; the fallback when it is absent or unreadable.
bool readFlag(const LMH::String& key, bool fallback) { return ::readFlag(prefs(), key, kCommon, fallback); }

// Written as "1"/"0", the form every reader of these keys takes.
void writeFlag(const LMH::String& key, bool value) { prefs().setString(key, LMH::toString(value), kCommon); }

// A volume of 0..1 as a bar position of 0..100, truncated.
i32 toPosition(f32 volume) { return i32(volume * 100.0f); }
// toPosition truncates, so 0.375 becomes position 37 and comes back as 0.37. This is why onShow
// puts the exact volumes back.
f32 toVolume(i32 position) { return f32(position) / 100.0f; }

template <class T>
T* makeChild(UI::cControl* parent) {
    T* control = new T(parent);
    control->init();
    return control;
}

// Sets the field, then applyState so that the box's look follows it.
void showChecked(UI::cCheckButton* box, bool checked) {
    box->checked = checked;
    box->applyState();
}

}  // namespace

cOptionsPanel::cOptionsPanel(UI::cControl* parent, iOptionsHost& host) : cGamePanel(parent), m_host(host) {}

cOptionsPanel::~cOptionsPanel() {}

// Every child exists before load runs, so load can reach all their sections. load itself stops
// after the "COMMON" keys while m_title is still null.
void cOptionsPanel::init() {
    cGamePanel::init();
    const iIni& ini = UI::requireIni(LMH::String(kLayout));
    m_title = makeChild<UI::cText>(this);
    m_fade = makeChild<UI::cPicture>(this);
    m_musicText = makeChild<UI::cText>(this);
    m_soundText = makeChild<UI::cText>(this);
    m_musicBar = makeChild<UI::cScrollBar>(this);
    m_soundBar = makeChild<UI::cScrollBar>(this);
    m_muteBox = makeChild<UI::cCheckButton>(this);
    m_fullscreenBox = makeChild<UI::cCheckButton>(this);
    m_hdBox = makeChild<UI::cCheckButton>(this);
    m_okButton = UI::createButton(ini, LMH::String("BUTTON_OK"), this);
    m_cancelButton = UI::createButton(ini, LMH::String("BUTTON_CANCEL"), this);
    m_creditsButton = UI::createButton(ini, LMH::String("BUTTON_CREDITS"), this);
    load(ini, LMH::String("COMMON"));

    m_musicBar->changed.subscribe(makeDelegate(this, &cOptionsPanel::onMusicVolume));
    m_soundBar->changed.subscribe(makeDelegate(this, &cOptionsPanel::onSoundVolume));
    m_muteBox->clickListeners.subscribe(makeDelegate(this, &cOptionsPanel::onMute));
    m_hdBox->clickListeners.subscribe(makeDelegate(this, &cOptionsPanel::onHd));
    m_okButton->clickListeners.subscribe(makeDelegate(this, &cOptionsPanel::onOk));
    m_cancelButton->clickListeners.subscribe(makeDelegate(this, &cOptionsPanel::onCancel));
    m_creditsButton->clickListeners.subscribe(makeDelegate(this, &cOptionsPanel::onCredits));
}

// Ignores the section it is given and always reads "COMMON" and the fixed child sections.
void cOptionsPanel::load(const iIni& ini, const LMH::String&) {
    const LMH::String common("COMMON");
    cGamePanel::load(ini, common);
    m_hdQuestionKey = ini.getValue(common, LMH::String("string_confirm_turn_off_hd"));
    if (!m_title) return;
    m_title->load(ini, LMH::String("TEXT_TITLE"));
    m_fade->load(ini, LMH::String("FADE"));
    m_musicText->load(ini, LMH::String("TEXT_MUSIC_VOLUME"));
    m_soundText->load(ini, LMH::String("TEXT_SOUND_VOLUME"));
    m_musicBar->load(ini, LMH::String("TRACKBAR_MUSIC_VOLUME"));
    m_soundBar->load(ini, LMH::String("TRACKBAR_SOUND_VOLUME"));
    m_muteBox->load(ini, LMH::String("CHECKBUTTON_MUTE"));
    m_fullscreenBox->load(ini, LMH::String("CHECKBUTTON_FULLSCREEN"));
    m_hdBox->load(ini, LMH::String("CHECKBUTTON_HD"));
}

void cOptionsPanel::onShow() {
    cGamePanel::onShow();
    if (!m_title) return;
    // Back from under the HD question: the answer and the other changes stand until OK or Cancel.
    if (m_open) return;
    m_open = true;
    // The fullscreen box is hidden when there is no graphics object or the window cannot fit the
    // desktop; its checked state is still taken from the preferences.
    m_savedFullscreen = readFlag(fullscreenKey(), false);
    showChecked(m_fullscreenBox, m_savedFullscreen);
    iGraphics* graphics = iGraphics::getInstance();
    if (graphics && graphics->canWindowFitDesktop()) {
        m_fullscreenBox->show();
    } else {
        m_fullscreenBox->hide();
    }

    m_savedMute = readFlag(audio::muteKey(), false);
    showChecked(m_muteBox, m_savedMute);
    // Falls back to the last saved value when the key is absent.
    m_savedHd = readFlag(hdKey(), m_savedHd);
    showChecked(m_hdBox, m_savedHd);

    // Setting the bars fires their handlers, which would round the volumes to the bars' steps:
    // the exact volumes are put back.
    m_shownMusic = prefs().getMusicVolume(kCommon);
    m_shownSound = prefs().getSoundVolume(kCommon);
    // For example, a music volume of 0.375 shows as 37, and the bar's handler writes 0.37 back
    // until the two lines below restore 0.375.
    m_savedMusic = toPosition(m_shownMusic);
    m_savedSound = toPosition(m_shownSound);
    m_musicBar->setValue(m_savedMusic);
    m_soundBar->setValue(m_savedSound);
    prefs().setMusicVolume(m_shownMusic, kCommon);
    prefs().setSoundVolume(m_shownSound, kCommon);
}

void cOptionsPanel::onMusicVolume(UI::cScrollBar* bar) { prefs().setMusicVolume(toVolume(bar->getValue()), kCommon); }

void cOptionsPanel::onSoundVolume(UI::cScrollBar* bar) { prefs().setSoundVolume(toVolume(bar->getValue()), kCommon); }

// Written at once, like the volumes; Cancel writes the snapshot back.
void cOptionsPanel::onMute(UI::iButton*) {
    // The box toggles after its click listeners: the new state is the opposite of what it shows.
    writeFlag(audio::muteKey(), !m_muteBox->checked);
}

// Asks only when the click leaves the saved state during a running level. With HD saved on and the
// box still showing on, the question comes up; a click back toward the saved value asks nothing.
void cOptionsPanel::onHd(UI::iButton*) {
    // Still showing the saved value means this click moves away from it.
    if (m_hdBox->checked != m_savedHd || !m_host.isLevelRunning()) return;
    m_host.askInLevel(getText(m_hdQuestionKey), makeDelegate(this, &cOptionsPanel::onHdAnswer));
}

// With HD saved on, yes turns the box off and no leaves it on. With HD saved off, yes turns it on.
void cOptionsPanel::onHdAnswer(bool yes) { showChecked(m_hdBox, m_savedHd ? !yes : yes); }

void cOptionsPanel::onOk(UI::iButton*) {
    // The bars give whole positions, so OK stores the truncated volumes, 0.37 rather than 0.375.
    m_savedMusic = m_musicBar->getValue();
    m_savedSound = m_soundBar->getValue();
    prefs().setMusicVolume(toVolume(m_savedMusic), kCommon);
    prefs().setSoundVolume(toVolume(m_savedSound), kCommon);
    writeFlag(audio::muteKey(), m_muteBox->checked);

    // An HD change writes the flag, switches reduced textures to match and asks the host to
    // reload. The saved value is updated so that a later OK without a change does nothing.
    if (m_hdBox->checked != m_savedHd) {
        writeFlag(hdKey(), m_hdBox->checked);
        if (iResourceManager* resources = iResourceManager::getInstance()) {
            resources->setReducedTextures(!m_hdBox->checked);
        }
        m_host.requestReload();
        m_savedHd = m_hdBox->checked;
    }
    if (m_fullscreenBox->checked != m_savedFullscreen) {
        // The same reset Alt+Enter asks for: the window switches and the textures survive.
        writeFlag(fullscreenKey(), m_fullscreenBox->checked);
        if (iGraphics* graphics = iGraphics::getInstance()) graphics->requestReset();
        m_savedFullscreen = m_fullscreenBox->checked;
    }
    // Saved once, after every key is written.
    prefs().save();
    close();
}

void cOptionsPanel::onCancel(UI::iButton*) {
    // The fullscreen key is only written on OK, so there is nothing to undo for it here. The next
    // onShow shows every box from the preferences again.
    prefs().setMusicVolume(m_shownMusic, kCommon);
    prefs().setSoundVolume(m_shownSound, kCommon);
    writeFlag(audio::muteKey(), m_savedMute);
    writeFlag(hdKey(), m_savedHd);
    showChecked(m_muteBox, m_savedMute);
    close();
}

void cOptionsPanel::onCredits(UI::iButton*) {
    // The panel stays disabled while the credits are up.
    disable();
    m_host.showCredits();
}

void cOptionsPanel::hide(bool playSound) {
    // Cleared so that the next onShow takes a fresh snapshot.
    m_open = false;
    cGamePanel::hide(playSound);
}

void cOptionsPanel::close() {
    hide(true);
    closedEvent.fire();
}
