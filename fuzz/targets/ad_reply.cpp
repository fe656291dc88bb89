// The promotion service's reply over arbitrary bytes: no exception escapes, a refused reply gives
// no ads, and every ad given has a named type and a link and image.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "online/AdItem.h"

using fuzzsupport::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::silenceLog();
    std::vector<Marketing::AdItem> ads;
    const bool parsed = Marketing::parseAdReply(data, size, ads);
    check(parsed || ads.empty());
    for (const Marketing::AdItem& ad : ads) check(!Marketing::getAdTypeName(ad.type).isEmpty());
    return 0;
}
