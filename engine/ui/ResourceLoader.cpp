#include "ui/ResourceLoader.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/File.h"
#include "core/FileManager.h"
#include "core/Format.h"
#include "core/Ini.h"
#include "core/LogHook.h"
#include "core/Time.h"
#include "media/ResourceManager.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "ui/ControlFactory.h"
#include "ui/ControlMap.h"
#include "ui/Fade.h"
#include "ui/ProgressBar.h"
#include "ui/UIResources.h"

namespace {

const char kLoaderIni[] = "config/common/loader.ini";
const char kProgressSection[] = "PROGRESS_LOADING";

}  // namespace

// ---- the loading screen ----

cLoadVisualizer::cLoadVisualizer(UI::cControl* parent) : cGamePanel(parent) {}

cLoadVisualizer::~cLoadVisualizer() {}

void cLoadVisualizer::init() {
    // Aligned-panel init and not finished.
    cGamePanel::init();

    iResourceManager* resources = &UI::requireResources(LMH::String(kLoaderIni));
    const iIni& ini = *resources->getIni(LMH::String(kLoaderIni));
    load(ini, LMH::String("COMMON"));

    const LMH::String section(kProgressSection);
    m_backgroundPicture = ini.getValue(section, LMH::String("pic_background"));
    m_progressPicture = ini.getValue(section, LMH::String("pic_progress"));
    resources->load(m_backgroundPicture);
    resources->load(m_progressPicture);
    // Set before the controls are built: release owes the unloads even when building throws.
    m_picturesLoaded = true;

    const UI::cControlMap controls = UI::loadControls(this, ini);
    m_progressBar = controls.getProgressBar(section);
}

void cLoadVisualizer::release() {
    if (m_picturesLoaded) {
        m_picturesLoaded = false;
        if (iResourceManager* resources = iResourceManager::getInstance()) {
            resources->unload(m_backgroundPicture);
            resources->unload(m_progressPicture);
        }
    }
    cGamePanel::release();
}

void cLoadVisualizer::setProgress(u32 loaded, u32 total) {
    // In floating point: a whole-number quotient would leave the bar empty until the end.
    const f32 value = total == 0 ? 1.0f : f32(loaded) / f32(total);
    if (m_progressBar) m_progressBar->setValue(value);
}

void cLoadVisualizer::show() {
    // The screen comes up over whatever the fade had darkened.
    if (Fade* fade = Fade::getInstance()) fade->setBrightness(255.0f);
    cGamePanel::show(false);
    if (m_progressBar) m_progressBar->setValue(0.0f);
}

void cLoadVisualizer::hide() { cGamePanel::hide(false); }

bool cLoadVisualizer::isShown() { return isVisible() && isIdle(); }

bool cLoadVisualizer::isHidden() { return !isVisible() && isIdle(); }

// ---- the loader ----

cResourceLoader::cResourceLoader(UI::cControl* parent) : UI::cControl(parent) {}

cResourceLoader::~cResourceLoader() {}

void cResourceLoader::init() {
    m_ownVisualizer = new cLoadVisualizer(this);
    m_ownVisualizer->init();
}

void cResourceLoader::update() {
    if (mayAdvance()) {
        advance();
    } else {
        loadStep();
    }
    UI::cControl::update();
}

void cResourceLoader::addGroups(const std::vector<LMH::String>& names, bool showScreen) {
    if (m_state != STATE_IDLE) return;

    // Groups become their files here, so the budget and the progress count files.
    iResourceManager* resources = iResourceManager::getInstance();
    std::vector<LMH::String> files;
    for (const LMH::String& name : names) {
        files.clear();
        if (resources) resources->getGroupFiles(name, files);
        if (files.empty()) {
            m_queue.push_back(name);
        } else {
            m_queue.insert(m_queue.end(), files.begin(), files.end());
        }
    }
    m_total = u32(m_queue.size());
    if (showScreen && !m_visualizer) m_visualizer = m_ownVisualizer;
    m_requested = true;
}

void cResourceLoader::startLoading() {
    if (m_state != STATE_WAITING) return;
    m_state = STATE_LOADING;
    m_requested = false;
}

void cResourceLoader::setPacing(u32 mode, i64 budget, i32 framesPerStep) {
    m_pacingMode = mode;
    m_budgetLeft = budget;
    m_budgetPerStep = budget;
    m_framesPerStep = framesPerStep;
}

bool cResourceLoader::mayAdvance() {
    switch (m_state) {
        case STATE_IDLE:
            return !m_queue.empty() || m_requested;
        case STATE_SHOWING:
            return !m_visualizer || m_visualizer->isShown();
        case STATE_LOADING:
            return m_queue.empty();
        case STATE_HIDING:
            return !m_visualizer || m_visualizer->isHidden();
        default:
            // Waiting: the owner moves on to loading.
            return false;
    }
}

void cResourceLoader::advance() {
    switch (m_state) {
        case STATE_IDLE:
            m_state = STATE_SHOWING;
            if (m_visualizer) m_visualizer->show();
            break;
        case STATE_SHOWING:
            m_state = STATE_WAITING;
            break;
        case STATE_LOADING:
            m_state = STATE_HIDING;
            if (m_visualizer) m_visualizer->hide();
            // The owner switched the throttle off for the load.
            if (iPlatform* platform = iPlatform::getInstance()) platform->enableBackgroundThrottle();
            break;
        case STATE_HIDING:
            m_state = STATE_IDLE;
            m_total = 0;
            m_visualizer = nullptr;
            break;
        default:
            break;
    }
}

void cResourceLoader::loadStep() {
    if (m_state != STATE_LOADING) return;

    if (--m_frameCountdown > 0) return;
    m_frameCountdown = m_framesPerStep;

    const iTime* time = iTime::getInstance();
    // When the step's files are known, their images are decoded ahead on worker threads.
    std::shared_ptr<void> ahead;
    const std::size_t known = m_pacingMode == PACING_ALL ? m_queue.size()
                              : m_pacingMode == PACING_COUNT
                                  ? std::size_t(std::min<i64>(i64(m_queue.size()), std::max<i64>(m_budgetLeft, 0)))
                                  : 0;
    if (known > 0)
        if (iResourceManager* resources = iResourceManager::getInstance())
            ahead = resources->decodeAhead(std::vector<LMH::String>(m_queue.begin(), m_queue.begin() + known));
    // Behind a loading screen, while the images decode ahead, the driver builds its code for the
    // drawing states, which the first frame after the load would otherwise build: a timed step
    // builds them while its time lasts, counting it; any other step one. The screens before the
    // menu and a level leave none to the level's first frame.
    iGraphics* graphics = m_visualizer && !m_queue.empty() ? iGraphics::getInstance() : nullptr;
    while (graphics && (m_pacingMode != PACING_TIME || m_budgetLeft > 0)) {
        const u32 before = time ? time->getCurrentTime() : 0;
        if (!graphics->prepareNextDrawState()) break;
        if (m_pacingMode != PACING_TIME) break;
        const u32 after = time ? time->getCurrentTime() : 0;
        m_budgetLeft -= i64(u32(after - before)) * 1000;
    }
    // The check comes before each load, so the resource that exhausts the budget still loads whole.
    while (!m_queue.empty() && (m_pacingMode == PACING_ALL || m_budgetLeft > 0)) {
        const LMH::String name = m_queue.front();
        const u32 before = time ? time->getCurrentTime() : 0;
        UI::requireResources(name).load(name);
        switch (m_pacingMode) {
            case PACING_TIME: {
                // Wraps with the 32-bit clock; the clock's milliseconds as microseconds.
                const u32 after = time ? time->getCurrentTime() : 0;
                m_budgetLeft -= i64(u32(after - before)) * 1000;
                break;
            }
            case PACING_BYTES:
                if (iFileManager* files = iFileManager::getInstance()) {
                    // A name that is no file (a group without files, a misspelt name) has no size;
                    // opening it would throw before the name leaves the queue, every frame anew.
                    if (files->exists(name)) {
                        std::unique_ptr<iFile> file = files->open(name, 0);
                        m_budgetLeft -= i64(file->getSize());
                    } else {
                        Debug::logLine("game", LEVEL_WARNING,
                                       LMH::format(LMH::String("Resource loader: '%s' is not a file, skipped."), name));
                    }
                }
                break;
            case PACING_COUNT:
                m_budgetLeft -= 1;
                break;
            default:
                break;
        }
        m_queue.pop_front();
    }
    m_budgetLeft = m_budgetPerStep;

    if (m_visualizer) m_visualizer->setProgress(m_total - u32(m_queue.size()), m_total);
}
