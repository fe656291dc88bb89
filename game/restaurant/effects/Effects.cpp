#include "restaurant/effects/Effects.h"

#include <cmath>
#include <set>

#include "core/Conversions.h"
#include "core/Ini.h"
#include "core/LogHook.h"
#include "core/Random.h"
#include "platform/Graphics.h"
#include "ui/CurveController.h"
#include "ui/Text.h"
#include "ui/UIPasses.h"
#include "ui/UIResources.h"
#include "ui/UISettings.h"

namespace {

// The living instances that keep a level from ending.
std::set<cFXFlyScore*>& flyScores() {
    static std::set<cFXFlyScore*> live;
    return live;
}
std::set<cFXMessage*>& messages() {
    static std::set<cFXMessage*> live;
    return live;
}
std::set<cFXMotionBlur*>& motionBlurs() {
    static std::set<cFXMotionBlur*> live;
    return live;
}

const u32 kCoinCurveFlags = CURVE_SET_END | CURVE_USE_GAME_TIMER;
const u32 kFlyScoreCurveFlags = CURVE_USE_GAME_TIMER;
const u32 kMessageCurveFlags = CURVE_SET_END | CURVE_AUTO_DESTROY;
const u32 kTrophyCurveFlags = CURVE_SET_END;

// A fade speed of 0 would keep a trophy copy forever.
const f32 kInstantFade = 100000.0f;
// How far (pixels) a trophy copy may lie off the picture.
const f32 kBlurSpread = 3.0f;
const f32 kTwoPi = 6.2831853f;

sVector2 screenCentre() {
    const iGraphics* graphics = iGraphics::getInstance();
    if (!graphics) return sVector2();
    const sPoint size = graphics->getSize();
    return sVector2(f32(size.x) * 0.5f, f32(size.y) * 0.5f);
}

// Four copies behind the text, shifted diagonally by the section's "width", in the section's
// font and dark colour: a rim that keeps a light text readable on the light tiles as on the dark
// ones. The copies are the text's siblings, so they move, scale and fade with it. None without the
// section.
std::vector<UI::cText*> addOutline(UI::cText& text, const iIni& ini, const LMH::String& section) {
    std::vector<UI::cText*> copies;
    if (!ini.hasSection(section)) return copies;
    f32 width = 0.0f;
    LMH::fromString(ini.getValue(section, "width"), width);
    for (const sVector2& side : {sVector2(-1.0f, -1.0f), sVector2(1.0f, -1.0f), sVector2(-1.0f, 1.0f),
                                 sVector2(1.0f, 1.0f)}) {
        UI::cText* copy = new UI::cText(text.getParent());
        copy->init();
        copy->load(ini, section);
        copy->setPosition(text.getPosition() + side * width);
        copy->setText(text.getText());
        copies.push_back(copy);
    }
    return copies;
}

}  // namespace

bool isMessageEffectAlive() { return !messages().empty(); }

void showMessageEffects(bool shown) {
    for (cFXMessage* message : messages()) {
        if (shown) {
            message->UI::cControl::show();
            message->activate();
        } else {
            message->UI::cControl::hide();
            message->deactivate();
        }
    }
}

bool isEffectPanelOpen() { return !flyScores().empty() || !messages().empty() || !motionBlurs().empty(); }

// ---- coin ----

const char* const cFXCoin::kIni = "config/game/effects/fx_coin.ini";

void cFXCoin::spawn(UI::cControl* parent, const sVector2& position, bool gold) {
    for (u32 type = 1; type <= 3; ++type) {
        cFXCoin* coin = new cFXCoin(parent, gold ? GOLD : SILVER, type);
        coin->setPosition(position);
        coin->init();
    }
}

cFXCoin::cFXCoin(UI::cControl* parent, eKind kind, u32 type) : UI::cPicture(parent), m_kind(kind), m_type(type) {}

void cFXCoin::init() {
    UI::cPicture::init();
    m_coin = static_cast<UI::cPicture*>(UI::createPicture(this));
    m_curve = createCurveController(m_coin, kCoinCurveFlags);
    m_curve->finishedEvent.subscribe(makeDelegate(this, &cFXCoin::onCurveFinished));
    load(UI::requireIni(LMH::String(kIni)), LMH::String(m_kind == GOLD ? "GOLD" : "SILVER"));
}

void cFXCoin::load(const iIni& ini, const LMH::String& section) {
    // The spawn position stays: "COMMON" gives the look, not the place.
    const sVector2 position = getPosition();
    UI::cPicture::load(ini, "COMMON");
    setPosition(position);
    m_coin->load(ini, section);
    m_curve->load(ini, LMH::String("TYPE_") + LMH::toString(i32(m_type)));
}

void cFXCoin::update() {
    UI::cPicture::update();
    m_coin->advanceAnimation(getGameTimeDelta());
}

void cFXCoin::onCurveFinished(cCurveController*) { UI::releaseControl(this); }

// ---- flying score ----

const char* const cFXFlyScore::kIni = "config/game/effects/fx_fly_score.ini";

cFXFlyScore::cFXFlyScore(UI::cControl* parent, const LMH::String& text, const sVector2& position,
                         const sColor& color, f32 delay)
    : UI::cControl(parent), m_shownText(text), m_delay(delay == 0.0f ? -1.0f : delay), m_textColor(color) {
    setPosition(position);
}

void cFXFlyScore::init() {
    UI::cControl::init();
    flyScores().insert(this);
    m_text = new UI::cText(this);
    m_text->init();
    const iIni& ini = UI::requireIni(LMH::String(kIni));
    load(ini, LMH::String());
    m_text->setText(m_shownText);
    m_text->setColor(m_textColor);
    m_outline = addOutline(*m_text, ini, LMH::String("OUTLINE"));
    m_curve = createCurveController(this, kFlyScoreCurveFlags);
    m_curve->setCurve(ini.getValue("EFFECT", "curve"), ini.getValue("EFFECT", "folder"));
    m_curve->finishedEvent.subscribe(makeDelegate(this, &cFXFlyScore::onCurveFinished));
    hide();
    enable();
    activate();
}

void cFXFlyScore::load(const iIni& ini, const LMH::String&) {
    // The place is where the score was made; "COMMON" gives the rest.
    const sVector2 position = getPosition();
    UI::cControl::load(ini, "COMMON");
    setPosition(position);
    m_text->load(ini, "TEXT");
}

void cFXFlyScore::update() {
    if (m_delay > 0.0f) {
        m_delay -= getGameTimeDelta();
        // Landing on 0 exactly must still show the score.
        if (m_delay <= 0.0f) m_delay = -1.0f;
        return;
    }
    if (m_delay < 0.0f) {
        show();
        m_delay = 0.0f;
    }
    UI::cControl::update();
}

void cFXFlyScore::release() {
    flyScores().erase(this);
    UI::cControl::release();
}

void cFXFlyScore::onCurveFinished(cCurveController*) {
    disable();
    deactivate();
    hide();
    UI::releaseControl(this);
}

// ---- message ----

const char* const cFXMessage::kIni = "config/game/effects/fx_message.ini";

cFXMessage::cFXMessage(UI::cControl* parent, const LMH::String& name) : cGamePanel(parent), m_name(name) {}

void cFXMessage::init() {
    cGamePanel::init();
    messages().insert(this);
    setInheritTransform(false);
    const iIni& ini = UI::requireIni(LMH::String(kIni));
    loadPanel(ini, "COMMON");
    m_picture = static_cast<UI::cPicture*>(UI::createPicture(this));
    m_picture->load(ini, m_name);
    setAutoFiltering(true);
    cCurveController* curve = createCurveController(this, kMessageCurveFlags);
    curve->finishedEvent.subscribe(makeDelegate(this, &cFXMessage::onCurveFinished));
    curve->load(ini, "COMMON");
    show();
    enable();
    activate();
}

void cFXMessage::release() {
    messages().erase(this);
    cGamePanel::release();
}

void cFXMessage::loadPanel(const iIni& ini, const LMH::String& section) { cGamePanel::load(ini, section); }

void cFXMessage::onCurveFinished(cCurveController*) { UI::releaseControl(this); }

// ---- trophy ----

const char* const cFXTrophy::kIni = "config/game/effects/fx_trophy.ini";
const char* const cFXTrophy::kVisualsIni = "config/trophy/trophy_visuals.ini";
const char* const cFXTrophy::kSettingsIni = "config/trophy/trophy_settings.ini";

cFXTrophy::cFXTrophy(UI::cControl* parent, eTrophy trophy) : UI::cControl(parent), m_trophy(trophy) {}

void cFXTrophy::init() {
    UI::cControl::init();
    // It stands on the screen, not on the floor it is made under: the location draws at half
    // scale, and the picture is authored for the screen, like the panels.
    setInheritTransform(false);
    m_picture = static_cast<UI::cPicture*>(UI::createPicture(this));
    m_title = new UI::cText(m_picture);
    m_title->init();

    const iIni& ini = UI::requireIni(LMH::String(kIni));
    UI::cControl::load(ini, "COMMON");
    setPosition(screenCentre());
    m_picture->load(ini, "PICTURE_TROPHY");
    m_title->load(ini, "TEXT_TITLE");
    m_appearSound = ini.getValue("SOUND", "appear");
    m_curve = createCurveController(m_picture, kTrophyCurveFlags);
    m_curve->load(ini, "CURVES");
    m_curve->finishedEvent.subscribe(makeDelegate(this, &cFXTrophy::onCurveFinished));

    // A trophy without a section of its own keeps the common picture and title.
    const LMH::String name = enumNames<eTrophy>().getName(m_trophy).toLower();
    const LMH::String& picture = UI::requireIni(LMH::String(kVisualsIni)).getValue(name, "picture_popup");
    if (!picture.isEmpty()) m_picture->setTextureName(picture);
    const LMH::String& title = UI::requireIni(LMH::String(kSettingsIni)).getValue(name, "text_title");
    if (!title.isEmpty()) m_title->setLocalizedText(title);
    // The title stands on the floor, over light and dark tiles alike.
    addOutline(*m_title, ini, LMH::String("TEXT_TITLE_OUTLINE"));

    if (!m_appearSound.isEmpty()) UI::getSoundHook()(m_appearSound);
    Debug::logLine("game", LEVEL_NOTICE, LMH::String("CREATING TROPHY"));
}

void cFXTrophy::update() {
    UI::cControl::update();
    // Its curve ended in this update: no more copies under a control on its way out.
    if (isReleased()) return;
    m_blurTimer -= getTimeDelta();
    if (m_blurTimer < 0.0f) {
        (new cFxTrophyBlur(this, m_picture, m_blurStartAlpha, m_blurFadeSpeed))->init();
        m_blurTimer = m_blurPeriod;
    }
    // The window may have changed size.
    setPosition(screenCentre());
}

void cFXTrophy::onCurveFinished(cCurveController*) {
    finishedEvent.fire(this);
    UI::releaseControl(this);
}

// ---- trophy blur copy ----

cFxTrophyBlur::cFxTrophyBlur(UI::cControl* parent, UI::cPicture* source, f32 startAlpha, f32 fadeSpeed)
    : UI::cPicture(parent),
      m_source(source),
      m_startAlpha(startAlpha),
      m_fadeSpeed(fadeSpeed == 0.0f ? kInstantFade : fadeSpeed) {}

void cFxTrophyBlur::init() {
    UI::cPicture::init();
    // The source's look, but its texture and frame rectangle shared rather than looked up by name
    // and its animation left out: a trophy keeps some 250 copies alive, and a copy must cost no
    // allocation beyond the control itself.
    setScale(m_source->getScale());
    setColor(m_source->getColor());
    setAngle(m_source->getAngle());
    setTransformOffset(m_source->getTransformOffset());
    setShift(m_source->getShift());
    for (const u32 flag : {UI::TRANSFORM_MIRROR_X, UI::TRANSFORM_MIRROR_Y, UI::TRANSFORM_CENTERED})
        setTransformFlag(flag, m_source->isTransformFlag(flag));
    setInheritTransform(m_source->isInheritTransform());
    setDrawFlags(m_source->getDrawFlags());
    setAutoFiltering(m_source->isAutoFiltering());
    setTexture(m_source->getTexture());
    setTextureRect(m_source->getTextureRect());
    const f32 radius = randomFloat(0.0f, kBlurSpread);
    const f32 angle = randomFloat(0.0f, kTwoPi);
    setPosition(m_source->getPosition() + sVector2(radius * std::cos(angle), radius * std::sin(angle)));
    setDeep(m_source->getDeep() - 1.0f);
    setAlpha(m_startAlpha);
    setDrawFlag(DF_ADDITIVE, true);
    show();
    enable();
    // Only an active control is updated: without it the copy would never fade.
    activate();
}

void cFxTrophyBlur::update() {
    UI::cPicture::update();
    f32 alpha = getAlpha() - getGameTimeDelta() * m_fadeSpeed;
    if (alpha < 0.0f) alpha = 0.0f;
    setAlpha(alpha);
    if (alpha <= 0.0f) UI::releaseControl(this);
}

// ---- motion blur copy ----

cFXMotionBlur::cFXMotionBlur(UI::cControl* parent, UI::cPicture* source, f32 fadeSpeed, f32 startAlpha)
    : UI::cControl(parent), m_fadeSpeed(fadeSpeed), m_alpha(startAlpha), m_source(source) {}

void cFXMotionBlur::init() {
    UI::cControl::init();
    motionBlurs().insert(this);
    m_copy = static_cast<UI::cPicture*>(UI::createPicture(this));
    m_copy->assign(*m_source);
    m_copy->setPosition(m_source->getWorldPosition() - getWorldPosition());
    m_copy->setInheritDeep(false);
    m_copy->setDeep(m_source->getAbsoluteDeep() - 1.1f);
    setAlpha(std::floor(m_alpha) / 255.0f);
    m_copy->setDrawFlag(DF_ADDITIVE, m_additive);
    m_copy->show();
    m_copy->enable();
    m_copy->activate();
    show();
    enable();
    activate();
}

void cFXMotionBlur::update() {
    UI::cControl::update();
    m_alpha -= getGameTimeDelta() * m_fadeSpeed;
    if (m_alpha <= 0.0f) {
        m_alpha = 0.0f;
        UI::releaseControl(this);
    }
    setAlpha(std::floor(m_alpha) / 255.0f);
}

void cFXMotionBlur::release() {
    motionBlurs().erase(this);
    UI::cControl::release();
}
