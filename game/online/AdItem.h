#pragma once
// One advertisement of the promotion service: its type, image, text, link and id; read from the
// service's JSON reply or from an ini section. The reply is outside input: every member is
// checked for its type before it is read, and nothing of jsoncpp's escapes as an exception.
#include <cstddef>
#include <vector>

#include "core/String.h"
#include "core/Types.h"

class iIni;
namespace Json {
class Value;
}

namespace Marketing {

enum class eAdType : i32 { NORMAL = 0, FULLSCREEN = 1 };

struct AdItem {
    eAdType type = eAdType::NORMAL;
    // A URL while the image is missing, the file name once it is ready.
    LMH::String img;
    LMH::String description;
    LMH::String link;
    u32 id = 0;
};

// "normal" and "fullscreen"; the empty string for a value without a name.
const LMH::String& getAdTypeName(eAdType type);
// False, leaving type alone, for a name that is not in the table (case-sensitive).
bool getAdType(const LMH::String& name, eAdType& type);

// Decimal digits only, at most 0xFFFFFFFF: no sign, blank or anything after the digits.
bool parseDecimal(const LMH::String& text, u32& value);

// An object whose "type" is a string naming an ad type, "img" and "link" strings, "id" a
// string of a number that fits 32 bits, and "description", when present, a string.
bool isValidAdJson(const Json::Value& json);
// The item of an object that isValidAdJson accepts; a default item for anything else.
AdItem parseAdItemJson(const Json::Value& json);
// The same five keys from an ini section; false for an unknown type or an id that is not a
// number (a missing id is 0).
bool parseAdItemIni(const iIni& ini, const LMH::String& section, AdItem& item);

// Entries of a reply that are looked at; the rest are ignored.
constexpr std::size_t kMaxReplyAds = 256;
// Bytes of a reply that are taken at all, fetched or cached: room for the bound's ads at 1 KiB each.
// A longer reply is refused unread; parsing it would cost a frame, and every start once cached.
constexpr std::size_t kMaxReplyBytes = 256u << 10;

// The service's reply: true when it is JSON with an object root and an "ads" array; ads gets the
// valid entries of its first kMaxReplyAds in order. A reply that is not is logged as a WARNING on
// "game" ("Json parse error: " and the reader's messages for text that is not JSON); so are, in
// one line each, the entries that are not valid and the entries beyond the first kMaxReplyAds.
bool parseAdReply(const void* bytes, std::size_t size, std::vector<AdItem>& ads);

}  // namespace Marketing
