#pragma once
// The base of every clickable button. It turns the mouse's left button into a small state machine
// (normal, hover, pressed, disabled), plays a sound when the pointer enters it and when it is
// pressed, tells its owners about press, release and click through three listener lists, and keeps
// per-state caption settings and texture names that the concrete buttons show. It draws nothing
// itself but an optional debug outline of its hit shape.
#include "core/Color.h"
#include "core/Event.h"
#include "core/Polygon.h"
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "ui/Control.h"

class iIni;

namespace UI {

class cPicture;
class cText;

enum eButtonState : u32 {
    BUTTON_STATE_NORMAL = 0,
    BUTTON_STATE_HOVER = 1,
    BUTTON_STATE_PRESSED = 2,
    BUTTON_STATE_DISABLED = 3,
    // Not shown: a press has just ended and the state is evaluated again at once.
    BUTTON_STATE_RELEASED = 4,
};

const u32 kButtonStateCount = 4;

// "normal", "hover", "pressed", "disabled": the ini key suffixes of the states 0 to 3.
const LMH::String& getButtonStateSuffix(u32 state);

class iButton : public cControl {
public:
    typedef cEvent1<iButton*> Listeners;

    explicit iButton(cControl* parent);
    ~iButton() override;

    u32 getTypeId() const override { return CONTROL_TYPE_BUTTON_BASE; }
    bool isType(u32 id) const override { return id == CONTROL_TYPE_BUTTON_BASE || id == CONTROL_TYPE_CONTROL; }
    // The control keys, then the per-state caption and texture keys, the sounds, "size" and the
    // hit polygon ("v1", "v2", ...); the state is evaluated again on the next update.
    void load(const iIni& ini, const LMH::String& section) override;
    // Re-evaluates the state after a pointer move, marks the cursor active while hovered, then
    // updates the children.
    void update() override;
    // The hit shape in debug builds of the settings ("Debug" "draw_button_rect").
    void draw() override;
    void onShow() override;
    void onHide() override;
    void onEnable() override;
    void onDisable() override;
    void onActivate() override;
    void onDeactivate() override;

    // ---- own virtual operations ----
    // A click made in code: the click listeners only.
    virtual void fireClick();
    virtual bool isPressed() const { return m_state == BUTTON_STATE_PRESSED; }
    virtual bool isHovered() const { return m_state == BUTTON_STATE_HOVER; }
    virtual void setLocalizedText(const LMH::String& key) = 0;
    virtual void setText(const LMH::String& text) = 0;
    // The caption as shown.
    virtual const LMH::String& getText() const = 0;
    // The caption's string-table key (or the text set directly).
    virtual const LMH::String& getTextKey() const = 0;
    // Each stores the colour of its state; the caption takes it at once when that state shows.
    virtual void setTextColorNormal(const sColor& color);
    virtual void setTextColorPressed(const sColor& color);
    virtual void setTextColorHover(const sColor& color);
    virtual void setTextColorDisabled(const sColor& color);
    // Each stores the texture of its state, then shows the current state's pictures again.
    virtual void setNormalTexture(const LMH::String& name);
    virtual void setPressedTexture(const LMH::String& name);
    virtual void setHoverTexture(const LMH::String& name);
    virtual void setDisabledTexture(const LMH::String& name);
    virtual const LMH::String& getNormalTexture() const { return m_textures[BUTTON_STATE_NORMAL]; }
    virtual const LMH::String& getPressedTexture() const { return m_textures[BUTTON_STATE_PRESSED]; }
    virtual const LMH::String& getHoverTexture() const { return m_textures[BUTTON_STATE_HOVER]; }
    virtual const LMH::String& getDisabledTexture() const { return m_textures[BUTTON_STATE_DISABLED]; }
    // The hit rectangle, centred on the button's origin; an explicit size is kept by the buttons
    // that size themselves.
    virtual void setSize(const sVector2& size);
    virtual const sVector2& getSize() const { return m_size; }
    // Only while effectively enabled, active and visible; a held press hits within the touch
    // tolerance.
    virtual bool isMouseOver();
    // Plays the hover sound (entering hover from normal or disabled) or the press sound, then
    // takes the state.
    virtual void setState(u32 state);
    // The state the pointer, the press and the flags call for.
    virtual void refreshState();
    // Shows the current state's pictures.
    virtual void applyState() = 0;

    u32 getState() const { return m_state; }
    // A press that started on this button is held.
    bool isPressHeld() const { return m_pressed; }
    bool isSizeSet() const { return m_sizeSet; }
    const cPolygon& getHitPolygon() const { return m_hitPolygon; }
    const LMH::String& getTextFont(u32 state) const { return m_fonts[state]; }
    const sVector2& getTextOffset(u32 state) const { return m_textOffsets[state]; }
    const sVector2& getTextScale(u32 state) const { return m_textScales[state]; }
    const sColor& getTextColor(u32 state) const { return m_textColors[state]; }
    const LMH::String& getSoundActive() const { return m_soundActive; }
    const LMH::String& getSoundPressed() const { return m_soundPressed; }
    bool isDrawingHitShape() const { return m_drawHitShape; }

    // Called when a press ends over the button.
    Listeners clickListeners;
    // Called when the left button goes down over the button.
    Listeners pressListeners;
    // Called when the left button goes up after a press on this button, wherever the pointer is.
    Listeners releaseListeners;

protected:
    // The caption the colour setters recolour; none in the base.
    virtual cText* getCaption() const { return nullptr; }
    // The state whose pictures show: the released mark shows the normal ones.
    u32 getShownState() const { return m_state < kButtonStateCount ? m_state : u32(BUTTON_STATE_NORMAL); }
    // The caption takes the font (when one is named), offset, scale and colour of a state.
    void applyCaptionState(cText* caption, u32 state);
    // The caption's depth above the picture, inside the button.
    static constexpr f32 kCaptionOverPictureDeep = 0.5f;
    // A caption and a picture as children of the button, switched on (from init).
    void makeCaptionAndPicture(cText*& caption, cPicture*& picture);
    // After a load: the caption over the picture at the normal state's offset and colour, at
    // its natural size; the picture at the button's origin.
    void placeCaptionAndPicture(cText* caption, cPicture* picture);
    // Copies the per-state data, the size and the hit polygon of another button.
    void copyButtonData(const iButton& other);
    // Set while the state is re-evaluated right after a completed click.
    bool isClickCompleting() const { return m_clickCompleting; }

    LMH::String m_textures[kButtonStateCount];
    LMH::String m_fonts[kButtonStateCount];
    sVector2 m_textOffsets[kButtonStateCount];
    sVector2 m_textScales[kButtonStateCount];
    sColor m_textColors[kButtonStateCount];
    sVector2 m_size;
    bool m_sizeSet = false;
    cPolygon m_hitPolygon;
    bool m_needsRefresh = true;
    u32 m_state = BUTTON_STATE_RELEASED;
    bool m_pressed = false;
    LMH::String m_soundActive;
    LMH::String m_soundPressed;
    bool m_drawHitShape = false;

private:
    void setTextColorOf(u32 state, const sColor& color);
    void setTextureOf(u32 state, const LMH::String& name);
    void subscribeInput();
    void unsubscribeInput();
    void onLeftUp();
    void onLeftDown();
    void onLeftCancel();
    void onAxis(eMouseAxis axis, int value);

    bool m_subscribed = false;
    bool m_clickCompleting = false;
};

// Builds a button of the kind the section declares ("button_type", or else the keys only one kind
// uses), under the parent, and loads it from the section. Throws Debug::Exception when the
// section names no kind.
iButton* createButton(const iIni& ini, const LMH::String& section, cControl* parent);

}  // namespace UI
