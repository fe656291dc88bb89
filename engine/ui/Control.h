#pragma once
// The base of everything on screen. Controls form one tree: each knows its parent and its
// children, carries own and inherited visible, enabled and active flags, a 2-D transform combined
// with its parent's, a draw depth, a colour multiplied with its parent's, and an optional texture.
// Controls are made with their parent, start hidden, disabled and inactive, and are disposed of
// only through UI::releaseControl (UIPasses.h).
#include <vector>

#include "core/Color.h"
#include "core/Delegate.h"
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "platform/Graphics.h"
#include "platform/Input.h"

class iIni;
class iTexture;
class cPolygon;
class Timer;
struct sRect;

namespace UI {

enum eControlTypeId : u32 {
    CONTROL_TYPE_CONTROL = 0,
    CONTROL_TYPE_PICTURE = 1,
    CONTROL_TYPE_BUTTON_BASE = 2,
    CONTROL_TYPE_BUTTON = 3,
    CONTROL_TYPE_CHECK_BUTTON = 5,
    CONTROL_TYPE_CLOUD_BUTTON = 6,
    CONTROL_TYPE_EDIT_BOX = 7,
    CONTROL_TYPE_LIST_BOX = 8,
    CONTROL_TYPE_SCROLL_BAR = 10,
    CONTROL_TYPE_TEXT = 11,
    CONTROL_TYPE_PROGRESS_BAR = 12,
};

enum eTransformFlags : u32 {
    TRANSFORM_MIRROR_X = 1,  // negates the vertical scale
    TRANSFORM_MIRROR_Y = 2,  // negates the horizontal scale
    TRANSFORM_CENTERED = 4,  // the shift is ignored
};

enum eHitTestFlags : u32 {
    HIT_TOLERANT = 2,
    HIT_TOLERANT_ON_TOUCH = 4,
    HIT_SCREEN_SPACE = 8,
};

class cControl {
public:
    explicit cControl(cControl* parent);
    cControl(const cControl&) = delete;
    cControl& operator=(const cControl&) = delete;

    // ---- virtual operations, in table order ----
    // Throws "clone() method not implemented" unless a class can be copied.
    virtual cControl* clone(cControl* parent);
    virtual u32 getTypeId() const { return CONTROL_TYPE_CONTROL; }
    // True for the class's own id, its bases' ids and 0.
    virtual bool isType(u32 id) const { return id == CONTROL_TYPE_CONTROL; }
    virtual void load(const iIni& ini, const LMH::String& section);
    // Updates every effectively active child, in child order.
    virtual void update();
    // Recomputes the matrices when either is stale.
    virtual void updateTransform();
    virtual void draw() {}
    virtual Timer* getTimer() const { return m_timer; }
    virtual const sVector2& getPosition() const { return m_position; }
    virtual void setPosition(const sVector2& position);
    virtual const sVector2& getScale() const { return m_scale; }
    virtual void setScale(const sVector2& scale);
    // Degrees.
    virtual f32 getAngle() const { return m_angle; }
    virtual void setAngle(f32 angle);
    virtual const sVector2& getTransformOffset() const { return m_transformOffset; }
    virtual void setTransformOffset(const sVector2& offset);
    virtual const sVector2& getShift() const { return m_shift; }
    virtual void setShift(const sVector2& shift);
    // Any bit of the mask.
    virtual bool isTransformFlag(u32 mask) const { return (m_transformFlags & mask) != 0; }
    virtual void setTransformFlag(u32 mask, bool on);
    virtual f32 getDeep() const { return m_deep; }
    virtual void setDeep(f32 deep);
    virtual f32 getParentDeep() const { return m_parentDeep; }
    virtual void setParentDeep(f32 deep);
    // Computed: parent depth + own depth while depth is inherited, else own depth.
    virtual f32 getAbsoluteDeep() const { return m_inheritDeep ? m_parentDeep + m_deep : m_deep; }
    virtual bool isInheritDeep() const { return m_inheritDeep; }
    virtual void setInheritDeep(bool inherit);
    virtual sVector2 getWorldPosition();
    virtual sVector2 getWorldScale();
    virtual const sMatrix3& getLocalMatrix();
    virtual const sMatrix3& getWorldMatrix();
    virtual bool isInheritTransform() const { return m_inheritTransform; }
    virtual void setInheritTransform(bool inherit);
    virtual const sColor& getColor() const { return m_color; }
    virtual void setColor(const sColor& color);
    virtual f32 getAlpha() const { return m_color.a; }
    virtual void setAlpha(f32 alpha);
    virtual const sColor& getParentColor() const { return m_parentColor; }
    virtual void setParentColor(const sColor& color);
    virtual const sColor& getResultColor() const { return m_resultColor; }
    virtual f32 getResultAlpha() const { return m_resultColor.a; }
    virtual iTexture* getTexture() const { return m_texture; }
    virtual void setTexture(iTexture* texture) { m_texture = texture; }
    virtual const LMH::String& getTextureName() const { return m_textureName; }
    // A frame folder (name + "/01.png" loaded) gives no texture; a name neither loaded nor a
    // folder throws the resource manager's "Resource '%s' is not loaded.".
    virtual void setTextureName(const LMH::String& name);
    virtual u32 getDrawFlags() const { return m_drawFlags; }
    virtual void setDrawFlags(u32 flags) { m_drawFlags = flags; }
    virtual bool isDrawFlag(u32 mask) const { return (m_drawFlags & mask) != 0; }
    virtual void setDrawFlag(u32 mask, bool on);
    // The sprite's address modes u and v (1 = clamp, what every control draws with).
    virtual void setSpriteParam1(i32 value) { m_spriteParam1 = value; }
    virtual void setSpriteParam2(i32 value) { m_spriteParam2 = value; }
    virtual i32 getSpriteParam1() const { return m_spriteParam1; }
    virtual i32 getSpriteParam2() const { return m_spriteParam2; }
    virtual void reloadTexture();
    // Neither deletes nor detaches the children: the release flush does.
    virtual ~cControl();
    // Called by every creator right after construction.
    virtual void init() {}
    // Marks the control released, then hides, disables and deactivates it. Dispose of controls
    // with UI::releaseControl, which also queues the deletion.
    virtual void release();
    // The base files the control into (onShow) or takes it out of (onHide) the draw set.
    virtual void onShow();
    virtual void onHide();
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onActivate() {}
    virtual void onDeactivate() {}
    virtual void invalidateTransforms();
    virtual void invalidateLocalTransform();
    virtual void invalidateWorldTransform();

    // ---- tree ----
    cControl* getParent() const { return m_parent; }
    const std::vector<cControl*>& getChildren() const { return m_children; }
    // Appends; the child takes this control's depth and colour and its world matrix goes stale.
    // Its inherited flags and timer stay.
    void addChild(cControl* child);
    // Every occurrence; the order of the rest stays.
    void removeChild(cControl* child);
    // fn on each child in order.
    template <class F>
    void forEachDescendant(F fn) {
        for (std::size_t i = 0; i < m_children.size(); ++i) fn(m_children[i]);
    }
    // Children keep theirs.
    void setTimer(Timer* timer) { m_timer = timer; }
    // Depth, position, scale, colour, angle, offset, shift, transform flags, inherit-transform,
    // draw flags and texture name of another control.
    void assign(const cControl& other);
    // Queues a move under another parent, carried out at the end of the update pass; a later
    // request for the same control replaces an earlier one.
    static void moveToParent(cControl* control, cControl* newParent);

    // ---- flags ----
    void show();
    void hide();
    void enable();
    void disable();
    void activate();
    void deactivate();
    bool isVisible() const { return m_visible && m_visibleInherited; }
    bool isEnabled() const { return m_enabled && m_enabledInherited; }
    bool isActive() const { return m_active && m_activeInherited; }
    bool isVisibleOwn() const { return m_visible; }
    bool isEnabledOwn() const { return m_enabled; }
    bool isActiveOwn() const { return m_active; }
    bool isVisibleInherited() const { return m_visibleInherited; }
    bool isEnabledInherited() const { return m_enabledInherited; }
    bool isActiveInherited() const { return m_activeInherited; }
    bool isReleased() const { return m_released; }

    // ---- hit tests (HitTest.cpp) ----
    // Is the mouse over the rectangle (left, top, right, bottom) of this control, or over the
    // polygon; eHitTestFlags choose the tolerance and the space.
    bool hitTestRect(const sRect& rect, u32 flags);
    bool hitTestPolygon(const cPolygon& polygon, u32 flags);

    // ---- input and time ----
    // The delegates are handed to the input service (which owns them from then on); without an
    // input service they are deleted.
    void addButtonHandler(u32 code, iDelegate0<void>* handler);
    void removeButtonHandler(u32 code, iDelegate0<void>* key);
    void addAxisHandler(iDelegate2<void, eMouseAxis, int>* handler);
    void removeAxisHandler(iDelegate2<void, eMouseAxis, int>* key);
    // Always the input service's one exclusive (focused) character handler.
    void addCharHandler(iDelegate1<void, int>* handler);
    void removeCharHandler(iDelegate1<void, int>* key);
    sVector2 getMousePosition() const;
    // The timer's step that stops while it is paused, or the time service's game step.
    f32 getGameTimeDelta() const;
    // The timer's step that ignores pausing, or the time service's second step.
    f32 getTimeDelta() const;

    // ---- draw set bookkeeping (UIPasses.cpp) ----
    bool isInDrawSet() const { return m_inDrawSet; }
    // The stored depth the control is filed under; changed only while it is out of the set.
    f32 getStoredAbsoluteDeep() const { return m_absoluteDeep; }
    u64 getDrawSerial() const { return m_drawSerial; }

protected:
    // The sprite every drawing control submits: texture, address modes and draw flags.
    sSpriteSource makeSpriteSource() const;
    // The matrices the control would have at another position and angle, its own left alone (a
    // control drawn several times in one frame).
    void buildLocalMatrix(sMatrix3& out, const sVector2& position, f32 angle) const;
    void buildWorldMatrix(sMatrix3& out, const sVector2& position, f32 angle);
    // With "ini" and "tag" both set, loads (through the virtual load) the section named by "tag"
    // of the document named by "ini": a shared look that the section's own keys then override.
    void loadTemplate(const iIni& ini, const LMH::String& section);

private:
    enum eFlagKind { FLAG_VISIBLE, FLAG_ENABLED, FLAG_ACTIVE };
    void setOwnFlag(eFlagKind kind, bool value);
    void propagateFlag(eFlagKind kind, bool value);
    bool& ownFlag(eFlagKind kind);
    bool& inheritedFlag(eFlagKind kind);
    void notifyFlag(eFlagKind kind, bool value);
    void updateAbsoluteDeep();
    void updateResultColor();
    void recomputeMatrices();

    friend void fileInDrawSet(cControl* control, bool in);
    friend class PassState;

    cControl* m_parent;
    std::vector<cControl*> m_children;
    bool m_visible = false;
    bool m_visibleInherited = true;
    bool m_enabled = false;
    bool m_enabledInherited = true;
    bool m_active = false;
    bool m_activeInherited = true;
    bool m_released = false;
    Timer* m_timer = nullptr;
    sVector2 m_position;
    sVector2 m_scale{1.0f, 1.0f};
    f32 m_angle = 0.0f;
    sVector2 m_transformOffset;
    sVector2 m_shift;
    u32 m_transformFlags = TRANSFORM_CENTERED;
    sMatrix3 m_localMatrix;
    sMatrix3 m_worldMatrix;
    bool m_inheritTransform = true;
    f32 m_deep = 0.0f;
    f32 m_parentDeep = 0.0f;
    f32 m_absoluteDeep = 0.0f;
    bool m_inheritDeep = true;
    sColor m_color{1.0f, 1.0f, 1.0f, 1.0f};
    sColor m_parentColor{1.0f, 1.0f, 1.0f, 1.0f};
    sColor m_resultColor{1.0f, 1.0f, 1.0f, 1.0f};
    LMH::String m_textureName;
    iTexture* m_texture = nullptr;
    u32 m_drawFlags = 0;
    i32 m_spriteParam1 = 1;
    i32 m_spriteParam2 = 1;
    bool m_localDirty = true;
    bool m_worldDirty = true;
    bool m_inDrawSet = false;
    u8 m_releaseState = 0;  // queued for deletion: 0 no, 1 pending, 2 late, 3 doomed
    u64 m_drawSerial;
};

}  // namespace UI
