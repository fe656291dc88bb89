/*
 * Reads advertisements of the promotion service, either from the service's JSON reply or from ini
 * sections. parseAdReply runs a strict jsoncpp reader with a nesting limit and checks that the
 * root is an object holding an "ads" array. Each of the first kMaxReplyAds entries then passes
 * through isValidAdJson before parseAdItemJson reads it, so reads only touch members already known
 * to be strings. Ad type names go through one table shared by getAdTypeName and getAdType. Ids go
 * through parseDecimal on both the JSON and the ini path.
 */
#include "online/AdItem.h"

#include <json/json.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/Conversions.h"
#include "core/Ini.h"
#include "core/LogHook.h"
#include "online/OnlineFiles.h"
#include "progress/EnumNames.h"

namespace Marketing {
namespace {

// The replies are flat: a deep nesting only costs stack.
const int kJsonDepthLimit = 64;

// Built once, on first use. Only these two names exist, so getAdType refuses any other name.
const cEnumNameTable<eAdType>& adTypes() {
    static const cEnumNameTable<eAdType> table = [] {
        cEnumNameTable<eAdType> names;
        names.add(eAdType::NORMAL, LMH::String("normal"));
        names.add(eAdType::FULLSCREEN, LMH::String("fullscreen"));
        return names;
    }();
    return table;
}

using online::warn;

// Only called on members that have already been checked as strings.
LMH::String text(const Json::Value& value) { return LMH::String::fromUtf8(value.asString()); }

// Null when the object has no such member; the object must be an object.
const Json::Value* findMember(const Json::Value& object, const char* name) {
    // find takes the name as a begin and an end pointer, so the length is measured here.
    return object.find(name, name + std::char_traits<char>::length(name));
}

bool isStringMember(const Json::Value& object, const char* name) {
    const Json::Value* member = findMember(object, name);
    return member && member->isString();
}

}  // namespace

const LMH::String& getAdTypeName(eAdType type) { return adTypes().getName(type); }

bool getAdType(const LMH::String& name, eAdType& type) { return adTypes().getValue(name, type); }

// At most ten digits keeps the u64 from overflowing: "9999999999" fits in it. Values above
// 0xFFFFFFFF, such as "4294967296", are refused after the loop. Leading zeros count toward the
// ten, so "00000000001" is refused.
bool parseDecimal(const LMH::String& text, u32& value) {
    const u32 length = text.length();
    if (length == 0 || length > 10) return false;
    u64 number = 0;
    for (u32 i = 0; i < length; ++i) {
        const LMH::Unit unit = text[i];
        if (unit < '0' || unit > '9') return false;
        number = number * 10 + (unit - '0');
    }
    if (number > 0xFFFFFFFFull) return false;
    value = u32(number);
    return true;
}

// Member types are checked first, so text only ever sees string members.
bool isValidAdJson(const Json::Value& json) {
    if (!json.isObject()) return false;
    for (const char* name : {"type", "img", "link", "id"})
        if (!isStringMember(json, name)) return false;
    const Json::Value* description = findMember(json, "description");
    if (description && !description->isString()) return false;
    eAdType type;
    u32 id;
    // The parsed type and id are thrown away here; parseAdItemJson reads them again.
    return getAdType(text(json["type"]), type) && parseDecimal(text(json["id"]), id);
}

AdItem parseAdItemJson(const Json::Value& json) {
    AdItem item;
    // A rejected object gives the default item: NORMAL, empty strings and id 0.
    if (!isValidAdJson(json)) return item;
    getAdType(text(json["type"]), item.type);
    item.img = text(json["img"]);
    if (json.isMember("description")) item.description = text(json["description"]);
    item.link = text(json["link"]);
    parseDecimal(text(json["id"]), item.id);
    return item;
}

bool parseAdItemIni(const iIni& ini, const LMH::String& section, AdItem& item) {
    AdItem read;
    // Everything goes into a local copy first, so item is left alone when the type or the id is
    // refused.
    if (!getAdType(ini.getValue(section, LMH::String("type")), read.type)) return false;
    // A local ad may go without an id: it is then never reported.
    const LMH::String id = ini.getValue(section, LMH::String("id"));
    if (!id.isEmpty() && !parseDecimal(id, read.id)) return false;
    read.img = ini.getValue(section, LMH::String("img"));
    read.description = ini.getValue(section, LMH::String("description"));
    read.link = ini.getValue(section, LMH::String("link"));
    item = read;
    return true;
}

bool parseAdReply(const void* bytes, std::size_t size, std::vector<AdItem>& ads) {
    const char* begin = static_cast<const char*>(bytes);
    // The ads already present. A jsoncpp exception cuts the vector back to them, so a failed reply
    // adds nothing.
    const std::size_t kept = ads.size();
    // The checks below leave jsoncpp nothing to throw on; the guard stays for what they miss.
    try {
        Json::CharReaderBuilder builder;
        Json::CharReaderBuilder::strictMode(&builder.settings_);
        // Set after strictMode, which writes settings of its own, so that this limit is the one
        // that holds.
        builder.settings_["stackLimit"] = kJsonDepthLimit;
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        Json::Value root;
        std::string errors;
        if (!reader->parse(begin, begin + size, &root, &errors)) {
            warn("Json parse error: " + LMH::String::fromUtf8(errors));
            return false;
        }
        if (!root.isObject()) {
            warn(LMH::String("Marketing reply ignored: its root is not an object"));
            return false;
        }
        const Json::Value* list = findMember(root, "ads");
        if (!list || !list->isArray()) {
            warn(LMH::String("Marketing reply ignored: it has no \"ads\" array"));
            return false;
        }
        // A reply full of junk costs one line, not one per entry.
        const Json::ArrayIndex looked = std::min<Json::ArrayIndex>(list->size(), Json::ArrayIndex(kMaxReplyAds));
        unsigned invalid = 0;
        for (Json::ArrayIndex i = 0; i < looked; ++i) {
            const Json::Value& entry = (*list)[i];
            if (isValidAdJson(entry)) {
                ads.push_back(parseAdItemJson(entry));
            } else {
                ++invalid;
            }
        }
        if (invalid > 0)
            warn("Marketing reply: " + LMH::toString(invalid) + " of its ads ignored: not valid ads");
        if (list->size() > looked)
            warn("Marketing reply: " + LMH::toString(unsigned(list->size() - looked)) + " ads beyond the first " +
                 LMH::toString(unsigned(kMaxReplyAds)) + " ignored");
        return true;
    } catch (const Json::Exception& exception) {
        ads.resize(kept);
        warn("Json parse error: " + LMH::String::fromUtf8(exception.what()));
        return false;
    }
}

}  // namespace Marketing
