// Text and byte parsers of the value types: fromString of every target, URLs, the number-list
// scanner and length-prefixed strings in a byte buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "core/ByteBuffer.h"
#include "core/Color.h"
#include "core/Conversions.h"
#include "core/Polygon.h"
#include "core/Rect.h"
#include "core/TextScanner.h"
#include "core/Url.h"
#include "core/Vector.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const LMH::String text(reinterpret_cast<const char*>(data), u32(size));

    bool flag = false;
    int number = 0;
    unsigned natural = 0;
    float real = 0;
    double wide = 0;
    std::pair<int, int> pair;
    std::pair<unsigned, unsigned> naturalPair;
    sPoint point;
    sVector2 vector;
    sRect rect;
    sColor color;
    cPolygon polygon;
    LMH::fromString(text, flag);
    LMH::fromString(text, number);
    LMH::fromString(text, natural);
    LMH::fromString(text, real);
    LMH::fromString(text, wide);
    LMH::fromString(text, pair);
    LMH::fromString(text, naturalPair);
    LMH::fromString(text, point);
    LMH::fromString(text, vector);
    LMH::fromString(text, rect);
    LMH::fromString(text, color);
    LMH::fromString(text, polygon);
    // Every point read comes from the text, so there can't be more than it has characters.
    if (polygon.getPointCount() > size) std::abort();

    sUrl url(text);
    if (url.host.length() + url.path.length() + url.query.length() > size) std::abort();

    sTextScanner scanner(text);
    for (std::size_t steps = 0; !scanner.atEnd(); ++steps) {
        u32 value;
        LMH::Unit separator;
        u32 before = scanner.position;
        if (!scanner.readUInt(value) && !scanner.readSeparator(separator)) break;
        if (scanner.position <= before || steps > size) std::abort();  // always advances
    }

    ByteBuffer buffer;
    buffer.append(data, u32(size));
    u32 consumed = 0;
    while (true) {
        LMH::String piece;
        u32 n = buffer.readString(piece);
        if (n == 0) break;
        consumed += n;
        if (consumed > size) std::abort();
    }
    return 0;
}
