// sfxsynth: renders the game's effects and music from small text recipes into Ogg Vorbis.
// Output depends only on the inputs: fixed noise seeds, a fixed stream serial and no tags.
//
//   sfxsynth sfx <table.tsv> <out-folder>    one file per row: file, channels, rate, length, recipe
//   sfxsynth music <song.txt> <out.ogg>      a looped song from note text
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const double kPi = 3.14159265358979323846;
const int kSerial = 0x50565346;  // fixed so that the bytes do not change between runs

// Samples are interleaved, so a stereo frame is two adjacent floats, left then right; frames()
// divides by channels and assumes the sample count is a multiple of it.
struct Buffer {
    int channels = 1;
    int rate = 22050;
    std::vector<float> samples;  // interleaved
    size_t frames() const { return samples.size() / size_t(channels); }
};

// Small deterministic generator (xorshift32), independent of the C library.
struct Random {
    uint32_t state;
    // A zero state would make xorshift return zero forever, so a zero seed is swapped for a fixed
    // nonzero constant.
    explicit Random(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Dividing by 2^32 maps every 32-bit value into [0, 1); signedUnit stretches that to [-1, 1).
    double uniform() { return double(next()) / 4294967296.0; }  // [0, 1)
    double signedUnit() { return uniform() * 2.0 - 1.0; }
};

// Built on getline, so empty text gives no parts, a trailing separator adds no empty final part,
// and two separators in a row give an empty part.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

std::string trim(const std::string& text) {
    const size_t b = text.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::string();
    const size_t e = text.find_last_not_of(" \t\r\n");
    return text.substr(b, e - b + 1);
}

// std::stod throws on an empty or non-numeric part, so "0,,1" aborts the run with main's error
// message.
std::vector<double> numbers(const std::string& text) {
    std::vector<double> values;
    for (const std::string& p : split(text, ',')) values.push_back(std::stod(p));
    return values;
}

// ---- one voice ----

struct Voice {
    std::string wave = "sine";  // sine, square, triangle, saw, noise, claps
    // f0 and f1 are the start and end of an exponential sweep across the note's duration; equal
    // values give a steady pitch.
    double f0 = 440.0, f1 = 440.0;
    // Seconds; the release runs past start + duration, so a voice sounds for duration + release.
    double start = 0.0, duration = 0.1;
    double attack = 0.005, decay = 0.05, sustain = 0.7, release = 0.05;
    double amp = 0.5;
    double pan = 0.0;  // -1 left .. 1 right (stereo only)
    double vibRate = 0.0, vibDepth = 0.0;  // Hz, fraction of the frequency
    double duty = 0.5;
    double lowpass = 0.0, highpass = 0.0;  // Hz; 0 = off
    double density = 12.0;                 // claps per second
    uint32_t seed = 1;
};

// "wave key=value ..." e.g. "square f=440:880 t=0,0.2 env=0.01,0.05,0.6,0.1 amp=0.4".
Voice parseVoice(const std::string& text) {
    std::istringstream in(text);
    Voice v;
    in >> v.wave;
    std::string item;
    while (in >> item) {
        const size_t eq = item.find('=');
        if (eq == std::string::npos) throw std::runtime_error("bad recipe item '" + item + "'");
        const std::string key = item.substr(0, eq), value = item.substr(eq + 1);
        if (key == "f") {
            const std::vector<std::string> f = split(value, ':');
            // "f=440:880" sweeps 440 to 880 Hz; "f=440" sets both ends, so there is no sweep.
            v.f0 = v.f1 = std::stod(f[0]);
            if (f.size() > 1) v.f1 = std::stod(f[1]);
        } else if (key == "t") {
            const std::vector<double> t = numbers(value);
            // at() throws std::out_of_range when fewer values are given than the key needs, e.g.
            // "t=0.1".
            v.start = t.at(0);
            v.duration = t.at(1);
        } else if (key == "env") {
            const std::vector<double> e = numbers(value);
            v.attack = e.at(0), v.decay = e.at(1), v.sustain = e.at(2), v.release = e.at(3);
        } else if (key == "amp") v.amp = std::stod(value);
        else if (key == "pan") v.pan = std::stod(value);
        else if (key == "vib") {
            const std::vector<double> e = numbers(value);
            v.vibRate = e.at(0), v.vibDepth = e.at(1);
        } else if (key == "duty") v.duty = std::stod(value);
        else if (key == "lp") v.lowpass = std::stod(value);
        else if (key == "hp") v.highpass = std::stod(value);
        else if (key == "density") v.density = std::stod(value);
        else if (key == "seed") v.seed = uint32_t(std::stoul(value));
        else throw std::runtime_error("unknown recipe key '" + key + "'");
    }
    // The wave name is checked only after every key has parsed, so a bad key is reported before a
    // bad wave.
    const char* waves[] = {"sine", "square", "triangle", "saw", "noise", "claps"};
    if (std::find(std::begin(waves), std::end(waves), v.wave) == std::end(waves)) {
        throw std::runtime_error("unknown wave '" + v.wave + "'");
    }
    return v;
}

// ADSR: attack, decay to sustain over the note's duration, then release after it.
double envelope(const Voice& v, double t) {
    // Example with attack 0.01, decay 0.05, sustain 0.6: at t = 0.035 the decay branch gives 1 -
    // 0.4 * 0.025 / 0.05 = 0.8.
    if (t < 0.0) return 0.0;
    if (t < v.duration) {
        if (t < v.attack) return t / v.attack;
        if (t < v.attack + v.decay) return 1.0 - (1.0 - v.sustain) * (t - v.attack) / v.decay;
        return v.sustain;
    }
    // Release from the level reached at the end of the note.
    double level = v.sustain;
    // A note that ends during attack or decay releases from the level it actually reached, not
    // from sustain; duration 0.005 with attack 0.01 releases from 0.5.
    if (v.duration < v.attack) level = v.duration / v.attack;
    else if (v.duration < v.attack + v.decay) level = 1.0 - (1.0 - v.sustain) * (v.duration - v.attack) / v.decay;
    const double r = t - v.duration;
    // Linear fade from that level to zero over the release time, then silence.
    return r >= v.release ? 0.0 : level * (1.0 - r / v.release);
}

// Adds the voice into the buffer; frames past the end wrap to the start when wrap is set, so
// looped files join without a click.
void render(const Voice& v, Buffer& out, bool wrap) {
    const double rate = out.rate;
    const size_t total = out.frames();
    const size_t first = size_t(std::llround(v.start * rate));
    // The note plus its release, rounded up: duration 0.2 and release 0.05 at 22050 Hz give
    // ceil(5512.5) = 5513 frames.
    const size_t count = size_t(std::ceil((v.duration + v.release) * rate));
    Random random(v.seed);
    double phase = 0.0, low = 0.0, high = 0.0, prevIn = 0.0;
    // Coefficient of a one-pole low-pass; the 1.0 when off is never used because the filter step
    // is skipped.
    const double lowAlpha = v.lowpass > 0.0 ? 1.0 - std::exp(-2.0 * kPi * v.lowpass / rate) : 1.0;
    // Coefficient of a one-pole high-pass, applied in the difference form below.
    const double highAlpha = v.highpass > 0.0 ? rate / (rate + 2.0 * kPi * v.highpass) : 1.0;
    double clap = 0.0;  // decaying burst level for claps
    // Equal-power panning: pan 0 gives about 0.707 on both sides, pan 1 gives 0 left and 1 right.
    const double left = std::sqrt(0.5 * (1.0 - v.pan)), right = std::sqrt(0.5 * (1.0 + v.pan));
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / rate;
        // The sweep fraction stops at 1 once the note ends, so the release holds f1; the 1e-6
        // floor avoids dividing by a zero duration.
        const double sweep = std::min(1.0, t / std::max(v.duration, 1e-6));
        // Geometric interpolation: 440 to 880 Hz is about 622 Hz halfway, since 440 * 2^0.5 ≈ 622.
        double freq = v.f0 * std::pow(v.f1 / v.f0, sweep);
        if (v.vibRate > 0.0) freq *= 1.0 + v.vibDepth * std::sin(2.0 * kPi * v.vibRate * t);
        // Phase is kept in cycles and wrapped into [0, 1), so the waveform stays continuous while
        // the frequency changes.
        phase += freq / rate;
        phase -= std::floor(phase);
        double s = 0.0;
        if (v.wave == "sine") s = std::sin(2.0 * kPi * phase);
        else if (v.wave == "square") s = phase < v.duty ? 1.0 : -1.0;
        else if (v.wave == "triangle") s = 4.0 * std::fabs(phase - 0.5) - 1.0;
        else if (v.wave == "saw") s = 2.0 * phase - 1.0;
        else if (v.wave == "noise") s = random.signedUnit();
        else {  // claps: random short noise bursts
            // A burst starts with probability density / rate per frame, which averages density
            // bursts per second; each starts at a random level in [0.6, 1.0).
            if (random.uniform() < v.density / rate) clap = 0.6 + 0.4 * random.uniform();
            // Decays each frame by exp(-1 / (0.012 * rate)), a 12 ms time constant at any sample
            // rate.
            clap *= std::exp(-1.0 / (0.012 * rate));
            s = clap * random.signedUnit();
        }
        if (v.lowpass > 0.0) {
            low += lowAlpha * (s - low);
            s = low;
        }
        if (v.highpass > 0.0) {
            high = highAlpha * (high + s - prevIn);
            prevIn = s;
            s = high;
        }
        // The envelope is evaluated at time since the voice's own start, so each voice keeps its
        // own ADSR shape.
        const double value = s * v.amp * envelope(v, t);
        size_t frame = first + i;
        if (frame >= total) {
            // Without wrap the tail past the buffer is dropped; the total == 0 test keeps the
            // modulo below from dividing by zero.
            if (!wrap || total == 0) break;
            // With wrap, e.g. total 22050 and frame 22100, the sample lands at frame 50.
            frame %= total;
        }
        // Voices are summed rather than overwritten, so overlapping voices mix and the result can
        // exceed 1 until normalise scales it.
        if (out.channels == 1) out.samples[frame] += float(value);
        else {
            out.samples[2 * frame] += float(value * left);
            out.samples[2 * frame + 1] += float(value * right);
        }
    }
}

// Scales to the peak so every file uses the same headroom; the ini volume sets loudness.
void normalise(Buffer& buffer, double peak) {
    float highest = 0.0f;
    // Example: a highest magnitude of 2.0 with peak 0.85 gives scale 0.425.
    for (float s : buffer.samples) highest = std::max(highest, std::fabs(s));
    // An empty or all-zero buffer throws instead of dividing by zero.
    if (highest <= 0.0f) throw std::runtime_error("silent output");
    const float scale = float(peak / highest);
    for (float& s : buffer.samples) s *= scale;
}

void writeOgg(const Buffer& buffer, float quality, const std::string& path) {
    vorbis_info info;
    vorbis_info_init(&info);
    // quality is Vorbis VBR quality, with 0.3 for effects and 0.4 for music.
    if (vorbis_encode_init_vbr(&info, buffer.channels, buffer.rate, quality) != 0) {
        throw std::runtime_error("vorbis encoder refused the format");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // With a fixed stream serial and an empty comment header, the bytes depend only on the samples
    // and settings.
    ogg_stream_init(&stream, kSerial);

    std::string bytes;
    ogg_page page;
    ogg_packet header, headerComment, headerCode;
    // The three header packets go into the stream first, and the flush puts them on their own
    // pages ahead of any audio page.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    while (ogg_stream_flush(&stream, &page)) {
        bytes.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
        bytes.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
    }
    // Pulls every complete block out of the analyser, encodes it, and appends each finished page;
    // it runs after each chunk and once more after end of stream.
    auto drain = [&]() {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) {
                    bytes.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
                    bytes.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
                }
            }
        }
    };
    const size_t frames = buffer.frames();
    const size_t chunk = 4096;
    const size_t channels = size_t(buffer.channels);
    // Samples are fed in chunks of 4096 frames, de-interleaved into one array per channel and
    // clamped to [-1, 1].
    for (size_t at = 0; at < frames; at += chunk) {
        const size_t n = std::min(chunk, frames - at);
        float** in = vorbis_analysis_buffer(&dsp, int(n));
        for (size_t i = 0; i < n; ++i) {
            for (size_t c = 0; c < channels; ++c) {
                in[c][i] = std::max(-1.0f, std::min(1.0f, buffer.samples[(at + i) * channels + c]));
            }
        }
        vorbis_analysis_wrote(&dsp, int(n));
        drain();
    }
    // Writing zero frames marks end of stream, so the last drain emits the final packets and the
    // flush below writes the last partial page.
    vorbis_analysis_wrote(&dsp, 0);  // end of stream
    drain();
    while (ogg_stream_flush(&stream, &page)) {
        bytes.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
        bytes.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
    }
    // Encoder state is released in reverse order of setup, stream first and info last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);

    // The file is opened only after encoding ends, so an encoder refusal never creates the output
    // file.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

// ---- effects ----

// Columns: file, channels, rate, length (s; "loop:<s>" wraps the tail), recipe (voices joined
// by " | "). Lines starting with "//" or "#" and blank lines are skipped.
int runEffects(const std::string& table, const std::string& folder) {
    // Rows are handled in order, and any bad row throws and ends the run; files already written
    // stay.
    std::ifstream in(table);
    if (!in) throw std::runtime_error("cannot read " + table);
    std::string line;
    int made = 0;
    while (std::getline(in, line)) {
        // The blank test comes first, so line[0] is only read on a line that is not empty.
        if (trim(line).empty() || line.rfind("//", 0) == 0 || line[0] == '#') continue;
        const std::vector<std::string> cells = split(line, '\t');
        if (cells.size() < 5) throw std::runtime_error("short row: " + line);
        // The header row is recognised only after the five-cell check, so a short header row still
        // throws.
        if (cells[0] == "file") continue;  // header
        Buffer buffer;
        buffer.channels = std::stoi(cells[1]);
        buffer.rate = std::stoi(cells[2]);
        std::string length = cells[3];
        // "loop:1.5" sets wrap and leaves a length of 1.5 s; a plain "1.5" does not wrap.
        const bool wrap = length.rfind("loop:", 0) == 0;
        if (wrap) length = length.substr(5);
        // Example: 1.5 s at 22050 Hz in stereo is 33075 frames, which is 66150 zeroed samples.
        buffer.samples.assign(size_t(std::llround(std::stod(length) * buffer.rate)) * size_t(buffer.channels), 0.0f);
        for (const std::string& voice : split(cells[4], '|')) {
            // Voices are split on '|' and trimmed, so spaces around the separator are allowed and
            // empty voices are skipped.
            if (!trim(voice).empty()) render(parseVoice(trim(voice)), buffer, wrap);
        }
        // Each effect is scaled to the same 0.85 peak and named after the first cell plus ".ogg"
        // in the output folder.
        normalise(buffer, 0.85);
        writeOgg(buffer, 0.3f, folder + "/" + cells[0] + ".ogg");
        ++made;
    }
    std::printf("sfxsynth: %d effects\n", made);
    return 0;
}

// ---- music ----

// Note name ("C4", "F#3", "Bb5") to Hz; "r" is a rest (0).
double noteFrequency(const std::string& name) {
    // Example: "F#3" gives semitone 5 + 1 = 6, MIDI 12 * 4 + 6 = 54, and 440 * 2^(-15/12) ≈ 185
    // Hz; "A4" is MIDI 69, which is 440 Hz.
    if (name == "r") return 0.0;
    static const std::map<char, int> base = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    const auto found = base.find(name.at(0));
    if (found == base.end()) throw std::runtime_error("bad note '" + name + "'");
    int semitone = found->second;
    size_t at = 1;
    if (at < name.size() && name[at] == '#') ++semitone, ++at;
    else if (at < name.size() && name[at] == 'b') --semitone, ++at;
    // std::stoi throws when the octave is missing, as in "C" or "C#".
    const int octave = std::stoi(name.substr(at));
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

struct Track {
    std::string kind;  // "voice" or "drum"
    std::string recipe;  // voice settings without f= and t=
    // Durations are in beats, e.g. {"E4", 0.5} is half a beat; a rest still advances time.
    std::vector<std::pair<std::string, double>> notes;  // name, beats
    std::string steps;  // drum: one char per quarter beat, 'x' hit, '.' rest
};

// Song text:
//   tempo <bpm>
//   repeat <n>
//   voice <name> <wave> key=value ...        settings of a melodic track
//   notes <name> C4:1 E4:0.5 r:0.5 ...       appended to the track (beats)
//   drum <name> <wave> key=value ...         a percussive track (hits use the settings' t= length)
//   steps <name> x...x...                    appended; one char per sixteenth
int runMusic(const std::string& songPath, const std::string& outPath) {
    std::ifstream in(songPath);
    if (!in) throw std::runtime_error("cannot read " + songPath);
    double tempo = 100.0;
    int repeat = 1;
    std::vector<std::string> order;
    std::map<std::string, Track> tracks;
    std::string line;
    while (std::getline(in, line)) {
        // "//" anywhere on a line cuts off the rest of it.
        const size_t comment = line.find("//");
        if (comment != std::string::npos) line.erase(comment);
        line = trim(line);
        if (line.empty()) continue;
        std::istringstream words(line);
        std::string command, name;
        words >> command;
        if (command == "tempo") words >> tempo;
        else if (command == "repeat") words >> repeat;
        else if (command == "voice" || command == "drum") {
            words >> name;
            std::string rest;
            std::getline(words, rest);
            // order keeps each track's first declaration; a repeated declaration replaces kind and
            // recipe but keeps its notes, steps and place.
            if (!tracks.count(name)) order.push_back(name);
            tracks[name].kind = command;
            tracks[name].recipe = trim(rest);
        } else if (command == "notes") {
            words >> name;
            std::string note;
            while (words >> note) {
                const size_t colon = note.find(':');
                if (colon == std::string::npos) throw std::runtime_error("note without length: " + note);
                // tracks.at throws when notes or steps come before the track is declared.
                tracks.at(name).notes.emplace_back(note.substr(0, colon), std::stod(note.substr(colon + 1)));
            }
        } else if (command == "steps") {
            words >> name;
            std::string s;
            while (words >> s) tracks.at(name).steps += s;
        } else throw std::runtime_error("unknown song line: " + line);
    }
    // Seconds per beat: tempo 120 gives 0.5 s.
    const double beat = 60.0 / tempo;
    double patternBeats = 0.0;
    for (const auto& entry : tracks) {
        double beats = 0.0;
        for (const auto& note : entry.second.notes) beats += note.second;
        // The pattern is as long as the longest track, counted in note beats or in steps / 4; 32
        // steps make 8 beats.
        beats = std::max(beats, entry.second.steps.size() / 4.0);
        patternBeats = std::max(patternBeats, beats);
    }
    Buffer buffer;
    buffer.channels = 2;
    buffer.rate = 44100;
    const double length = patternBeats * beat * repeat;
    buffer.samples.assign(size_t(std::llround(length * buffer.rate)) * 2, 0.0f);
    for (const std::string& name : order) {
        const Track& track = tracks.at(name);
        // Each track's recipe is parsed once; melodic notes override its f and t, while drum hits
        // keep its f and take their length from its t.
        const Voice settings = parseVoice(track.recipe);
        for (int r = 0; r < repeat; ++r) {
            const double offset = r * patternBeats * beat;
            if (track.kind == "voice") {
                double at = 0.0;
                for (const auto& note : track.notes) {
                    const double f = noteFrequency(note.first);
                    if (f > 0.0) {
                        Voice v = settings;
                        v.f0 = v.f1 = f;
                        v.start = offset + at * beat;
                        // Each note is shortened by half its release so the tail overlaps the next
                        // note less, with 0.02 s as the floor: 1 beat of 0.5 s with release 0.1
                        // gives 0.45 s.
                        v.duration = std::max(0.02, note.second * beat - v.release * 0.5);
                        // Wrapping folds tails that run past the song's end back to its start, so
                        // the loop joins smoothly.
                        render(v, buffer, true);
                    }
                    at += note.second;
                }
                // A shorter track loops within the pattern.
                if (at > 0.0 && at < patternBeats) {
                    for (double extra = at; extra < patternBeats; extra += at) {
                        double inner = 0.0;
                        for (const auto& note : track.notes) {
                            const double f = noteFrequency(note.first);
                            if (f > 0.0 && extra + inner < patternBeats) {
                                Voice v = settings;
                                v.f0 = v.f1 = f;
                                v.start = offset + (extra + inner) * beat;
                                v.duration = std::max(0.02, note.second * beat - v.release * 0.5);
                                render(v, buffer, true);
                            }
                            inner += note.second;
                        }
                    }
                }
            } else {
                // Drum steps are quarter beats, so an 8-beat pattern has 32 steps, and a shorter
                // step string repeats through the modulo.
                const size_t total = size_t(std::llround(patternBeats * 4.0));
                for (size_t s = 0; s < total && !track.steps.empty(); ++s) {
                    if (track.steps[s % track.steps.size()] != 'x') continue;
                    Voice v = settings;
                    v.start = offset + s * beat / 4.0;
                    // Each hit gets its own seed, so noise and clap hits vary: seed 1 in repeat 1
                    // at step 5 becomes 1006.
                    v.seed = settings.seed + uint32_t(r * 1000 + s);
                    render(v, buffer, true);
                }
            }
        }
    }
    // Music is always stereo at 44100 Hz and is scaled to a 0.8 peak before encoding.
    normalise(buffer, 0.8);
    writeOgg(buffer, 0.4f, outPath);
    std::printf("sfxsynth: %s %.1f s\n", outPath.c_str(), length);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Both modes take exactly three arguments; usage errors exit with 2 and thrown errors with 1.
    if (argc != 4) {
        std::fprintf(stderr, "usage: sfxsynth sfx <table.tsv> <out-folder> | sfxsynth music <song.txt> <out.ogg>\n");
        return 2;
    }
    try {
        const std::string mode = argv[1];
        if (mode == "sfx") return runEffects(argv[2], argv[3]);
        if (mode == "music") return runMusic(argv[2], argv[3]);
        std::fprintf(stderr, "sfxsynth: unknown mode '%s'\n", argv[1]);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sfxsynth: %s\n", e.what());
        return 1;
    }
}
