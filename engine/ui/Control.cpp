/*
 * Implements the shared behaviour of every control in the tree. A new control joins its parent's
 * child list and takes over the parent's depth, colour, effective flags and timer. From then on,
 * depth and colour changes are pushed down to the children at once. Transform changes only mark
 * matrices stale, and they are rebuilt when read. Flag changes travel through setOwnFlag and
 * propagateFlag, with onShow and onHide filing the control into or out of the draw set. load reads
 * an ini section, after an optional template, through these same setters. Input handlers go
 * through the input service, and time comes from the control's timer or the time service.
 */
#include "ui/Control.h"

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Format.h"
#include "core/Ini.h"
#include "core/Time.h"
#include "media/ResourceManager.h"
#include "platform/Texture.h"
#include "ui/UIPasses.h"
#include "ui/UIResources.h"

namespace UI {
namespace {

// Turns degrees into radians for the rotation; 90 degrees gives about 1.5708.
const f32 kDegreesToRadians = 0.017453292f;

// Creation order: the tie order of equal depths in the draw set.
u64 s_nextDrawSerial = 0;

// The texture of a name; a frame folder (name + "/01.png" loaded) has none.
iTexture* findTexture(const LMH::String& name) {
    // An empty name means no texture, and no resource manager is asked.
    if (name.isEmpty()) return nullptr;
    iResourceManager& resources = requireResources(name);
    if (resources.isLoaded(name + "/01.png")) return nullptr;
    return resources.getResource(name);
}

template <class T>
void readValue(const iIni& ini, const LMH::String& section, const char* key, T& target) {
    LMH::fromString(ini.getValue(section, LMH::String(key)), target);
}

}  // namespace

// The serial counts up across all controls and breaks ties between equal depths in the draw set.
cControl::cControl(cControl* parent) : m_parent(parent), m_drawSerial(s_nextDrawSerial++) {
    if (!parent) return;
    parent->m_children.push_back(this);
    invalidateWorldTransform();
    setParentDeep(parent->getAbsoluteDeep());
    setParentColor(parent->getResultColor());
    // The parent's effective flags are inherited. The new control's own flags are still off, so
    // nothing is filed or notified here.
    m_visibleInherited = parent->isVisible();
    m_enabledInherited = parent->isEnabled();
    m_activeInherited = parent->isActive();
    m_timer = parent->getTimer();
}

cControl::~cControl() {
    // Only a control deleted outside the release flush can still be filed; never leave it there.
    if (m_inDrawSet) fileInDrawSet(this, false);
}

cControl* cControl::clone(cControl*) { throw Debug::Exception(LMH::String("clone() method not implemented")); }

void cControl::loadTemplate(const iIni& ini, const LMH::String& section) {
    const LMH::String templateIni = ini.getValue(section, LMH::String("ini"));
    const LMH::String templateTag = ini.getValue(section, LMH::String("tag"));
    // Both keys are needed. The template goes through the virtual load, so it can name a template
    // of its own, and the section's keys read afterwards override it.
    if (!templateIni.isEmpty() && !templateTag.isEmpty()) load(requireIni(templateIni), templateTag);
}

void cControl::load(const iIni& ini, const LMH::String& section) {
    loadTemplate(ini, section);

    // Each flag starts true before its key is read, then goes through the public setters so the
    // children and the draw set follow.
    bool visible = true, enabled = true, active = true;
    readValue(ini, section, "visible", visible);
    readValue(ini, section, "enabled", enabled);
    readValue(ini, section, "active", active);
    visible ? show() : hide();
    enabled ? enable() : disable();
    active ? activate() : deactivate();

    f32 deep = getDeep();
    readValue(ini, section, "deep", deep);
    setDeep(deep);

    readValue(ini, section, "position", m_position);
    readValue(ini, section, "scale", m_scale);
    readValue(ini, section, "angle", m_angle);
    unsigned flags = m_transformFlags;
    readValue(ini, section, "transform_flags", flags);
    m_transformFlags = flags;
    readValue(ini, section, "transform_offset", m_transformOffset);

    sColor color = m_color;
    readValue(ini, section, "color", color);
    f32 alpha = color.a * 255.0f;
    readValue(ini, section, "alpha", alpha);
    // Alpha is on the 0 to 255 scale and replaces the colour's own alpha. It is clamped, with NaN
    // or negative values becoming 0: 300 gives 1.0 and 128 gives about 0.502.
    if (!(alpha > 0.0f)) alpha = 0.0f;
    if (alpha > 255.0f) alpha = 255.0f;
    color.a = alpha / 255.0f;
    setColor(color);

    static const struct {
        const char* key;
        u32 flag;
    } kTransformKeys[] = {{"mirror_x", TRANSFORM_MIRROR_X}, {"mirror_y", TRANSFORM_MIRROR_Y}, {"centered", TRANSFORM_CENTERED}},
      kDrawKeys[] = {{"overlay", DF_OVERLAY}, {"additive", DF_ADDITIVE}, {"ignore_alpha", DF_IGNORE_ALPHA},
                     {"use_filtering", DF_USE_FILTERING}};
    // Each entry starts from the control's current bit and goes through the virtual setter, so an
    // override such as the cloud button's also receives the loaded draw flags.
    for (const auto& key : kTransformKeys) {
        bool on = isTransformFlag(key.flag);
        readValue(ini, section, key.key, on);
        setTransformFlag(key.flag, on);
    }
    for (const auto& key : kDrawKeys) {
        bool on = isDrawFlag(key.flag);
        readValue(ini, section, key.key, on);
        setDrawFlag(key.flag, on);
    }

    const LMH::String picture = ini.getValue(section, LMH::String("picture"));
    // An empty picture keeps the current texture.
    if (!picture.isEmpty()) setTextureName(picture);
    // Position, scale, angle and offset were written directly above, so both matrices are marked
    // stale once here.
    invalidateTransforms();
}

void cControl::update() {
    // By index: an update may create siblings, and the vector may move.
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        cControl* child = m_children[i];
        if (child->isActive()) child->update();
    }
}

void cControl::updateTransform() {
    if (m_localDirty || m_worldDirty) recomputeMatrices();
}

// Applies, in order: the offset matrix, then the scale (with mirrors negating an axis), the
// rotation, the position, and the shift unless centered. The scale and rotate calls are skipped
// for identity values.
void cControl::buildLocalMatrix(sMatrix3& out, const sVector2& position, f32 angle) const {
    out = sMatrix3(m_transformOffset);
    f32 sx = m_scale.x, sy = m_scale.y;
    if (m_transformFlags & TRANSFORM_MIRROR_Y) sx = -sx;
    if (m_transformFlags & TRANSFORM_MIRROR_X) sy = -sy;
    if (!(sx == 1.0f && sy == 1.0f)) out.scale(sx, sy);
    if (angle != 0.0f) out.rotate(angle * kDegreesToRadians);
    out.m6 += position.x;
    out.m7 += position.y;
    if (!(m_transformFlags & TRANSFORM_CENTERED)) {
        out.m6 += m_shift.x;
        out.m7 += m_shift.y;
    }
}

void cControl::buildWorldMatrix(sMatrix3& out, const sVector2& position, f32 angle) {
    sMatrix3 local;
    buildLocalMatrix(local, position, angle);
    // Reading the parent's world matrix may rebuild the parent's chain first.
    out = m_parent && m_inheritTransform ? local * m_parent->getWorldMatrix() : local;
}

void cControl::recomputeMatrices() {
    // The local matrix is rebuilt only when its own flag is set. The world matrix is always
    // rebuilt, since either flag leads here.
    if (m_localDirty) {
        buildLocalMatrix(m_localMatrix, m_position, m_angle);
        m_localDirty = false;
    }
    if (m_parent && m_inheritTransform) {
        m_worldMatrix = m_localMatrix * m_parent->getWorldMatrix();
    } else {
        m_worldMatrix = m_localMatrix;
    }
    m_worldDirty = false;
}

// Each transform setter stores the value and marks the local matrix stale; the rebuild waits until
// a matrix is read.
void cControl::setPosition(const sVector2& position) {
    m_position = position;
    invalidateLocalTransform();
}

void cControl::setScale(const sVector2& scale) {
    m_scale = scale;
    invalidateLocalTransform();
}

void cControl::setAngle(f32 angle) {
    m_angle = angle;
    invalidateLocalTransform();
}

void cControl::setTransformOffset(const sVector2& offset) {
    m_transformOffset = offset;
    invalidateLocalTransform();
}

void cControl::setShift(const sVector2& shift) {
    m_shift = shift;
    invalidateLocalTransform();
}

void cControl::setTransformFlag(u32 mask, bool on) {
    m_transformFlags = on ? (m_transformFlags | mask) : (m_transformFlags & ~mask);
    invalidateLocalTransform();
}

void cControl::setDeep(f32 deep) {
    m_deep = deep;
    updateAbsoluteDeep();
}

// A child that does not inherit depth still records the parent's value but keeps its absolute
// depth.
void cControl::setParentDeep(f32 deep) {
    m_parentDeep = deep;
    if (m_inheritDeep) updateAbsoluteDeep();
}

void cControl::setInheritDeep(bool inherit) {
    if (m_inheritDeep == inherit) return;
    m_inheritDeep = inherit;
    updateAbsoluteDeep();
}

void cControl::updateAbsoluteDeep() {
    const f32 deep = getAbsoluteDeep();
    // An unchanged result stops here, which also ends the walk down the subtree.
    if (deep == m_absoluteDeep) return;
    // The draw set is ordered by the stored value: take the control out while it changes.
    const bool filed = m_inDrawSet;
    if (filed) fileInDrawSet(this, false);
    m_absoluteDeep = deep;
    if (filed) fileInDrawSet(this, true);
    // Example: a parent at absolute 1.0 with an inheriting child at deep 0.2 makes the child 1.2,
    // and its children get 1.2 as their parent depth.
    for (std::size_t i = 0; i < m_children.size(); ++i) m_children[i]->setParentDeep(deep);
}

sVector2 cControl::getWorldPosition() {
    const sMatrix3& m = getWorldMatrix();
    return sVector2(m.m6, m.m7);
}

sVector2 cControl::getWorldScale() {
    const sMatrix3& m = getWorldMatrix();
    // m0 and m4 are the diagonal; under a rotation they are not the pure scale.
    return sVector2(m.m0, m.m4);
}

const sMatrix3& cControl::getLocalMatrix() {
    if (m_localDirty || m_worldDirty) recomputeMatrices();
    return m_localMatrix;
}

const sMatrix3& cControl::getWorldMatrix() {
    if (m_localDirty || m_worldDirty) recomputeMatrices();
    return m_worldMatrix;
}

void cControl::setInheritTransform(bool inherit) {
    if (m_inheritTransform == inherit) return;
    m_inheritTransform = inherit;
    // Either way the world matrix changes meaning: mark it and the children's, whatever the
    // flags said before (switching inheritance off must not keep the parent's part).
    for (std::size_t i = 0; i < m_children.size(); ++i) m_children[i]->invalidateWorldTransform();
    m_worldDirty = true;
}

void cControl::setColor(const sColor& color) {
    m_color = color;
    updateResultColor();
}

void cControl::setAlpha(f32 alpha) {
    m_color.a = alpha;
    updateResultColor();
}

void cControl::setParentColor(const sColor& color) {
    m_parentColor = color;
    updateResultColor();
}

void cControl::updateResultColor() {
    // A channel-wise product, so a parent at alpha 0.5 halves the alpha of every descendant.
    m_resultColor = sColor(m_color.r * m_parentColor.r, m_color.g * m_parentColor.g, m_color.b * m_parentColor.b,
                           m_color.a * m_parentColor.a);
    for (std::size_t i = 0; i < m_children.size(); ++i) m_children[i]->setParentColor(m_resultColor);
}

void cControl::setTextureName(const LMH::String& name) {
    // The same name returns early without a new lookup; reloadTexture forces one.
    if (name == m_textureName) return;
    m_textureName = name;
    setTexture(findTexture(name));
}

void cControl::setDrawFlag(u32 mask, bool on) { m_drawFlags = on ? (m_drawFlags | mask) : (m_drawFlags & ~mask); }

void cControl::reloadTexture() { setTexture(findTexture(m_textureName)); }

void cControl::release() {
    // Set first, so the onHide, onDisable and onDeactivate calls that follow already see
    // isReleased true.
    m_released = true;
    hide();
    disable();
    deactivate();
}

void cControl::onShow() { fileInDrawSet(this, true); }
void cControl::onHide() { fileInDrawSet(this, false); }

void cControl::invalidateTransforms() {
    invalidateLocalTransform();
    invalidateWorldTransform();
}

void cControl::invalidateLocalTransform() {
    // Children are marked only on the first invalidation. A parent is made clean before any
    // child's world matrix is rebuilt, so while this stays stale the children are still marked.
    if (!m_localDirty) {
        for (std::size_t i = 0; i < m_children.size(); ++i) m_children[i]->invalidateWorldTransform();
    }
    m_localDirty = true;
}

void cControl::invalidateWorldTransform() {
    // A control that does not inherit is unaffected by its parent, so the walk stops there; one
    // already stale already has stale children.
    if (m_inheritTransform && !m_worldDirty) {
        for (std::size_t i = 0; i < m_children.size(); ++i) m_children[i]->invalidateWorldTransform();
    }
    m_worldDirty = true;
}

void cControl::addChild(cControl* child) {
    if (!child) return;
    m_children.push_back(child);
    child->invalidateWorldTransform();
    child->setParentDeep(getAbsoluteDeep());
    child->setParentColor(m_resultColor);
}

void cControl::removeChild(cControl* child) {
    std::size_t kept = 0;
    // Compacts in place and keeps the order; a control that is not a child changes nothing.
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i] != child) m_children[kept++] = m_children[i];
    }
    m_children.resize(kept);
}

void cControl::assign(const cControl& other) {
    // Depth goes through setDeep so the draw set and children follow. The texture goes by name and
    // is looked up again, and the directly written transform fields are marked stale once at the
    // end.
    setDeep(other.getDeep());
    m_position = other.m_position;
    m_scale = other.m_scale;
    m_color = other.m_color;
    m_angle = other.m_angle;
    m_transformOffset = other.m_transformOffset;
    m_shift = other.m_shift;
    m_transformFlags = other.m_transformFlags;
    m_inheritTransform = other.m_inheritTransform;
    m_drawFlags = other.m_drawFlags;
    setTextureName(other.m_textureName);
    invalidateTransforms();
}

// ---- visible, enabled and active ----

bool& cControl::ownFlag(eFlagKind kind) {
    // Anything other than visible or enabled maps to active.
    return kind == FLAG_VISIBLE ? m_visible : kind == FLAG_ENABLED ? m_enabled : m_active;
}

bool& cControl::inheritedFlag(eFlagKind kind) {
    return kind == FLAG_VISIBLE ? m_visibleInherited : kind == FLAG_ENABLED ? m_enabledInherited : m_activeInherited;
}

void cControl::notifyFlag(eFlagKind kind, bool value) {
    switch (kind) {
    case FLAG_VISIBLE:
        value ? onShow() : onHide();
        break;
    case FLAG_ENABLED:
        value ? onEnable() : onDisable();
        break;
    case FLAG_ACTIVE:
        value ? onActivate() : onDeactivate();
        break;
    }
}

void cControl::setOwnFlag(eFlagKind kind, bool value) {
    // Example: hiding a control under a hidden parent only clears its own flag. When the parent
    // shows again, propagateFlag finds the own flag off and stops, so the control stays hidden.
    if (ownFlag(kind) == value) return;
    ownFlag(kind) = value;
    // Under a switched-off ancestor nothing changes effectively, and nobody is told.
    if (!inheritedFlag(kind)) return;
    for (std::size_t i = 0; i < m_children.size(); ++i) m_children[i]->propagateFlag(kind, value);
    notifyFlag(kind, value);
}

// Children are told before their parents; a control whose own flag is off keeps the inherited
// value without passing it on, since its subtree's effective state does not change.
void cControl::propagateFlag(eFlagKind kind, bool value) {
    if (inheritedFlag(kind) == value) return;
    inheritedFlag(kind) = value;
    if (!ownFlag(kind)) return;
    for (std::size_t i = 0; i < m_children.size(); ++i) m_children[i]->propagateFlag(kind, value);
    notifyFlag(kind, value);
}

void cControl::show() { setOwnFlag(FLAG_VISIBLE, true); }
void cControl::hide() { setOwnFlag(FLAG_VISIBLE, false); }
void cControl::enable() { setOwnFlag(FLAG_ENABLED, true); }
void cControl::disable() { setOwnFlag(FLAG_ENABLED, false); }
void cControl::activate() { setOwnFlag(FLAG_ACTIVE, true); }
void cControl::deactivate() { setOwnFlag(FLAG_ACTIVE, false); }

// ---- input and time ----

void cControl::addButtonHandler(u32 code, iDelegate0<void>* handler) {
    // Either the input service or the delete takes the delegate, so the caller must not touch the
    // pointer after the call.
    if (iInput* input = iInput::getInstance()) {
        input->addButtonHandler(code, handler);
    } else {
        delete handler;
    }
}

void cControl::removeButtonHandler(u32 code, iDelegate0<void>* key) {
    if (iInput* input = iInput::getInstance()) {
        input->removeButtonHandler(code, key);
    } else {
        // Without an input service, every remove consumes its key as well.
        delete key;
    }
}

void cControl::addAxisHandler(iDelegate2<void, eMouseAxis, int>* handler) {
    if (iInput* input = iInput::getInstance()) {
        input->addAxisHandler(handler);
    } else {
        delete handler;
    }
}

void cControl::removeAxisHandler(iDelegate2<void, eMouseAxis, int>* key) {
    if (iInput* input = iInput::getInstance()) {
        input->removeAxisHandler(key);
    } else {
        delete key;
    }
}

void cControl::addCharHandler(iDelegate1<void, int>* handler) {
    if (iInput* input = iInput::getInstance()) {
        input->addCharHandler(handler, true);
    } else {
        delete handler;
    }
}

void cControl::removeCharHandler(iDelegate1<void, int>* key) {
    if (iInput* input = iInput::getInstance()) {
        input->removeCharHandler(key, true);
    } else {
        delete key;
    }
}

sVector2 cControl::getMousePosition() const {
    const iInput* input = iInput::getInstance();
    // Without an input service the mouse is at the zero vector.
    return input ? input->getMousePosition() : sVector2();
}

f32 cControl::getGameTimeDelta() const {
    // The control's timer wins over the time service. With neither, the step is 0, so anything
    // timed stands still.
    if (const Timer* timer = getTimer()) return timer->getDelta();
    const iTime* time = iTime::getInstance();
    return time ? time->getDelta() : 0.0f;
}

f32 cControl::getTimeDelta() const {
    if (const Timer* timer = getTimer()) return timer->getUnpausedDelta();
    const iTime* time = iTime::getInstance();
    return time ? time->getSecondDelta() : 0.0f;
}

sSpriteSource cControl::makeSpriteSource() const {
    sSpriteSource source;
    // Every texture the resource manager hands out is a cTexture.
    source.texture = static_cast<const cTexture*>(m_texture);
    source.addressU = static_cast<u32>(m_spriteParam1);
    source.addressV = static_cast<u32>(m_spriteParam2);
    source.flags = m_drawFlags;
    return source;
}

}  // namespace UI
