// The sound update thread's own cost per pass with 32 playing sounds (cached short WAVs, looping)
// and 2 Ogg streams on OpenAL's null output, the thread not started: a pass that refills nothing,
// and a pass that refills one second of one stream, against plain ov_read of one second of the
// same Ogg bytes.
#include <benchmark/benchmark.h>

#include <AL/al.h>
#include <vorbis/vorbisfile.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SoundFiles.h"
#include "core/FileManager.h"
#include "core/StartupConfig.h"
#include "host/HostClock.h"
#include "media/Music.h"
#include "media/Sound.h"
#include "media/SoundManager.h"

namespace {

// One second of 16-bit stereo PCM: 44100 frames × 2 channels × 2 bytes = 176400 bytes.
const u32 kOneSecond = 44100 * 2 * 2;

// Everything the update benchmarks share, built once by world() and torn down at exit in the
// reverse order of its dependencies.
struct World {
    std::string root;
    std::string ogg;
    std::unique_ptr<cFileManager> files;
    std::unique_ptr<SoundManager> manager;
    std::vector<iSound*> sounds;
    iMusic* quiet = nullptr;  // plays at its pace: refills about once a second
    iMusic* fast = nullptr;   // played fast, for the refill case
    std::unique_ptr<iSoundManager::NameProvider> provider;

    // Every request gets the same name, so both music streams play track.ogg.
    LMH::String nextTrack() { return LMH::String("track.ogg"); }

    World() {
        // Selects the null output before any OpenAL device is opened, so no audio hardware is
        // needed.
        setenv("ALSOFT_DRIVERS", "null", 1);
        // mkdtemp rewrites the XXXXXX in place, which is why the pattern is a writable array and
        // not a literal.
        char pattern[] = "/tmp/pv_soundbench_XXXXXX";
        root = mkdtemp(pattern);
        // Home and XDG directories point inside the temporary root, so whatever is written there
        // is removed with it in the destructor.
        setenv("HOME", (root + "/home").c_str(), 1);
        setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        setenv("XDG_STATE_HOME", (root + "/state").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root + "/home/.config").c_str(), 1);
        std::filesystem::create_directories(root + "/assets/config");
        soundfiles::writeFile(root + "/assets/config/app.path", "Plattervale");
        soundfiles::writeFile(root + "/assets/config/config.ini", "[Game]\r\nlanguage = en\r\n");
        for (int i = 0; i < 4; ++i) {
            soundfiles::writeFile(root + "/assets/fx" + std::to_string(i) + ".wav",
                                  soundfiles::makeToneWav(1, 22050, 16, 0.5f, 300.0f + 100.0f * f32(i)));
        }
        // Kept in memory as well as written out, so the plain ov_read baseline decodes exactly the
        // bytes the streams play.
        ogg = soundfiles::makeToneOgg(2, 44100, 10.0f);
        soundfiles::writeFile(root + "/assets/track.ogg", ogg);
        cPlatformConfig::resetStartupConfig();
        files.reset(new cFileManager(LMH::String("fqk"), LMH::String(root.c_str())));
        manager.reset(new SoundManager(false));
        // 32 sounds over 4 files by i % 4: sounds 0, 4, 8 … use fx0.wav. Looping keeps them
        // playing through every pass; auto-delete off leaves deleting them to the destructor.
        for (int i = 0; i < 32; ++i) {
            iSound* sound = manager->createSound(LMH::String(("fx" + std::to_string(i % 4) + ".wav").c_str()));
            sound->setAutoDelete(false);
            sound->setLooping(true);
            sound->play();
            sounds.push_back(sound);
        }
        // One provider serves both streams; it is kept alive in the fixture for as long as the
        // streams exist.
        provider.reset(makeDelegate(this, &World::nextTrack));
        quiet = manager->createMusic(provider.get());
        fast = manager->createMusic(provider.get());
        // Pitch 8 makes the fast source play through its queued buffers eight times faster, so a
        // processed buffer is ready soon after each pass.
        alSourcef(static_cast<Music*>(fast)->getSource(), AL_PITCH, 8.0f);
        quiet->play();
        fast->play();
    }
    ~World() {
        // Streams and sounds go first, then the manager, then the file manager, and the temporary
        // directory last.
        delete quiet;
        delete fast;
        for (iSound* sound : sounds) delete sound;
        manager.reset();
        files.reset();
        std::filesystem::remove_all(root);
    }

    // Buffers the source has finished playing and that are waiting to be refilled; 0 means the
    // next pass has nothing to refill for this stream.
    static ALint processed(iMusic* music) {
        ALint count = 0;
        alGetSourcei(static_cast<Music*>(music)->getSource(), AL_BUFFERS_PROCESSED, &count);
        return count;
    }
};

// Built on first use by whichever benchmark runs first, including the baseline that only needs its
// Ogg bytes.
World& world() {
    static World instance;
    return instance;
}

double secondsOf(const std::chrono::steady_clock::time_point& begin) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void BM_UpdatePassWithoutRefill(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        // A buffer finished meanwhile: that pass is the other case.
        while (World::processed(w.quiet) || World::processed(w.fast)) w.manager->runUpdatePass();
        // The clock starts only after the drain loop has found no processed buffer on either
        // stream.
        const auto begin = std::chrono::steady_clock::now();
        w.manager->runUpdatePass();
        // With UseManualTime only this span counts, so the untimed drain passes above stay out of
        // the result.
        state.SetIterationTime(secondsOf(begin));
    }
}
BENCHMARK(BM_UpdatePassWithoutRefill)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_UpdatePassRefillingOneSecond(benchmark::State& state) {
    World& w = world();
    int64_t refilled = 0;
    for (auto _ : state) {
        // The pending passes here keep the timed pass to the buffers that finish during the wait
        // below.
        w.manager->runUpdatePass();  // whatever is pending, untimed
        // Waits at most 5000 ms for the fast stream to finish a buffer; the unsigned subtraction
        // stays correct if the millisecond clock wraps.
        const u32 begin = hostClockMs();
        while (World::processed(w.fast) == 0 && hostClockMs() - begin < 5000) hostSleepMs(1);
        // Buffers the timed pass will refill, from both streams; blocks_per_pass divides by
        // iterations, e.g. 48 over 40 iterations gives 1.2.
        refilled += World::processed(w.fast) + World::processed(w.quiet);
        const auto start = std::chrono::steady_clock::now();
        w.manager->runUpdatePass();
        state.SetIterationTime(secondsOf(start));
    }
    state.counters["blocks_per_pass"] = benchmark::Counter(double(refilled) / double(state.iterations()));
}
// A fixed 40 iterations, since each one may sleep while waiting for playback.
BENCHMARK(BM_UpdatePassRefillingOneSecond)->UseManualTime()->Iterations(40)->Unit(benchmark::kMicrosecond);

struct Memory {
    const std::string* bytes;
    size_t at = 0;
};
size_t readMemory(void* dst, size_t size, size_t count, void* source) {
    Memory* m = static_cast<Memory*>(source);
    // Clamped to the bytes left, so at the end of the track 0 is returned.
    const size_t n = std::min(size * count, m->bytes->size() - m->at);
    std::memcpy(dst, m->bytes->data() + m->at, n);
    m->at += n;
    return n;
}
int seekMemory(void* source, ogg_int64_t offset, int whence) {
    Memory* m = static_cast<Memory*>(source);
    const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(m->at) : ogg_int64_t(m->bytes->size());
    // The target is clamped into 0..size rather than rejected: offset -5 from SEEK_SET lands on 0,
    // and past the end lands on size.
    m->at = size_t(std::max<ogg_int64_t>(0, std::min<ogg_int64_t>(base + offset, ogg_int64_t(m->bytes->size()))));
    return 0;
}
long tellMemory(void* source) { return long(static_cast<Memory*>(source)->at); }

// The baseline: one second of the same track decoded by ov_read alone, from the same bytes.
void BM_PlainOvReadOneSecond(benchmark::State& state) {
    // Reaching the bytes through world() builds the whole fixture if no other benchmark has.
    const std::string& bytes = world().ogg;
    // Sized to exactly one second, so decoding stops once the block is full.
    std::vector<char> block(kOneSecond);
    for (auto _ : state) {
        Memory memory{&bytes};
        OggVorbis_File file;
        ov_callbacks callbacks = {readMemory, seekMemory, nullptr, tellMemory};
        ov_open_callbacks(&memory, &file, nullptr, 0, callbacks);
        // Opening the file is left outside the timed span; only the decode of one second is
        // measured.
        const auto start = std::chrono::steady_clock::now();
        u32 got = 0;
        int section = 0;
        while (got < kOneSecond) {
            // Only the space left is requested, so the block never overruns; the loop stops when
            // it is full or on end of stream or error.
            const long n = ov_read(&file, block.data() + got, int(kOneSecond - got), 0, 2, 1, &section);
            if (n < 1) break;
            got += u32(n);
        }
        state.SetIterationTime(secondsOf(start));
        benchmark::DoNotOptimize(block.data());
        ov_clear(&file);
    }
}
BENCHMARK(BM_PlainOvReadOneSecond)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
