/*
 * Builds and runs an ad banner. build() loads the ad's ini and each resource the banner needs,
 * records their names so the destructor can unload them, lays the panel out, and hands it back
 * hidden. If any step throws, it releases the half-built banner and asks the host to drop the ad.
 * After showIn, either the window-stack watch or onDisappeared calls onLeft. onLeft fires
 * closedEvent a single time and then releases the banner. Clicks go to onMouseDown while the panel
 * is enabled, and to onClose through the close button.
 */
#include "online/Banner.h"

#include <exception>
#include <memory>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/FileManager.h"
#include "core/Format.h"
#include "core/Ini.h"
#include "media/ResourceManager.h"
#include "platform/ImageReader.h"
#include "platform/Texture.h"
#include "ui/Button.h"
#include "ui/Picture.h"
#include "ui/Text.h"
#include "ui/UIPasses.h"
#include "ui/UIResources.h"
#include "ui/WindowManager.h"

namespace Marketing {
namespace {

// Images come from the service: only the two formats the engine's readers check, and only of a
// size worth decoding. The header is read before anything is allocated for the pixels.
void checkAdImage(const LMH::String& name) {
    // openImageReader returns null for a file it can't read as an image, and that is the only case
    // reported here. Only the header's size is looked at. For example, a 4096 x 512 image fails on
    // its width.
    std::unique_ptr<iImageReader> reader = openImageReader(name);
    if (!reader) throw Debug::Exception(LMH::format(LMH::String("The ad image '%1%' is not a PNG or JPEG file."), name));
    const sPoint size = reader->getSize();
    if (size.x > Banner::kMaxImageSide || size.y > Banner::kMaxImageSide)
        throw Debug::Exception(LMH::format(LMH::String("The ad image '%1%' is larger than %2% pixels a side."), name,
                                           Banner::kMaxImageSide));
}

}  // namespace

// A type with an empty name gives "z/ad_ui/-ad.ini", so build checks the name first.
LMH::String Banner::getIniName(eAdType type) { return "z/ad_ui/" + getAdTypeName(type) + "-ad.ini"; }

Banner* Banner::build(UI::cControl* parent, const AdItem& item, iAdHost& host) {
    const LMH::String iniName = getIniName(item.type);
    iFileManager* files = iFileManager::getInstance();
    // These early returns leave the ad alone: removeAd is called only after a banner object
    // exists.
    if (getAdTypeName(item.type).isEmpty() || !files || !files->exists(iniName)) return nullptr;
    // The constructor is private, so build is the only place a Banner is made.
    Banner* banner = new Banner(parent, host);
    try {
        banner->init();
        // hold runs in the order the resources are needed. getResourceNames then lists them in
        // that order: the ini, the common picture, the fade, the ad image and the four
        // close-button textures.
        banner->hold(iniName);
        const iIni& ini = UI::requireIni(iniName);
        banner->hold(ini.getValue(LMH::String("COMMON"), LMH::String("picture")));
        banner->hold(ini.getValue(LMH::String("FADE"), LMH::String("picture")));
        // The image is checked before it is held, so an unsupported or oversized file throws
        // before it is loaded.
        if (!item.img.isEmpty()) checkAdImage(item.img);
        banner->hold(item.img);
        for (const char* key : {"texture_normal", "texture_hover", "texture_pressed", "texture_disabled"})
            banner->hold(ini.getValue(LMH::String("BUTTON_CLOSE"), LMH::String(key)));
        // load needs the image and text made by init, and setItem needs load's positions for its
        // layout.
        banner->load(ini, LMH::String("COMMON"));
        banner->setItem(item);
        // Built hidden: the caller opens it.
        banner->UI::cControl::hide();
        return banner;
    } catch (const Debug::Exception&) {
    } catch (const std::exception&) {
    }
    // Both kinds of exception end up here. Any resources already held are still listed in
    // m_resourceNames.
    UI::releaseControl(banner);
    host.removeAd(item);
    return nullptr;
}

// m_watch calls onLeft when it decides the banner has gone.
Banner::Banner(UI::cControl* parent, iAdHost& host)
    : cGamePanel(parent), m_host(host), m_watch(makeDelegate(this, &Banner::onLeft)) {}

Banner::~Banner() {
    iResourceManager* resources = iResourceManager::getInstance();
    if (!resources) return;
    // Each hold gets one unload, so a name held twice is unloaded twice. With no resource manager,
    // nothing is unloaded.
    for (const LMH::String& name : m_resourceNames) resources->unload(name);
}

void Banner::hold(const LMH::String& name) {
    if (name.isEmpty()) return;
    UI::requireResources(name).load(name);
    // The name is kept only after load returns, so a load that throws is never unloaded.
    m_resourceNames.push_back(name);
}

void Banner::init() {
    cGamePanel::init();
    m_image = new UI::cPicture(this);
    m_image->init();
    m_text = new UI::cText(this);
    m_text->init();
}

void Banner::load(const iIni& ini, const LMH::String& section) {
    cGamePanel::load(ini, section);
    if (!m_close) {
        // The button and its subscription are made once, so a second load doesn't add a second
        // onClose.
        m_close = UI::createButton(ini, LMH::String("BUTTON_CLOSE"), this);
        m_close->clickListeners.subscribe(makeDelegate(this, &Banner::onClose));
    }
    m_image->load(ini, LMH::String("IMG"));
    m_text->load(ini, LMH::String("TEXT"));
    // The fade is made lazily here, unlike the image and text, so it sits after the button among
    // the children.
    if (!m_fade) {
        m_fade = new UI::cPicture(this);
        m_fade->init();
    }
    m_fade->load(ini, LMH::String("FADE"));
}

void Banner::setItem(const AdItem& item) {
    m_text->setText(item.description);
    if (!item.img.isEmpty()) m_image->setTextureName(item.img);
    m_link = item.link;
    m_adId = item.id;
    layout();
}

// The image above the text, the two centred as a block on the point where the ini puts them.
void Banner::layout() {
    const iTexture* texture = m_image->getTexture();
    // With no texture yet, the image counts as 0 high and the text keeps its place.
    const f32 imageHeight = texture ? f32(texture->getSize().y) * m_image->getScale().y : 0.0f;
    const f32 textHeight = m_text->getTextSize().y * m_text->getScale().y;
    // The offsets add to the positions load set, so this runs once per load. Example: a 200-high
    // texture at scale 1 and 40-high text at scale 1 move the text by +100 in y and the image by
    // -20.
    m_text->setPosition(m_text->getPosition() + sVector2(0.0f, imageHeight * 0.5f));
    m_image->setPosition(m_image->getPosition() - sVector2(0.0f, textHeight * 0.5f));
}

void Banner::showIn(cWindowManager& windows) {
    windows.showWindow(this);
    // The watch starts after the window is shown, so it sees the banner on the stack.
    m_watch.start(windows, *this);
}

void Banner::release() {
    // The watch is stopped first so it can't call onLeft during or after the panel's release.
    m_watch.stop();
    cGamePanel::release();
}

void Banner::onEnable() {
    cGamePanel::onEnable();
    // The same delegate is removed in onDisable, so the handler is only registered while the
    // banner is enabled.
    addButtonHandler(CONTROL_LEFT_DOWN, makeDelegate(this, &Banner::onMouseDown));
}

void Banner::onDisable() {
    removeButtonHandler(CONTROL_LEFT_DOWN, makeDelegate(this, &Banner::onMouseDown));
    cGamePanel::onDisable();
}

void Banner::onMouseDown() {
    if (!isVisible() || !isEnabled() || !isActive() || !isIdle()) return;
    if (!containsPoint(getMousePosition())) return;
    // A press over the close button is left to the button, which only closes the banner.
    if (m_close && m_close->isMouseOver()) return;
    m_host.openAdLink(m_link, m_adId);
    hide(true);
}

void Banner::onClose(UI::iButton*) { hide(true); }

void Banner::onDisappeared() {
    cGamePanel::onDisappeared();
    // With no windows watched, the banner was never shown through showIn, so disappearing counts
    // as having gone.
    if (!m_watch.getWindows()) onLeft();
}

void Banner::onLeft() {
    // m_gone lets the watch and onDisappeared both reach this while the event fires once.
    if (m_gone) return;
    m_gone = true;
    closedEvent.fire();
    // Listeners of closedEvent run while the banner still exists.
    UI::releaseControl(this);
}

}  // namespace Marketing
