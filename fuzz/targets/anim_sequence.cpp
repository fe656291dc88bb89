// The frame sequence grammar of animations over arbitrary text. A text either expands into at
// most the bounded number of entries, each a number written in it, or is refused with the one
// message; a refusal leaves the output alone, and the same text always gives the same result.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "core/Exception.h"
#include "ui/Animation.h"

using fuzzsupport::check;

namespace {

// Parses into out; false when the text was refused with the expected message.
bool parse(const LMH::String& text, std::vector<u32>& out) {
    try {
        UI::Animation::parseSequence(text, out);
        return true;
    } catch (const Debug::Exception& error) {
        const LMH::String expected = LMH::String("Bad animation sequence has been specified:\n'") + text + "'";
        check(error.getMessage() == expected);
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::silenceLog();
    const LMH::String text(reinterpret_cast<const char*>(data), u32(size));

    const std::vector<u32> sentinel{0xFFFFFFFFu, 7u};
    std::vector<u32> first = sentinel;
    const bool accepted = parse(text, first);
    if (!accepted) {
        check(first == sentinel);
        return 0;
    }
    check(size > 0);  // an empty text has no item
    check(first.size() <= UI::Animation::kMaxSequenceEntries);

    // Deterministic, and independent of what the output held before.
    std::vector<u32> second{1u, 2u, 3u};
    check(parse(text, second));
    check(second == first);
    return 0;
}
