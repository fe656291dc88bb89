/*
 * Runs a drive-through window. Countdown times bring customer cars one at a time: each drives in,
 * rolls to the stand, waits at the window while its mood drops, and leaves paid or angry, while
 * two decorative cars cross on random timers. step moves all of this each frame, and update puts
 * the pictures, mood bar, cloud and engine sounds where the state says. create must come before
 * load, which reads into what create makes. The waiter's work goes through task states: each
 * setTaskState(TASK_NONE) moves the car from the order on to the food, and then to paying.
 */
#include "restaurant/objects/Drive.h"

#include <algorithm>
#include <cmath>

#include "core/Conversions.h"
#include "core/Ini.h"
#include "core/Random.h"
#include "media/AudioCommon.h"
#include "media/SoundManager.h"
#include "media/SoundPlayer.h"
#include "progress/TrophyManager.h"
#include "progress/UserData.h"
#include "restaurant/effects/Progress.h"
#include "restaurant/effects/SeatingFx.h"
#include "restaurant/level/LevelContext.h"
#include "restaurant/objects/CustomerTint.h"
#include "restaurant/objects/EndlessDeal.h"
#include "restaurant/objects/ThoughtCloud.h"
#include "restaurant/objects/Waypoints.h"
#include "ui/CurveController.h"
#include "ui/GamePanel.h"
#include "ui/Picture.h"
#include "ui/UIPasses.h"
#include "ui/UIResources.h"
#include "ui/UISettings.h"

namespace {

const char* const kCommonLocationIni = "config/game/locations/common.ini";

// The manoeuvres are drawn in 85 Hz ticks: 10 ticks a phase, 2.56 px a tick at unit speed.
const f32 kTicksPerSecond = 85.0f;
const f32 kTickStep = 2.56f;

// Indexes names in play, so the order must match that array.
enum eCarSound { CAR_SIGNAL_1, CAR_SIGNAL_2, CAR_PAY };

// The names stay built, so a frame that plays one allocates nothing.
void play(eCarSound sound) {
    static const LMH::String names[] = {"CAR_SIGNAL_1", "CAR_SIGNAL_2", "CAR_PAY"};
    UI::getSoundHook()(names[sound]);
}

void setShown(UI::cControl* control, bool shown) {
    if (shown)
        control->show();
    else
        control->hide();
}

UI::cPicture* newPicture(UI::cControl* parent) { return static_cast<UI::cPicture*>(UI::createPicture(parent)); }

}  // namespace

LMH::String cDrive::iniName() {
    return "config/game/objects/world_" + cUserData::getInstance()->getWorldNumberText() + "/drive.ini";
}

// White until load reads each colour's tint.
cDrive::cDrive(UI::cControl* parent) : iGMObject(parent) {
    for (sColor& colour : m_colors) colour = sColor(1.0f, 1.0f, 1.0f, 1.0f);
}

cDrive::~cDrive() = default;

void cDrive::create() {
    iGMObject::create();
    // The window, door and car pictures go under the parent when there is one; the tablets, cloud
    // and mood bar stay under the drive.
    UI::cControl* location = getParent() ? getParent() : this;
    m_tablet = newPicture(this);
    m_activeTablet = newPicture(this);
    m_windowBack1 = newPicture(location);
    m_windowBack = newPicture(location);
    m_doorBack = newPicture(location);
    // The drive-in text panel is a child of the back window picture.
    m_driveInPanel = new cGamePanel(m_windowBack);
    m_driveInPanel->init();
    m_cloud = new cGMCloud(this);
    m_cloud->init();
    m_moodBar = new cGMProgress(this);
    m_moodBar->init();
    m_happyCar = newPicture(location);
    m_angryCar = newPicture(location);
    m_carMask = newPicture(location);
    m_passingCar[0] = newPicture(location);
    m_passingCar[1] = newPicture(location);
    resetTask(TASK_NONE, 0);
}

void cDrive::load(const iIni& ini, const LMH::String& section) {
    iGMObject::load(ini, section);
    LMH::fromString(ini.getValue("CAR_STAND", "position"), m_standPosition);
    LMH::fromString(ini.getValue("CAR_1_START", "position"), m_startPosition[0]);
    LMH::fromString(ini.getValue("CAR_2_START", "position"), m_startPosition[1]);
    LMH::fromString(ini.getValue("CAR_1_START", "deep"), m_trackDeep[0]);
    LMH::fromString(ini.getValue("CAR_2_START", "deep"), m_trackDeep[1]);

    m_moodBar->load(ini, "MOOD");
    sVector2 cloudPosition;
    f32 cloudDeep = 0.0f;
    LMH::fromString(ini.getValue("CLOUD", "position"), cloudPosition);
    LMH::fromString(ini.getValue("CLOUD", "deep"), cloudDeep);
    m_cloud->setPosition(cloudPosition);
    m_cloud->setDeep(cloudDeep);

    LMH::fromString(ini.getValue("COMMON", "time_wait_order"), m_timeWaitOrder);
    LMH::fromString(ini.getValue("COMMON", "time_wait_food"), m_timeWaitFood);
    LMH::fromString(ini.getValue("COMMON", "coin_effect_offset"), m_coinOffset);
    LMH::fromString(ini.getValue("COMMON", "car_speed"), m_carSpeed);
    LMH::fromString(ini.getValue("COMMON", "car_decor_speed"), m_passingSpeed);
    sVector2 interval;
    LMH::fromString(ini.getValue("COMMON", "car_generation_time_interval"), interval);
    m_interval[0] = interval.x;
    m_interval[1] = interval.y;

    m_tablet->load(ini, "PICTURE_DRIVE_TABLET");
    m_activeTablet->load(ini, "PICTURE_DRIVE_TABLET_ACTIVE");
    m_happyCar->load(ini, "CAR_HAPPY");
    m_angryCar->load(ini, "CAR_ANGRY");
    m_carMask->load(ini, "CAR_MASK");
    m_passingCar[0]->load(ini, "CAR_ANGRY");
    m_passingCar[1]->load(ini, "CAR_ANGRY");
    m_doorBack->load(ini, "PICTURE_DOOR_BACK");
    m_windowBack->load(ini, "PICTURE_WINDOW_BACK");
    m_windowBack1->load(ini, "PICTURE_WINDOW_BACK_1");

    m_driveInPanel->load(UI::requireIni(LMH::String(kCommonLocationIni)), "TEXT_DRIVE_IN");

    for (i32 c = 0; c < kColors; ++c) m_colors[c] = customerTint(eColor(c));

    // The first wait starts at the order time.
    m_waitTimer = m_timeWaitOrder;
    for (i32 i = 0; i < 2; ++i) {
        m_passingPosition[i] = m_startPosition[i];
        m_passingMoving[i] = false;
        // A random wait inside the interval before the first crossing: an interval of (4, 10) with
        // a fraction of 0.5 gives 7 s.
        m_passingTimer[i] = m_interval[0] + (m_interval[1] - m_interval[0]) * randomFraction();
        m_passingLook[i] = randomInt(1);
    }

    m_tablet->hide();
    m_activeTablet->hide();
    applyWindowPictures();
    m_doorBack->show();

    // A controller from an earlier load is released; a new one is made only when curve and folder
    // are both given, and it stays stopped until the dish is pointed at.
    UI::releaseControl(m_tabletCurve);
    m_tabletCurve = nullptr;
    const LMH::String& curve = ini.getValue("PICTURE_DRIVE_TABLET_ACTIVE", "curve");
    const LMH::String& folder = ini.getValue("PICTURE_DRIVE_TABLET_ACTIVE", "folder");
    if (!curve.isEmpty() && !folder.isEmpty()) {
        m_tabletCurve = createCurveController(m_activeTablet, CURVE_USE_GAME_TIMER | CURVE_ENDLESS);
        m_tabletCurve->setCurve(curve, folder);
        stopCurve(m_tabletCurve);
    }

    const cUserData& user = *cUserData::getInstance();
    if (user.mode == eGameMode::ENDLESS) {
        const iIni& endless =
            UI::requireIni("config/game/endless_" + user.getWorldNumberText() + ".ini");
        for (i32 i = 0; i < kEndlessTimes; ++i) {
            // A missing key leaves that time at 0.
            m_endlessTimes[i] = 0.0;
            LMH::fromString(endless.getValue("DRIVE", "t" + LMH::toString(i)), m_endlessTimes[i]);
            m_endlessUsed[i] = false;
        }
    }

    const LMH::String& path = ini.getValue("CAR_ENGINE_SOUND", "path");
    // An empty path keeps the path already held.
    if (!path.isEmpty()) m_enginePath = path;
    // The volume is in percent, so 80 becomes 0.8; a missing key leaves the volume as it was.
    if (LMH::fromString(ini.getValue("CAR_ENGINE_SOUND", "volume"), m_engineVolume)) m_engineVolume /= 100.0f;
    LMH::fromString(ini.getValue("CAR_ENGINE_SOUND", "radius"), m_engineRadius);
    // OpenAL refuses a negative reference distance; a missing one takes the players' radius.
    const cSoundPlayer* player = cSoundPlayer::getInstance();
    m_engineReferenceDistance = player ? player->getDefaultRadius() : 0.0f;
    LMH::fromString(ini.getValue("CAR_ENGINE_SOUND", "ref_distance"), m_engineReferenceDistance);
    // A ref_distance of -5 becomes 0.
    m_engineReferenceDistance = std::max(0.0f, m_engineReferenceDistance);
    LMH::fromString(ini.getValue("CAR_ENGINE_SOUND", "rolloff"), m_engineRolloff);
    iSoundManager* manager = iSoundManager::getInstance();
    for (iSound*& sound : m_engine) {
        // Sounds already made are kept, so a second load makes no new set and doesn't reapply the
        // settings below to them.
        if (sound || !manager || m_enginePath.isEmpty()) continue;
        // A sound that can't be made leaves its car silent.
        sound = manager->createSound(m_enginePath);
        if (!sound) continue;
        sound->setRelative(false);
        sound->setReferenceDistance(m_engineReferenceDistance);
        sound->setMaxDistance(m_engineRadius);
        sound->setRolloffFactor(m_engineRolloff);
        sound->setLooping(true);
        // Auto-delete is off because release stops and deletes each sound itself.
        sound->setAutoDelete(false);
    }
}

void cDrive::release() {
    for (iSound*& sound : m_engine) {
        if (!sound) continue;
        sound->stop();
        delete sound;
        // The cleared slot lets a later load make the sound again.
        sound = nullptr;
    }
    iGMObject::release();
}

void cDrive::setInUse(bool inUse) {
    m_inUse = inUse;
    applyWindowPictures();
}

void cDrive::applyWindowPictures() {
    // There is nothing to show before create has made the pictures.
    if (!m_windowBack) return;
    setShown(m_windowBack, m_inUse);
    setShown(m_windowBack1, !m_inUse);
}

// Mood runs from 0 to 9: a new car starts at 9, and 0 makes it leave.
void cDrive::setMood(i32 mood) { m_mood = std::min(9, std::max(0, mood)); }

// Schedules and waiting run on the level's time step, while movement runs on the game time delta.
f32 cDrive::gameStep() const { return getLevelTimeStep(*this); }

// ---- the per-frame step ----

void cDrive::step() {
    const cUserData& user = *cUserData::getInstance();
    const bool endless = user.mode == eGameMode::ENDLESS;
    // In endless mode with no lives left, no countdown advances and no car starts, but moving cars
    // still finish their paths.
    const bool running = !endless || user.lives > 0;
    const f32 dt = getGameTimeDelta();
    if (endless && running && m_inUse) refillEndless();
    stepPassingCars(dt);
    if (running) stepSchedule(gameStep());
    stepCar(dt);
}

void cDrive::refillEndless() {
    // Adds four arrivals, and only when fewer than two are left.
    if (m_schedule.size() >= 2) return;
    for (i32 i = 0; i < 4; ++i) {
        const bool empty = m_schedule.empty();
        const f64 time = drawEndlessTime(empty ? 8 : kEndlessTimes);
        // Each time is added to the last entry, so entries stay in order: drawing 6 and then 3
        // onto [10] gives [10, 16, 19]. An empty list draws its first time from the first 8
        // endless times only.
        m_schedule.push_back(empty ? time : time + m_schedule.back());
    }
}

f64 cDrive::drawEndlessTime(i32 count) {
    // The drive's flags clear one step later in the walk than the tables' do.
    f64 time = 0.0;
    dealEndlessEntry(m_endlessTimes, m_endlessUsed, count, count - 1, time);
    return time;
}

// Back to its start and hidden, with a new random wait, the same setup load gives it.
void cDrive::restartPassingCar(i32 index) {
    m_passingMoving[index] = false;
    m_passingPosition[index] = m_startPosition[index];
    m_passingTimer[index] = m_interval[0] + (m_interval[1] - m_interval[0]) * randomFraction();
    m_passingLook[index] = randomInt(1);
}

void cDrive::stepPassingCars(f32 dt) {
    for (i32 i = 0; i < 2; ++i) {
        if (!m_passingMoving[i]) {
            m_passingTimer[i] -= dt;
            // A car whose wait ran out is placed at its start and first moves on the next step.
            if (m_passingTimer[i] > 0.0f) continue;
            m_passingTimer[i] = 0.0f;
            m_passingMoving[i] = true;
            m_passingPosition[i] = m_startPosition[i];
            continue;
        }
        // The first drives right to the second's start, the second left to the first's.
        if (i == 0) {
            // At 120 px/s, a 0.02 s frame moves it 2.4 px.
            m_passingPosition[0].x += dt * m_passingSpeed;
            if (m_passingPosition[0].x > m_startPosition[1].x) restartPassingCar(0);
        } else {
            m_passingPosition[1].x -= dt * m_passingSpeed;
            if (m_passingPosition[1].x < m_startPosition[0].x) restartPassingCar(1);
        }
    }
}

void cDrive::stepSchedule(f32 step) {
    // Entries count down even while the drive is out of use and stop at 0, so a due car waits
    // there until one can start.
    for (f64& entry : m_schedule) entry = std::max(0.0, entry - f64(step));
    if (!m_inUse || m_carState != CAR_NONE) return;
    // Only the first due entry starts a car per call; the others start after this car is gone,
    // since a car starts only from CAR_NONE.
    for (size_t i = 0; i < m_schedule.size(); ++i) {
        if (m_schedule[i] > 0.0) continue;
        m_schedule.erase(m_schedule.begin() + std::ptrdiff_t(i));
        startCar();
        return;
    }
}

void cDrive::startCar() {
    m_carState = CAR_DRIVING_IN;
    m_carPosition = sVector2(m_startPosition[0].x, m_standPosition.y);
    setMood(9);
    m_carFace = 0;
    m_carColor = randomInt(kColors - 1);
}

// The path is a function of the time, so a frame of any length finds the car on it and a move that
// a long frame overshoots ends exactly on its end point.
sVector2 cDrive::manoeuvreOffset(i32 carState, f32 seconds) {
    // At or past kManoeuvreTime the path holds at its 20-tick end.
    const f32 ticks = seconds >= kManoeuvreTime ? 20.0f : std::max(seconds, 0.0f) * kTicksPerSecond;
    const f32 first = std::min(ticks, 10.0f);
    const f32 second = std::max(ticks - 10.0f, 0.0f);
    // The distance of n ticks whose k-th step is (a + b * k) steps: whole ticks summed, a tick
    // under way by its share.
    const auto run = [](f32 n, f32 a, f32 b) {
        const f32 whole = std::floor(n);
        // run(2.5, 0.5, -0.05): ticks 1 and 2 give 0.45 + 0.4 steps, and half of tick 3 adds
        // 0.175, so 1.025 steps or 2.624 px.
        return (a * whole + b * whole * (whole + 1.0f) * 0.5f + (n - whole) * (a + b * (whole + 1.0f))) * kTickStep;
    };
    switch (carState) {
    case CAR_STOPPING:
        // Rolls on half a step a tick, dipping towards the street and back up to the lane.
        return sVector2(0.5f * first * kTickStep, run(first, 0.5f, -0.05f) - run(second, 0.5f, -0.05f));
    case CAR_LEAVING_ANGRY:
    case CAR_LEAVING_PAID: {
        // Backs out and swings towards the street, then drives on up to the lane; the angry car
        // wider and faster.
        const bool angry = carState == CAR_LEAVING_ANGRY;
        const f32 k = angry ? 1.0f : 0.5f;
        const f32 forward = angry ? 7.0f : 5.0f;
        // The first 10 ticks back it 76.8 px. It ends 51.2 px on if paid, or 102.4 px on if angry.
        // y peaks at 10.5 steps for the paid car and 15.5 for the angry one, and ends at 0.
        return sVector2((-3.0f * first + forward * second) * kTickStep, run(first, k, 0.1f) - run(second, k, 0.1f));
    }
    default: return sVector2();
    }
}

void cDrive::startManoeuvre(i32 carState) {
    m_carState = carState;
    m_phaseTimer = 0.0f;
    // Offsets are added to this point, so each manoeuvre starts where the car stood.
    m_manoeuvreStart = m_carPosition;
}

void cDrive::stepCar(f32 dt) {
    // One tick's step at unit speed over this frame: dt 0.01 gives 2.176 px, so a car driving off
    // moves 15.232 px.
    const f32 u = dt * kTicksPerSecond * kTickStep;
    switch (m_carState) {
    case CAR_DRIVING_IN:
        m_carPosition.x += dt * m_carSpeed;
        if (m_carPosition.x >= m_standPosition.x) {
            // Snapped to the stand, y included, so the stopping path starts at the same point
            // whatever the frame length.
            m_carPosition = m_standPosition;
            startManoeuvre(CAR_STOPPING);
        }
        break;
    case CAR_STOPPING:
    case CAR_LEAVING_ANGRY:
    case CAR_LEAVING_PAID:
        m_phaseTimer += dt;
        m_carPosition = m_manoeuvreStart + manoeuvreOffset(m_carState, m_phaseTimer);
        if (m_phaseTimer < kManoeuvreTime) break;
        if (m_carState != CAR_STOPPING) {
            m_carState = CAR_DRIVING_OFF;
            break;
        }
        m_carState = CAR_AT_WINDOW;
        iGMObject::setTaskState(TASK_TAKE_ORDER);
        // The car now asks the waiter for its order, as table kNumber with one item.
        setTaskTable(kNumber);
        setTaskCount(1);
        play(CAR_SIGNAL_1);
        break;
    case CAR_AT_WINDOW: stepWait(gameStep()); break;
    case CAR_DRIVING_OFF:
        m_carPosition.x += 7.0f * u;
        // Once past the second passing car's start the car is gone, and the next scheduled car may
        // start.
        if (m_carPosition.x > m_startPosition[1].x) m_carState = CAR_NONE;
        break;
    default: break;
    }
}

void cDrive::stepWait(f32 step) {
    const iLevelContext* context = getLevelContext();
    const cGMWaypointQueue* queue = context ? context->getWaiterQueue() : nullptr;
    // The car is patient while the waiter is on his way.
    if (queue && queue->hasMarkerFor(*this)) return;
    if (m_waitTimer > 0.0f) m_waitTimer -= step;
    if (m_waitTimer > 0.0f) return;
    // Each expiry restarts the timer with the current task's wait and costs one mood point: from
    // 9, the fourth expiry reaches 5 and the ninth reaches 0.
    m_waitTimer = getTaskState() == TASK_DRIVE_FOOD_DUE ? m_timeWaitFood : m_timeWaitOrder;
    setMood(m_mood - 1);
    if (m_mood == 5) {
        m_carFace = 1;
        play(CAR_SIGNAL_2);
    }
    if (m_mood > 0) return;
    cUserData& user = *cUserData::getInstance();
    // A lost car changes cash by the configured amount, never below 0, and costs a life in endless
    // mode.
    user.cash += user.lostCustomerCashChange;
    if (user.cash < 0) user.cash = 0;
    iGMObject::setTaskState(TASK_NONE);
    ++user.carsLost;
    if (user.mode == eGameMode::ENDLESS) user.lives -= 1;
    startManoeuvre(CAR_LEAVING_ANGRY);
}

bool cDrive::setTaskState(i32 code) {
    // Any state other than TASK_NONE passes straight on; TASK_NONE means the waiter finished the
    // current task.
    if (code != TASK_NONE) return iGMObject::setTaskState(code);
    switch (getTaskState()) {
    case TASK_TAKE_ORDER:
        setTaskTable(kNumber);
        setTaskCount(1);
        // With the order taken, the car now wants its food, again as table kNumber with one item.
        iGMObject::setTaskState(TASK_DRIVE_FOOD_DUE);
        break;
    case TASK_DRIVE_FOOD_DUE: {
        cUserData& user = *cUserData::getInstance();
        ++user.carsServed;
        iGMObject::setTaskState(TASK_NONE);
        startManoeuvre(CAR_LEAVING_PAID);
        play(CAR_PAY);
        if (cTrophyManager* trophies = cTrophyManager::getInstance()) trophies->onCustomerServed();
        // Coins fly from the drive's position plus the coin offset; the flag is true once cash
        // reaches the goal.
        spawnCoins(getPosition() + m_coinOffset, user.cash >= user.goal);
        break;
    }
    // Other states are cleared as usual and return the base result, leaving the cloud alone.
    default: return iGMObject::setTaskState(TASK_NONE);
    }
    if (m_cloud) {
        m_cloud->clearThought();
        m_cloud->hide();
    }
    return true;
}

// ---- the pictures ----

void cDrive::updateTablets() {
    // Pointing at the car while its food is due swaps the plain tablet for the active one and runs
    // its curve.
    const bool dishPointed = getTaskState() == TASK_DRIVE_FOOD_DUE && isHighlighted();
    setShown(m_tablet, getTaskState() == TASK_DRIVE_FOOD_DUE && !dishPointed);
    setShown(m_activeTablet, dishPointed);
    if (!m_tabletCurve) return;
    if (dishPointed)
        m_tabletCurve->activate();
    else
        stopCurve(m_tabletCurve);
}

void cDrive::update() {
    iGMObject::update();
    updateTablets();

    for (i32 i = 0; i < 2; ++i) {
        UI::cPicture* car = m_passingCar[i];
        setShown(car, m_passingMoving[i]);
        if (!m_passingMoving[i]) continue;
        car->setPosition(m_passingPosition[i]);
        car->setDeep(m_trackDeep[i]);
        // The second passing car drives left, so its picture is mirrored.
        car->setTransformFlag(UI::TRANSFORM_MIRROR_Y, i == 1);
    }

    if (m_carState == CAR_NONE) {
        m_happyCar->hide();
        m_angryCar->hide();
        m_carMask->hide();
    } else {
        UI::cPicture* face = m_carFace == 0 ? m_happyCar : m_angryCar;
        setShown(m_happyCar, m_carFace == 0);
        setShown(m_angryCar, m_carFace != 0);
        m_carMask->show();
        // The mask, tinted with the car's colour, and the face picture both stand at the car's
        // position.
        m_carMask->setColor(m_colors[m_carColor]);
        m_carMask->setPosition(m_carPosition);
        face->setPosition(m_carPosition);
    }

    if (m_inUse) {
        getPicture()->show();
        setVisualState(isHovered() ? eVisualState::HOVER
                                   : (isHighlighted() ? eVisualState::ACTIVE : eVisualState::IDLE));
        animate(getGameTimeDelta());
        // Checking the current thought shows it once, so its curve isn't restarted every frame.
        if (getTaskState() == TASK_TAKE_ORDER && m_cloud->getThought() != i32(eThought::THINK_ORDER)) {
            m_cloud->showThought(eThought::THINK_ORDER);
            if (m_cloud->getThoughtCurve()) m_cloud->getThoughtCurve()->activate();
        }
    } else {
        getPicture()->hide();
    }

    if (m_carState == CAR_AT_WINDOW) {
        m_moodBar->show();
        // Fills as patience drops: mood 9 shows 0, mood 3 about 0.67, and mood 0 shows full.
        m_moodBar->setProgress(1.0f - f32(m_mood) / 9.0f);
    } else {
        m_moodBar->hide();
        m_cloud->clearThought();
        m_cloud->hide();
    }
    updateEngineSounds();
}

f32 cDrive::engineVolumeFactor(bool windowOpen) {
    // An open window silences the engines completely.
    if (audio::isSilenced(audio::isMuted()) || windowOpen) return 0.0f;
    return audio::soundVolume();
}

void cDrive::updateEngineSounds() {
    if (!m_engine[0] && !m_engine[1] && !m_engine[2]) return;
    const iLevelContext* context = getLevelContext();
    const f32 volume = m_engineVolume * engineVolumeFactor(context && context->isWindowOpen());
    // Sound 0 is the customer car, heard only while driving in or off and not during the
    // manoeuvres at the stand.
    const bool moving[3] = {m_carState == CAR_DRIVING_IN || m_carState == CAR_DRIVING_OFF, m_passingMoving[0],
                            m_passingMoving[1]};
    const f32 x[3] = {m_carPosition.x, m_passingPosition[0].x, m_passingPosition[1].x};
    for (i32 i = 0; i < 3; ++i) {
        iSound* sound = m_engine[i];
        if (!sound) continue;
        if (!moving[i]) {
            if (sound->getState() == SOUND_PLAYING || sound->getState() == SOUND_PAUSED) sound->stop();
            continue;
        }
        // Started only when stopped, so the loop doesn't restart every frame.
        if (sound->getState() != SOUND_PLAYING && sound->getState() != SOUND_PAUSED) sound->play();
        sound->setVolume(volume);
        // Placed on x relative to the stand: a car at x 700 with the stand at 500 sounds at (200,
        // 0, 0).
        sound->setPosition(sVector3(x[i] - m_standPosition.x, 0.0f, 0.0f));
    }
}
