// Reads and seeks on the entries of a valid pack, checked against the plain bytes. The input's
// first byte picks the number of entries, the first half of the rest is their content and the
// second half drives the operations (operation byte, argument byte).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/Exception.h"
#include "core/PackFile.h"
#include "packwriter/MemoryFile.h"
#include "packwriter/PackWriter.h"

namespace {

using fuzzsupport::check;

// The writer is given these names with mixed case, backslashes and doubled separators. The pack
// must report them as the matching kKeys: lower case, single forward slashes, under "data/".
const char* const kNames[4] = {"Sfx\\Click.WAV", "music/theme.ogg", "A//b\\\\C.png", "z"};
const char* const kKeys[4] = {"data/sfx/click.wav", "data/music/theme.ogg", "data/a/b/c.png", "data/z"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::setUpPackTarget();
    if (size < 2) return 0;

    // Gives one to four entries.
    const u32 count = 1 + data[0] % 4;
    // With size 10, content is 4 bytes and ops get 5; ops take the extra byte when size - 1 is
    // odd.
    const std::size_t contentSize = (size - 1) / 2;
    const u8* content = data + 1;
    const u8* ops = content + contentSize;
    const std::size_t opsSize = size - 1 - contentSize;

    std::vector<std::vector<u8>> plain(count);
    cPackWriter writer(fuzzsupport::kPackKey);
    std::size_t at = 0;
    for (u32 i = 0; i < count; ++i) {
        // Each entry gets contentSize / count bytes and the last takes the remainder; for example,
        // 7 bytes over 3 entries give 2, 2, 3.
        const std::size_t length = i + 1 == count ? contentSize - at : contentSize / count;
        plain[i].assign(content + at, content + at + length);
        at += length;
        writer.add(LMH::String(kNames[i]), plain[i]);
    }
    cPackArchive pack(std::make_unique<cMemoryFile>(writer.build()), LMH::String("data/pack.fqk"));
    check(pack.names().size() == count);
    for (u32 i = 0; i < count; ++i) check(pack.names()[i] == LMH::String(kKeys[i]));

    u32 current = 0;
    u32 position = 0;
    auto file = std::make_unique<cPackedFile>(LMH::String(kKeys[0]), pack);
    // Operations come in byte pairs, and a trailing odd byte is ignored.
    for (std::size_t k = 0; k + 1 < opsSize; k += 2) {
        const u8 op = ops[k];
        const u8 arg = ops[k + 1];
        const std::vector<u8>& bytes = plain[current];
        const u32 entrySize = u32(bytes.size());
        u32 expected = position;
        switch (op % 6) {
            case 0: {
                u8 buffer[256];
                // A read asks for arg bytes but gets only what is left before the end; arg is at
                // most 255, so the buffer always fits.
                const u32 n = arg < entrySize - position ? arg : entrySize - position;
                check(file->read(buffer, arg) == n);
                check(n == 0 || std::memcmp(buffer, bytes.data() + position, n) == 0);
                expected = position + n;
                break;
            }
            case 1:
                expected = arg;
                // Origin 0 seeks from the start, and a target past the end lands on the end.
                check(file->seek(arg, 0) == (expected > entrySize ? entrySize : expected));
                break;
            case 2:
                // Origin 1 adds arg as a signed byte. A move before the start wraps in u32 and is
                // expected to land on the end; for example, position 2 and arg 0xFB give
                // 0xFFFFFFFD, so the result is entrySize.
                expected = position + u32(i32(i8(arg)));
                check(file->seek(i8(arg), 1) == (expected > entrySize ? entrySize : expected));
                break;
            case 3:
                // Origin 2 counts back from the end, and an arg larger than the entry wraps the
                // same way and lands on the end.
                expected = entrySize - arg;
                check(file->seek(arg, 2) == (expected > entrySize ? entrySize : expected));
                break;
            case 4: {
                const u32 remaining = entrySize - position;
                LMH::String text;
                const u32 consumed = file->readString(text);
                // A string is a 4-byte little-endian length and then its bytes. With fewer than 4
                // bytes left, the rest is consumed and the text is empty.
                if (remaining < 4) {
                    check(consumed == remaining && text.isEmpty());
                } else {
                    const u8* p = bytes.data() + position;
                    const u32 length = u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24);
                    // A length beyond the remaining bytes is cut to what is there.
                    const u32 n = length < remaining - 4 ? length : remaining - 4;
                    check(consumed == 4 + n);
                    check(text == LMH::String::fromUtf8(reinterpret_cast<const char*>(p + 4), n));
                }
                expected = position + consumed;
                break;
            }
            default:
                // The entry is reopened by "Data/" plus its written name, so the lookup must
                // reduce it to the same key. Position restarts at 0.
                current = arg % count;
                file = std::make_unique<cPackedFile>(LMH::String("Data/") + kNames[current], pack);
                expected = 0;
                break;
        }
        // The modelled position never passes the end, and tell and isEof must agree with it after
        // every operation.
        position = expected > plain[current].size() ? u32(plain[current].size()) : expected;
        check(file->tell() == position);
        check(file->isEof() == (position == plain[current].size()));
    }
    return 0;
}
