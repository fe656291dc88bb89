/*
 * Draws a control as one sprite whose rectangle, texture and shift come from a fixed texture
 * rectangle or from a frame animation played against m_animationTime. Setters only mark
 * m_rectDirty or m_filterDirty. updateTransform recomputes both, and getTextureRect recomputes the
 * rectangle, lazily. The rectangle is recomputed before the base transform and the filtering after
 * it. m_stoppedAt makes a non-looped animation fire animationEnd once per stop, and
 * advanceAnimation or setAnimationTime rearm it.
 */
#include "ui/Picture.h"

#include <cmath>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Ini.h"
#include "core/Matrix3.h"
#include "platform/Graphics.h"
#include "platform/Texture.h"
#include "ui/UIPasses.h"
#include "ui/UISettings.h"

namespace UI {
namespace {

// A looped time brought into [0, length]; a length of 0 or below is a still frame, left alone
// (dividing by it would give NaN).
f32 wrapLooped(f32 time, f32 length) {
    if (!(length > 0.0f)) return time;
    if (time > length) {
        // E.g. time 5.5 with length 2: trunc(2.75) is 2, so 5.5 - 4 gives 1.5. Time -0.5 gives
        // trunc 0, minus 1, so -0.5 + 2 gives 1.5.
        time -= std::trunc(time / length) * length;
    } else if (time < 0.0f) {
        time -= (std::trunc(time / length) - 1.0f) * length;
    }
    return time;
}

bool nearOne(f32 value) {
    const f32 magnitude = std::fabs(value);
    // Accepts -1 as well as 1, within 0.00001.
    return magnitude >= 0.99999f && magnitude <= 1.00001f;
}

}  // namespace

cPicture::cPicture(cControl* parent) : cControl(parent), m_autoFiltering(getDefaultAutoFiltering()) {}

cPicture::~cPicture() {}

cControl* cPicture::clone(cControl* parent) {
    cPicture* copy = new cPicture(parent);
    try {
        copy->init();
        // The control state is copied after init, so it replaces what init set.
        copy->cControl::assign(*this);
    } catch (...) {
        // It already hangs in the parent's children: let the release flush take it.
        releaseControl(copy);
        throw;
    }
    // m_animationTime is left out, so the copy starts its animation at 0. Both dirty flags make
    // its first update pick the frame and the filtering.
    copy->m_textureRect = m_textureRect;
    copy->m_animation = m_animation;
    copy->m_autoFiltering = m_autoFiltering;
    copy->m_autoFilteringExplicit = m_autoFilteringExplicit;
    copy->m_rectDirty = true;
    copy->m_filterDirty = true;
    return copy;
}

void cPicture::assign(const cPicture& other) {
    cControl::assign(other);
    m_textureRect = other.m_textureRect;
    m_animation = other.m_animation;
    m_animationTime = other.m_animationTime;
    m_autoFiltering = other.m_autoFiltering;
    m_autoFilteringExplicit = other.m_autoFilteringExplicit;
    // The frame shown follows the copied animation and time.
    m_rectDirty = true;
    m_filterDirty = true;
}

void cPicture::load(const iIni& ini, const LMH::String& section) {
    cControl::load(ini, section);
    LMH::fromString(ini.getValue(section, "texture_rect"), m_textureRect);
    m_animation.load(ini, section);
    m_rectDirty = true;
    invalidateLocalTransform();
    LMH::fromString(ini.getValue(section, "auto_filtering"), m_autoFiltering);
    m_filterDirty = true;
}

void cPicture::updateTransform() {
    // The rectangle comes first so that a shift it sets is in place before the base class updates
    // the transform. Filtering comes last because it reads the world matrix.
    if (m_rectDirty) updateTextureRect();
    cControl::updateTransform();
    if (m_filterDirty) updateFiltering();
}

void cPicture::draw() { drawWith(getWorldMatrix()); }

void cPicture::drawWith(const sMatrix3& world) {
    const sRect& rect = getTextureRect();
    sSpriteGeometry geometry;
    geometry.x0 = rect.left;
    geometry.y0 = rect.top;
    geometry.x1 = rect.right;
    geometry.y1 = rect.bottom;
    geometry.transform = &world;
    const sColor& color = getResultColor();
    geometry.r = color.r;
    geometry.g = color.g;
    geometry.b = color.b;
    geometry.a = color.a;
    const sSpriteSource source = makeSpriteSource();
    // Without a graphics instance nothing is drawn.
    if (iGraphics* graphics = iGraphics::getInstance()) graphics->drawSprite(source, geometry);
}

void cPicture::setTexture(iTexture* texture) { cControl::setTexture(texture); }

void cPicture::setTextureName(const LMH::String& name) {
    cControl::setTextureName(name);
    m_animation.setSource(name);
    m_rectDirty = true;
    invalidateLocalTransform();
    // Reset after the base call, so that with an empty sequence the next update takes the whole
    // new texture size.
    m_textureRect = sRect();
}

void cPicture::reloadTexture() {
    cControl::reloadTexture();
    // A folder of frames has no texture of its own: the current frame brings it back.
    m_rectDirty = true;
}

void cPicture::invalidateTransforms() {
    cControl::invalidateTransforms();
    m_rectDirty = true;
}

void cPicture::invalidateLocalTransform() {
    cControl::invalidateLocalTransform();
    // Only an auto-filtering picture needs its filtering recomputed when the transform changes.
    if (m_autoFiltering) m_filterDirty = true;
}

void cPicture::invalidateWorldTransform() {
    cControl::invalidateWorldTransform();
    if (m_autoFiltering) m_filterDirty = true;
}

const sRect& cPicture::getTextureRect() {
    if (m_rectDirty) updateTextureRect();
    return m_textureRect;
}

void cPicture::setTextureRect(const sRect& rect) {
    m_textureRect = rect;
    m_rectDirty = true;
    invalidateLocalTransform();
}

void cPicture::setAnimationOrigin(const Animation& animation, eAnimationOrigin origin, f32 value) {
    f32 start = 0.0f;
    switch (origin) {
    case ANIM_ORIGIN_BEGIN:
        start = 0.0f;
        break;
    case ANIM_ORIGIN_CURRENT:
        start = m_animationTime;
        // Read from the animation still in place, before it is replaced below.
        if (m_animation.isLooped()) start = wrapLooped(start, m_animation.getLength());
        break;
    case ANIM_ORIGIN_END:
        start = animation.getLength();
        break;
    case ANIM_ORIGIN_PERCENT:
        // E.g. value 25 on a 4-second animation starts at 1 second.
        start = value / 100.0f * animation.getLength();
        break;
    case ANIM_ORIGIN_TIME:
        start = value;
        break;
    default:
        throw Debug::Exception("Bad animation origin has been specified.");
    }
    m_animation = animation;
    // setAnimationTime also clears m_stoppedAt, so the new animation can report its own stop.
    setAnimationTime(start);
    m_rectDirty = true;
}

void cPicture::advanceAnimation(f32 dt) {
    m_animationTime += dt;
    // Moving away from where it stopped, the animation may stop there again.
    if ((m_stoppedAt == 1 && dt < 0.0f) || (m_stoppedAt == 2 && dt > 0.0f)) m_stoppedAt = 0;
    m_rectDirty = true;
}

void cPicture::setAnimationLength(f32 length) {
    m_animation.setLength(length);
    m_rectDirty = true;
}

void cPicture::setAnimationTime(f32 time) {
    m_animationTime = time;
    m_stoppedAt = 0;
    m_rectDirty = true;
}

void cPicture::setCurrentFrameIndex(u32 index) {
    const u32 n = u32(m_animation.getSequence().size());
    // The index is 1-based: with 4 entries over 2 seconds, index 3 gives (3 - 1) * 2 / 4 = 1
    // second. With no entries the time is 0.
    m_animationTime = n != 0 ? (f32(index) - 1.0f) * m_animation.getLength() / f32(n) : 0.0f;
    m_stoppedAt = 0;
    m_rectDirty = true;
    invalidateLocalTransform();
}

void cPicture::setAutoFiltering(bool on) {
    m_autoFiltering = on;
    m_filterDirty = true;
}

void cPicture::updateTextureRect() {
    // Cleared first: an animationEnd handler that asks for another recomputation keeps it asked.
    m_rectDirty = false;
    // With neither a texture nor frames, the rectangle and the shift stay as they are.
    if (!getTexture() && m_animation.getSequence().empty()) return;

    bool ended = false;
    if (m_animation.getSequence().empty()) {
        // A right and bottom of 0 mean not yet set: e.g. a 64 x 32 texture gives (0, 0, 64, 32).
        if (m_textureRect.right == 0.0f && m_textureRect.bottom == 0.0f) {
            const sPoint& size = getTexture()->getSize();
            m_textureRect = sRect(0.0f, 0.0f, f32(size.x), f32(size.y));
        }
    } else {
        const f32 length = m_animation.getLength();
        if (m_animation.isLooped()) {
            m_animationTime = wrapLooped(m_animationTime, length);
        } else {
            // A negative length counts as 0, so the time clamps to 0.
            const f32 end = length > 0.0f ? length : 0.0f;
            if (m_animationTime > end) {
                m_animationTime = end;
                // E.g. length 2, time 2.3: the time becomes 2. ended is true only if the last stop
                // was not already at the end, so repeated advances past the end fire once.
                ended = m_stoppedAt != 1;
                m_stoppedAt = 1;
            } else if (m_animationTime < 0.0f) {
                m_animationTime = 0.0f;
                ended = m_stoppedAt != 2;
                m_stoppedAt = 2;
            } else if (m_animationTime > 0.0f && m_animationTime < end) {
                m_stoppedAt = 0;
            }
        }
        // Resolving a sheet may rewrite the sequence: first resolve, then pick the frame.
        m_animation.resolveFrames();
        const u32 frame = m_animation.getFrameAt(m_animationTime);
        setTexture(m_animation.getFrameTexture(frame));
        m_textureRect = m_animation.getFrameRect(frame);
    }
    // Half the rectangle: a 64 x 32 frame gives a shift of (32, 16).
    const sVector2 shift((m_textureRect.right - m_textureRect.left) * 0.5f,
                         (m_textureRect.bottom - m_textureRect.top) * 0.5f);
    // Frames of one size keep the shift: the children's transforms stay valid.
    if (shift != getShift()) setShift(shift);
    // Last, so that handlers see the picture at its final frame.
    if (ended) fireOutsideDraw(this, animationEnd);
}

void cPicture::updateFiltering() {
    m_filterDirty = false;
    if (!m_autoFiltering) return;
    const sMatrix3& m = getWorldMatrix();
    // E.g. m0 = m4 = 1 with m1 = m3 = 0 turns filtering off. A value of 2 in m0 turns it on.
    const bool pixelExact = std::fabs(m.m0 * m.m1 * m.m3 * m.m4) <= 0.00001f && nearOne(m.m0) && nearOne(m.m4);
    setDrawFlag(DF_USE_FILTERING, !pixelExact);
}

cControl* createPicture(cControl* parent) {
    cPicture* picture = new cPicture(parent);
    picture->init();
    return picture;
}

}  // namespace UI
