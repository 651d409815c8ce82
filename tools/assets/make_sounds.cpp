// Synthesises the game's sound effects and writes them as 16-bit mono WAV
// files into the folder named on the command line.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {
constexpr int sampleRate = 44100;
// Every sound peaks at -3 dBFS.
const double peakLevel = std::pow(10.0, -3.0 / 20.0);

struct Partial {
    double ratio;
    double amplitude;
};

struct Note {
    double start;      // seconds from the sound's start
    double frequency;  // Hz at the attack
    double length;     // seconds, a short release included
    double decay;      // time constant of the exponential decay, seconds
    double gain = 1.0;
    std::vector<Partial> partials = {{1.0, 1.0}};
    double glideTo = 0.0;  // Hz reached after glideTime; 0 keeps the pitch
    double glideTime = 0.0;
    double attack = 0.004;
};

using Samples = std::vector<double>;

std::size_t toSamples(double seconds)
{
    return static_cast<std::size_t>(std::lround(seconds * sampleRate));
}

// Raised-cosine ramp from 0 to 1 over `ramp` seconds.
double ramp(double t, double rampLength)
{
    if (t >= rampLength)
        return 1.0;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * std::max(t, 0.0) / rampLength);
}

void addNote(Samples& out, const Note& note)
{
    constexpr double release = 0.015;
    const std::size_t first = toSamples(note.start);
    const std::size_t count = toSamples(note.length);
    if (out.size() < first + count)
        out.resize(first + count, 0.0);

    double phase = 0.0;  // in cycles of the fundamental, so that glides stay smooth
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        double frequency = note.frequency;
        if (note.glideTo > 0.0) {
            const double k = std::min(t / note.glideTime, 1.0);
            frequency = note.frequency * std::pow(note.glideTo / note.frequency, k);
        }
        double value = 0.0;
        for (const Partial& p : note.partials) {
            // Upper partials die away faster, as on struck bars and bells.
            value += p.amplitude * std::exp(-t * (p.ratio - 1.0) * 6.0) *
                     std::sin(2.0 * std::numbers::pi * p.ratio * phase);
        }
        const double envelope = ramp(t, note.attack) * std::exp(-t / note.decay) *
                                ramp(note.length - t, release);
        out[first + i] += note.gain * envelope * value;
        phase += frequency / sampleRate;
    }
}

// A soft burst of low-passed noise, for the edge of a tick.
void addNoiseBurst(Samples& out, double length, double decay, double gain)
{
    std::uint32_t seed = 12345;
    double smooth = 0.0;
    const std::size_t count = toSamples(length);
    if (out.size() < count)
        out.resize(count, 0.0);
    for (std::size_t i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double white = static_cast<double>(seed >> 8) / (1u << 24) * 2.0 - 1.0;
        smooth += 0.35 * (white - smooth);
        const double t = static_cast<double>(i) / sampleRate;
        out[i] += gain * ramp(t, 0.0005) * std::exp(-t / decay) * smooth;
    }
}

// Fades both ends so that no sound starts or stops with a click, then scales
// the whole sound to the common peak level.
void finish(Samples& samples, double fadeIn, double fadeOut)
{
    const double total = static_cast<double>(samples.size()) / sampleRate;
    double peak = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        samples[i] *= ramp(t, fadeIn) * ramp(total - t - 1.0 / sampleRate, fadeOut);
        peak = std::max(peak, std::abs(samples[i]));
    }
    if (peak > 0.0)
        for (double& s : samples)
            s *= peakLevel / peak;
}

bool writeWav(const std::string& path, const Samples& samples)
{
    std::ofstream file(path, std::ios::binary);
    const auto put = [&file](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file.put(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    file.write("RIFF", 4);
    put(36 + dataBytes, 4);
    file.write("WAVEfmt ", 8);
    put(16, 4);              // size of the format block
    put(1, 2);               // PCM
    put(1, 2);               // mono
    put(sampleRate, 4);
    put(sampleRate * 2, 4);  // bytes per second
    put(2, 2);               // bytes per frame
    put(16, 2);              // bits per sample
    file.write("data", 4);
    put(dataBytes, 4);
    for (double s : samples) {
        const long value = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(value)), 2);
    }
    return static_cast<bool>(file);
}

// Equal-tempered pitches used below.
constexpr double Eb4 = 311.13, G4 = 392.00, C5 = 523.25, E5 = 659.26, G5 = 783.99,
                 C6 = 1046.50, G6 = 1567.98;

Samples tick()
{
    Samples s;
    addNote(s, {.start = 0, .frequency = 1750, .length = 0.05, .decay = 0.006,
                .partials = {{1.0, 1.0}, {2.7, 0.2}}, .attack = 0.0008});
    addNote(s, {.start = 0, .frequency = 540, .length = 0.05, .decay = 0.010, .gain = 0.6,
                .attack = 0.0015});
    addNoiseBurst(s, 0.05, 0.002, 0.25);
    finish(s, 0.0005, 0.01);
    return s;
}

Samples blip()
{
    Samples s;
    addNote(s, {.start = 0, .frequency = 880, .length = 0.12, .decay = 0.05,
                .partials = {{1.0, 1.0}, {2.0, 0.12}}, .glideTo = 1320, .glideTime = 0.05,
                .attack = 0.003});
    finish(s, 0.002, 0.02);
    return s;
}

// Bell-like partials for the right-answer chimes.
const std::vector<Partial> bell{{1.0, 1.0}, {2.0, 0.3}, {3.0, 0.1}, {4.2, 0.05}};
const std::vector<Partial> bar{{1.0, 1.0}, {3.9, 0.22}, {9.2, 0.04}};

Samples rightChime()
{
    Samples s;
    addNote(s, {.start = 0.00, .frequency = C6, .length = 0.30, .decay = 0.14, .gain = 0.8,
                .partials = bell});
    addNote(s, {.start = 0.11, .frequency = G6, .length = 0.34, .decay = 0.18, .partials = bell});
    finish(s, 0.002, 0.03);
    return s;
}

Samples rightArpeggio()
{
    Samples s;
    const double notes[] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        addNote(s, {.start = 0.07 * i, .frequency = notes[i], .length = last ? 0.34 : 0.20,
                    .decay = last ? 0.16 : 0.09, .gain = last ? 1.0 : 0.85, .partials = bar,
                    .attack = 0.003});
    }
    finish(s, 0.002, 0.03);
    return s;
}

Samples wrongBonk()
{
    Samples s;
    addNote(s, {.start = 0, .frequency = 200, .length = 0.30, .decay = 0.08,
                .partials = {{1.0, 1.0}, {2.0, 0.35}, {3.0, 0.1}}, .glideTo = 125,
                .glideTime = 0.07, .attack = 0.005});
    finish(s, 0.003, 0.03);
    return s;
}

Samples wrongFall()
{
    Samples s;
    // Odd partials: a soft, hollow tone.
    const std::vector<Partial> hollow{{1.0, 1.0}, {3.0, 0.2}, {5.0, 0.06}};
    addNote(s, {.start = 0.00, .frequency = G4, .length = 0.19, .decay = 0.12, .partials = hollow,
                .attack = 0.008});
    addNote(s, {.start = 0.18, .frequency = Eb4, .length = 0.32, .decay = 0.14,
                .partials = hollow, .attack = 0.008});
    finish(s, 0.004, 0.04);
    return s;
}
}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const struct {
        const char* name;
        Samples (*make)();
    } sounds[] = {
        {"click.wav", tick},          {"select.wav", blip},      {"acerto1.wav", rightChime},
        {"acerto2.wav", rightArpeggio}, {"erro1.wav", wrongBonk}, {"erro2.wav", wrongFall},
    };
    for (const auto& sound : sounds) {
        const std::string path = folder + "/" + sound.name;
        if (!writeWav(path, sound.make())) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
