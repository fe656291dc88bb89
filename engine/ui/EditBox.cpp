/*
 * Implements the edit box. load reads its look and filter from an ini section. Focus changes swap
 * the background and take or drop the input service's exclusive character handler, while the key
 * handlers stay subscribed for as long as the box is enabled. Edits through editText rebuild the
 * string in one of four buffers that none of the current texts holds, then hand it to the main
 * text; placeCursor measures the text left of the cursor in the hidden text to place the cursor
 * glyph. s_charOwner is shared by all boxes and records which one holds the character handler.
 */
#include "ui/EditBox.h"

#include "core/Conversions.h"
#include "core/Delegate.h"
#include "core/Ini.h"
#include "core/Rect.h"
#include "platform/Input.h"
#include "ui/CharClasses.h"
#include "ui/Text.h"

namespace UI {
namespace {

const f32 kMainTextDeep = 0.1f;
const f32 kCursorTextDeep = 0.2f;
// The code the character handler delivers for Backspace; onChar routes it to backspace instead of
// inserting it.
const int kBackspace = 8;

// The edit box whose character handler the input service holds. The service's removal drops the
// exclusive handler whoever holds it, so only the holder may remove it.
cEditBox* s_charOwner = nullptr;

// Discards fromString's result; keys whose success decides something else (cursor_speed,
// cursor_color, text_alpha) call it directly instead.
template <class T>
void readIfGiven(const iIni& ini, const LMH::String& section, const char* key, T& target) {
    LMH::fromString(ini.getValue(section, LMH::String(key)), target);
}

// Both surrogate halves, 0xD800 through 0xDFFF inclusive.
bool isSurrogate(u32 c) { return c >= 0xD800 && c <= 0xDFFF; }

// A buffer that none of the holders shares, so changing it copies nothing; the first when all are
// shared (the change then copies, which is still correct).
LMH::String& freeBuffer(LMH::String* buffers, u32 count, const LMH::String& a, const LMH::String& b,
                        const LMH::String& c) {
    // Callers pass kBufferCount (4) buffers and three strings to avoid; placeCursor passes
    // String::empty() as its third.
    for (u32 i = 0; i < count; ++i) {
        if (!buffers[i].sharesBodyWith(a) && !buffers[i].sharesBodyWith(b) && !buffers[i].sharesBodyWith(c))
            return buffers[i];
    }
    return buffers[0];
}

// Empties the string by erasing from position 0 instead of assigning a new string, so the buffer's
// own storage is reused for the next build.
void clearKeepingRoom(LMH::String& s) { s.erase(0); }

}  // namespace

// Builds a 65536-entry table on the first call and expects runs in ascending order of first: each
// run's bits fill entries up to the next run's first, and the last run reaches 0xFFFF. With runs
// starting at 0x30 and 0x3A, entries 0x30 to 0x39 get the first run's bits. Entries below the
// first run stay 0. Input is masked to 16 bits, which is why isCharAllowed passes only values up
// to 0xFFFF.
u8 getCharClass(u32 c) {
    static u8 table[0x10000];
    static bool built = false;
    if (!built) {
        for (u32 r = 0; r < kCharClassRunCount; ++r) {
            const u32 end = r + 1 < kCharClassRunCount ? kCharClassRuns[r + 1].first : 0x10000u;
            for (u32 u = kCharClassRuns[r].first; u < end; ++u) table[u] = kCharClassRuns[r].bits;
        }
        built = true;
    }
    return table[c & 0xFFFFu];
}

cEditBox::cEditBox(cControl* parent) : cPicture(parent) {}

cEditBox::~cEditBox() {
    // Released boxes were disabled on the way; one deleted otherwise must not leave handlers behind.
    unsubscribeKeys();
    if (s_charOwner == this) unsubscribeChars();
}

// Must run before load, which configures these three texts. Only the main text starts visible, and
// the cursor is drawn at a different depth from it.
void cEditBox::init() {
    m_mainText = new cText(this);
    m_mainText->init();
    m_cursorText = new cText(this);
    m_cursorText->init();
    m_measureText = new cText(this);
    m_measureText->init();
    for (cText* text : {m_mainText, m_cursorText, m_measureText}) {
        text->setParseTags(false);
        text->activate();
    }
    m_mainText->show();
    m_cursorText->hide();
    m_measureText->hide();
    m_mainText->setDeep(kMainTextDeep);
    m_cursorText->setDeep(kCursorTextDeep);
}

void cEditBox::load(const iIni& ini, const LMH::String& section) {
    cPicture::load(ini, section);
    for (cText* text : {m_mainText, m_cursorText, m_measureText}) {
        text->load(ini, section);
        // Scale and angle from the section are reset here; text_scale is applied to all three
        // texts below instead.
        text->setScale(sVector2(1.0f, 1.0f));
        text->setAngle(0.0f);
        // Before any text is shown: a name is never markup.
        text->setParseTags(false);
    }
    const LMH::String& shown = ini.getValue(section, LMH::String("text"));
    if (!shown.isEmpty()) m_mainText->setText(shown);

    LMH::assignIfNotEmpty(m_cursorGlyph, ini.getValue(section, LMH::String("cursor")));
    m_cursorText->setText(m_cursorGlyph);
    sColor cursorColor = m_cursorText->getColor();
    const bool cursorColorGiven = LMH::fromString(ini.getValue(section, LMH::String("cursor_color")), cursorColor);
    m_cursorText->setColor(cursorColor);

    readIfGiven(ini, section, "text_offset", m_textOffset);
    m_mainText->setPosition(m_textOffset);
    m_cursorText->setPosition(m_textOffset);

    readIfGiven(ini, section, "max_text_size", m_maxTextSize);
    // A given cursor_speed also restarts the blink countdown at the new speed.
    if (LMH::fromString(ini.getValue(section, LMH::String("cursor_speed")), m_cursorSpeed)) m_blinkTime = m_cursorSpeed;
    readIfGiven(ini, section, "text_scale", m_textScale);
    readIfGiven(ini, section, "text_color", m_textColor);
    u32 alpha = m_textAlpha;
    // Read as an integer with only its low 8 bits kept: 300 becomes 44.
    if (LMH::fromString(ini.getValue(section, LMH::String("text_alpha")), alpha)) m_textAlpha = u8(alpha & 0xFFu);
    for (cText* text : {m_mainText, m_cursorText, m_measureText}) {
        // A cursor of its own colour keeps it: the text colour would make the key pointless.
        text->setColor(text == m_cursorText && cursorColorGiven ? cursorColor : m_textColor);
        // 0..255 maps to 0..1, so 128 gives about 0.502.
        text->setAlpha(f32(m_textAlpha) / 255.0f);
        text->setScale(m_textScale);
    }

    const LMH::String& normal = ini.getValue(section, LMH::String("picture_normal"));
    // An empty picture_normal leaves the texture set by the picture's own load.
    if (!normal.isEmpty()) {
        m_pictureNormal = normal;
        setTextureName(m_pictureNormal);
    }
    LMH::assignIfNotEmpty(m_pictureActive, ini.getValue(section, LMH::String("picture_active")));
    readIfGiven(ini, section, "size", m_size);
    readIfGiven(ini, section, "always_in_focus", m_alwaysInFocus);
    // The polygon is loaded only when the section has a v1 key; isMouseOver uses the size
    // rectangle unless the polygon has at least three points.
    if (!ini.getValue(section, LMH::String("v1")).isEmpty()) m_hitPolygon.load(ini, section);
    LMH::assignIfNotEmpty(m_availableSymbols, ini.getValue(section, LMH::String("available_symbols")));
    readIfGiven(ini, section, "add_digits", m_addDigits);
    readIfGiven(ini, section, "add_space", m_addSpace);
    readIfGiven(ini, section, "add_letters", m_addLetters);
    readIfGiven(ini, section, "add_punctuation", m_addPunctuation);

    m_cursorText->setHorizontalAlignment(TEXT_ALIGN_LEFT);
    m_cursorText->hide();
    m_measureText->hide();
    // A disabled box that is always in focus takes the focus in onEnable instead.
    if (m_alwaysInFocus && isEnabled()) setFocus();
}

// The countdown runs only while focused and, once below 0, toggles the cursor and restarts at
// cursor_speed. Focus gain sets it to 0 with the cursor hidden, so the first frame in which time
// passes shows the cursor. The cursor is re-placed on every visible frame and so follows text
// changes.
void cEditBox::update() {
    if (m_focused) {
        m_blinkTime -= getTimeDelta();
        if (m_blinkTime < 0.0f) {
            m_cursorVisible = !m_cursorVisible;
            m_blinkTime = m_cursorSpeed;
        }
        if (m_cursorVisible) {
            placeCursor();
            m_cursorText->show();
        } else {
            m_cursorText->hide();
        }
    }
    cControl::update();
}

void cEditBox::onShow() {
    cPicture::onShow();
    if (m_alwaysInFocus && isEnabled() && !m_focused) setFocus();
}

void cEditBox::onHide() {
    cPicture::onHide();
    // Hiding drops the focus, so a hidden box never keeps the character handler.
    killFocus();
}

// setFocus on a disabled box skips the subscription, so a box focused while disabled gets its
// character handler, blink reset and focus event here.
void cEditBox::onEnable() {
    subscribeKeys();
    if (m_focused) {
        subscribeChars();
        m_blinkTime = 0.0f;
        m_cursorVisible = false;
        focusListeners.fire(this);
    } else if (m_alwaysInFocus) {
        setFocus();
    }
}

void cEditBox::onDisable() {
    // Drops both handler sets and the focus; a box that is always in focus takes it again only in
    // onEnable.
    unsubscribeKeys();
    killFocus();
}

// Bypasses editText and puts the cursor after the last unit.
void cEditBox::setText(const LMH::String& text) {
    m_text = text;
    m_mainText->setText(m_text);
    m_cursorPos = i32(m_text.length());
}

// A second call does nothing. The active picture is set even while disabled, but the character
// handler and focus event wait for onEnable.
void cEditBox::setFocus() {
    if (m_focused) return;
    m_focused = true;
    if (isEnabled()) {
        subscribeChars();
        m_blinkTime = 0.0f;
        m_cursorVisible = false;
        focusListeners.fire(this);
    }
    setTextureName(m_pictureActive);
}

// focusListeners also fires on loss, so listeners read isFocused to tell gain from loss.
void cEditBox::killFocus() {
    if (!m_focused) return;
    m_focused = false;
    unsubscribeChars();
    m_cursorText->hide();
    setTextureName(m_pictureNormal);
    focusListeners.fire(this);
}

// A non-empty available_symbols list decides alone and overrides the add_* flags. Otherwise space
// (32) follows add_space and other units follow the first class bit found, in the order digit,
// letter, punctuation; a unit with both the digit and letter bits follows add_digits only.
bool cEditBox::isCharAllowed(u32 c) const {
    if (!m_availableSymbols.isEmpty()) return m_availableSymbols.find(LMH::Unit(c)) != LMH::String::npos;
    if (c == 32) return m_addSpace;
    // Units come as UTF-16; anything wider has no class.
    const u8 bits = c <= 0xFFFFu ? getCharClass(c) : 0;
    if (bits & CHAR_CLASS_DIGIT) return m_addDigits;
    if (bits & CHAR_CLASS_LETTER) return m_addLetters;
    if (bits & CHAR_CLASS_PUNCTUATION) return m_addPunctuation;
    return false;
}

// The cursor goes to the main text's position plus the prefix width, shifted by the alignment.
// With x 10 and a prefix 30 wide, left alignment gives 40; centred text 80 wide gives 10 + 30 − 40
// = 0.
void cEditBox::placeCursor() {
    LMH::String& prefix = freeBuffer(m_measureBuffers, kBufferCount, m_measureText->getText(),
                                     m_measureText->getSourceText(), LMH::String::empty());
    clearKeepingRoom(prefix);
    // Every path that changes m_cursorPos keeps it within 0..length, and this loop relies on that.
    for (i32 i = 0; i < m_cursorPos; ++i) prefix += m_text[u32(i)];
    m_measureText->setText(prefix);
    const f32 w = drawnWidth(m_measureText);
    const f32 total = drawnWidth(m_mainText);
    const sVector2 p = m_mainText->getPosition();
    f32 x = p.x;
    switch (m_mainText->getHorizontalAlignment()) {
    case TEXT_ALIGN_CENTER: x = p.x + w - total / 2.0f; break;
    case TEXT_ALIGN_LEFT: x = p.x + w; break;
    case TEXT_ALIGN_RIGHT: x = p.x + w - total; break;
    // Any other alignment leaves the cursor at the text's own position.
    default: break;
    }
    m_cursorText->setPosition(sVector2(x, p.y));
}

// Example: size 200×40 at scale 1 around world position (100, 50) covers x 0..200 and y 30..70.
bool cEditBox::isMouseOver() {
    const sVector2 mouse = getMousePosition();
    const sVector2 origin = getWorldPosition();
    if (m_hitPolygon.getPointCount() < 3) {
        const sVector2& scale = getScale();
        const f32 hx = m_size.x * scale.x / 2.0f, hy = m_size.y * scale.y / 2.0f;
        return pointInRect(mouse, sRect(origin.x - hx, origin.y - hy, origin.x + hx, origin.y + hy));
    }
    // Polygon points are relative to the world position, so the mouse is moved into that frame.
    return pointInPolygon(mouse - origin, m_hitPolygon);
}

// ---- input ----

bool cEditBox::acceptsKeys() const { return m_focused && isVisible() && isActive() && isEnabled(); }

// A unit is inserted only if the box accepts keys, the filter allows it, the current text is still
// narrower than max_text_size and the font has the glyph. An insertion that reaches the limit is
// undone by backspace. With max_text_size left at 0, every character is refused, because 0 <= any
// width.
void cEditBox::onChar(int code) {
    if (!acceptsKeys()) return;
    if (code == kBackspace) {
        backspace();
        return;
    }
    const u32 c = u32(code);
    // Half a surrogate pair is no character: a name never holds one.
    if (code <= 0 || isSurrogate(c) || !isCharAllowed(c)) return;
    if (m_maxTextSize <= drawnWidth(m_mainText)) return;
    if (!m_mainText->hasGlyph(c)) return;
    editText(u32(m_cursorPos), 0, LMH::Unit(c));
    ++m_cursorPos;
    if (m_maxTextSize <= drawnWidth(m_mainText)) backspace();
    placeCursor();
}

// Removes the unit before the cursor and does nothing at position 0. It has no acceptsKeys check
// because onChar calls it after checking.
void cEditBox::backspace() {
    if (m_cursorPos == 0 || m_text.isEmpty()) return;
    editText(u32(m_cursorPos - 1), 1, 0);
    --m_cursorPos;
    placeCursor();
}

// Removes the unit at the cursor and leaves the cursor in place, so nothing happens at the end of
// the text.
void cEditBox::onDelete() {
    if (!acceptsKeys() || u32(m_cursorPos) >= m_text.length()) return;
    editText(u32(m_cursorPos), 1, 0);
    placeCursor();
}

// Clamps to 0..length, then restarts the blink hidden, so the next update shows the cursor at its
// new place.
void cEditBox::moveCursor(i32 step) {
    const i32 length = i32(m_text.length());
    m_cursorPos += step;
    if (m_cursorPos < 0) m_cursorPos = 0;
    if (m_cursorPos > length) m_cursorPos = length;
    m_blinkTime = 0.0f;
    m_cursorVisible = false;
    placeCursor();
}

void cEditBox::onLeft() {
    if (acceptsKeys()) moveCursor(-1);
}

void cEditBox::onRight() {
    if (acceptsKeys()) moveCursor(1);
}

// Listeners run before the focus is dropped, so they still see the box focused.
void cEditBox::onEnter() {
    if (!acceptsKeys()) return;
    acceptListeners.fire(this);
    if (!m_alwaysInFocus) killFocus();
}

void cEditBox::onEscape() {
    if (!acceptsKeys()) return;
    cancelListeners.fire(this);
    if (!m_alwaysInFocus) killFocus();
}

// A left press off the box, or on it while it is hidden, inactive or disabled, drops its focus
// unless it is always in focus.
void cEditBox::onClick() {
    if (isVisible() && isActive() && isEnabled() && isMouseOver()) {
        // Focused already: take the exclusive handler back in case another took it.
        if (m_focused) subscribeChars();
        else setFocus();
        return;
    }
    if (!m_alwaysInFocus) killFocus();
}

// Builds the prefix, the optional unit, then the units after the count skipped ones; a position
// beyond the length just appends. For "abc", position 1, count 1, unit 0 gives "ac"; count 0 with
// unit 'x' gives "axbc".
void cEditBox::editText(u32 position, u32 count, LMH::Unit unit) {
    LMH::String& next = freeBuffer(m_textBuffers, kBufferCount, m_text, m_mainText->getText(),
                                   m_mainText->getSourceText());
    clearKeepingRoom(next);
    const u32 n = m_text.length();
    for (u32 i = 0; i < position && i < n; ++i) next += m_text[i];
    if (unit) next += unit;
    for (u32 i = position + count; i < n; ++i) next += m_text[i];
    m_text = next;
    m_mainText->setText(m_text);
}

// A getTextSize width of 50 at text_scale.x 2 counts as 100 against max_text_size.
f32 cEditBox::drawnWidth(cText* text) { return text->getTextSize().x * m_textScale.x; }

// The flag makes repeated onEnable calls add each handler only once; unsubscribeKeys removes the
// same six with matching delegates.
void cEditBox::subscribeKeys() {
    if (m_keysSubscribed) return;
    m_keysSubscribed = true;
    addButtonHandler(CONTROL_KEY_DOWN + KEY_ESCAPE, makeDelegate(this, &cEditBox::onEscape));
    addButtonHandler(CONTROL_KEY_DOWN + KEY_ENTER, makeDelegate(this, &cEditBox::onEnter));
    addButtonHandler(CONTROL_KEY_DOWN + KEY_DELETE, makeDelegate(this, &cEditBox::onDelete));
    addButtonHandler(CONTROL_KEY_DOWN + KEY_LEFT, makeDelegate(this, &cEditBox::onLeft));
    addButtonHandler(CONTROL_KEY_DOWN + KEY_RIGHT, makeDelegate(this, &cEditBox::onRight));
    addButtonHandler(CONTROL_LEFT_DOWN, makeDelegate(this, &cEditBox::onClick));
}

void cEditBox::unsubscribeKeys() {
    if (!m_keysSubscribed) return;
    m_keysSubscribed = false;
    removeButtonHandler(CONTROL_KEY_DOWN + KEY_ESCAPE, makeDelegate(this, &cEditBox::onEscape));
    removeButtonHandler(CONTROL_KEY_DOWN + KEY_ENTER, makeDelegate(this, &cEditBox::onEnter));
    removeButtonHandler(CONTROL_KEY_DOWN + KEY_DELETE, makeDelegate(this, &cEditBox::onDelete));
    removeButtonHandler(CONTROL_KEY_DOWN + KEY_LEFT, makeDelegate(this, &cEditBox::onLeft));
    removeButtonHandler(CONTROL_KEY_DOWN + KEY_RIGHT, makeDelegate(this, &cEditBox::onRight));
    removeButtonHandler(CONTROL_LEFT_DOWN, makeDelegate(this, &cEditBox::onClick));
}

// Not guarded: onClick calls this again on a focused box to take the exclusive handler back from
// another box.
void cEditBox::subscribeChars() {
    addCharHandler(makeDelegate(this, &cEditBox::onChar));
    s_charOwner = this;
}

// Only the holder removes the handler, so a box losing the focus after another took the handler
// leaves that handler in place.
void cEditBox::unsubscribeChars() {
    if (s_charOwner != this) return;
    removeCharHandler(makeDelegate(this, &cEditBox::onChar));
    s_charOwner = nullptr;
}

// Runs init before returning, because load needs the three texts.
cControl* createEditBoxControl(cControl* parent) {
    cEditBox* box = new cEditBox(parent);
    box->init();
    return box;
}

}  // namespace UI
