/*
 * Builds a button from nine child pictures cut out of one texture region, plus a caption text.
 * init creates the pieces and the caption, and load then reads the caption, the centre and texture
 * rectangles, the centre size and the border from an ini section and sets each piece's depth. Text
 * changes, setState and applyState set a dirty flag. layout does its work only while that flag is
 * set: it cuts the eight outer rectangles around the centre, stretches the centre and the four
 * edges to the wanted centre size, and places every piece around the button origin. load, layout
 * and setDrawFlag all index the children that init creates, so init must run first.
 */
#include "ui/CloudButton.h"

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Ini.h"
#include "platform/Texture.h"
#include "ui/Picture.h"
#include "ui/Text.h"
#include "ui/UIPasses.h"

namespace UI {
namespace {

// The caption gets the largest depth, then the corners, then the edges, with the centre at 0, so
// overlapping parts are always ordered the same way.
const f32 kCaptionDeep = 0.3f;
const f32 kCornerDeep = 0.2f;
const f32 kEdgeDeep = 0.1f;

// A texture_rect that is still all zeros means "use the whole texture"; layout fills it in from
// the texture's size.
bool isZero(const sRect& r) { return r.left == 0.0f && r.top == 0.0f && r.right == 0.0f && r.bottom == 0.0f; }

f32 widthOf(const sRect& r) { return r.right - r.left; }
f32 heightOf(const sRect& r) { return r.bottom - r.top; }

// A stretch over a source of no size stays 1 rather than infinite.
f32 stretch(f32 wanted, f32 source) { return source > 0.0f ? wanted / source : 1.0f; }

}  // namespace

cCloudButton::cCloudButton(cControl* parent) : iButton(parent) {}

cCloudButton::~cCloudButton() {}

// Creates the pieces in eCloudPiece order and then the caption, all as children of this button.
void cCloudButton::init() {
    for (u32 i = 0; i < CLOUD_PIECE_COUNT; ++i) {
        m_pieces[i] = new cPicture(this);
        m_pieces[i]->init();
    }
    m_text = new cText(this);
    m_text->init();
}

cControl* cCloudButton::clone(cControl*) { throw Debug::Exception(LMH::String("clone yourself!")); }

void cCloudButton::load(const iIni& ini, const LMH::String& section) {
    iButton::load(ini, section);
    const LMH::String& text = ini.getValue(section, LMH::String("text"));
    if (!text.isEmpty()) m_text->setLocalizedText(text);
    m_text->load(ini, section);
    // These are forced after the caption's own load, so its section cannot change them; position
    // and colour come from the button's normal-state offset and colour.
    m_text->setDeep(kCaptionDeep);
    m_text->setScale(sVector2(1.0f, 1.0f));
    m_text->setAngle(0.0f);
    m_text->setPosition(m_textOffsets[BUTTON_STATE_NORMAL]);
    m_text->setColor(m_textColors[BUTTON_STATE_NORMAL]);

    LMH::fromString(ini.getValue(section, LMH::String("rect_center")), m_rectCenter);
    LMH::fromString(ini.getValue(section, LMH::String("texture_rect")), m_textureRect);
    LMH::fromString(ini.getValue(section, LMH::String("center_size")), m_centerSize);

    // Indices 0, 2, 4 and 6 (left, top, right, bottom) are edges; the odd indices are corners.
    for (u32 i = 0; i < CLOUD_CENTER; ++i) m_pieces[i]->setDeep(i % 2 == 0 ? kEdgeDeep : kCornerDeep);
    m_pieces[CLOUD_CENTER]->setDeep(0.0f);
    for (cPicture* piece : m_pieces) {
        piece->show();
        piece->enable();
        piece->activate();
        piece->setAutoFiltering(true);
        piece->setAutoFilteringExplicit(true);
    }
    m_text->show();
    m_text->enable();
    m_text->activate();

    LMH::fromString(ini.getValue(section, LMH::String("border")), m_border);
    // Marks the layout dirty so the next layout uses the rectangles and sizes just read.
    m_layoutDirty = true;
    refreshState();
}

void cCloudButton::update() {
    // Returns at once unless a change marked the layout dirty.
    layout(getShownState());
    iButton::update();
}

void cCloudButton::setDrawFlag(u32 mask, bool on) {
    cControl::setDrawFlag(mask, on);
    // Before init the pieces are null, so only the button's own flags change.
    if (!m_pieces[CLOUD_CENTER]) return;
    m_pieces[CLOUD_CENTER]->setDrawFlag(mask, on);
    for (u32 i = 0; i < CLOUD_CENTER; ++i) m_pieces[i]->setDrawFlag(mask, on);
}

void cCloudButton::setLocalizedText(const LMH::String& key) {
    const LMH::String before = m_text->getText();
    m_text->setLocalizedText(key);
    // Only a caption that really changed forces a new layout.
    if (!(m_text->getText() == before)) m_layoutDirty = true;
}

void cCloudButton::setText(const LMH::String& text) {
    const LMH::String before = m_text->getText();
    m_text->setText(text);
    if (!(m_text->getText() == before)) m_layoutDirty = true;
}

const LMH::String& cCloudButton::getText() const { return m_text->getText(); }
const LMH::String& cCloudButton::getTextKey() const { return m_text->getSourceText(); }

void cCloudButton::setState(u32 state) {
    // Repeating the current state does nothing. A state outside the table still lays out and
    // reaches the base, but the textures and caption look stay as they are.
    if (state == m_state) return;
    if (state < kButtonStateCount) {
        setPieceTextures(m_textures[state]);
        applyCaptionState(m_text, state);
    }
    m_layoutDirty = true;
    layout(state);
    iButton::setState(state);
}

void cCloudButton::applyState() {
    // Reapplies the shown state's texture and forces a layout even when the state is unchanged.
    setPieceTextures(m_textures[getShownState()]);
    m_layoutDirty = true;
    layout(getShownState());
}

void cCloudButton::setPieceTextures(const LMH::String& name) {
    m_pieces[CLOUD_CENTER]->setTextureName(name);
    for (u32 i = 0; i < CLOUD_CENTER; ++i) m_pieces[i]->setTextureName(name);
}

void cCloudButton::layout(u32 shown) {
    // The flag is cleared before the texture check, so a return for lack of a texture leaves it
    // clear until the next setState, applyState or text change.
    if (!m_layoutDirty) return;
    m_layoutDirty = false;
    // A state outside the table falls back to the normal state's caption offset.
    m_text->setPosition(m_textOffsets[shown < kButtonStateCount ? shown : u32(BUTTON_STATE_NORMAL)]);

    if (isZero(m_textureRect)) {
        // Without a texture there is nothing to cut; the next texture change lays out again.
        const iTexture* texture = m_pieces[CLOUD_CENTER]->getTexture();
        if (!texture) return;
        // The rectangle is stored, so later layouts keep this size even after the texture changes.
        m_textureRect = sRect(0.0f, 0.0f, f32(texture->getSize().x), f32(texture->getSize().y));
    }
    const f32 tx0 = m_textureRect.left, ty0 = m_textureRect.top, tx1 = m_textureRect.right, ty1 = m_textureRect.bottom;
    const f32 cx0 = m_rectCenter.left, cy0 = m_rectCenter.top, cx1 = m_rectCenter.right, cy1 = m_rectCenter.bottom;
    // Example: texture_rect 0,0,64,32 and rect_center 16,8,48,24 give left 0,8,16,24, top-left
    // 0,0,16,8, top 16,0,48,8 and bottom-right 48,24,64,32.
    m_pieceRects[CLOUD_LEFT] = sRect(tx0, cy0, cx0, cy1);
    m_pieceRects[CLOUD_TOP_LEFT] = sRect(tx0, ty0, cx0, cy0);
    m_pieceRects[CLOUD_TOP] = sRect(cx0, ty0, cx1, cy0);
    m_pieceRects[CLOUD_TOP_RIGHT] = sRect(cx1, ty0, tx1, cy0);
    m_pieceRects[CLOUD_RIGHT] = sRect(cx1, cy0, tx1, cy1);
    m_pieceRects[CLOUD_BOTTOM_RIGHT] = sRect(cx1, cy1, tx1, ty1);
    m_pieceRects[CLOUD_BOTTOM] = sRect(cx0, cy1, cx1, ty1);
    m_pieceRects[CLOUD_BOTTOM_LEFT] = sRect(tx0, cy1, cx0, ty1);
    m_pieces[CLOUD_CENTER]->setTextureRect(m_rectCenter);
    for (u32 i = 0; i < CLOUD_CENTER; ++i) m_pieces[i]->setTextureRect(m_pieceRects[i]);

    f32 cw = m_centerSize.x, ch = m_centerSize.y;
    // Only when both are 0 does the centre fit the caption: text size times scale, plus the border
    // on both sides. For example, a 40x12 caption with border 3,3 gives 46x18.
    if (cw == 0.0f && ch == 0.0f) {
        const sVector2 caption = m_text->getTextSize();
        const sVector2& scale = m_text->getScale();
        cw = caption.x * scale.x + 2.0f * m_border.x;
        ch = caption.y * scale.y + 2.0f * m_border.y;
    }
    // A size set explicitly is kept. Otherwise, with the numbers above, the size is 16+16+46 = 78
    // wide and 8+8+18 = 34 high.
    if (!m_sizeSet) {
        m_size = sVector2(widthOf(m_pieceRects[CLOUD_LEFT]) + widthOf(m_pieceRects[CLOUD_RIGHT]) + cw,
                          heightOf(m_pieceRects[CLOUD_TOP]) + heightOf(m_pieceRects[CLOUD_BOTTOM]) + ch);
    }

    // The centre is scaled from its source to the wanted size: 32x16 to 46x18 gives 1.4375 x
    // 1.125. Edges stretch only along the centre, and corners keep a scale of 1.
    m_pieces[CLOUD_CENTER]->setScale(sVector2(stretch(cw, cx1 - cx0), stretch(ch, cy1 - cy0)));
    m_pieces[CLOUD_LEFT]->setScale(sVector2(1.0f, stretch(ch, heightOf(m_pieceRects[CLOUD_LEFT]))));
    m_pieces[CLOUD_RIGHT]->setScale(sVector2(1.0f, stretch(ch, heightOf(m_pieceRects[CLOUD_RIGHT]))));
    m_pieces[CLOUD_TOP]->setScale(sVector2(stretch(cw, widthOf(m_pieceRects[CLOUD_TOP])), 1.0f));
    m_pieces[CLOUD_BOTTOM]->setScale(sVector2(stretch(cw, widthOf(m_pieceRects[CLOUD_BOTTOM])), 1.0f));

    const f32 hw = cw * 0.5f, hh = ch * 0.5f;
    // Where each piece sits: -1, 0 or +1 of the centre's half size outwards, plus half its own.
    static const int kSides[CLOUD_PIECE_COUNT][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0},
                                                     {1, 1},  {0, 1},   {-1, 1}, {0, 0}};
    for (u32 i = 0; i < CLOUD_PIECE_COUNT; ++i) {
        const sRect& source = i == CLOUD_CENTER ? m_rectCenter : m_pieceRects[i];
        const f32 w = widthOf(source), h = heightOf(source);
        // With cw 46, the 16-wide left piece goes to x = -(8 + 23) = -31 and the right piece to
        // +31.
        const f32 x = kSides[i][0] == 0 ? 0.0f : kSides[i][0] * (w * 0.5f + hw);
        const f32 y = kSides[i][1] == 0 ? 0.0f : kSides[i][1] * (h * 0.5f + hh);
        m_pieces[i]->setPosition(sVector2(x, y));
    }
}

cControl* createCloudButtonControl(cControl* parent) {
    cCloudButton* button = new cCloudButton(parent);
    // The factory calls init so the button comes back with its pieces and caption already made.
    button->init();
    return button;
}

}  // namespace UI
