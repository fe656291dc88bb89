/*
 * Builds the tag weights once, at construction. Standard tags come first, from the effective
 * Device values and the language, then custom tags and aliases from the tag file. resolveAliases
 * turns all of them into m_weights, which every query reads; queries never change any state. A
 * plain tag is looked up in m_weights. A "~" tag holds, with weight 1, exactly when its trimmed
 * name is absent there. matchTags adds the weights so that callers can rank variants.
 */
#include "core/EnvTags.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/Device.h"
#include "core/Exception.h"
#include "core/FileManager.h"
#include "core/Format.h"
#include "core/Ini.h"
#include "core/LogHook.h"
#include "core/StartupConfig.h"

namespace detail {
// keyOf lets findUnits read a name the same way from a TagSet, where the entry is the name itself,
// and from m_weights, where the name is the pair's key.
inline const LMH::String& keyOf(const LMH::String& name) { return name; }
inline const LMH::String& keyOf(const std::pair<const LMH::String, i32>& entry) { return entry.first; }
}  // namespace detail

namespace {

const char kAliasNotFound[] = "The alias '%1%' is not found.";
const char kTagDefined[] = "The tag '%1%' is already defined.";
const char kInvertedAlias[] = "Inversion of aliases is not allowed. Alias: '%1%'.";
const char kTagFile[] = "config/tags.ini";

void logNotice(const char* text) { Debug::logLine("game", LEVEL_NOTICE, LMH::String(text)); }

[[noreturn]] void fail(const char* pattern, const LMH::String& argument) {
    throw Debug::Exception(LMH::format(LMH::String(pattern), argument));
}

std::vector<LMH::String> splitTags(const LMH::String& list) {
    return LMH::splitString(list, LMH::String(","), true, false);
}

}  // namespace

cEnvTags::cEnvTags() {
    logNotice("  create standard tags");
    const Device* device = Device::getInstance();
    // Without a Device instance, neither the device kind, the platform nor touch becomes a tag.
    if (device) {
        addStandardTag(device->effectiveDeviceKindName);
        addStandardTag(device->effectivePlatformName);
    }
    // An unset language is no tag.
    const LMH::String language = cPlatformConfig::getLanguage();
    if (!language.isEmpty()) addStandardTag(language);
    if (device && device->effectiveTouch) addStandardTag(LMH::String("touch"));

    logNotice("  create custom tags");
    readTagFile();

    logNotice("  resolve aliases");
    resolveAliases();
}

cEnvTags::~cEnvTags() {}

void cEnvTags::readTagFile() {
    const LMH::String name(kTagFile);
    iFileManager* files = iFileManager::getInstance();
    if (!files || !files->exists(name)) {
        logNotice("  tag file is not found");
        return;
    }
    // Read while this instance is registered but holds no weight yet: variants in this file
    // weigh as if no tag held.
    std::unique_ptr<cIni> ini(new cIni(name, true));
    // The comma list under TAGS, key custom, becomes the custom tags; checkNewTag throws for a
    // name that is already a standard tag or appears twice in the list.
    for (const LMH::String& tag : splitTags(ini->getValue(LMH::String("TAGS"), LMH::String("custom")))) {
        checkNewTag(tag);
        m_customTags.insert(tag);
    }
    const LMH::String aliases("ALIASES");
    std::vector<LMH::String> names;
    ini->getKeyNames(aliases, names);
    // Every key of the ALIASES section becomes an alias of its comma list. Aliases join the custom
    // tags, so an alias can't reuse a tag name or an earlier alias's name.
    for (const LMH::String& alias : names) addAlias(alias, splitTags(ini->getValue(aliases, alias)));
}

void cEnvTags::checkNewTag(const LMH::String& tag) const {
    if (m_standardTags.count(tag) || m_customTags.count(tag)) fail(kTagDefined, tag);
}

void cEnvTags::addStandardTag(const LMH::String& tag) {
    checkNewTag(tag);
    m_standardTags.insert(tag);
}

void cEnvTags::addAlias(const LMH::String& name, const std::vector<LMH::String>& tags) {
    checkNewTag(name);
    // Listing the alias among the custom tags is what gives it a weight in resolveAliases and
    // makes inverting it throw in matchTag.
    m_customTags.insert(name);
    m_aliases[name] = TagSet(tags.begin(), tags.end());
}

void cEnvTags::resolveAliases() {
    // Rebuilt from scratch, so m_weights always mirrors the current tag sets.
    m_weights.clear();
    for (const LMH::String& tag : m_standardTags) m_weights[tag] = 1;
    for (const LMH::String& tag : m_customTags) {
        std::map<LMH::String, TagSet>::const_iterator alias = m_aliases.find(tag);
        if (alias == m_aliases.end()) {
            // A custom tag that is no alias holds with weight 0: it satisfies a variant without
            // outranking one that needs standard tags.
            m_weights[tag] = 0;
            continue;
        }
        bool standard = true;
        // An alias holds only when each of its tags is a standard tag of this run. Example: the
        // alias "handheld" = "phone,touch" weighs 2 on a touch phone. On a tablet "phone" is
        // missing, so the alias gets no entry and never holds. An alias that names a custom tag
        // never holds.
        for (const LMH::String& part : alias->second) standard = standard && m_standardTags.count(part) != 0;
        if (standard) m_weights[tag] = i32(alias->second.size());
    }
}

const TagSet& cEnvTags::resolveAlias(const LMH::String& name) const {
    std::map<LMH::String, TagSet>::const_iterator alias = m_aliases.find(name);
    if (alias == m_aliases.end()) fail(kAliasNotFound, name);
    return alias->second;
}

// Weight 0 still counts as set; only -1 means the tag fails.
bool cEnvTags::isTagSet(const LMH::String& tag) const { return matchTag(tag) != -1; }

bool cEnvTags::areTagsSet(const TagSet& tags) const {
    for (const LMH::String& tag : tags) {
        if (!isTagSet(tag)) return false;
    }
    return true;
}

namespace {

// The entry whose name is units[0, count), without building a string for it; the tag maps are
// a handful of names, and matchTag runs for every tagged ini line.
template <typename Map>
typename Map::const_iterator findUnits(const Map& map, const LMH::Unit* units, u32 count) {
    for (typename Map::const_iterator i = map.begin(); i != map.end(); ++i) {
        const LMH::String& name = detail::keyOf(*i);
        // The length is compared first, then the names unit by unit, so no temporary string is
        // made.
        if (name.length() == count && std::equal(units, units + count, name.data())) return i;
    }
    return map.end();
}

}  // namespace

i32 cEnvTags::matchTag(const LMH::String& tag) const {
    if (tag.isEmpty()) return -1;
    // Plain tags are matched exactly, with no trimming.
    if (tag[0] != LMH::Unit('~')) {
        std::map<LMH::String, i32>::const_iterator found = m_weights.find(tag);
        return found == m_weights.end() ? -1 : found->second;
    }
    // Inverted: the rest, trimmed like LMH::String::trim.
    const LMH::Unit* units = tag.data();
    // Units below 33 (space and control units) are cut from both ends of the name that follows
    // '~'.
    u32 begin = 1, end = tag.length();
    while (begin < end && i32(units[begin]) < 33) ++begin;
    while (end > begin && i32(units[end - 1]) < 33) --end;
    // The check runs over all custom tags, aliases included, so any custom tag name after '~'
    // throws instead of matching.
    if (findUnits(m_customTags, units + begin, end - begin) != m_customTags.end()) {
        fail(kInvertedAlias, tag.substring(begin, end));
    }
    // An inverted tag holds, with weight 1, exactly when the name has no weight entry. Example: on
    // a "pc" device, "~phone" gives 1 and "~pc" gives -1.
    return findUnits(m_weights, units + begin, end - begin) == m_weights.end() ? 1 : -1;
}

i32 cEnvTags::matchTags(const TagSet& tags) const {
    i32 sum = 0;
    for (const LMH::String& tag : tags) {
        const i32 weight = matchTag(tag);
        // Example: on a touch phone, {"phone", "touch", "~pc"} sums to 1 + 1 + 1 = 3; adding
        // "tablet" to the set gives -1.
        if (weight == -1) return -1;
        sum += weight;
    }
    return sum;
}
