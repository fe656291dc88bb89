/*
 * Fills the ready list from the ads ini. When the marketing ini exists, it also reads the product
 * id and the two service addresses, fills in their placeholders, replays the cached init reply and
 * sends a fresh init request. Ads from a reply whose image is already on disk go straight to
 * m_ready; the others wait in m_received until the HttpDownloader reports, and then move over or
 * are dropped. Every request is tracked in m_requests so the destructor can detach from those
 * still running. A persisted show counter skips a set number of full-screen chances between shows,
 * and each show or click is pinged to the ad address.
 */
#include "online/MarketingManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/Conversions.h"
#include "core/Device.h"
#include "core/Exception.h"
#include "core/File.h"
#include "core/FileManager.h"
#include "core/Ini.h"
#include "core/LogHook.h"
#include "core/Prefs.h"
#include "core/Url.h"
#include "host/HostUrl.h"
#include "media/ResourceManager.h"
#include "online/HttpDownloader.h"
#include "online/HttpRequest.h"
#include "online/MetricsRecords.h"
#include "online/OnlineFiles.h"
#include "online/WholeFile.h"
#include "platform/Platform.h"
#include "ui/WindowManager.h"

namespace Marketing {
namespace {

const char kAdsIni[] = "z/banner/ad.ini";
const char kMarketingIni[] = "z/marketing.ini";
const char kFacebookIni[] = "z/facebook/facebook.ini";
const char kCachedReply[] = "user:mk-cache/mk-init";
const char kPartialReply[] = "user:mk-cache/__mk-init";
const char kShowCounterKey[] = "mk-fs_ad_show_counter";
const char kLikedKey[] = "facebook_unlocked";
const i32 kCommonRecord = -1;

using online::warn;

LMH::String value(const iIni& ini, const char* section, const LMH::String& key) {
    return ini.getValue(LMH::String(section), key);
}

// The first language of the settings' list.
LMH::String currentLocale() {
    iPlatform* platform = iPlatform::getInstance();
    if (!platform) return LMH::String();
    const LMH::String languages = platform->getLocale();
    // Example: "de, fr" gives "de"; a list with no comma is kept whole and trimmed, and with no
    // platform the result is empty.
    const u32 comma = languages.find(LMH::Unit(','));
    return (comma == LMH::String::npos ? languages : languages.substr(0, comma)).trim();
}

// A ready ad may also be named by an asset under "z/", never by anything reaching out of it.
bool isPromotionAsset(const LMH::String& name) {
    // Example: "z/ads/a.png" passes, while "z/../x.png", "z/a:b.png" and a name with a backslash
    // fail.
    return name.startsWith(LMH::String("z/")) && name.find(LMH::String("..")) == LMH::String::npos &&
           name.find(LMH::Unit(':')) == LMH::String::npos && name.find(LMH::Unit('\\')) == LMH::String::npos;
}

// Whether the address is one to fetch: http or https, in any case.
bool isWebAddress(const LMH::String& address) {
    const LMH::String scheme = sUrl(address).scheme.toLower();
    return scheme == LMH::String("http") || scheme == LMH::String("https");
}

// The file of an ad's image once it is there: its cache file, or the asset it names; else empty.
LMH::String availableImage(const LMH::String& img) {
    iFileManager* files = iFileManager::getInstance();
    if (!files) return LMH::String();
    const LMH::String cached = Manager::imageCacheName(img);
    // A downloaded cache file is preferred over an asset of the same name.
    if (!cached.isEmpty() && files->exists(cached)) return cached;
    if (isPromotionAsset(img) && files->exists(img)) return img;
    return LMH::String();
}

}  // namespace

LMH::String Manager::imageCacheName(const LMH::String& url) {
    const sUrl parts(url);
    // Only what can be downloaded has a cache file.
    if (!isWebAddress(url)) return LMH::String();
    const LMH::String& path = parts.path;
    const u32 dot = path.findLast(LMH::Unit('.'));
    const u32 slash = path.findLast(LMH::Unit('/'));
    // The dot must lie in the last path segment, so "/img.v2/banner" gets no cache name. The
    // extension is compared lowered, so ".PNG" works, and ".jpeg" is cached under ".jpg".
    if (dot == LMH::String::npos || (slash != LMH::String::npos && slash > dot)) return LMH::String();
    const LMH::String extension = path.substr(dot).toLower();
    if (extension == LMH::String(".png")) return online::mkCacheFileName(url, extension);
    if (extension == LMH::String(".jpg") || extension == LMH::String(".jpeg"))
        return online::mkCacheFileName(url, LMH::String(".jpg"));
    return LMH::String();
}

Manager::Manager(const LMH::String& productKey)
    : m_productKey(productKey), m_downloader(new online::HttpDownloader()) {
    iPrefs* prefs = iPrefs::getInstance();
    const LMH::String key(kShowCounterKey);
    // Anything but the 4 bytes written below is not a counter of ours.
    if (prefs && prefs->hasKey(key, kCommonRecord) && prefs->getBinarySize(key, kCommonRecord) == sizeof(i32))
        prefs->get(key, &m_showCounter, sizeof(i32), kCommonRecord);
    // Config loads after the counter is read, and it may already send the init request from inside
    // the constructor.
    loadConfig();
}

Manager::~Manager() {
    // Requests still running must not call back into a gone manager.
    for (online::HttpRequest* request : m_requests)
        online::abandonHttpRequest(request, makeDelegate(this, &Manager::onRequestEvent));
}

void Manager::loadConfig() {
    // Each section of the ads ini that parses into an AdItem is ready at once; sections that fail
    // to parse are skipped.
    online::withOptionalIni(kAdsIni, [this](const iIni& ini) {
        std::vector<LMH::String> sections;
        ini.getSectionNames(sections);
        for (const LMH::String& section : sections) {
            AdItem item;
            if (parseAdItemIni(ini, section, item)) m_ready.push_back(item);
        }
    });
    // The order matters: the addresses are expanded before any request is built, and the cached
    // reply is replayed before the live request is sent, so cached ads are ready while it runs.
    online::withOptionalIni(kMarketingIni, [this](const iIni& ini) {
        const LMH::String skip = value(ini, "CONFIG", LMH::String("fs_skip_full_counter"));
        int skipCount = 0;
        // A value that does not parse as an int keeps the previous skip count, 0 by default.
        if (!skip.isEmpty() && LMH::fromString(skip, skipCount)) m_skipCount = skipCount;
        const std::pair<LMH::String, LMH::String*> fields[] = {
            {m_productKey, &m_productId}, {LMH::String("init_url"), &m_initUrl}, {LMH::String("ad_url"), &m_adUrl}};
        for (const auto& field : fields) {
            const LMH::String read = value(ini, "PRODUCT", field.first);
            // An empty value leaves the field as it was, so a missing key keeps the default.
            if (!read.isEmpty()) *field.second = read;
        }
        expandUrl();
        loadCachedInitReply();
        sendInitRequest();
    });
}

void Manager::expandUrl() {
    const Device* device = Device::getInstance();
    // Values are percent-encoded before they are substituted, so characters such as '&' or spaces
    // cannot break the query. The udid is empty when there is no Device.
    const LMH::String id = online::percentEncoded(m_productId);
    const LMH::String udid = online::percentEncoded(device ? device->machineId : LMH::String());
    // Encoded values hold no "%" of their own but before hex digits: no placeholder forms anew.
    m_initUrl = m_initUrl.replaceAll(LMH::String("%id%"), id)
                    .replaceAll(LMH::String("%udid%"), udid)
                    .replaceAll(LMH::String("%locale%"), online::percentEncoded(currentLocale()));
    // The ad address keeps its "%adid%" placeholder for requestAd and gets no locale.
    m_adUrl = m_adUrl.replaceAll(LMH::String("%id%"), id).replaceAll(LMH::String("%udid%"), udid);
}

void Manager::loadCachedInitReply() {
    std::string bytes;
    // The cached reply is read with the same byte limit that the live request uses.
    const online::eWholeRead read = online::readWhole(LMH::String(kCachedReply), bytes, kMaxReplyBytes);
    if (read == online::eWholeRead::MISSING) return;
    std::size_t usable = 0;
    // A reply without an ad to show would only cost every start its reading.
    if (read == online::eWholeRead::TOO_LARGE || !onInitReply(bytes.data(), bytes.size(), usable) || usable == 0) {
        // Once the file is removed, later starts have no cached reply to read until a live reply
        // with a usable ad is saved again.
        if (iFileManager* files = iFileManager::getInstance()) files->remove(LMH::String(kCachedReply));
    }
}

void Manager::sendInitRequest() {
    // Both the address and the product id are needed; otherwise nothing is sent and m_initRequest
    // stays null.
    if (m_initUrl.isEmpty() || m_productId.isEmpty()) return;
    // If sending fails this stores null, and no event can then match it.
    m_initRequest = send(online::createHttpRequest(m_initUrl, kMaxReplyBytes));
}

online::HttpRequest* Manager::send(online::HttpRequest* request) {
    m_requests.insert(request);
    // The listener is attached before send(), so events raised once sending starts reach
    // onRequestEvent.
    request->addListener(makeDelegate(this, &Manager::onRequestEvent));
    request->setHeader(LMH::String("Accept"), LMH::String("*/*"));
    if (request->send()) return request;
    m_requests.erase(request);
    // A request that fails to start is untracked and its deletion deferred, and the caller gets
    // null.
    online::deferDeleteHttpRequest(request);
    return nullptr;
}

void Manager::onRequestEvent(online::HttpRequest* request) {
    // Events before completion or failure are ignored; only these two end states finish a request.
    if (request->state != online::HTTP_REQUEST_COMPLETED && request->state != online::HTTP_REQUEST_FAILED) return;
    if (request == m_initRequest) {
        m_initRequest = nullptr;
        const cMemoryBlock& body = request->response;
        // Anything other than a completed request with status 200 leaves both lists untouched.
        const bool ok = request->state == online::HTTP_REQUEST_COMPLETED && request->statusCode == 200;
        // Only a reply that reads as one and has an ad to show replaces the last good one.
        std::size_t usable = 0;
        // A body with no data is passed as null with size 0.
        if (ok && onInitReply(body.getData(), body.getData() ? body.getSize() : 0, usable)) {
            if (usable > 0) saveInitReply(body);
            // Downloads start for whatever waits in m_received, including ads left over from the
            // cached reply.
            downloadAdImages();
        }
    }
    // Every finished request, whether the init request or a ping, is untracked. Its deletion is
    // deferred because this runs inside the request's own listener call.
    m_requests.erase(request);
    online::deferDeleteHttpRequest(request);
}

void Manager::saveInitReply(const cMemoryBlock& bytes) {
    if (!online::writeWhole(LMH::String(kCachedReply), LMH::String(kPartialReply), bytes))
        warn(LMH::String("The marketing reply could not be cached."));
}

bool Manager::onInitReply(const void* bytes, std::size_t size, std::size_t& usable) {
    usable = 0;
    std::vector<AdItem> ads;
    if (!parseAdReply(bytes, size, ads)) return false;
    for (const AdItem& ad : ads) {
        // An ad is kept when its image has a cache name (a web address ending in png or jpg) or is
        // a promotion asset. The warning says which of the two tests failed.
        if (imageCacheName(ad.img).isEmpty() && !isPromotionAsset(ad.img)) {
            warn("Marketing ad " + LMH::toString(unsigned(ad.id)) + " ignored: " +
                 (isWebAddress(ad.img) ? "its image is not a PNG or JPEG file" : "its image address is refused"));
        } else {
            m_received.push_back(ad);
            ++usable;
        }
    }
    // m_ready is cleared whenever m_received holds any ad, new or left from an earlier reply, so
    // the ini's ads give way to the service's.
    if (!m_received.empty()) m_ready.clear();
    // Ads whose image is already on disk move to m_ready with img rewritten to the local file; the
    // rest stay for downloadAdImages. Example: two kept ads with one image cached leave one ad in
    // each list.
    for (auto item = m_received.begin(); item != m_received.end();) {
        const LMH::String ready = availableImage(item->img);
        if (ready.isEmpty()) {
            ++item;
            continue;
        }
        item->img = ready;
        m_ready.push_back(*item);
        item = m_received.erase(item);
    }
    // True even when no ad was usable; callers check usable for that.
    return true;
}

void Manager::downloadAdImages() {
    for (auto item = m_received.begin(); item != m_received.end();) {
        const LMH::String file = imageCacheName(item->img);
        // Asset-named ads whose asset is missing have no cache name and are dropped here, as are
        // ads whose download fails to start.
        const bool started =
            !file.isEmpty() && m_downloader->download(item->img, file, makeDelegate(this, &Manager::onImageDownloaded));
        // erase returns the next element, so the loop never skips an ad.
        item = started ? item + 1 : m_received.erase(item);
    }
}

void Manager::onImageDownloaded(const LMH::String& url, bool success) {
    // Matched by the original address, which stays in img while the ad waits.
    auto item = std::find_if(m_received.begin(), m_received.end(), [&](const AdItem& ad) { return ad.img == url; });
    if (item == m_received.end()) return;
    if (success) {
        AdItem ready = *item;
        // The ready copy points to the cache file instead of the web address.
        ready.img = imageCacheName(url);
        m_ready.push_back(ready);
    }
    // After a failed download the ad is simply dropped.
    m_received.erase(item);
}

bool Manager::tryShowFullScreenAd(UI::cControl* parent, cWindowManager* windows) {
    // While shows are to be skipped, each call uses up one and persists the counter, so the
    // skipping carries over to the next start.
    if (m_showCounter > 0) {
        --m_showCounter;
        storeShowCounter();
        return false;
    }
    auto found = std::find_if(m_ready.begin(), m_ready.end(),
                              [](const AdItem& ad) { return ad.type == eAdType::FULLSCREEN; });
    if (found == m_ready.end()) return false;
    // A banner that can't be built removes its ad from the list.
    const AdItem item = *found;
    Banner* banner = Banner::build(parent, item, *this);
    if (!banner) return false;
    if (windows) {
        banner->showIn(*windows);
    } else {
        banner->show(true);
    }
    // After a show the counter restarts at the configured skip count: 2 means the next two calls
    // show nothing.
    m_showCounter = m_skipCount;
    storeShowCounter();
    requestAd(item.id, true);
    return true;
}

void Manager::storeShowCounter() {
    iPrefs* prefs = iPrefs::getInstance();
    if (!prefs) return;
    // The counter is written as the raw 4 bytes that the constructor checks for.
    prefs->setBinary(LMH::String(kShowCounterKey), &m_showCounter, sizeof(i32), kCommonRecord);
    prefs->save();
}

void Manager::requestAd(u32 id, bool show) {
    if (id == 0 || m_adUrl.isEmpty()) return;
    // Example: an ad address ending "?a=%adid%" with id 7 becomes "?a=7", and "&show" is appended
    // as is for a show.
    LMH::String address = m_adUrl.replaceAll(LMH::String("%adid%"), LMH::toString(unsigned(id)));
    if (show) address += LMH::String("&show");
    send(online::createHttpRequest(address));
}

void Manager::openAdLink(const LMH::String& link, u32 id) {
    // The click ping goes out first, even for "in-game" links, which are never opened. Here the
    // scheme is compared exactly as written.
    requestAd(id, false);
    if (sUrl(link).scheme == LMH::String("in-game")) return;
    openLink(link);
}

void Manager::openLink(const LMH::String& link) {
    iPlatform* platform = iPlatform::getInstance();
    if (!platform) return;
    // Refused links are only logged, and nothing is opened.
    if (!Host::isOpenableUrl(link.toUtf8())) {
        warn("Refused to open an address that is not an http or https URL: " + link);
        return;
    }
    platform->openUrl(link);
}

void Manager::removeAd(const AdItem& item) {
    // Matching is by image, not by id, and only the first ready ad with that image is removed.
    auto found = std::find_if(m_ready.begin(), m_ready.end(), [&](const AdItem& ad) { return ad.img == item.img; });
    if (found != m_ready.end()) m_ready.erase(found);
}

void Manager::facebookLike() {
    LMH::String link;
    // The link comes from the optional Facebook ini; without the ini the link stays empty.
    online::withOptionalIni(kFacebookIni, [&link](const iIni& ini) { link = value(ini, "FACEBOOK", LMH::String("like_url")); });
    // The like is only remembered for a link that really opens.
    if (link.isEmpty() || !Host::isOpenableUrl(link.toUtf8())) return;
    if (iPrefs* prefs = iPrefs::getInstance()) {
        // Stored under the same common record as the show counter, then saved at once.
        prefs->setString(LMH::String(kLikedKey), LMH::String("1"), kCommonRecord);
        prefs->save();
    }
    openLink(link);
}

}  // namespace Marketing
