/*
 * Builds a debug overlay: a background picture and a text control, made from debug_text.ini and
 * the system font. Neither control is attached to the control tree; both are switched off, so the
 * owner drives them through updateText with an update callback. When the Debug settings enable
 * debug features, it reads which sections to show and hooks middle click and F1 with modifier
 * keys. Each frame updateText composes the FPS, cursor position, draw counts and lines added
 * through addLine, grows the background to fit, and clears the added lines. Every resource it
 * loads is recorded and unloaded in reverse order on failure or destruction.
 */
#include "ui/DebugText.h"

#include "core/Conversions.h"
#include "core/Delegate.h"
#include "core/Exception.h"
#include "core/Format.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "core/Time.h"
#include "media/ResourceManager.h"
#include "platform/Input.h"
#include "ui/Picture.h"
#include "ui/Text.h"
#include "ui/UIPasses.h"
#include "ui/UIResources.h"

namespace Debug {
namespace {

const char kIniName[] = "config/common/debug_text.ini";
const char kFontMetricsName[] = "fonts/system.lnf";
const char kFontTextureName[] = "fonts/system.png";
// The margin around the text, split on both sides.
const f32 kBackgroundMargin = 10.0f;

// A missing settings service, or a value that does not parse, reads as false.
bool readDebugFlag(const char* key) {
    bool value = false;
    if (iSettings* settings = iSettings::getInstance())
        LMH::fromString(settings->get(LMH::String("Debug"), LMH::String(key)), value);
    return value;
}

// Takes part in neither the update walk nor input: the overlay drives it itself.
void switchOff(UI::cControl* control) {
    control->hide();
    control->deactivate();
    control->disable();
}

}  // namespace

DebugText::DebugText() {
    iResourceManager* resources = &UI::requireResources(LMH::String(kIniName));
    try {
        const LMH::String iniName(kIniName);
        // Each name is recorded only after its load returns, so a failure unloads just what was
        // loaded.
        for (const char* name : {kIniName, kFontMetricsName, kFontTextureName}) {
            resources->load(LMH::String(name));
            m_loaded.push_back(LMH::String(name));
        }
        const iIni& ini = *resources->getIni(iniName);
        // The picture named in the BACK section is loaded before the picture control reads that
        // section.
        const LMH::String picture = ini.getValue(LMH::String("BACK"), LMH::String("picture"));
        resources->load(picture);
        m_loaded.push_back(picture);

        m_background = new UI::cPicture(nullptr);
        m_background->init();
        m_background->load(ini, LMH::String("BACK"));
        m_text = new UI::cText(nullptr);
        m_text->init();
        m_text->load(ini, LMH::String("TEXT"));
    } catch (...) {
        // Cleans up what was built so far, then passes the exception on to the caller.
        destroyControls();
        unloadResources();
        throw;
    }
    switchOff(m_background);
    switchOff(m_text);
    // Starts in mode 1, a half-transparent white background, shown only once the overlay is
    // toggled on.
    m_backgroundMode = 1;
    m_backgroundColor = sColor(1.0f, 1.0f, 1.0f, 0.5f);
    m_background->setColor(m_backgroundColor);

    // Without this flag all sections stay off and no input is hooked, so input can never show the
    // overlay.
    if (!readDebugFlag("enable_debug_features")) return;
    m_showFps = readDebugFlag("show_fps");
    m_showCursorPos = readDebugFlag("show_cursor_pos");
    m_showTriangles = readDebugFlag("show_triangles");
    m_showCustomInfo = readDebugFlag("show_custom_info");
    if (iInput* input = iInput::getInstance()) {
        input->addButtonHandler(CONTROL_MIDDLE_DOWN, makeDelegate(this, &DebugText::toggle));
        input->addButtonHandler(CONTROL_KEY_DOWN + KEY_F1, makeDelegate(this, &DebugText::onKeyCommand));
        // Recorded so that the destructor removes handlers only when they were added.
        m_handlersAdded = true;
    }
}

DebugText::~DebugText() {
    if (m_handlersAdded) {
        if (iInput* input = iInput::getInstance()) {
            // Removal passes an equal delegate built from the same object and method.
            input->removeButtonHandler(CONTROL_MIDDLE_DOWN, makeDelegate(this, &DebugText::toggle));
            input->removeButtonHandler(CONTROL_KEY_DOWN + KEY_F1, makeDelegate(this, &DebugText::onKeyCommand));
        }
    }
    destroyControls();
    unloadResources();
}

void DebugText::destroyControls() {
    if (!m_background && !m_text) return;
    // Neither has a parent, so no flush of the tree would ever reach them: they go now. At
    // shut-down the queue is empty otherwise, so this flush deletes only them.
    UI::releaseControl(m_background);
    UI::releaseControl(m_text);
    m_background = nullptr;
    m_text = nullptr;
    // Releasing only queues the controls; the flush deletes them.
    UI::flushPendingReleases();
}

void DebugText::unloadResources() {
    iResourceManager* resources = iResourceManager::getInstance();
    if (resources) {
        // Walks backwards, unloading in the reverse order of loading.
        for (std::size_t i = m_loaded.size(); i-- > 0;) resources->unload(m_loaded[i]);
    }
    m_loaded.clear();
}

void DebugText::addLine(const LMH::String& text) {
    // Lines are dropped while the overlay is hidden or custom info is off.
    if (!m_shown || !m_showCustomInfo) return;
    m_customInfo += text;
    m_customInfo += "\n";
}

void DebugText::updateText(ControlUpdate update) {
    if (m_shown) {
        LMH::String text;
        bool sections = false;
        if (m_showFps) {
            const iTime* time = iTime::getInstance();
            text += LMH::format(LMH::String("FPS: %d\n"), time ? int(time->getFps()) : 0);
            sections = true;
        }
        if (m_showCursorPos) {
            const iInput* input = iInput::getInstance();
            const sVector2 mouse = input ? input->getMousePosition() : sVector2();
            text += LMH::format(LMH::String("X: %d\nY: %d\n"), int(mouse.x), int(mouse.y));
            sections = true;
        }
        if (m_showTriangles) {
            text += LMH::format(LMH::String("Triangles: %d\nChunks: %d\n"), m_trianglesDrawn, m_batchesDrawn);
            sections = true;
        }
        // A blank line separates the fixed sections from the custom lines.
        if (sections) text += "\n";
        text += m_customInfo;
        m_text->setText(text);
        // The callback is optional; with none, the text is set but not updated here.
        if (update) update(m_text);

        if (m_backgroundMode != 0) {
            const sVector2 size = m_text->getTextSize();
            // The background only grows. Example: text of 100x40 gives 110x50; shorter text later
            // keeps 110x50 until a toggle or a background change resets the size.
            if (size.x + kBackgroundMargin > m_backgroundSize.x) m_backgroundSize.x = size.x + kBackgroundMargin;
            if (size.y + kBackgroundMargin > m_backgroundSize.y) m_backgroundSize.y = size.y + kBackgroundMargin;
            m_background->setScale(m_backgroundSize);
            if (update) update(m_background);
        }
    }
    // Lines live for one frame, also those added before the overlay was switched off.
    m_customInfo = LMH::String();
}

void DebugText::setFrameCounts(u32 triangles, u32 batches) {
    m_trianglesDrawn = triangles;
    m_batchesDrawn = batches;
}

void DebugText::toggle() {
    m_shown = !m_shown;
    applyVisibility();
    // Resetting the size lets the next frame fit the background to the text again.
    m_backgroundSize = sVector2();
}

void DebugText::onKeyCommand() {
    const iInput* input = iInput::getInstance();
    if (!input) return;
    // F1 with no modifier does nothing. ALT toggles; CTRL cycles the background and SHIFT flips
    // custom info, but only while shown. Several modifiers act together in this order.
    if (input->isKeyDown(KEY_ALT)) toggle();
    if (input->isKeyDown(KEY_CTRL) && m_shown) cycleBackground();
    if (input->isKeyDown(KEY_SHIFT) && m_shown) {
        m_showCustomInfo = !m_showCustomInfo;
        m_backgroundSize = sVector2();
    }
}

void DebugText::cycleBackground() {
    // The cycle runs 0 none, 1 half transparent, 2 opaque, then back to 0. Mode 0 keeps alpha 1
    // until mode 1 sets 0.5 again.
    switch (m_backgroundMode) {
    case 0:
        m_backgroundMode = 1;
        m_backgroundColor.a = 0.5f;
        m_backgroundSize = sVector2();
        break;
    case 1:
        m_backgroundMode = 2;
        m_backgroundColor.a = 1.0f;
        m_backgroundSize = sVector2();
        break;
    default:
        m_backgroundMode = 0;
        break;
    }
    m_background->setColor(m_backgroundColor);
    // Re-applied so that mode 0 hides the background and leaving mode 0 shows it again.
    applyVisibility();
}

void DebugText::applyVisibility() {
    // Without a background mode the background stays hidden, also across toggles.
    if (m_shown && m_backgroundMode != 0) {
        m_background->show();
    } else {
        m_background->hide();
    }
    if (m_shown) {
        m_text->show();
    } else {
        m_text->hide();
    }
}

// A plain update callback that runs the control's own update.
void DebugText::updateControl(UI::cControl* control) { control->update(); }

void addDebugLine(const LMH::String& text) {
    // Does nothing when no overlay exists.
    if (DebugText* overlay = DebugText::getInstance()) overlay->addLine(text);
}

}  // namespace Debug
