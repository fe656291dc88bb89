#pragma once
// A single-line text entry: a picture (one background with the keyboard focus, another without)
// with a text being edited, a blinking cursor and a hidden text that measures where the cursor
// goes. It takes the focus by a click, accepts the characters of a configurable set that its font
// can draw and that keep the text below a maximum width, edits with Backspace, Delete, Left and
// Right, and tells its owners about Enter, Escape and focus changes. Typed names are plain text:
// its texts never parse tags.
#include "core/Color.h"
#include "core/Event.h"
#include "core/Polygon.h"
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "ui/Picture.h"

namespace UI {

class cText;

class cEditBox : public cPicture {
public:
    typedef cEvent1<cEditBox*> Listeners;

    explicit cEditBox(cControl* parent);
    ~cEditBox() override;

    u32 getTypeId() const override { return CONTROL_TYPE_EDIT_BOX; }
    bool isType(u32 id) const override {
        return id == CONTROL_TYPE_EDIT_BOX || id == CONTROL_TYPE_PICTURE || id == CONTROL_TYPE_CONTROL;
    }
    void load(const iIni& ini, const LMH::String& section) override;
    // Blinks the cursor while focused, then updates the children.
    void update() override;
    // Makes the main, cursor and measuring texts.
    void init() override;
    // A box always in focus takes it again when shown (a panel opened anew).
    void onShow() override;
    void onHide() override;
    void onEnable() override;
    void onDisable() override;

    // The edited text; the cursor goes to its end.
    void setText(const LMH::String& text);
    const LMH::String& getText() const { return m_text; }
    void setFocus();
    void killFocus();
    bool isFocused() const { return m_focused; }
    // Whether the filter lets c in (the font and the width are checked on typing).
    bool isCharAllowed(u32 c) const;
    // Puts the cursor text after the text left of the cursor, by the main text's alignment.
    void placeCursor();
    // The size rectangle (own scale) around the world position, or the polygon relative to it;
    // neither rotation nor the parents' scale counts.
    virtual bool isMouseOver();

    // Enter while focused; the shell's submit event is the same list.
    Listeners acceptListeners;
    Listeners& submitListeners() { return acceptListeners; }
    // Escape while focused.
    Listeners cancelListeners;
    // The focus gained or lost.
    Listeners focusListeners;

    cText* getMainText() const { return m_mainText; }
    cText* getCursorText() const { return m_cursorText; }
    cText* getMeasureText() const { return m_measureText; }
    i32 getCursorPos() const { return m_cursorPos; }
    bool isCursorVisible() const { return m_cursorVisible; }
    f32 getMaxTextSize() const { return m_maxTextSize; }
    bool isAlwaysInFocus() const { return m_alwaysInFocus; }
    const LMH::String& getAvailableSymbols() const { return m_availableSymbols; }
    const sVector2& getSize() const { return m_size; }

private:
    void onChar(int c);
    void onEscape();
    void onEnter();
    void onDelete();
    void onLeft();
    void onRight();
    void onClick();
    void backspace();
    void moveCursor(i32 step);
    bool acceptsKeys() const;
    void subscribeKeys();
    void unsubscribeKeys();
    void subscribeChars();
    void unsubscribeChars();
    // The text with count units at position replaced by unit (0: none), built in a buffer that no
    // text holds, so editing allocates nothing once the buffers have grown.
    void editText(u32 position, u32 count, LMH::Unit unit);
    f32 drawnWidth(cText* text);

    cText* m_mainText = nullptr;
    LMH::String m_text;
    sVector2 m_textOffset;
    f32 m_maxTextSize = 0.0f;
    sVector2 m_textScale{1.0f, 1.0f};
    sColor m_textColor{1.0f, 1.0f, 1.0f, 1.0f};
    u8 m_textAlpha = 255;
    cText* m_cursorText = nullptr;
    cText* m_measureText = nullptr;
    LMH::String m_cursorGlyph;
    f32 m_cursorSpeed = 0.0f;
    i32 m_cursorPos = 0;
    f32 m_blinkTime = 0.0f;
    bool m_cursorVisible = false;
    LMH::String m_availableSymbols;
    bool m_addDigits = false;
    bool m_addSpace = false;
    bool m_addLetters = false;
    bool m_addPunctuation = false;
    bool m_alwaysInFocus = false;
    bool m_focused = false;
    sVector2 m_size;
    cPolygon m_hitPolygon;
    LMH::String m_pictureNormal;
    LMH::String m_pictureActive;
    bool m_keysSubscribed = false;
    static const u32 kBufferCount = 4;
    LMH::String m_textBuffers[kBufferCount];
    LMH::String m_measureBuffers[kBufferCount];
};

// The factory's creator for "edit_box".
cControl* createEditBoxControl(cControl* parent);

}  // namespace UI
