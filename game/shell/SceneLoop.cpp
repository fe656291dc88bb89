/*
 * Builds and plays one cut-scene. init makes the next and skip buttons and loads the cut-scene's
 * section. load creates one cSceneStage per stage script and starts the first. update advances
 * m_current whenever the current stage is finished and idle, and starts the next one. The next
 * button, Enter and the skip button all act on the stage at m_current. Skip moves m_current past
 * the last stage, after which update only waits for the fade to stop before finishing the loop.
 */
#include "shell/SceneLoop.h"

#include "core/Conversions.h"
#include "core/Delegate.h"
#include "core/FileManager.h"
#include "core/Format.h"
#include "core/Ini.h"
#include "core/Prefs.h"
#include "core/StringManager.h"
#include "media/ResourceManager.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "progress/UserData.h"
#include "shell/SceneStage.h"
#include "ui/Button.h"
#include "ui/Cursor.h"
#include "ui/Fade.h"
#include "ui/UIResources.h"

namespace {

const char kScenesIni[] = "cutscenes/cutscenes.ini";
const char kTestSceneKey[] = "test_cutscene";
const char kTestStageKey[] = "test_cutscene_stage";
const i32 kCurrentUser = -2;
const u32 kEnterDown = CONTROL_KEY_DOWN + KEY_ENTER;

// The current player's number under the key, when it holds one.
bool readTestNumber(const char* key, i32& number) {
    iPrefs* prefs = iPrefs::getInstance();
    if (!prefs || !prefs->hasKey(LMH::String(key), kCurrentUser)) return false;
    // Zeroed first, so once the key exists the caller's default never survives, even when the
    // value does not parse.
    number = 0;
    LMH::fromString(prefs->getString(LMH::String(key), kCurrentUser), number);
    return true;
}

// stageKey(3) gives "stage_3".
LMH::String stageKey(i32 number) { return LMH::String("stage_") + LMH::toString(number); }

// Shown, enabled and active, or none of them.
void setButtonOn(UI::iButton& button, bool on) {
    if (on) {
        button.show();
        button.enable();
        button.activate();
    } else {
        button.hide();
        button.disable();
        button.deactivate();
    }
}

}  // namespace

cSceneLoop::cSceneLoop(UI::cControl* parent) : cSceneLoop(parent, sceneSoundPlayer()) {}

cSceneLoop::cSceneLoop(UI::cControl* parent, iSceneSounds& sounds) : UI::cControl(parent), m_sounds(sounds) {}

cSceneLoop::~cSceneLoop() {}

i32 cSceneLoop::getSceneNumber() {
    const cUserData* user = cUserData::getInstance();
    // Without user data the cut-scene is 1; a test key overrides either value.
    i32 number = user ? user->cutsceneNumber : 1;
    readTestNumber(kTestSceneKey, number);
    return number;
}

std::vector<LMH::String> cSceneLoop::getResourceGroups() {
    // The group "cutscenes" takes in every cut-scene's folder under it: only its own files are
    // wanted beside this cut-scene's folder.
    const LMH::String shared("cutscenes");
    std::vector<LMH::String> names;
    if (iResourceManager* resources = iResourceManager::getInstance()) {
        std::vector<LMH::String> files;
        resources->getGroupFiles(shared, files);
        for (const LMH::String& file : files)
            if (file.find(LMH::String("/"), shared.length() + 1) == LMH::String::npos) names.push_back(file);
    }
    // With no resource manager or no direct file, the group name itself stands in.
    if (names.empty()) names.push_back(shared);
    // %02d pads the number: cut-scene 3 gives "cutscenes/cutscene03".
    names.push_back(LMH::format(LMH::String("cutscenes/cutscene%02d"), getSceneNumber()));
    return names;
}

void cSceneLoop::init() {
    UI::cControl::init();
    // The screen stays black until the first stage's start fades or cuts it in.
    if (Fade* fade = Fade::getInstance()) fade->setBrightness(0.0f);
    if (iCursor* cursor = iCursor::getInstance()) {
        cursor->setState(0);
        cursor->show();
    }
    const i32 number = getSceneNumber();
    const iIni& ini = UI::requireIni(LMH::String(kScenesIni));
    // Both buttons must exist before load, because starting the first stage dereferences them to
    // show or hide them.
    m_nextButton = UI::createButton(ini, LMH::String("BUTTON_NEXT"), this);
    m_skipButton = UI::createButton(ini, LMH::String("BUTTON_SKIP"), this);
    m_nextButton->clickListeners.subscribe(makeDelegate(this, &cSceneLoop::onNext));
    m_skipButton->clickListeners.subscribe(makeDelegate(this, &cSceneLoop::onSkip));
    load(ini, LMH::String("CUTSCENE_") + LMH::toString(number));
}

void cSceneLoop::load(const iIni& ini, const LMH::String& section) {
    UI::cControl::load(ini, LMH::String("COMMON"));
    UI::cControl::load(ini, section);
    i32 only = 0;
    // With "test_cutscene_stage" at N only stage_N is added, so m_current 0 plays it alone.
    if (readTestNumber(kTestStageKey, only)) {
        // A stage key the section lacks names no resource: the manager says so.
        addStage(ini.getValue(section, stageKey(only)));
    } else {
        // Numbering must be contiguous: stage_1, stage_2, stage_4 adds only the first two.
        for (i32 n = 1; ini.hasKey(section, stageKey(n)); ++n) addStage(ini.getValue(section, stageKey(n)));
    }
    // With no stages, update sees m_current 0 as past the end and finishes once the fade has
    // stopped.
    if (!m_stages.empty()) startCurrent();
}

void cSceneLoop::addStage(const LMH::String& script) {
    // Every stage is built and loaded here, but only startCurrent starts one.
    cSceneStage* stage = new cSceneStage(this, m_sounds);
    stage->init();
    stage->loadScript(script);
    m_stages.push_back(stage);
}

void cSceneLoop::startCurrent() {
    cSceneStage* stage = m_stages[m_current];
    stage->start();
    setButtonOn(*m_nextButton, stage->hasNextButton());
    setButtonOn(*m_skipButton, stage->hasSkipButton());
}

void cSceneLoop::update() {
    // The cut-scene pauses while another window has the focus.
    iPlatform* platform = iPlatform::getInstance();
    if (platform && !platform->isActive()) return;
    if (isFinished()) return;
    if (m_current < m_stages.size()) {
        const cSceneStage* stage = m_stages[m_current];
        // The next stage starts in the same update in which the current one is seen done.
        if (stage->isFinished() && stage->isIdle()) {
            ++m_current;
            if (m_current < m_stages.size()) {
                startCurrent();
            } else {
                setFinished(true);
            }
        }
    } else {
        const Fade* fade = Fade::getInstance();
        if (!fade || !fade->isFading()) setFinished(true);
    }
    UI::cControl::update();
}

void cSceneLoop::onNext(UI::iButton*) {
    // A second press before the next stage starts finds the button inactive and does nothing.
    if (!m_nextButton->isActive()) return;
    // The stage's start activates it again.
    m_nextButton->deactivate();
    if (m_current >= m_stages.size()) return;
    // Leaving the last stage stops every sound still playing.
    if (m_current + 1 == m_stages.size()) m_sounds.stopAll();
    m_stages[m_current]->next();
}

void cSceneLoop::onSkip(UI::iButton*) {
    if (!m_skipButton->isActive()) return;
    if (m_current < m_stages.size()) m_stages[m_current]->skip();
    // With the count as the index, update starts no further stage and only waits for the skip's
    // fade-out to end.
    m_current = u32(m_stages.size());
    m_skipButton->deactivate();
}

void cSceneLoop::onEnter() {
    // Alt+Enter is the platform's fullscreen switch.
    const iInput* input = iInput::getInstance();
    if (input && input->isKeyDown(KEY_ALT)) return;
    // Enter goes the button's way, so onNext's checks apply to it too.
    if (m_nextButton) m_nextButton->fireClick();
}

void cSceneLoop::onEnable() { addButtonHandler(kEnterDown, makeDelegate(this, &cSceneLoop::onEnter)); }

void cSceneLoop::onDisable() { removeButtonHandler(kEnterDown, makeDelegate(this, &cSceneLoop::onEnter)); }

void cSceneLoop::reloadForTest() {
    iResourceManager* resources = iResourceManager::getInstance();
    if (resources) {
        std::vector<LMH::String> files;
        for (const LMH::String& name : getResourceGroups()) {
            // A single file stands for itself.
            const std::size_t before = files.size();
            resources->getGroupFiles(name, files);
            // For example "cutscenes/common.ini" adds no group files and holds a '.', so it is
            // reloaded by its own name.
            if (files.size() == before && name.findLast('.') != LMH::String::npos) files.push_back(name);
        }
        if (iFileManager* fileManager = iFileManager::getInstance())
            fileManager->getFileList(files, LMH::String("config"), true);
        for (const LMH::String& name : files) resources->reload(name);
    }
    if (iStringManager* strings = iStringManager::getInstance()) strings->reload();
    setFinished(true);
}

void cSceneLoop::release() {
    if (iCursor* cursor = iCursor::getInstance()) cursor->hide();
    UI::cControl::release();
}
