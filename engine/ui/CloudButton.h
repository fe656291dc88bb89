#pragma once
// The nine-slice button: nine child pictures cut from one texture (four corners, four edges, the
// centre) around a caption. The centre stretches to the caption plus a border, so one small
// texture makes buttons of any width.
#include "core/Rect.h"
#include "ui/Button.h"

namespace UI {

class cPicture;
class cText;

enum eCloudPiece : u32 {
    CLOUD_LEFT = 0,
    CLOUD_TOP_LEFT = 1,
    CLOUD_TOP = 2,
    CLOUD_TOP_RIGHT = 3,
    CLOUD_RIGHT = 4,
    CLOUD_BOTTOM_RIGHT = 5,
    CLOUD_BOTTOM = 6,
    CLOUD_BOTTOM_LEFT = 7,
    CLOUD_CENTER = 8,
    CLOUD_PIECE_COUNT = 9,
};

class cCloudButton : public iButton {
public:
    explicit cCloudButton(cControl* parent);
    ~cCloudButton() override;

    // Throws "clone yourself!": build another one from its ini section.
    cControl* clone(cControl* parent) override;
    u32 getTypeId() const override { return CONTROL_TYPE_CLOUD_BUTTON; }
    bool isType(u32 id) const override {
        return id == CONTROL_TYPE_CLOUD_BUTTON || id == CONTROL_TYPE_BUTTON_BASE || id == CONTROL_TYPE_CONTROL;
    }
    // The button keys, "text" and the caption's own keys, "rect_center", "texture_rect",
    // "center_size" and "border".
    void load(const iIni& ini, const LMH::String& section) override;
    // Lays the pieces out when something changed, then as the base.
    void update() override;
    // Also on the nine pieces, the centre first; the caption keeps its flags.
    void setDrawFlag(u32 mask, bool on) override;
    void init() override;

    void setLocalizedText(const LMH::String& key) override;
    void setText(const LMH::String& text) override;
    const LMH::String& getText() const override;
    const LMH::String& getTextKey() const override;
    void setState(u32 state) override;
    void applyState() override;

    cText* getTextControl() const { return m_text; }
    cPicture* getPiece(u32 piece) const { return m_pieces[piece]; }
    const sRect& getRectCenter() const { return m_rectCenter; }
    const sRect& getTextureRect() const { return m_textureRect; }
    const sVector2& getBorder() const { return m_border; }
    const sVector2& getCenterSize() const { return m_centerSize; }
    bool isLayoutDirty() const { return m_layoutDirty; }

protected:
    cText* getCaption() const override { return m_text; }

private:
    void setPieceTextures(const LMH::String& name);
    // Cuts the texture into the nine pieces and places them around the centre; the caption goes to
    // the offset of the state shown.
    void layout(u32 shown);

    cText* m_text = nullptr;
    cPicture* m_pieces[CLOUD_PIECE_COUNT] = {};
    sRect m_rectCenter;
    sRect m_pieceRects[CLOUD_PIECE_COUNT - 1];
    bool m_layoutDirty = false;
    sVector2 m_border{3.0f, 3.0f};
    sRect m_textureRect;
    sVector2 m_centerSize;
};

// The factory's creator for "cloud_button".
cControl* createCloudButtonControl(cControl* parent);

}  // namespace UI
