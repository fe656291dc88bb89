#pragma once
// The advertising banner: one ad's image above its description, a close button and a fade
// behind, laid out from "z/ad_ui/" + the ad type's name + "-ad.ini". A click on the banner but
// not on the close button reports the ad to its host and closes the banner; the close button
// only closes it. Once gone it fires its closed event and releases itself.
#include <vector>

#include "core/Event.h"
#include "core/String.h"
#include "core/Types.h"
#include "online/AdItem.h"
#include "online/WindowStackWatch.h"
#include "ui/GamePanel.h"

class cWindowManager;
class iIni;

namespace UI {
class cPicture;
class cText;
class iButton;
}  // namespace UI

namespace Marketing {

// Whoever runs the ads: the banner reports clicks and the ads it can't show.
class iAdHost {
public:
    virtual ~iAdHost() {}
    // The player clicked the ad.
    virtual void openAdLink(const LMH::String& link, u32 id) = 0;
    // The ad can't be shown: drop it.
    virtual void removeAd(const AdItem& item) = 0;
};

class Banner : public cGamePanel {
public:
    // Longest side of an ad image, in pixels.
    static constexpr i32 kMaxImageSide = 2048;

    // "z/ad_ui/fullscreen-ad.ini" or "z/ad_ui/normal-ad.ini".
    static LMH::String getIniName(eAdType type);

    // The banner of the ad under the parent, hidden. Null when the type's ini is missing; null
    // too when building fails (the image not a PNG or JPEG file of at most kMaxImageSide a
    // side, a resource that can't be loaded, a broken layout): the half-built banner is then
    // released and the ad removed through the host. The image is the item's file name.
    static Banner* build(UI::cControl* parent, const AdItem& item, iAdHost& host);

    // Opens it on the manager, which then decides when it has gone.
    void showIn(cWindowManager& windows);

    // The image and the text.
    void init() override;
    // The panel from the section, then "BUTTON_CLOSE", "IMG", "TEXT" and "FADE".
    void load(const iIni& ini, const LMH::String& section) override;
    void release() override;
    // The left button over the banner.
    void onEnable() override;
    void onDisable() override;
    // Shown without a manager, the banner has gone once it has closed.
    void onDisappeared() override;
    // Gives back every resource it loaded.
    ~Banner() override;

    UI::cPicture* getImage() const { return m_image; }
    UI::cText* getText() const { return m_text; }
    UI::iButton* getCloseButton() const { return m_close; }
    UI::cPicture* getFade() const { return m_fade; }
    const LMH::String& getLink() const { return m_link; }
    u32 getAdId() const { return m_adId; }
    // In the order loaded.
    const std::vector<LMH::String>& getResourceNames() const { return m_resourceNames; }

    // Fired once when the banner has gone.
    cEvent closedEvent;

private:
    Banner(UI::cControl* parent, iAdHost& host);
    // Loads the resource and keeps its name; empty names are skipped.
    void hold(const LMH::String& name);
    void setItem(const AdItem& item);
    void layout();
    void onMouseDown();
    void onClose(UI::iButton*);
    void onLeft();

    iAdHost& m_host;
    UI::cText* m_text = nullptr;
    UI::cPicture* m_image = nullptr;
    UI::iButton* m_close = nullptr;
    UI::cPicture* m_fade = nullptr;
    std::vector<LMH::String> m_resourceNames;
    LMH::String m_link;
    u32 m_adId = 0;
    cWindowStackWatch m_watch;
    bool m_gone = false;
};

}  // namespace Marketing
