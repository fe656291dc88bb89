#pragma once
// The control that draws one textured quad: a rectangle of its texture placed by the world
// transform and tinted by the result colour, optionally playing a frame animation. Its owner
// moves the animation on (advanceAnimation); the frame shown follows at the next updateTransform
// or getTextureRect.
#include "core/Event.h"
#include "core/Rect.h"
#include "ui/Animation.h"
#include "ui/Control.h"

namespace UI {

enum eAnimationOrigin : u32 {
    ANIM_ORIGIN_BEGIN = 0,
    ANIM_ORIGIN_CURRENT = 1,  // the current time, wrapped into a looped animation's range
    ANIM_ORIGIN_END = 2,
    ANIM_ORIGIN_PERCENT = 3,  // value percent of the new animation's length
    ANIM_ORIGIN_TIME = 4,     // value seconds
};

class cPicture : public cControl {
public:
    explicit cPicture(cControl* parent);

    // ---- overrides ----
    // A hidden copy under the parent; its animation starts at 0.
    cControl* clone(cControl* parent) override;
    u32 getTypeId() const override { return CONTROL_TYPE_PICTURE; }
    bool isType(u32 id) const override { return id == CONTROL_TYPE_PICTURE || id == CONTROL_TYPE_CONTROL; }
    // The control keys, "texture_rect", the animation keys and "auto_filtering".
    void load(const iIni& ini, const LMH::String& section) override;
    void updateTransform() override;
    void draw() override;
    void setTexture(iTexture* texture) override;
    // Also the animation's source; the texture rectangle starts over as the whole texture.
    void setTextureName(const LMH::String& name) override;
    // A frame animation picks its frame's texture again on the next look.
    void reloadTexture() override;
    ~cPicture() override;
    void invalidateTransforms() override;
    void invalidateLocalTransform() override;
    void invalidateWorldTransform() override;

    // ---- own virtual operations ----
    virtual const sRect& getTextureRect();
    virtual void setTextureRect(const sRect& rect);
    // Plays a copy of the animation from a start chosen by the origin; an origin outside
    // eAnimationOrigin throws "Bad animation origin has been specified.".
    virtual void setAnimationOrigin(const Animation& animation, eAnimationOrigin origin, f32 value);
    virtual void advanceAnimation(f32 dt);
    virtual f32 getAnimationLength() const { return m_animation.getLength(); }
    virtual void setAnimationLength(f32 length);
    virtual f32 getAnimationTime() const { return m_animationTime; }
    virtual void setAnimationTime(f32 time);
    virtual bool isAnimationLooped() const { return m_animation.isLooped(); }
    virtual void setAnimationLooped(bool looped) { m_animation.setLooped(looped); }
    virtual const sVector2& getFrameSize() const { return m_animation.getFrameSize(); }
    // The frame number shown at the animation time.
    virtual u32 getCurrentFrame() const { return m_animation.getFrameAt(m_animationTime); }
    // The number of sequence entries.
    virtual u32 getFrameCount() const { return u32(m_animation.getSequence().size()); }
    // The 1-based sequence position at the animation time.
    virtual u32 getCurrentFrameIndex() const { return m_animation.getIndexAt(m_animationTime); }
    virtual void setCurrentFrameIndex(u32 index);

    // Control state, texture rectangle, animation, time and auto-filtering of another picture.
    using cControl::assign;
    void assign(const cPicture& other);

    const Animation& getAnimation() const { return m_animation; }
    bool isAutoFiltering() const { return m_autoFiltering; }
    void setAutoFiltering(bool on);
    // Set by widgets that choose the filtering themselves.
    bool isAutoFilteringExplicit() const { return m_autoFilteringExplicit; }
    void setAutoFilteringExplicit(bool on) { m_autoFilteringExplicit = on; }

    // Fired when a non-looped animation is stopped at its end or at its start; a stop found by
    // the draw pass is fired at the start of the next update pass.
    cEvent animationEnd;

protected:
    // One sprite of the picture under the given world matrix.
    void drawWith(const sMatrix3& world);
    // The rectangle, the frame texture and the shift from the animation time.
    void updateTextureRect();
    void updateFiltering();

    sRect m_textureRect;  // (0, 0, 0, 0): the whole texture, once computed
    Animation m_animation;
    f32 m_animationTime = 0.0f;
    bool m_autoFiltering;
    bool m_autoFilteringExplicit = false;
    bool m_rectDirty = false;
    bool m_filterDirty = true;
    // Where a non-looped animation was last stopped: 0 nowhere, 1 at its end, 2 at its start.
    // It reports each stop once, however often its owner keeps advancing it.
    u8 m_stoppedAt = 0;
};

// The factory's creator for "picture".
cControl* createPicture(cControl* parent);

}  // namespace UI
