/*
 * Holds an animation's frame sequence and play length from ini keys, and maps play time to frames
 * and frame numbers to textures and rectangles. load fills the sequence from anim_sequence, or
 * else from 1 to anim_frame_count, and clears m_resolved. The next frame query then runs resolve.
 * resolve takes either numbered files <source>/01.png, 02.png and so on, or one sheet cut into a
 * grid of m_frameSize cells. Frame numbers are 1-based throughout, and setSource and setFrameSize
 * mark the frames to be found again.
 */
#include "ui/Animation.h"

#include <cmath>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Format.h"
#include "core/Ini.h"
#include "core/TextScanner.h"
#include "media/ResourceManager.h"
#include "platform/Texture.h"

namespace UI {
namespace {

// Joined rather than formatted, so that the text comes back whole whatever it holds.
Debug::Exception badSequence(const LMH::String& text) {
    return Debug::Exception(LMH::String("Bad animation sequence has been specified:\n'") + text + "'");
}

Debug::Exception badFrameCount(const LMH::String& file, const LMH::String& text) {
    return Debug::Exception(LMH::String("Bad animation frame count has been specified in '") + file + "':\n'" +
                            text + "'");
}

// 0-based sequence position at time t; n > 0 and length > 0. NaN and negative times give the
// first position, anything at or past the length the last.
u32 positionAt(f32 time, f32 length, u32 n) {
    // Example: length 2, n 4, time 1.3 gives 1.3 / 2 * 4 = 2.6, position 2; time 2 gives 4,
    // clamped to 3.
    if (time == 0.0f || n == 1) return 0;
    const f32 scaled = time / length * f32(n);
    if (!(scaled >= 0.0f)) return 0;
    if (scaled >= f32(n)) return n - 1;
    const u32 position = u32(scaled);
    return position < n ? position : n - 1;
}

// How many whole frames of a size fit into a sheet side. A frame narrower than a pixel counts
// as one pixel wide, which keeps the count (and the conversion) within the sheet's size.
i32 cellsAlong(i32 sheet, f32 frame) {
    // Also 0 for a NaN or non-positive frame. Example: sheet 256 and frame 60 give trunc(4.27) = 4
    // cells; frame 0.5 gives 512, capped to 256.
    if (!(frame > 0.0f) || sheet <= 0) return 0;
    const f32 cells = std::trunc(f32(sheet) / frame);
    return cells >= f32(sheet) ? sheet : i32(cells);
}

}  // namespace

// Items are separated by commas. "a" is one frame, "a-b" a run up or down, and a trailing ":k"
// repeats the item k times. For example "1-3,5:2,4-2" gives 1 2 3 5 5 4 3 2. A missing number,
// another separator or trailing text throws with the whole text, and out is replaced only after
// everything parsed.
void Animation::parseSequence(const LMH::String& text, std::vector<u32>& out) {
    std::vector<u32> result;
    sTextScanner scanner(text);
    LMH::Unit separator = 0;
    u64 total = 0;
    do {
        u32 first = 0;
        if (!scanner.readUInt(first)) throw badSequence(text);
        u32 last = first;
        u32 count = 1;
        bool more = scanner.readSeparator(separator);
        if (more && separator == '-') {
            if (!scanner.readUInt(last)) throw badSequence(text);
            more = scanner.readSeparator(separator);
        }
        if (more && separator == ':') {
            if (!scanner.readUInt(count)) throw badSequence(text);
            more = scanner.readSeparator(separator);
        }
        if (more && separator != ',') throw badSequence(text);
        if (!more && !scanner.atEnd()) throw badSequence(text);

        // The run is counted in 64 bits so 0-4294967295 can't wrap, and the total is checked
        // before anything is pushed, so a huge run or repeat throws instead of filling memory.
        const u64 run = (last >= first ? u64(last) - first : u64(first) - last) + 1;
        total += run * count;
        if (total > kMaxSequenceEntries) throw badSequence(text);
        for (u32 repeat = 0; repeat < count; ++repeat) {
            if (last >= first) {
                for (u64 frame = first; frame <= last; ++frame) result.push_back(u32(frame));
            } else {
                // Counting from first + 1 and pushing frame - 1 reaches last without going below 0
                // when last is 0.
                for (u64 frame = u64(first) + 1; frame > last; --frame) result.push_back(u32(frame - 1));
            }
        }
        if (!more) break;
    } while (true);
    out.swap(result);
}

void Animation::load(const iIni& ini, const LMH::String& section) {
    LMH::assignIfNotEmpty(m_source, ini.getValue(section, LMH::String("picture")));
    LMH::fromString(ini.getValue(section, LMH::String("anim_looped")), m_looped);
    LMH::fromString(ini.getValue(section, LMH::String("anim_length")), m_length);
    LMH::fromString(ini.getValue(section, LMH::String("anim_frame_size")), m_frameSize);
    f32 delay = 0.0f;
    LMH::fromString(ini.getValue(section, LMH::String("anim_frame_delay")), delay);

    const LMH::String& sequence = ini.getValue(section, LMH::String("anim_sequence"));
    if (!sequence.isEmpty()) {
        parseSequence(sequence, m_sequence);
    } else {
        const LMH::String& countText = ini.getValue(section, LMH::String("anim_frame_count"));
        unsigned count = 1;
        LMH::fromString(countText, count);
        // "-1" reads as 4294967295: bounded like a sequence, or a typo fills the memory.
        if (count > kMaxSequenceEntries) throw badFrameCount(ini.getName(), countText);
        // A count of 0 or 1 leaves the sequence as it was; 2 or more replaces it with 1 to count.
        if (count > 1) {
            m_sequence.clear();
            for (u32 frame = 1; frame <= count; ++frame) m_sequence.push_back(frame);
        }
    }
    // A positive frame delay overrides anim_length: 8 frames at 0.1 give 0.8.
    if (delay > 0.0f) m_length = f32(m_sequence.size()) * delay;
    m_resolved = false;
}

u32 Animation::getFrameAt(f32 time) const {
    const u32 n = u32(m_sequence.size());
    // Frame 1 without a positive length or any sequence.
    if (!(m_length > 0.0f) || n == 0) return 1;
    return m_sequence[positionAt(time, m_length, n)];
}

u32 Animation::getIndexAt(f32 time) const {
    const u32 n = u32(m_sequence.size());
    // Gives the 1-based position in the sequence, not the frame number; 1 when there are fewer
    // than two entries.
    if (!(m_length > 0.0f) || n < 2) return 1;
    return positionAt(time, m_length, n) + 1;
}

void Animation::setSource(const LMH::String& source) {
    if (source == m_source) return;
    m_source = source;
    m_resolved = false;
}

void Animation::setFrameSize(const sVector2& size) {
    m_frameSize = size;
    m_resolved = false;
}

iTexture* Animation::getFrameTexture(u32 frame) {
    if (!m_resolved) resolve();
    // Frame numbers outside 1 to the resolved count give null.
    return frame >= 1 && frame <= m_frameTextures.size() ? m_frameTextures[frame - 1] : nullptr;
}

sRect Animation::getFrameRect(u32 frame) {
    if (!m_resolved) resolve();
    return frame >= 1 && frame <= m_frameRects.size() ? m_frameRects[frame - 1] : sRect();
}

u32 Animation::getResolvedFrameCount() {
    if (!m_resolved) resolve();
    return u32(m_frameRects.size());
}

// m_resolved is set before the early returns, so a missing source or resource is not looked up
// again on each query until load, setSource or setFrameSize clears it.
void Animation::resolve() {
    m_frameTextures.clear();
    m_frameRects.clear();
    m_resolved = true;
    iResourceManager* resources = iResourceManager::getInstance();
    if (m_source.isEmpty() || !resources) return;

    // Numbered files win over a sheet. They are taken while each is loaded, stopping at the first
    // gap, and each gets the rect from 0,0 of m_frameSize.
    if (resources->isLoaded(m_source + LMH::String("/01.png"))) {
        const LMH::String pattern("%s/%02d.png");
        for (int k = 1;; ++k) {
            const LMH::String name = LMH::format(pattern, m_source, k);
            if (!resources->isLoaded(name)) break;
            m_frameTextures.push_back(resources->getResource(name));
            m_frameRects.push_back(sRect(0.0f, 0.0f, m_frameSize.x, m_frameSize.y));
        }
        return;
    }
    if (!resources->isLoaded(m_source)) return;

    iTexture* sheet = resources->getResource(m_source);
    const sPoint& size = sheet->getSize();
    // A sheet with nothing to play is a still picture, drawn whole like a picture without frames:
    // one frame of the sheet's size, or the frame shown would be the grid's first cell.
    if ((m_frameSize.x == 0.0f && m_frameSize.y == 0.0f) || m_sequence.empty()) {
        // This rewrites m_frameSize and m_sequence themselves, so later getFrameAt calls return 1.
        m_frameSize = sVector2(f32(size.x), f32(size.y));
        m_sequence.assign(1, 1u);
    }
    const i32 columns = cellsAlong(size.x, m_frameSize.x);
    const i32 rows = cellsAlong(size.y, m_frameSize.y);
    const f32 fw = m_frameSize.x, fh = m_frameSize.y;
    // Cells run row by row from the top left: frame k is column (k-1) % columns, row (k-1) /
    // columns. Example: a 256 x 128 sheet with 64 x 64 frames has 4 x 2 cells, and frame 6 is (64,
    // 64, 128, 128).
    m_frameTextures.assign(std::size_t(columns) * std::size_t(rows), sheet);
    m_frameRects.reserve(m_frameTextures.size());
    for (i32 r = 0; r < rows; ++r) {
        for (i32 c = 0; c < columns; ++c)
            m_frameRects.push_back(sRect(f32(c) * fw, f32(r) * fh, f32(c) * fw + fw, f32(r) * fh + fh));
    }
}

}  // namespace UI
