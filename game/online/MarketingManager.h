#pragma once
// The promotion service's client: the ads listed in "z/banner/ad.ini", the service's reply (the
// last good one cached in "user:mk-cache/") and their images, the full-screen ad the main screen
// offers, the pings that report shows and clicks, and the like link. Without "z/marketing.ini"
// nothing is sent.
#include <cstddef>
#include <memory>
#include <set>
#include <vector>

#include "core/MemoryBlock.h"
#include "core/Singleton.h"
#include "core/String.h"
#include "core/Types.h"
#include "online/AdItem.h"
#include "online/Banner.h"

class cWindowManager;
namespace UI {
class cControl;
}
namespace online {
class HttpDownloader;
class HttpRequest;
}  // namespace online

namespace Marketing {

class Manager : public Singleton<Manager>, public iAdHost {
public:
    // The product key names the product id in "z/marketing.ini".
    explicit Manager(const LMH::String& productKey);
    ~Manager() override;

    // Shows the first ready full-screen ad unless shows are still to be skipped; true when one
    // came up. Without a window manager the banner opens on its own.
    bool tryShowFullScreenAd(UI::cControl* parent, cWindowManager* windows);
    // The player clicked an ad: the ping, then the link (an "in-game" link stays in the game).
    void openAdLink(const LMH::String& link, u32 id) override;
    void removeAd(const AdItem& item) override;
    // Tells the service an ad was clicked, or shown when show is set; nothing for id 0.
    void requestAd(u32 id, bool show);
    // The like button: the like link, and the like remembered.
    void facebookLike();

    const std::vector<AdItem>& getReadyAds() const { return m_ready; }
    const std::vector<AdItem>& getReceivedAds() const { return m_received; }
    i32 getShowCounter() const { return m_showCounter; }
    const LMH::String& getInitUrl() const { return m_initUrl; }
    const LMH::String& getAdUrl() const { return m_adUrl; }
    const online::HttpDownloader& getDownloader() const { return *m_downloader; }

    // The cache file of an ad image's http or https address: by the address's digest, ".png" or
    // ".jpg" from its path; empty for any other address or kind of file.
    static LMH::String imageCacheName(const LMH::String& url);

private:
    void loadConfig();
    void expandUrl();
    void loadCachedInitReply();
    void sendInitRequest();
    // The new request, listened to and sent; null when it could not be sent.
    online::HttpRequest* send(online::HttpRequest* request);
    void onRequestEvent(online::HttpRequest* request);
    void saveInitReply(const cMemoryBlock& bytes);
    // False, lists unchanged, for a reply that is not an object with an "ads" array; usable gets
    // the number of its ads that can be shown (their image is there or can be fetched).
    bool onInitReply(const void* bytes, std::size_t size, std::size_t& usable);
    void downloadAdImages();
    void onImageDownloaded(const LMH::String& url, bool success);
    void storeShowCounter();
    // Only web addresses leave the game.
    static void openLink(const LMH::String& link);

    LMH::String m_productKey;
    LMH::String m_productId;
    LMH::String m_initUrl;
    LMH::String m_adUrl;
    std::vector<AdItem> m_ready;
    std::vector<AdItem> m_received;
    i32 m_skipCount = 0;
    i32 m_showCounter = 0;
    online::HttpRequest* m_initRequest = nullptr;
    // Every request of ours still running: the init request and the pings.
    std::set<online::HttpRequest*> m_requests;
    std::unique_ptr<online::HttpDownloader> m_downloader;
};

}  // namespace Marketing
