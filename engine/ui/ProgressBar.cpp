/*
 * Shows progress with two child pictures: a background, and a progress picture at depth 0.1 whose
 * texture rectangle is cut to the value. load reads both textures, the full rectangle and the
 * direction. setValue clamps the value, then crops and moves the progress picture so its anchored
 * edge stays put. onShow applies the stored value again.
 */
#include "ui/ProgressBar.h"

#include "core/Conversions.h"
#include "core/Ini.h"
#include "platform/Texture.h"
#include "ui/Picture.h"

namespace UI {

namespace {

const f32 kProgressDeep = 0.1f;

const u32 kDirectionCount = 4;

// Indexed by eProgressDirection: the table serves both ways.
const LMH::String* directionNames() {
    static const LMH::String names[kDirectionCount] = {LMH::String("leftward"), LMH::String("rightward"),
                                                       LMH::String("upward"), LMH::String("downward")};
    return names;
}

}  // namespace

bool readProgressDirection(const LMH::String& name, u32& direction) {
    for (u32 value = 0; value < kDirectionCount; ++value) {
        // An unknown name returns false and leaves direction unchanged, so load keeps the bar's
        // current direction.
        if (directionNames()[value] == name) {
            direction = value;
            return true;
        }
    }
    return false;
}

const LMH::String& getProgressDirectionName(u32 direction) {
    // A value past the table gives the empty string.
    return direction < kDirectionCount ? directionNames()[direction] : LMH::String::empty();
}

cProgressBar::cProgressBar(cControl* parent) : cControl(parent) {}

cProgressBar::~cProgressBar() = default;

void cProgressBar::init() {
    cControl::init();
    m_background = static_cast<cPicture*>(createPicture(this));
    m_progress = static_cast<cPicture*>(createPicture(this));
    m_progress->setDeep(kProgressDeep);
    m_background->show();
    m_background->activate();
    // Shown by setValue once there is something to show.
    m_progress->activate();
}

void cProgressBar::load(const iIni& ini, const LMH::String& section) {
    cControl::load(ini, section);
    m_background->setTextureName(ini.getValue(section, LMH::String("pic_background")));
    m_progress->setTextureName(ini.getValue(section, LMH::String("pic_progress")));
    LMH::fromString(ini.getValue(section, LMH::String("rect")), m_rect);

    // The rect is in the progress image's own pixels and both pictures are centred on the bar.
    m_basePosition = sVector2();
    if (const iTexture* texture = m_progress->getTexture()) {
        const sPoint& size = texture->getSize();
        // E.g. a 256 x 32 progress texture with rect (28, 6, 228, 26): the rect centre (128, 16)
        // minus half the texture (128, 16) gives (0, 0). Without a texture the position stays (0,
        // 0).
        m_basePosition = sVector2((m_rect.left + m_rect.right) / 2.0f - f32(size.x) / 2.0f,
                                  (m_rect.top + m_rect.bottom) / 2.0f - f32(size.y) / 2.0f);
    }

    const LMH::String& direction = ini.getValue(section, LMH::String("direction"));
    if (!direction.isEmpty()) readProgressDirection(direction, m_direction);
}

void cProgressBar::onShow() {
    cControl::onShow();
    // Re-applies the stored value: 0 keeps the progress picture hidden, and any other value recuts
    // and shows it.
    setValue(m_value);
}

void cProgressBar::setValue(f32 value) {
    // The negated test also turns NaN into 0.
    if (!(value > 0.0f)) value = 0.0f;
    if (value > 1.0f) value = 1.0f;
    m_value = value;
    // Before init the value is only stored, and onShow applies it later.
    if (!m_progress) return;
    if (m_value == 0.0f) {
        m_progress->hide();
        return;
    }

    // The picture is centred on its position: moving it by half the cut-off keeps the anchored
    // edge where it is in the whole image.
    sRect rect = m_rect;
    sVector2 position = m_basePosition;
    const f32 width = m_rect.right - m_rect.left;
    const f32 height = m_rect.bottom - m_rect.top;
    switch (m_direction) {
    case PROGRESS_LEFTWARD:
        rect.left = m_rect.right - m_value * width;
        position.x += (width - m_value * width) / 2.0f;
        break;
    case PROGRESS_RIGHTWARD:
        rect.right = m_rect.left + m_value * width;
        // E.g. rect (0, 0, 200, 20) at 0.25: right becomes 50 and the centre moves left by (200 -
        // 50) / 2 = 75, so the left edge stays where it was.
        position.x -= (width - m_value * width) / 2.0f;
        break;
    case PROGRESS_UPWARD:
        rect.top = m_rect.bottom - m_value * height;
        position.y += (height - m_value * height) / 2.0f;
        break;
    case PROGRESS_DOWNWARD:
        rect.bottom = m_rect.top + m_value * height;
        position.y -= (height - m_value * height) / 2.0f;
        break;
    default:
        // Any other direction shows the whole rect at the base position.
        break;
    }
    m_progress->setTextureRect(rect);
    m_progress->setPosition(position);
    m_progress->show();
}

cControl* createProgressBarControl(cControl* parent) {
    cProgressBar* bar = new cProgressBar(parent);
    bar->init();
    return bar;
}

}  // namespace UI
