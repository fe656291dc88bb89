// The frame keys of animations over arbitrary text. As a sequence, a text either expands into at
// most the bounded number of entries, each a number written in it, or is refused with the one
// message; a refusal leaves the output alone, and the same text always gives the same result.
// As the frame count (with the same text as frame delay and frame size), a load either gives a
// sequence 1, 2, ... of at most the bounded length or is refused with the message naming the file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "core/Exception.h"
#include "core/Ini.h"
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

void checkSequence(const LMH::String& text, std::size_t size) {
    const std::vector<u32> sentinel{0xFFFFFFFFu, 7u};
    std::vector<u32> first = sentinel;
    const bool accepted = parse(text, first);
    if (!accepted) {
        check(first == sentinel);
        return;
    }
    check(size > 0);  // an empty text has no item
    check(first.size() <= UI::Animation::kMaxSequenceEntries);

    // Deterministic, and independent of what the output held before.
    std::vector<u32> second{1u, 2u, 3u};
    check(parse(text, second));
    check(second == first);
}

// One section whose frame keys all hold the same text; the text reaches the reader unchanged,
// whatever the ini dialect would make of it.
class cFrameKeys : public iIni {
public:
    explicit cFrameKeys(const LMH::String& text) : m_text(text) {}
    const LMH::String& getName() const override { return m_name; }
    const LMH::String& getValue(const LMH::String&, const LMH::String& key) const override {
        return isFrameKey(key) ? m_text : LMH::String::empty();
    }
    bool hasSection(const LMH::String&) const override { return true; }
    bool hasKey(const LMH::String&, const LMH::String& key) const override { return isFrameKey(key); }
    void getSectionNames(std::vector<LMH::String>& list) const override { list.push_back(LMH::String("a")); }
    void getKeyNames(const LMH::String&, std::vector<LMH::String>& list) const override {
        for (const char* key : kKeys) list.push_back(LMH::String(key));
    }

private:
    static constexpr const char* kKeys[] = {"anim_frame_count", "anim_frame_delay", "anim_frame_size"};
    static bool isFrameKey(const LMH::String& key) {
        for (const char* name : kKeys)
            if (key == LMH::String(name)) return true;
        return false;
    }
    LMH::String m_name{"fuzz.ini"};
    LMH::String m_text;
};

void checkFrameKeys(const LMH::String& text) {
    const cFrameKeys ini(text);
    UI::Animation animation;
    try {
        animation.load(ini, LMH::String("a"));
    } catch (const Debug::Exception& error) {
        const LMH::String expected =
            LMH::String("Bad animation frame count has been specified in '") + ini.getName() + "':\n'" + text + "'";
        check(error.getMessage() == expected);
        return;
    }
    const std::vector<u32>& sequence = animation.getSequence();
    check(sequence.size() <= UI::Animation::kMaxSequenceEntries);
    check(sequence.size() != 1);  // a count of 1 keeps the (empty) sequence
    for (std::size_t i = 0; i < sequence.size(); ++i) check(sequence[i] == u32(i + 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::silenceLog();
    const LMH::String text(reinterpret_cast<const char*>(data), u32(size));
    checkSequence(text, size);
    checkFrameKeys(text);
    return 0;
}
