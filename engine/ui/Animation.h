#pragma once
// A frame animation: which frames are shown in which order over a length of time. The frames
// come from a folder of numbered images ("<source>/01.png", "<source>/02.png", ...) or from the
// grid cells of one sprite sheet, and are looked up in the resource manager on first use.
#include <vector>

#include "core/Rect.h"
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"

class iIni;
class iTexture;

namespace UI {

class Animation {
public:
    // More entries than any real animation has; a longer sequence text is refused like a
    // malformed one, and so is a larger frame count, so a short text cannot ask for gigabytes.
    static const u32 kMaxSequenceEntries = 65536;

    Animation() = default;
    Animation(const Animation&) = default;
    Animation& operator=(const Animation&) = default;
    virtual ~Animation() = default;

    // Reads "picture", "anim_looped", "anim_length", "anim_frame_size", "anim_frame_delay",
    // "anim_sequence" and "anim_frame_count"; absent keys keep the current values. A frame count
    // above kMaxSequenceEntries throws "Bad animation frame count has been specified in
    // '<file>':\n'<count>'".
    virtual void load(const iIni& ini, const LMH::String& section);

    // Items "first[-last][:count]" separated by commas, e.g. "1-3:2,5" gives 1 2 3 1 2 3 5 and
    // "4-2" gives 4 3 2. Throws "Bad animation sequence has been specified:\n'%s'" for anything
    // else; out is changed only on success.
    static void parseSequence(const LMH::String& text, std::vector<u32>& out);

    // ---- timing: n sequence entries over the length ----
    // The frame number shown at time t (1 when there is nothing to play).
    u32 getFrameAt(f32 time) const;
    // The 1-based position in the sequence shown at time t.
    u32 getIndexAt(f32 time) const;

    // ---- frames (resolved on first use) ----
    // Null for a frame that does not exist.
    iTexture* getFrameTexture(u32 frame);
    // (0, 0, 0, 0) for a frame that does not exist.
    sRect getFrameRect(u32 frame);
    // Looks the frames up now unless that is done; a sheet whose frame size is (0, 0), or that
    // has nothing to play, becomes one frame of its whole size, shown by a sequence of that one
    // frame.
    void resolveFrames() {
        if (!m_resolved) resolve();
    }
    // The number of frames the folder or sheet gives.
    u32 getResolvedFrameCount();

    const LMH::String& getSource() const { return m_source; }
    // A different name drops the resolved frames.
    void setSource(const LMH::String& source);
    const std::vector<u32>& getSequence() const { return m_sequence; }
    void setSequence(const std::vector<u32>& sequence) { m_sequence = sequence; }
    f32 getLength() const { return m_length; }
    void setLength(f32 length) { m_length = length; }
    bool isLooped() const { return m_looped; }
    void setLooped(bool looped) { m_looped = looped; }
    const sVector2& getFrameSize() const { return m_frameSize; }
    void setFrameSize(const sVector2& size);
    bool isResolved() const { return m_resolved; }

private:
    void resolve();

    std::vector<iTexture*> m_frameTextures;  // frame k at k - 1; owned by the resource manager
    std::vector<sRect> m_frameRects;
    LMH::String m_source;
    std::vector<u32> m_sequence;
    f32 m_length = 1.0f;
    bool m_looped = true;
    sVector2 m_frameSize{2.0f, 2.0f};
    bool m_resolved = false;
};

}  // namespace UI
