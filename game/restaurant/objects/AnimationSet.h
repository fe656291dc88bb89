#pragma once
// A figure's named animations. Each pack holds one animation for up to eight facing directions;
// the set puts the entry of its current pack and facing on the figure's body picture, with that
// entry's mirroring, offset and scale, and plays it, in bursts of cycles between pauses when the
// entry asks for that. Entries also carry where and how deep the figure holds its items.
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "core/Delegate.h"
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "ui/Animation.h"

class iIni;
namespace UI {
class cPicture;
}

// One facing direction of a pack.
struct sAnimationPackEntry {
    UI::Animation animation;
    bool mirrorX = false;
    bool mirrorY = false;  // negates the horizontal scale: the left/right flip
    sVector2 offset;
    sVector2 scale{1.0f, 1.0f};
    // Element i belongs to hand i + 1. The depths may be fewer than the offsets.
    std::vector<sVector2> itemOffsets;
    std::vector<f32> itemDepths;
    // Bursts: cycles played between pauses; a maximum of 0 plays on without pausing.
    f32 pauseMin = 0.0f;
    f32 pauseMax = 0.0f;
    u32 cyclesMin = 0;
    u32 cyclesMax = 0;
    // Run time.
    f32 pauseLeft = 0.0f;
    u32 cyclesLeft = 0;

    // The animation keys and "mirror_x", "mirror_y", "offset", "scale", "item_offset",
    // "item_offset_N", "item_deep", "item_deep_N", "anim_delay", "count_cycles" of the section;
    // a missing key gives the default.
    void load(const iIni& ini, const LMH::String& section);
    // A copy facing the other way round: mirror y toggled, the x of the offset and of every item
    // offset negated.
    sAnimationPackEntry mirrored() const;
    // A new pause from the pause range and a new count from the cycle range.
    void startBurst();
};

// One named animation in up to eight directions, with an optional callback on one frame.
class cAnimationPack {
public:
    enum eDirectionMode : i32 {
        DIRECTIONS_SINGLE = 0,      // entry 0
        DIRECTIONS_LEFT_RIGHT = 1,  // entry 0 right, 1 left
        DIRECTIONS_QUADRANTS = 2,   // 0 up-right, 1 down-right, 2 down-left, 3 up-left
        DIRECTIONS_EIGHT = 3,       // 0 up, then clockwise to 7 up-left
    };
    static const u32 kEntryCount = 8;
    static const u32 kNoEventFrame = 0xFFFFFFFFu;
    // Receives the set's pack name.
    typedef iDelegate1<void, const LMH::String&> FrameCallback;

    cAnimationPack() = default;
    cAnimationPack(cAnimationPack&&) = default;
    cAnimationPack& operator=(cAnimationPack&&) = default;
    // The entries, mode and event frame; the callback stays with this pack.
    cAnimationPack copyWithoutCallback() const;

    // Sections base + "_U", "_UR", "_R", "_DR", "_D" into entries 0 to 4; false, and the pack
    // unchanged, unless all five exist. "_DL", "_L", "_UL" when present, else mirrored copies of
    // entries 3, 2 and 1. The direction mode is the caller's to set (eight directions).
    bool loadEightDirections(const iIni& ini, const LMH::String& base);
    // Entry 0 from base + "_R", else from the section base itself; false, and the pack unchanged,
    // when neither exists. Entry 1 from base + "_L", else a mirrored copy of entry 0. The
    // direction mode is the caller's to set (left/right).
    bool loadLeftRight(const iIni& ini, const LMH::String& base);

    // index below kEntryCount.
    sAnimationPackEntry& getEntry(u32 index) { return m_entries[index]; }
    const sAnimationPackEntry& getEntry(u32 index) const { return m_entries[index]; }
    i32 getDirectionMode() const { return m_directionMode; }
    void setDirectionMode(i32 mode) { m_directionMode = mode; }
    // The 1-based sequence position whose passing fires the callback.
    u32 getEventFrame() const { return m_eventFrame; }
    void setEventFrame(u32 frame) { m_eventFrame = frame; }
    // Takes ownership; null removes the callback. Not to be replaced from inside the callback.
    void setFrameCallback(FrameCallback* callback) { m_frameCallback.reset(callback); }
    FrameCallback* getFrameCallback() const { return m_frameCallback.get(); }

    // Eight directions (loadEightDirections) when the ini has base + "_U", else one direction
    // from the section base itself; false, and the pack unchanged, when neither loads.
    bool loadFromSection(const iIni& ini, const LMH::String& base);

    // The entry for a facing in the pack's mode; current is kept for a vector of no length in
    // eight directions. An unknown mode shows entry 0.
    u32 chooseEntry(const sVector2& direction, u32 current) const;

private:
    std::array<sAnimationPackEntry, kEntryCount> m_entries;
    i32 m_directionMode = DIRECTIONS_EIGHT;
    u32 m_eventFrame = kNoEventFrame;
    std::unique_ptr<FrameCallback> m_frameCallback;
};

// Sector of a facing among eight directions: 0 up, clockwise to 7 up-left (y grows downward).
// A vector of no length (or not finite) keeps current.
u32 getDirectionSector(const sVector2& direction, u32 current);

// The named packs of one figure and what it shows now. Each frame the figure sets the pack name
// and the direction, then calls apply and update.
class cAnimationSet {
public:
    explicit cAnimationSet(UI::cPicture& picture) : m_picture(&picture) {}
    cAnimationSet(const cAnimationSet&) = delete;
    cAnimationSet& operator=(const cAnimationSet&) = delete;

    // The pack stored under the name, an empty one inserted first. Store a pack only once it
    // loaded: findOrAddPack(name) = std::move(pack).
    cAnimationPack& findOrAddPack(const LMH::String& name);
    // A different name (exact comparison) restarts the animation at the next apply.
    void setPackName(const LMH::String& name);
    // Restarts the current pack at the next apply (its content was replaced).
    void restart() { m_restart = true; }
    bool isEmpty() const { return m_packs.empty(); }
    // A change above 0.00001 in either component chooses the entry again at the next apply.
    void setDirection(const sVector2& direction);
    // When the direction changed or a restart is due: puts the pack's entry for the facing on
    // the picture. A name not stored logs "Can't load the animation pack: <name>" and shows the
    // lowest name; a set without packs throws "Can't get an animation: the animation set is
    // empty.".
    void apply();
    // One frame of dt seconds; nothing before the first apply.
    void update(f32 dt);

    const LMH::String& getPackName() const { return m_packName; }
    const sVector2& getDirection() const { return m_direction; }
    u32 getDirectionIndex() const { return m_directionIndex; }
    // Where the picture stands before the entry's offset; taken at the next apply.
    const sVector2& getPosition() const { return m_position; }
    void setPosition(const sVector2& position) { m_position = position; }
    // Null before the first apply.
    const cAnimationPack* getCurrentPack() const { return m_currentPack; }
    const sAnimationPackEntry* getCurrentEntry() const { return m_currentEntry; }
    // The animation reached its end in the last update.
    bool isCycleFinished() const { return m_cycleFinished; }

private:
    // The frame callback when its frame was passed since the last frame index, which becomes the
    // current one.
    void passFrames();

    UI::cPicture* m_picture;
    LMH::String m_packName;
    sVector2 m_direction;
    u32 m_directionIndex = 4;
    bool m_directionChanged = true;
    bool m_restart = true;
    sVector2 m_position;
    std::map<LMH::String, cAnimationPack> m_packs;
    cAnimationPack* m_currentPack = nullptr;
    sAnimationPackEntry* m_currentEntry = nullptr;
    u32 m_lastFrame = 0xFFFFFFFFu;
    bool m_cycleFinished = false;
};
