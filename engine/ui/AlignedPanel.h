#pragma once
// A picture placed against the screen: each axis is anchored to the centre, an edge or the
// centred design-size area of the logical screen, plus an offset (the "position" key). Panels
// are placed again every time they are shown and after every graphics device reset.
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "ui/Picture.h"

class iIni;

enum ePanelAlign : u32 {
    PANEL_ALIGN_CENTER = 0,
    PANEL_ALIGN_LEFT = 1,    // horizontal only
    PANEL_ALIGN_RIGHT = 2,   // horizontal only
    PANEL_ALIGN_TOP = 3,     // vertical only
    PANEL_ALIGN_BOTTOM = 4,  // vertical only
    PANEL_ALIGN_NORMALIZED = 5,  // the design-size area centred on the screen
    PANEL_ALIGN_NONE = 6,        // the offset is a plain local position
};

// "align_hor" and "align_ver" values, case-sensitive; anything else is PANEL_ALIGN_NONE.
u32 readHorizontalPanelAlign(const LMH::String& value);
u32 readVerticalPanelAlign(const LMH::String& value);

class cAlignedPanel : public UI::cPicture {
public:
    explicit cAlignedPanel(UI::cControl* parent);
    ~cAlignedPanel() override;

    // The picture keys, then "position" (the offset), "align_hor", "align_ver"; then align.
    void load(const iIni& ini, const LMH::String& section) override;
    // Follows the graphics device's reset event from here until release.
    void init() override;
    void release() override;
    // Placed again, then filed for drawing.
    void onShow() override;

    // Sets the position from the anchors of the screen and the design size and the offset,
    // taking out the origin the parent gives.
    virtual void align();

    u32 getHorizontalAlign() const { return m_horizontalAlign; }
    u32 getVerticalAlign() const { return m_verticalAlign; }
    void setAlign(u32 horizontal, u32 vertical);
    const sVector2& getOffset() const { return m_offset; }
    void setOffset(const sVector2& offset) { m_offset = offset; }

private:
    void subscribeReset();
    void unsubscribeReset();
    void onDeviceReset();

    u32 m_verticalAlign = PANEL_ALIGN_NONE;
    u32 m_horizontalAlign = PANEL_ALIGN_NONE;
    sVector2 m_offset;
    bool m_resetSubscribed = false;
};
