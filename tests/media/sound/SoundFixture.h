#pragma once
// A sound manager over a temporary asset folder, with OpenAL's null output unless a test picks
// another. The manager's thread is not started: tests run its passes themselves.
#include <gtest/gtest.h>

#include <AL/al.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "SoundFiles.h"
#include "TestSupport.h"
#include "core/FileSystemFixture.h"
#include "host/HostClock.h"
#include "media/Music.h"
#include "media/Sound.h"
#include "media/SoundManager.h"
#include "media/SoundStreamer.h"

// Reaches the manager's data-source pair, which nothing public calls with a foreign name.
struct SoundManagerTestAccess {
    static void releaseSource(SoundManager& manager, const LMH::String& name) { manager.releaseSource(name); }
};

namespace soundfixture {

// OpenAL reads its configuration once per process, before the first device opens.
inline void useNullOutputUnlessWave() {
    if (!std::getenv("PV_WAVE_OUTPUT")) setenv("ALSOFT_DRIVERS", "null", 1);
}

// A name provider over a list of names, then empty names, or, looped, the names from a given
// one again. Called on the update thread too.
class NameList {
public:
    explicit NameList(std::vector<std::string> names) : m_names(std::move(names)) {}
    LMH::String next() {
        cScopedLock lock(m_lock);
        ++m_calls;
        if (m_index >= m_names.size()) {
            if (!m_loop || m_loopStart >= m_names.size()) return LMH::String();
            m_index = m_loopStart;
        }
        return LMH::String(m_names[m_index++].c_str());
    }
    void setLoop(bool loop, size_t from = 0) {
        m_loop = loop;
        m_loopStart = from;
    }
    u32 calls() {
        cScopedLock lock(m_lock);
        return m_calls;
    }
    // A delegate for createMusic / createSoundFromData; the test keeps it alive.
    iSoundManager::NameProvider* provider() {
        if (!m_delegate) m_delegate.reset(makeDelegate(this, &NameList::next));
        return m_delegate.get();
    }

private:
    cMutex m_lock;
    std::vector<std::string> m_names;
    size_t m_index = 0;
    bool m_loop = false;
    size_t m_loopStart = 0;
    u32 m_calls = 0;
    std::unique_ptr<iSoundManager::NameProvider> m_delegate;
};

class SoundTest : public fsfixture::FileSystemTest {
protected:
    void SetUp() override {
        useNullOutputUnlessWave();
        fsfixture::FileSystemTest::SetUp();
        testsupport::captureLog();
    }
    void TearDown() override {
        manager.reset();
        files.reset();
        fsfixture::FileSystemTest::TearDown();
    }

    void writeAsset(const std::string& name, const std::string& bytes) const { writeFile("assets/" + name, bytes); }

    // The file manager over the assets written so far, and the manager.
    void start(bool thread = false) {
        files = makeManager();
        manager = std::make_unique<SoundManager>(thread);
        ASSERT_TRUE(manager->hasContext()) << "OpenAL's null output did not open";
    }

    // Runs passes and frames until the condition holds; OpenAL plays in real time, so the bound
    // is generous and only a failure waits it out.
    bool waitFor(const std::function<bool()>& condition, bool runPasses = true, u32 boundMs = 20000) {
        const u32 begin = hostClockMs();
        for (;;) {
            if (runPasses) manager->runUpdatePass();
            manager->update();
            if (condition()) return true;
            if (hostClockMs() - begin > boundMs) return false;
            hostSleepMs(2);
        }
    }

    static ALint sourceState(u32 source) {
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state;
    }

    std::unique_ptr<cFileManager> files;
    std::unique_ptr<SoundManager> manager;
};

// Counts the finished reports of a sound.
struct FinishedCounter {
    int count = 0;
    iSound* last = nullptr;
    void onFinished(iSound* sound) {
        ++count;
        last = sound;
    }
    iSound::FinishedHandler* handler() { return makeDelegate(this, &FinishedCounter::onFinished); }
};

// The OpenAL source a sound or music plays on.
inline u32 sourceOf(iSound* sound) { return static_cast<Sound*>(sound)->getSource(); }
inline u32 sourceOf(iMusic* music) { return static_cast<Music*>(music)->getSource(); }

}  // namespace soundfixture
