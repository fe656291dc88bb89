/*
 * Drives one customer figure. It creates five pictures and gives the body and mask pictures to two
 * animation players, which share pack names keyed by state name. The packs come from a look that
 * is either shared through the level's cache or read by the figure itself. setState picks the pack
 * and which legs show, then applyAnimation restarts both players facing the figure's way and
 * mirrors the legs. update plays the body, copies its time onto the mask, drives the hello wave
 * from a hover timer and takes queued states once the current one may give way; the body's end
 * event either restarts idle waiting or pulls the next queued state.
 */
#include "restaurant/figures/CustomerFigure.h"

#include <utility>

#include "core/Conversions.h"
#include "core/Ini.h"
#include "core/Polygon.h"
#include "core/Random.h"
#include "restaurant/figures/FigureLooks.h"
#include "restaurant/level/LevelContext.h"
#include "restaurant/objects/AnimationSet.h"
#include "restaurant/objects/CustomerTint.h"
#include "ui/Picture.h"
#include "ui/UIResources.h"

namespace {

// One name serves three uses: the state's section in the look file, its pack key in the body
// player and its pack key in the mask player.
const LMH::String& stateName(ePeopleState state) { return enumNames<ePeopleState>().getName(state); }

// Relies on enum order: every state numbered at or below STAND_HAPPY counts as standing.
bool isStanding(ePeopleState state) { return i32(state) <= i32(ePeopleState::STAND_HAPPY); }

// Relies on enum order as well, so a state numbered between SIT_WAIT and SIT_HAPPY is treated as
// seated everywhere these helpers are used.
bool isSeated(ePeopleState state) {
    return i32(state) >= i32(ePeopleState::SIT_WAIT) && i32(state) <= i32(ePeopleState::SIT_HAPPY);
}

// States whose animation must end before a queued state may follow.
bool playsToTheEnd(ePeopleState state) {
    switch (state) {
    case ePeopleState::STAND_VERY_ANGRY:
    case ePeopleState::STAND_HAPPY:
    case ePeopleState::SIT_ANGRY:
    case ePeopleState::SIT_HAPPY:
        return true;
    default:
        return false;
    }
}

// May the idle step take a queued state now?
bool takesQueuedWhileIdle(ePeopleState state, f64 idleWait) {
    // The order-snack, drink and sit-hello states never give way here: their queue is taken by
    // onAnimationFinished or by the hello step in update. The four play-to-the-end states give way
    // only after the idle wait has run out, and any other state gives way at once.
    switch (state) {
    case ePeopleState::SIT_ORDER_SNACK:
    case ePeopleState::SIT_DRINK:
    case ePeopleState::SIT_HELLO:
        return false;
    default:
        return !playsToTheEnd(state) || idleWait <= 0.0;
    }
}

// Puts the player's selection on at time 0; a player without packs shows nothing.
void restartPlayer(cAnimationSet& player, const sVector2& direction) {
    if (player.isEmpty()) return;
    player.setDirection(direction);
    player.restart();
    player.apply();
}

}  // namespace

const char* const cHuman::kPeopleIni = ::kPeopleIni;

cHuman::cHuman(UI::cControl* parent, eHumanLook look, eColor color) : iGMObject(parent), m_look(look), m_color(color) {}

cHuman::~cHuman() = default;

void cHuman::create() {
    iGMObject::create();
    UI::cPicture** pictures[] = {&m_body, &m_bodyMask, &m_legs, &m_legsGlow, &m_legsMask};
    for (UI::cPicture** picture : pictures) *picture = static_cast<UI::cPicture*>(UI::createPicture(this));
    // Each player is bound to an already created picture, so the pictures must exist first.
    m_bodyPlayer.reset(new cAnimationSet(*m_body));
    m_maskPlayer.reset(new cAnimationSet(*m_bodyMask));
    // Only the body reports ends. The mask is kept in step by copying the body's time, so it needs
    // no handler; release removes this subscription.
    m_body->animationEnd.subscribe(makeDelegate(this, &cHuman::onAnimationFinished));

    // For a look whose name is GIRL_1, this reads config/game/characters/girl_1.ini.
    const LMH::String file =
        LMH::String("config/game/characters/") + enumNames<eHumanLook>().getName(m_look).toLower() + ".ini";
    load(UI::requireIni(file), LMH::String("COMMON"));
}

void cHuman::load(const iIni& ini, const LMH::String& section) {
    iGMObject::load(ini, section);
    // The appear and disappear times always come from COMMON, whatever section is passed.
    const LMH::String common("COMMON");
    LMH::fromString(ini.getValue(common, "time_appear"), m_appearTime);
    LMH::fromString(ini.getValue(common, "time_disappear"), m_disappearTime);

    // The level reads each look once; without a level the figure reads its own.
    iLevelContext* level = getLevelContext();
    // With a cache, looks->get keys by the ini's address, so figures loading the same file share
    // one sFigureLook. Without one, the look lives in own only until load returns, which is why
    // its packs are copied out below.
    cFigureLooks* looks = level ? level->getFigureLooks() : nullptr;
    std::unique_ptr<sFigureLook> own;
    if (!looks) {
        own.reset(new sFigureLook());
        own->load(ini);
    }
    const sFigureLook& look = looks ? looks->get(ini) : *own;
    for (i32 s = 0; s < kAnimatedStates; ++s) {
        const LMH::String& name = stateName(ePeopleState(s));
        // A state whose section is missing gets no pack in that player.
        if (look.hasBody[s]) m_bodyPlayer->findOrAddPack(name) = look.body[s].copyWithoutCallback();
        // Stored under the state's name too: both players select by it.
        if (look.hasMask[s]) m_maskPlayer->findOrAddPack(name) = look.mask[s].copyWithoutCallback();
        // The delays are copied for every animated state, whether or not it loaded; idleRestart
        // draws each idle wait between them.
        m_delayMin[s] = look.delayMin[s];
        m_delayMax[s] = look.delayMax[s];
    }
    m_bodyPlayer->setPackName(stateName(ePeopleState::STAND_WAIT));
    m_maskPlayer->setPackName(stateName(ePeopleState::STAND_WAIT));

    m_body->load(ini, "BODY_BASE");
    m_bodyMask->load(ini, "BODY_MASK_BASE");
    m_legs->load(ini, "LEGS");
    m_legsGlow->load(ini, "LEGS_GLOW");
    m_legsMask->load(ini, "LEGS_MASK");

    // These offsets are read from fixed sections, not the passed one. The leg offsets are kept so
    // that applyAnimation can mirror them.
    LMH::fromString(ini.getValue("OFFSET", "offset_of_chair"), m_offsetOfChair);
    LMH::fromString(ini.getValue("LEGS", "offset"), m_legsOffset);
    LMH::fromString(ini.getValue("LEGS_GLOW", "offset"), m_legsGlowOffset);
    LMH::fromString(ini.getValue("LEGS_MASK", "offset"), m_legsMaskOffset);
    m_legs->setPosition(m_legsOffset);
    m_legsGlow->setPosition(m_legsGlowOffset);
    m_legsMask->setPosition(m_legsMaskOffset);

    m_tint = customerTint(m_color);
    m_bodyMask->setColor(m_tint);
    m_legsMask->setColor(m_tint);

    LMH::fromString(ini.getValue("OFFSET", "collision_rect"), m_collisionRect);

    // The legs start hidden. setState shows them only for seated states and EXIT_HAPPY.
    showLegs(false, false, false);
    // Only the body and mask are enabled and activated; the leg pictures are not.
    for (UI::cPicture* picture : {m_body, m_bodyMask}) {
        picture->enable();
        picture->activate();
    }
    // The wave length comes from the STAND_HELLO section. A length of 0 turns the hover wave off,
    // because the hello timer only grows while the length is above 0.
    LMH::fromString(ini.getValue(stateName(ePeopleState::STAND_HELLO), "anim_length"), m_helloLength);
    // Active from SHOWING on.
    deactivate();
}

void cHuman::update() {
    iGMObject::update();
    const f32 dt = getGameTimeDelta();

    // With a hello length of 2 s and a strip 1 s long, a timer of 0.5 s shows time 0.25. The check
    // for 0 uses the timer as it was before this frame's hover step further down.
    if (m_state == ePeopleState::STAND_HELLO) {
        // The wave follows the hello timer both ways; a length of 0 is no wave.
        const f32 wave = m_helloLength > 0.0f ? m_helloTimer / m_helloLength * m_body->getAnimationLength() : 0.0f;
        m_body->setAnimationTime(wave);
        if (!m_bodyPlayer->isEmpty()) {
            m_bodyPlayer->apply();
            m_bodyPlayer->update(dt);
        }
        m_bodyMask->setAnimationTime(m_body->getAnimationTime());
        if (m_helloTimer <= 0.0f) {
            // Only the newest queued state is kept, and every state queued during the wave is
            // dropped.
            ePeopleState back = m_previousState;
            if (!m_queue.empty()) {
                back = m_queue.back();
                m_queue.clear();
            }
            setState(back);
        }
    } else if (m_state == ePeopleState::SIT_HELLO && !m_queue.empty()) {
        // Waves back down before the next state.
        m_body->advanceAnimation(-dt);
        m_bodyMask->setAnimationTime(m_body->getAnimationTime());
        if (m_body->getAnimationTime() <= 0.0f) takeNextState();
    } else if (m_state == ePeopleState::EXIT_ANGRY || m_state == ePeopleState::EXIT_HAPPY) {
        // An exit state lasts one frame. The figure turns to HIDING without calling setState, so
        // the exit's pack stays selected and is restarted, and the previous state becomes the
        // exit.
        m_previousState = m_state;
        m_state = ePeopleState::HIDING;
        applyAnimation();
    } else if (i32(m_state) < kAnimatedStates || m_state == ePeopleState::RETURN_FROM_ORDER_SNACK) {
        // Not playing, it waits on its first frame.
        if (m_playing && !m_bodyPlayer->isEmpty()) {
            // The picture reports a stop once: played on from its end, the strip ends again, so a
            // state queued after the end is still taken there.
            const f32 length = m_body->getAnimationLength();
            if (!m_body->isAnimationLooped() && m_body->getAnimationTime() >= length) m_body->setAnimationTime(length);
            m_bodyPlayer->apply();
            m_bodyPlayer->update(dt);
        }
        // The mask follows the body's time even while the figure is not playing.
        m_bodyMask->setAnimationTime(m_body->getAnimationTime());
    }

    // Hover lasts one frame: the group renews it on the front member each frame, and it is cleared
    // at the end of this update. Unhovered, the hello timer shrinks; hovered with a wave length,
    // the figure switches to STAND_HELLO and the timer grows. The timer is then held between 0 and
    // the length.
    if (!isHovered()) {
        m_helloTimer -= dt;
        if (m_state == ePeopleState::STAND_HELLO) {
            m_playing = true;
            m_idleWait = 0.0;
        }
    } else if (m_helloLength > 0.0f) {
        if (m_state != ePeopleState::STAND_HELLO) setState(ePeopleState::STAND_HELLO);
        m_helloTimer += dt;
    }
    if (m_helloTimer < 0.0f) m_helloTimer = 0.0f;
    if (m_helloTimer > m_helloLength) m_helloTimer = m_helloLength;
    setHovered(false);

    // This is the idle step. While the figure is not playing, not held and not deleted, the queue
    // may be taken and the idle wait counts down. Once it reaches 0, playback resumes from the
    // frame idleRestart left, which is 0.
    if (!m_playing && m_state != ePeopleState::DELETED && m_state != ePeopleState::STAND_HELLO && !m_held) {
        if (!m_queue.empty() && takesQueuedWhileIdle(m_state, m_idleWait)) takeNextState();
        m_idleWait -= dt;
        if (m_idleWait <= 0.0) m_playing = true;
    }
}

void cHuman::release() {
    iGMObject::release();
    if (m_body) m_body->animationEnd.remove(makeDelegate(this, &cHuman::onAnimationFinished));
}

bool cHuman::hitTest(const sVector2& point) { return pointInRect(point - getPosition(), m_collisionRect); }

void cHuman::setPositionKeepDepth(const sVector2& position) {
    // The group places its members every frame: an unchanged place must not redo their pictures'
    // transforms.
    const sVector2& now = getPosition();
    if (position.x != now.x || position.y != now.y) UI::cControl::setPosition(position);
}

const LMH::String& cHuman::getStateName() const { return stateName(m_state); }

// The previous state is never overwritten from STAND_HELLO, so update can return to the state that
// was there before the wave.
void cHuman::setState(ePeopleState state) {
    if (m_state != ePeopleState::STAND_HELLO) m_previousState = m_state;
    m_state = state;

    if (isStanding(state)) {
        // A held figure shows STAND_HELLO or SIT_GLOW instead of its state, while m_state keeps
        // the requested state.
        selectAnimation(m_held ? ePeopleState::STAND_HELLO : state);
        showLegs(false, false, false);
    } else if (isSeated(state)) {
        selectAnimation(m_held ? ePeopleState::SIT_GLOW : state);
        // Seated legs: plain legs when not held, glow legs when held, and the colour mask in both
        // cases.
        showLegs(!m_held, m_held, true);
    } else if (state == ePeopleState::EXIT_ANGRY) {
        // A chair index below 0 means the figure is in line: there it stands very angry, while at
        // a chair it sits angrily.
        selectAnimation(m_chairIndex < 0 ? ePeopleState::STAND_VERY_ANGRY : ePeopleState::SIT_ANGRY);
        showLegs(false, false, false);
        m_disappearTimer = m_disappearTime;
    } else if (state == ePeopleState::EXIT_HAPPY) {
        selectAnimation(ePeopleState::SIT_HAPPY);
        showLegs(true, false, true);
        m_disappearTimer = m_disappearTime;
    } else {
        // Every other state changes only m_state. SHOWING also shows, enables and activates the
        // figure, ending the deactivation left by load.
        if (state == ePeopleState::SHOWING) {
            show();
            enable();
            activate();
        }
        return;
    }
    m_body->show();
    m_bodyMask->show();

    // A hello plays at once with no idle wait, while other standing and seated states start on
    // frame 0 with a fresh random wait. Exit states keep their playing flag.
    if (state == ePeopleState::STAND_HELLO) {
        m_playing = true;
        m_idleWait = 0.0;
    } else if (isStanding(state) || isSeated(state)) {
        idleRestart();
    }
    applyAnimation();
}

void cHuman::setFacing(i32 facing) {
    m_facing = facing;
    applyAnimation();
}

// Reaction states stop and hand over to the queue. SIT_HELLO holds its last frame until update
// waves it back down. Any other state goes back to frame 0 and waits a new idle time before
// playing again.
void cHuman::onAnimationFinished() {
    switch (m_state) {
    case ePeopleState::STAND_HELLO:
    case ePeopleState::STAND_VERY_ANGRY:
    case ePeopleState::STAND_HAPPY:
    case ePeopleState::SIT_ORDER_SNACK:
    case ePeopleState::SIT_DRINK:
    case ePeopleState::SIT_ANGRY:
    case ePeopleState::SIT_HAPPY:
        m_playing = false;
        if (!m_queue.empty()) takeNextState();
        break;
    case ePeopleState::SIT_HELLO:
        break;
    default:
        idleRestart();
        break;
    }
}

void cHuman::idleRestart() {
    m_playing = false;
    m_body->setAnimationTime(0.0f);
    m_bodyMask->setAnimationTime(m_body->getAnimationTime());
    const i32 s = i32(m_state);
    m_idleWait = 0.0;
    // With delayMin 1 and delayMax 3, a random unit of 0.5 gives a 2 s wait. States outside the
    // animated range, such as RETURN_FROM_ORDER_SNACK, get no wait.
    if (s >= 0 && s < kAnimatedStates) m_idleWait = m_delayMin[s] + randomUnit() * (m_delayMax[s] - m_delayMin[s]);
}

void cHuman::selectAnimation(ePeopleState state) {
    m_bodyPlayer->setPackName(stateName(state));
    m_maskPlayer->setPackName(stateName(state));
}

// Only a facing of 1 mirrors the figure.
void cHuman::applyAnimation() {
    const bool mirrored = m_facing == 1;
    const sVector2 direction(mirrored ? -1.0f : 1.0f, 0.0f);
    restartPlayer(*m_bodyPlayer, direction);
    restartPlayer(*m_maskPlayer, direction);
    const std::pair<UI::cPicture*, const sVector2*> legs[] = {
        {m_legs, &m_legsOffset}, {m_legsGlow, &m_legsGlowOffset}, {m_legsMask, &m_legsMaskOffset}};
    for (const auto& leg : legs) {
        // The legs are flipped and their x offsets negated, so an offset of (12, 30) becomes (-12,
        // 30) when facing left.
        leg.first->setTransformFlag(UI::TRANSFORM_MIRROR_Y, mirrored);
        const sVector2& offset = *leg.second;
        leg.first->setPosition(sVector2(mirrored ? -offset.x : offset.x, offset.y));
    }
}

void cHuman::takeNextState() {
    // Every caller checks that the queue is not empty before calling this.
    const ePeopleState next = m_queue.front();
    m_queue.pop_front();
    setState(next);
}

void cHuman::showLegs(bool legs, bool glow, bool mask) {
    legs ? m_legs->show() : m_legs->hide();
    glow ? m_legsGlow->show() : m_legsGlow->hide();
    mask ? m_legsMask->show() : m_legsMask->hide();
}

// ---- looks ----

void sFigureLook::load(const iIni& ini) {
    // Both the state's section and its _MASK section are read; for a state named X, the mask pack
    // comes from section X_MASK. anim_delay is a "min, max" pair read as a vector.
    for (i32 s = 0; s < kStates; ++s) {
        const LMH::String& name = stateName(ePeopleState(s));
        hasBody[s] = body[s].loadFromSection(ini, name);
        hasMask[s] = mask[s].loadFromSection(ini, name + "_MASK");
        sVector2 delay;
        LMH::fromString(ini.getValue(name, "anim_delay"), delay);
        delayMin[s] = delay.x;
        delayMax[s] = delay.y;
    }
}

const sFigureLook& cFigureLooks::get(const iIni& ini) {
    // Keyed by the ini object's address. The first call inserts an empty slot and loads the look
    // into it; later calls with the same ini return that same look, and the reference stays valid
    // while the map holds it.
    std::unique_ptr<sFigureLook>& look = m_looks[&ini];
    if (!look) {
        look.reset(new sFigureLook());
        look->load(ini);
    }
    return *look;
}
