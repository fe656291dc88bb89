/*
 * Loads direction-dependent animation entries from ini sections into packs and plays the chosen
 * one on a picture. A cAnimationSet keeps its packs by name; setPackName and setDirection only
 * flag a change, and apply() then resolves the pack and entry and pushes the entry's animation,
 * mirroring, position and scale onto the picture. update(dt) plays an entry either continuously or
 * in bursts of cycles separated by random pauses, and passFrames fires the pack's callback when
 * its event frame is passed. Until apply() has run once, update() does nothing.
 */
#include "restaurant/objects/AnimationSet.h"

#include <cmath>
#include <utility>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Ini.h"
#include "core/LogHook.h"
#include "core/Random.h"
#include "ui/Control.h"
#include "ui/Picture.h"

namespace {

// Section suffixes of the eight directions, by entry index.
const char* const kSuffixes[cAnimationPack::kEntryCount] = {"_U", "_UR", "_R", "_DR", "_D", "_DL", "_L", "_UL"};

// min + r x (max - min), r from the engine's generator.
f32 randomInRange(f32 min, f32 max) { return min + randomFraction() * (max - min); }

// min + the integer part of r x (max - min + 1), kept within the range: r may be exactly 1, and a
// range the wrong way round gives min.
u32 randomCount(u32 min, u32 max) {
    if (max <= min) return min;
    // For min 2 and max 4, r = 0.5 gives 2 + trunc(1.5) = 3, while r = 1 gives 5, which is clamped
    // to 4.
    const f64 count = f64(min) + std::trunc(f64(randomFraction()) * (f64(max) - f64(min) + 1.0));
    return count >= f64(max) ? max : u32(count);
}

}  // namespace

void sAnimationPackEntry::load(const iIni& ini, const LMH::String& section) {
    animation.load(ini, section);
    LMH::fromString(ini.getValue(section, "mirror_x"), mirrorX);
    LMH::fromString(ini.getValue(section, "mirror_y"), mirrorY);
    LMH::fromString(ini.getValue(section, "offset"), offset);
    LMH::fromString(ini.getValue(section, "scale"), scale);

    // Cleared first, so loading a section again replaces the item lists rather than adding to
    // them.
    itemOffsets.clear();
    itemDepths.clear();
    // A lone item_offset counts only when no numbered item_offset_1 exists; the same holds for
    // item_deep.
    if (ini.hasKey(section, "item_offset") && !ini.hasKey(section, "item_offset_1")) {
        sVector2 single;
        LMH::fromString(ini.getValue(section, "item_offset"), single);
        itemOffsets.push_back(single);
    }
    if (ini.hasKey(section, "item_deep") && !ini.hasKey(section, "item_deep_1")) {
        f32 single = 0.0f;
        LMH::fromString(ini.getValue(section, "item_deep"), single);
        itemDepths.push_back(single);
    }
    // Numbered items run from 1 up to the first missing item_offset_n; each one found adds its
    // offset and the depth read from item_deep_n.
    for (int n = 1;; ++n) {
        const LMH::String number = LMH::toString(n);
        const LMH::String offsetKey = LMH::String("item_offset_") + number;
        if (!ini.hasKey(section, offsetKey)) break;
        sVector2 itemOffset;
        LMH::fromString(ini.getValue(section, offsetKey), itemOffset);
        itemOffsets.push_back(itemOffset);
        f32 depth = 0.0f;
        LMH::fromString(ini.getValue(section, LMH::String("item_deep_") + number), depth);
        itemDepths.push_back(depth);
    }

    // The pause range and the cycle range are read through pairs seeded with the current values,
    // then split back into their two fields.
    sVector2 pause(pauseMin, pauseMax);
    LMH::fromString(ini.getValue(section, "anim_delay"), pause);
    pauseMin = pause.x;
    pauseMax = pause.y;
    std::pair<unsigned, unsigned> cycles(cyclesMin, cyclesMax);
    LMH::fromString(ini.getValue(section, "count_cycles"), cycles);
    cyclesMin = cycles.first;
    cyclesMax = cycles.second;
}

// The copy toggles the TRANSFORM_MIRROR_Y flag that apply passes to the picture and negates the
// horizontal part of the entry offset and of every item offset.
sAnimationPackEntry sAnimationPackEntry::mirrored() const {
    sAnimationPackEntry copy(*this);
    copy.mirrorY = !copy.mirrorY;
    copy.offset.x = -copy.offset.x;
    for (sVector2& itemOffset : copy.itemOffsets) itemOffset.x = -itemOffset.x;
    return copy;
}

void sAnimationPackEntry::startBurst() {
    pauseLeft = randomInRange(pauseMin, pauseMax);
    cyclesLeft = randomCount(cyclesMin, cyclesMax);
}

bool cAnimationPack::loadEightDirections(const iIni& ini, const LMH::String& base) {
    LMH::String sections[kEntryCount];
    for (u32 i = 0; i < kEntryCount; ++i) sections[i] = base + kSuffixes[i];
    // The up, up-right, right, down-right and down sections (entries 0 to 4) must all exist;
    // otherwise nothing is loaded.
    for (u32 i = 0; i <= 4; ++i)
        if (!ini.hasSection(sections[i])) return false;
    // Read aside, so that a throwing animation leaves the pack as it was.
    std::array<sAnimationPackEntry, kEntryCount> entries;
    for (u32 i = 0; i <= 4; ++i) entries[i].load(ini, sections[i]);
    for (u32 i = 5; i < kEntryCount; ++i) {
        if (ini.hasSection(sections[i])) {
            entries[i].load(ini, sections[i]);
        } else {
            // A missing left-hand section mirrors its right-hand twin at index 8 - i: down-left
            // (5) from down-right (3), left (6) from right (2), up-left (7) from up-right (1).
            entries[i] = entries[kEntryCount - i].mirrored();
        }
    }
    m_entries = std::move(entries);
    return true;
}

bool cAnimationPack::loadLeftRight(const iIni& ini, const LMH::String& base) {
    // Entry 0 faces right and entry 1 left, the indices chooseEntry hands out in left-right mode;
    // the right entry falls back to the bare base section.
    LMH::String right = base + "_R";
    if (!ini.hasSection(right)) {
        if (!ini.hasSection(base)) return false;
        right = base;
    }
    const LMH::String left = base + "_L";
    std::array<sAnimationPackEntry, kEntryCount> entries;
    entries[0].load(ini, right);
    if (ini.hasSection(left)) {
        entries[1].load(ini, left);
    } else {
        entries[1] = entries[0].mirrored();
    }
    m_entries = std::move(entries);
    return true;
}

u32 getDirectionSector(const sVector2& direction, u32 current) {
    const f32 length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // A zero, infinite or NaN direction keeps the current sector.
    if (!(length > 0.0f) || !std::isfinite(length)) return current;
    // The cosines of 157.5, 112.5, 67.5 and 22.5 degrees from straight down.
    const f32 y = direction.y / length;
    u32 sector;
    if (y < -0.923879f) {
        sector = 0;
    } else if (y < -0.382683f) {
        sector = 1;
    } else if (y < 0.382683f) {
        sector = 2;
    } else if (y < 0.923879f) {
        sector = 3;
    } else {
        sector = 4;
    }
    // Sectors 1 to 3 lie on the right; a leftward direction maps them onto 7 to 5. For example (1,
    // 0) gives y = 0 and sector 2, right, while (-1, 0) gives 6, left; straight up and down ignore
    // x.
    if (direction.x < 0.0f && sector >= 1 && sector <= 3) sector = 8 - sector;
    return sector;
}

u32 cAnimationPack::chooseEntry(const sVector2& direction, u32 current) const {
    switch (m_directionMode) {
    case DIRECTIONS_LEFT_RIGHT:
        return direction.x < 0.0f ? 1 : 0;
    case DIRECTIONS_QUADRANTS:
        // Down-right gives 1, down-left 2, up-right 0 and up-left 3; zero on an axis counts as the
        // positive side.
        if (direction.y >= 0.0f) return direction.x >= 0.0f ? 1 : 2;
        return direction.x >= 0.0f ? 0 : 3;
    case DIRECTIONS_EIGHT:
        // A current index outside 0 to 7 is replaced by 4, down, which is also what a zero
        // direction then keeps.
        return getDirectionSector(direction, current < kEntryCount ? current : 4);
    default:
        return 0;
    }
}

// The copy keeps the entries, direction mode and event frame; its frame callback is that of a
// newly made pack.
cAnimationPack cAnimationPack::copyWithoutCallback() const {
    cAnimationPack copy;
    copy.m_entries = m_entries;
    copy.m_directionMode = m_directionMode;
    copy.m_eventFrame = m_eventFrame;
    return copy;
}

bool cAnimationPack::loadFromSection(const iIni& ini, const LMH::String& base) {
    // Once base_U exists the pack must load as eight directions; a plain base section is not tried
    // when that fails.
    if (ini.hasSection(base + "_U")) {
        if (!loadEightDirections(ini, base)) return false;
        m_directionMode = DIRECTIONS_EIGHT;
        return true;
    }
    if (!ini.hasSection(base)) return false;
    m_entries[0].load(ini, base);
    m_directionMode = DIRECTIONS_SINGLE;
    return true;
}

cAnimationPack& cAnimationSet::findOrAddPack(const LMH::String& name) { return m_packs[name]; }

void cAnimationSet::setPackName(const LMH::String& name) {
    // Setting the current name again changes nothing, so the running animation is not restarted.
    if (name == m_packName) return;
    m_packName = name;
    m_restart = true;
}

void cAnimationSet::setDirection(const sVector2& direction) {
    // Changes of at most 0.00001 on both axes are ignored and trigger no new entry choice.
    if (std::fabs(direction.x - m_direction.x) > 0.00001f || std::fabs(direction.y - m_direction.y) > 0.00001f) {
        m_direction = direction;
        m_directionChanged = true;
    }
}

void cAnimationSet::apply() {
    if (!m_directionChanged && !m_restart) return;
    auto found = m_packs.find(m_packName);
    // An unknown name falls back to the first pack with an error logged; only an empty set throws.
    if (found == m_packs.end()) {
        if (m_packs.empty()) throw Debug::Exception("Can't get an animation: the animation set is empty.");
        Debug::logLine("game", LEVEL_ERROR, LMH::String("Can't load the animation pack: ") + m_packName);
        found = m_packs.begin();
    }
    cAnimationPack& pack = found->second;
    // The previous index goes in, so in eight-direction mode a direction that picks no sector
    // keeps the entry.
    m_directionIndex = pack.chooseEntry(m_direction, m_directionIndex);
    sAnimationPackEntry& entry = pack.getEntry(m_directionIndex);
    m_currentPack = &pack;
    m_currentEntry = &entry;

    // Once per entry: the picture's copy then comes resolved and looks nothing up again.
    entry.animation.resolveFrames();
    UI::cPicture& picture = *m_picture;
    // A restart plays from the beginning; a mere change of direction passes ANIM_ORIGIN_CURRENT
    // instead.
    picture.setAnimationOrigin(entry.animation, m_restart ? UI::ANIM_ORIGIN_BEGIN : UI::ANIM_ORIGIN_CURRENT, 0.0f);
    if (picture.isTransformFlag(UI::TRANSFORM_MIRROR_X) != entry.mirrorX)
        picture.setTransformFlag(UI::TRANSFORM_MIRROR_X, entry.mirrorX);
    if (picture.isTransformFlag(UI::TRANSFORM_MIRROR_Y) != entry.mirrorY)
        picture.setTransformFlag(UI::TRANSFORM_MIRROR_Y, entry.mirrorY);
    picture.setPosition(m_position + entry.offset);
    picture.setScale(entry.scale);
    m_lastFrame = picture.getCurrentFrameIndex();

    // A restart begins a new burst and has passFrames count from frame 0.
    if (m_restart) {
        entry.startBurst();
        m_lastFrame = 0;
    }
    m_directionChanged = false;
    m_restart = false;
    m_cycleFinished = false;
}

void cAnimationSet::update(f32 dt) {
    m_cycleFinished = false;
    if (!m_currentEntry) return;
    sAnimationPackEntry& entry = *m_currentEntry;
    UI::cPicture& picture = *m_picture;
    const f32 length = picture.getAnimationLength();

    // Burst mode: while the pause runs nothing plays; afterwards each wrap uses up one cycle, and
    // the last one starts a new pause. With cyclesMin and cyclesMax both 2, the first wrap brings
    // cyclesLeft from 2 to 1 and the second draws the next pause. This path does not set
    // m_cycleFinished.
    if (entry.cyclesMax > 0) {
        entry.pauseLeft -= dt;
        if (entry.pauseLeft > 0.0f) return;
        entry.pauseLeft = 0.0f;
        const f32 time = picture.getAnimationTime() + dt;
        if (time >= length) {
            picture.setAnimationTime(time - length);
            // A count of 0 plays once, like a count of 1.
            if (entry.cyclesLeft > 1) {
                --entry.cyclesLeft;
            } else {
                entry.startBurst();
            }
            // The frames passed in coming round count like any others.
            passFrames();
            return;
        }
    }

    picture.advanceAnimation(dt);
    const f32 time = picture.getAnimationTime();
    if (time >= length) {
        m_cycleFinished = true;
        // Wrapped here rather than at the next draw, so that a figure that is not drawn still
        // sees its frames come round again.
        if (picture.isAnimationLooped() && length > 0.0f)
            picture.setAnimationTime(time - std::trunc(time / length) * length);
    }

    passFrames();
}

void cAnimationSet::passFrames() {
    // The frame passed over since the last update, counted across the wrap.
    const UI::cPicture& picture = *m_picture;
    const u32 frame = picture.getCurrentFrameIndex();
    const u64 last = m_lastFrame;
    // Set before the call, which may apply another pack.
    m_lastFrame = frame;
    cAnimationPack::FrameCallback* callback = m_currentPack->getFrameCallback();
    if (!callback) return;
    const u64 count = picture.getFrameCount();
    u64 now = frame;
    u64 event = m_currentPack->getEventFrame();
    // The current and event frames are moved up a cycle when they lie behind the last frame. With
    // 10 frames, last 8 and current 2, now is 12; an event at 1 becomes 11 and fires, as does one
    // at 9. An event equal to the last frame, or a frame that hasn't moved, fires nothing.
    if (now < last) now += count;
    if (event < last) event += count;
    if (last < event && event <= now) callback->invoke(m_packName);
}
