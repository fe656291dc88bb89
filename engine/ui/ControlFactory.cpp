/*
 * Keeps a process-wide table from class id to creator function, fills it with the toolkit's
 * widgets, and builds controls from ini sections by looking up each section's class id in that
 * table. registerBuiltinControls applies the UI settings, registers the built-in table in order,
 * then computes the touch hit tolerance and subscribes its recomputation to the graphics
 * device-restored event. unregisterBuiltinControls takes those ids and that subscription back.
 * loadControls sweeps the section list repeatedly, so a parent may be declared after its children.
 * The tolerance state is shared by setUpTolerance, the reset handler and the two query functions.
 */
#include "ui/ControlFactory.h"

#include <algorithm>
#include <map>
#include <vector>

#include "core/Conversions.h"
#include "core/Delegate.h"
#include "core/Device.h"
#include "core/Exception.h"
#include "core/Format.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "platform/Graphics.h"
#include "ui/Control.h"
#include "ui/CheckButton.h"
#include "ui/CloudButton.h"
#include "ui/EditBox.h"
#include "ui/ListBox.h"
#include "ui/Picture.h"
#include "ui/PictureButton.h"
#include "ui/ProgressBar.h"
#include "ui/ScrollBar.h"
#include "ui/Text.h"
#include "ui/UISettings.h"

namespace UI {
namespace {

typedef std::map<LMH::String, ControlCreator> Registry;

// A function-local static is built on first use, so registration works whenever it is first
// called.
Registry& registry() {
    static Registry creators;
    return creators;
}

struct sBuiltinControl {
    const char* classId;
    ControlCreator creator;
};

// The toolkit's widgets in registration order.
const std::vector<sBuiltinControl>& builtinControls() {
    // Registering a duplicate id throws partway through registerBuiltinControls, and the entries
    // before it stay registered.
    static const std::vector<sBuiltinControl> table = {
        {"picture", &createPicture},
        {"button", &createButtonControl},
        {"cloud_button", &createCloudButtonControl},
        {"check_button", &createCheckButtonControl},
        {"edit_box", &createEditBoxControl},
        {"list_box", &createListBoxControl},
        {"scroll_bar", &createScrollBarControl},
        {"progress_bar", &createProgressBarControl},
        {"text", &createText},
    };
    return table;
}

// The touch hit tolerance. The graphics service whose reset event recomputes it is remembered so
// the subscription can be taken back from that very service.
struct sHitTolerance {
    // When false, no tolerance is computed and pixels stays 0.
    bool touchDevice = false;
    f32 centimetres = 0.0f;
    f32 pixels = 0.0f;
    // The service holding the subscription, or null when nothing is subscribed.
    iGraphics* followed = nullptr;
};
// Reset to defaults by setUpTolerance and unregisterBuiltinControls.
sHitTolerance s_tolerance;

const f32 kCentimetresPerInch = 2.54f;
const f32 kDefaultDpi = 100.0f;

// A missing settings service reads like a missing key: an empty string.
LMH::String uiSetting(const char* key) {
    iSettings* settings = iSettings::getInstance();
    return settings ? settings->get(LMH::String("UI"), LMH::String(key)) : LMH::String();
}

// The scale may have changed with the reset, so the logical size of a centimetre did too.
void computeTolerance() {
    const Device* device = Device::getInstance();
    const f32 dpi = device ? device->screenDpi : kDefaultDpi;
    // Example: 254 dpi and 0.5 cm give 254 / 2.54 * 0.5 = 50 pixels; a graphics scale of 2 then
    // turns this into 25 logical units.
    f32 pixels = dpi / kCentimetresPerInch * s_tolerance.centimetres;
    const iGraphics* graphics = iGraphics::getInstance();
    const f32 scale = graphics ? graphics->getScale() : 1.0f;
    // A zero or negative scale leaves the value unscaled rather than dividing by it.
    if (scale > 0.0f) pixels /= scale;
    s_tolerance.pixels = pixels;
}

void stopFollowingResets() {
    // A service destroyed since is gone with its subscriptions; only the live one is touched.
    iGraphics* graphics = iGraphics::getInstance();
    if (s_tolerance.followed && s_tolerance.followed == graphics)
        graphics->deviceRestoredEvent.remove(makeDelegate(&computeTolerance));
    // Cleared even when nothing was removed, so followResets always starts with no subscription.
    s_tolerance.followed = nullptr;
}

void followResets() {
    // Dropping any earlier subscription first keeps a second call from subscribing twice.
    stopFollowingResets();
    iGraphics* graphics = iGraphics::getInstance();
    // Without a graphics service the tolerance is computed once and never refreshed.
    if (!graphics) return;
    graphics->deviceRestoredEvent.subscribe(makeDelegate(&computeTolerance));
    s_tolerance.followed = graphics;
}

void setUpTolerance() {
    stopFollowingResets();
    // Clears state from any earlier call before detection begins.
    s_tolerance = sHitTolerance();
    const Device* device = Device::getInstance();
    s_tolerance.touchDevice = device && device->effectiveTouch != 0;
    if (!s_tolerance.touchDevice) return;
    f32 centimetres = 0.0f;
    // A missing or unparsed setting keeps centimetres at 0, so the tolerance is 0.
    if (LMH::fromString(uiSetting("cursor_hit_tolerance"), centimetres)) s_tolerance.centimetres = centimetres;
    computeTolerance();
    followResets();
}

// Linear search; it tells a parent still waiting to be built apart from a name that is nowhere in
// the document.
bool isListed(const std::vector<LMH::String>& list, const LMH::String& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

Debug::Exception fileError(const LMH::String& fileName, const char* what) {
    // '%1%' takes the file name; the overload below also fills '%2%' in the detail text.
    return Debug::Exception(LMH::format(LMH::String("Error in file '%1%'.\r\n") + what, fileName));
}

Debug::Exception fileError(const LMH::String& fileName, const char* what, const LMH::String& argument) {
    return Debug::Exception(LMH::format(LMH::String("Error in file '%1%'.\r\n") + what, fileName, argument));
}

}  // namespace

void registerControlCreator(const LMH::String& classId, ControlCreator creator) {
    if (classId.isEmpty())
        throw Debug::Exception(LMH::String("Cannot register the control creator: the class id is empty."));
    if (!creator) throw Debug::Exception(LMH::String("Cannot register the control creator: the creator is null."));
    // emplace never overwrites, so .second is false when the id is already present.
    if (!registry().emplace(classId, creator).second)
        throw Debug::Exception(
            LMH::format(LMH::String("Cannot register the control creator: a class id '%1%' was already used."), classId));
}

void unregisterControlCreator(const LMH::String& classId) { registry().erase(classId); }

ControlCreator findControlCreator(const LMH::String& classId) {
    Registry::const_iterator found = registry().find(classId);
    return found == registry().end() ? nullptr : found->second;
}

// This also removes the built-in ids, but the tolerance subscription stays.
void clearControlCreators() { registry().clear(); }

void registerBuiltinControls() {
    bool autoFiltering = false;
    // Applied before any creator is registered.
    LMH::fromString(uiSetting("default_autofiltering"), autoFiltering);
    setDefaultAutoFiltering(autoFiltering);

    for (const sBuiltinControl& builtin : builtinControls())
        registerControlCreator(LMH::String(builtin.classId), builtin.creator);

    // This runs last, so a registration that throws leaves the tolerance unset.
    setUpTolerance();
}

void unregisterBuiltinControls() {
    // Erases only the built-in ids; creators registered by the game stay.
    for (const sBuiltinControl& builtin : builtinControls()) registry().erase(LMH::String(builtin.classId));
    stopFollowingResets();
    s_tolerance = sHitTolerance();
}

// Example: section A has parent B, B has no parent, and C has no control key. Pass 1 drops C,
// postpones A and builds B under defaultParent. Pass 2 builds A under B and returns. If A and B
// name each other, a pass makes no progress and throws.
cControlMap loadControls(cControl* defaultParent, const iIni& ini) {
    const LMH::String& fileName = ini.getName();
    const LMH::String controlKey("control");
    const LMH::String parentKey("parent");
    // Named after the document so the typed lookups can report it.
    cControlMap result(fileName);

    // Passes over what is left, until every section is built or dropped; a section whose parent
    // is still waiting in the list waits for the next pass.
    std::vector<LMH::String> remaining;
    ini.getSectionNames(remaining);
    for (;;) {
        bool progressed = false;
        bool postponed = false;
        std::size_t index = 0;
        while (index < remaining.size()) {
            // A copy, because the erase below would invalidate a reference into the vector.
            const LMH::String section = remaining[index];
            if (!ini.hasKey(section, controlKey)) {
                // The index is not advanced: the next section has moved into this slot.
                remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(index));
                continue;
            }

            const LMH::String& parentName = ini.getValue(section, parentKey);
            cControl* parent = parentName.isEmpty() ? defaultParent : result.find(parentName);
            if (!parent) {
                // A parent that is neither built nor pending ends here, possibly on a later pass
                // once the section it names was dropped.
                if (!isListed(remaining, parentName)) throw fileError(fileName, "Unknown parent name '%2%'.", parentName);
                postponed = true;
                ++index;
                continue;
            }

            const LMH::String& classId = ini.getValue(section, controlKey);
            ControlCreator creator = findControlCreator(classId);
            // A missing creator and a creator returning null are both reported as an unknown id.
            cControl* control = creator ? creator(parent) : nullptr;
            if (!control) throw fileError(fileName, "Unknown control id '%2%'.", classId);
            // The control is loaded before it is filed, so a throwing load leaves it in the tree
            // but not in the result.
            control->load(ini, section);
            result.add(section, control);
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(index));
            progressed = true;
        }

        // With nothing postponed, every section has been built or dropped and the list is empty.
        if (!postponed) return result;
        // Every pending section waited. A section naming itself as parent also ends here.
        if (!progressed)
            throw fileError(fileName, "Check for cyclic parent references (e.g. A->B and B->A).");
    }
}

// False before registerBuiltinControls and after unregisterBuiltinControls.
bool isTouchDevice() { return s_tolerance.touchDevice; }

f32 getHitTolerance() { return s_tolerance.pixels; }

}  // namespace UI
