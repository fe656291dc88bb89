#include "restaurant/figures/Cat.h"

#include <algorithm>
#include <cmath>

#include "core/Conversions.h"
#include "core/Ini.h"
#include "core/Matrix3.h"
#include "media/SoundPlayer.h"
#include "platform/Input.h"
#include "restaurant/objects/AnimationSet.h"
#include "ui/Picture.h"

namespace {

void playThroughSoundPlayer(const LMH::String& name, const sVector2& point) {
    if (cSoundPlayer* player = cSoundPlayer::getInstance()) player->playAt(name, point);
}

cCat::SoundAtHook g_soundHook = &playThroughSoundPlayer;

// Kept static so that a click allocates nothing.
const LMH::String& catSound() {
    static const LMH::String name("CAT");
    return name;
}

const LMH::String& packName(cCat::eState state) {
    static const LMH::String move("MOVE"), sitDown("SIT_DOWN"), sit("SIT"), clicked("CLICKED");
    switch (state) {
    case cCat::SETTLING:
        return sitDown;
    case cCat::SEATED:
        return sit;
    case cCat::CLICKED:
        return clicked;
    default:
        return move;
    }
}

// How far right of the cat's feet its walking picture reaches, facing either way. The frames are
// looked up on copies: a still picture is as wide as its texture, and the pack's own entries stay
// to be looked up when they are first shown.
f32 walkingReach(const cAnimationPack& move) {
    f32 reach = 0.0f;
    for (u32 i = 0; i < 2; ++i) {
        const sAnimationPackEntry& entry = move.getEntry(i);
        UI::Animation frames = entry.animation;
        frames.resolveFrames();
        reach = std::max(reach, entry.offset.x + std::fabs(entry.scale.x * frames.getFrameSize().x) * 0.5f);
    }
    return reach;
}

}  // namespace

const char* const cCat::kIni = "config/game/characters/cat.ini";

void cCat::setSoundHook(SoundAtHook hook) { g_soundHook = hook ? hook : &playThroughSoundPlayer; }

cCat::cCat(UI::cControl* parent, f32 comeInTime, f32 comeOutTime, i32 visits)
    : iGMObject(parent),
      m_comeInTime(comeInTime),
      m_comeOutTime(comeOutTime),
      m_comeInTimer(comeInTime),
      m_comeOutTimer(comeOutTime),
      m_visitsLeft(visits) {}

void cCat::create() {
    iGMObject::create();
    m_tail = static_cast<UI::cPicture*>(UI::createPicture(this));
    m_tail->init();
    m_tail->enable();
    m_tail->activate();
    show();
    enable();
    activate();
}

void cCat::onEnable() { addButtonHandler(CONTROL_LEFT_DOWN, makeDelegate(this, &cCat::onPress)); }

void cCat::onDisable() { removeButtonHandler(CONTROL_LEFT_DOWN, makeDelegate(this, &cCat::onPress)); }

void cCat::setup(const iIni& ini, const LMH::String& section) {
    iGMObject::load(ini, section);
    LMH::fromString(ini.getValue(section, "start_position"), m_startPosition);
    LMH::fromString(ini.getValue(section, "end_position"), m_endPosition);
    LMH::fromString(ini.getValue(section, "speed"), m_speed);
    LMH::fromString(ini.getValue(section, "speed_rotate"), m_lookSpeed);
    m_tail->load(ini, "TAIL");

    cAnimationSet& set = getAnimationSet();
    cAnimationPack move;
    if (move.loadLeftRight(ini, "MOVE")) {
        move.setDirectionMode(cAnimationPack::DIRECTIONS_LEFT_RIGHT);
        m_walkingReach = walkingReach(move);
        set.findOrAddPack("MOVE") = std::move(move);
    }
    setPosition(getAwayPosition());
    for (eState state : {SETTLING, CLICKED, SEATED}) {
        const LMH::String& name = packName(state);
        cAnimationPack pack;
        if (pack.loadFromSection(ini, name)) set.findOrAddPack(name) = std::move(pack);
    }
    set.setPackName(packName(WALKING_IN));
    set.restart();
}

void cCat::setState(i32 state) {
    m_state = state;
    switch (state) {
    case AWAY:
        setPosition(getAwayPosition());
        m_comeInTimer = m_comeInTime;
        m_comeOutTimer = m_comeOutTime;
        return;
    case SEATED:
        // The sitting frames run from looking down to looking up: shown now, from where the head
        // looks, so the next frame's head step is not undone by the pack starting over.
        getAnimationSet().setPackName(packName(SEATED));
        getAnimationSet().apply();
        getPicture()->setAnimationTime(m_lookTime);
        return;
    case CLICKED:
        getPicture()->setAnimationTime(0.0f);
        break;
    default:
        break;
    }
    getAnimationSet().setPackName(packName(eState(state)));
}

void cCat::update() {
    iGMObject::update();
    const f32 dt = getGameTimeDelta();
    step(dt);
    // Away and out of visits: the cat is no longer updated.
    if (!isActive()) return;
    updateAnimation(dt);
}

void cCat::step(f32 dt) {
    switch (m_state) {
    case AWAY:
        m_tail->hide();
        if (m_visitsLeft <= 0) {
            deactivate();
            return;
        }
        m_comeInTimer -= dt;
        if (m_comeInTimer <= 0.0f) {
            --m_visitsLeft;
            m_comeInTimer = 0.0f;
            setState(WALKING_IN);
        }
        return;
    case WALKING_IN: {
        const sVector2& position = getPosition();
        if (position.x + dt * m_speed >= m_endPosition.x) {
            setPosition(m_endPosition);
            setState(SETTLING);
        } else {
            setPosition(sVector2(position.x + dt * m_speed, position.y));
        }
        return;
    }
    case SEATED:
        m_comeOutTimer -= dt;
        if (m_comeOutTimer <= 0.0f) {
            m_comeOutTimer = 0.0f;
            m_tail->hide();
            setState(WALKING_OUT);
            return;
        }
        followMouse();
        m_tail->show();
        m_tail->advanceAnimation(dt);
        return;
    case CLICKED:
        m_tail->hide();
        return;
    case WALKING_OUT: {
        m_tail->hide();
        const sVector2& position = getPosition();
        if (position.x - dt * m_speed <= getAwayPosition().x) {
            setState(AWAY);
        } else {
            setPosition(sVector2(position.x - dt * m_speed, position.y));
        }
        return;
    }
    default:
        return;
    }
}

sVector2 cCat::getAwayPosition() {
    sVector2 away = m_startPosition;
    UI::cControl* parent = getParent();
    if (!parent) return away;
    sMatrix3 toParent;
    parent->getWorldMatrix().inverse(toParent);
    // The screen's left edge, where the walking picture's right edge has to stay. A parent that
    // can't be inverted gives NaN, and the start stands.
    const f32 outOfSight = (sVector2(0.0f, 0.0f) * toParent).x - m_walkingReach * std::fabs(getScale().x);
    if (outOfSight < away.x) away.x = outOfSight;
    return away;
}

void cCat::followMouse() {
    UI::cPicture& body = *getPicture();
    if (isHovered()) {
        body.setAnimationTime(body.getAnimationLength());
        return;
    }
    const sVector2 mouse = getMousePosition();
    const sVector2 self = getWorldPosition();
    // With the mouse behind it the cat keeps its head where it was.
    if (mouse.x < self.x) return;
    const sVector2 toMouse = (mouse - self).normalized();
    m_lookTarget = 0.5f - 0.5f * toMouse.y;
    m_lookSign = m_lookTarget > m_lookTime ? 1 : (m_lookTarget < m_lookTime ? -1 : 0);
    if (m_lookSign == 0) return;
    m_lookTime += f32(m_lookSign) * m_lookSpeed / 180.0f;
    if ((m_lookSign > 0 && m_lookTime >= m_lookTarget) || (m_lookSign < 0 && m_lookTime <= m_lookTarget)) {
        m_lookTime = m_lookTarget;
        m_lookSign = 0;
    }
    body.setAnimationTime(m_lookTime);
}

void cCat::updateAnimation(f32 dt) {
    cAnimationSet& set = getAnimationSet();
    if (m_state == WALKING_IN) set.setDirection(sVector2(1.0f, 0.0f));
    if (m_state == WALKING_OUT) set.setDirection(sVector2(-1.0f, 0.0f));
    // Seated, the head chooses the frame; the pack does not play on by itself.
    animate(m_state == SEATED ? 0.0f : dt);
    if ((m_state == SETTLING || m_state == CLICKED) && isAnimationFinished()) setState(SEATED);
}

void cCat::onPress() {
    if (m_state != SEATED || !isMouseOver()) return;
    setState(CLICKED);
    g_soundHook(catSound(), getWorldPosition());
}
