/*
 * Synthesises each clip by mixing simple voices into one float buffer. A clip method makes a Track
 * of fixed length, adds notes, kicks and noise at times given in seconds, then calls Finish, which
 * scales the mix to a chosen peak and hands the samples over. Voices only add to the buffer, so
 * overlapping ones sum, and Finish has to come last. No clock or outside random source is
 * involved, so the same sample rate gives the same clip again.
 */
#include "platform/sdl/SynthClips.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace zt {

namespace {

constexpr double kTwoPi = 6.283185307179586;

enum class Wave { Square, Triangle, Sine };

// attack, decay and release are in seconds; sustain is the level, from 0 to 1, held between decay
// and release.
struct Envelope {
    double attack, decay, sustain, release;
};

// Truncates to whole frames: 0.035 s at 44100 Hz gives 1543. Written as !(f > 0), the test turns
// NaN into 0 as well as negatives, and the cap keeps the cast in range.
std::size_t Frames(double seconds, int rate) {
    const double f = seconds * static_cast<double>(rate);
    if (!(f > 0)) return 0;
    if (f > 1e9) return static_cast<std::size_t>(1e9);
    return static_cast<std::size_t>(f);
}

// Equal temperament around note 69 at 440 Hz: twelve notes up doubles the pitch, so 81 gives 880
// Hz.
double MidiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

double Osc(Wave w, double phase, double duty) {
    switch (w) {
        case Wave::Square: return phase < duty ? 1.0 : -1.0;
        case Wave::Triangle: return 4.0 * std::fabs(phase - 0.5) - 1.0;
        case Wave::Sine: return std::sin(kTwoPi * phase);
    }
    return 0.0;
}

// The release falls inside the note's length, so a note never spills past
// its slot and a loop can wrap without a click.
double EnvelopeAt(const Envelope& e, double t, double dur) {
    double v;
    if (t < e.attack) v = t / e.attack;
    else if (t < e.attack + e.decay) v = 1.0 - (1.0 - e.sustain) * (t - e.attack) / e.decay;
    else v = e.sustain;
    const double tail = dur - t;
    // The release scales v instead of replacing it, so it may overlap the attack and decay.
    // Click's 0.02 s note has a release as long as itself: halfway through, the sustain of 0.15 is
    // halved to 0.075.
    if (tail < e.release) v *= std::max(0.0, tail / e.release);
    return v;
}

struct Track {
    int rate;
    std::vector<float> buf;

    Track(int sampleRate, double seconds) : rate(sampleRate), buf(Frames(seconds, sampleRate), 0.0f) {}

    void Note(double start, double dur, int midi, Wave w, double amp, const Envelope& env, double duty = 0.5) {
        const std::size_t s0 = Frames(start, rate);
        const std::size_t n = Frames(dur, rate);
        const double hz = MidiHz(midi);
        // Frames past the end of the buffer are dropped, so a late note is cut off and never
        // writes out of bounds.
        for (std::size_t i = 0; i < n && s0 + i < buf.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            const double phase = std::fmod(hz * t, 1.0);
            buf[s0 + i] += static_cast<float>(Osc(w, phase, duty) * amp * EnvelopeAt(env, t, dur));
        }
    }

    // Pitch-dropping sine thump.
    void Kick(double start, double amp) {
        const std::size_t s0 = Frames(start, rate);
        const std::size_t n = Frames(0.15, rate);
        double phase = 0;
        for (std::size_t i = 0; i < n && s0 + i < buf.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            const double hz = 50.0 + 110.0 * std::exp(-t / 0.03);
            // The pitch falls from 160 Hz towards 50 Hz, so phase is summed frame by frame; hz * t
            // would apply the current pitch to all the time already played and bend the sweep.
            phase += hz / rate;
            // The linear factor brings the exponential fade to zero at 0.15 s, where the loop
            // stops, so the cut makes no click.
            const double env = std::exp(-t / 0.05) * (1.0 - t / 0.15);
            buf[s0 + i] += static_cast<float>(std::sin(kTwoPi * phase) * amp * env);
        }
    }

    // Short burst of deterministic noise.
    void Noise(double start, double dur, double amp, double tau, std::uint32_t& seed) {
        const std::size_t s0 = Frames(start, rate);
        const std::size_t n = Frames(dur, rate);
        for (std::size_t i = 0; i < n && s0 + i < buf.size(); ++i) {
            // Unsigned arithmetic wraps at 32 bits by definition. The caller owns the seed and it
            // carries on from burst to burst, so successive hats differ while the whole clip stays
            // repeatable.
            seed = seed * 1664525u + 1013904223u;
            // The upper 24 bits become a value from -1 to just under 1.
            const double r = static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
            const double t = static_cast<double>(i) / rate;
            const double env = std::exp(-t / tau) * (1.0 - t / dur);
            buf[s0 + i] += static_cast<float>(r * amp * env);
        }
    }

    // Scales the loudest sample to peak, so the amp values in a clip matter only relative to one
    // another. A silent buffer is left alone, which avoids dividing by zero. The samples are moved
    // out, leaving the track spent.
    AudioClip Finish(float peak) {
        float m = 0;
        for (float s : buf) m = std::max(m, std::fabs(s));
        if (m > 0)
            for (float& s : buf) s *= peak / m;
        AudioClip c;
        c.sampleRate = rate;
        c.samples = std::move(buf);
        return c;
    }
};

// A rate of 0 becomes 8000. The clip reports the clamped rate, which may differ from the one asked
// for.
int SafeRate(int rate) { return std::clamp(rate, 8000, 192000); }

}  // namespace

AudioClip SynthClips::Click(int sampleRate) {
    Track t(SafeRate(sampleRate), 0.035);
    const Envelope env{0.001, 0.008, 0.15, 0.02};
    t.Note(0, 0.035, 98, Wave::Sine, 0.8, env);    // ~2.35 kHz
    t.Note(0, 0.02, 86, Wave::Square, 0.15, env);  // a little bite
    return t.Finish(0.8f);
}

AudioClip SynthClips::LevelUp(int sampleRate) {
    Track t(SafeRate(sampleRate), 1.05);
    const Envelope step{0.005, 0.05, 0.6, 0.03};
    const int run[] = {72, 76, 79, 84};  // C E G C, rising
    for (int i = 0; i < 4; ++i) {
        // Notes start 0.09 s apart but last 0.12 s, so each one's 0.03 s release lies under the
        // start of the next.
        t.Note(i * 0.09, 0.12, run[i], Wave::Square, 0.22, step);
        t.Note(i * 0.09, 0.12, run[i] - 12, Wave::Triangle, 0.2, step);
    }
    const Envelope hold{0.01, 0.25, 0.45, 0.3};
    // The closing chord starts as the last rising note releases and ends at 1.03 s, inside the
    // 1.05 s buffer.
    for (int n : {84, 88, 91}) t.Note(0.38, 0.65, n, Wave::Square, 0.12, hold, 0.25);
    t.Note(0.38, 0.65, 60, Wave::Triangle, 0.25, hold);
    return t.Finish(0.85f);
}

AudioClip SynthClips::MusicRoom(int sampleRate) {
    // 90 bpm, four bars of C - Am - F - G: a slow triangle tune over a soft
    // square bass and a quiet arpeggio.
    const double beat = 60.0 / 90.0;
    Track t(SafeRate(sampleRate), 16 * beat);
    struct N {
        double at, len;
        int midi;
    };
    const N melody[] = {{0, 1, 76},  {1, 1, 79},  {2, 1, 81},  {3, 1, 79},  {4, 2, 76},  {6, 1, 72},
                        {7, 1, 74},  {8, 1, 81},  {9, 1, 79},  {10, 1, 77}, {11, 1, 76}, {12, 2, 74},
                        {14, 1, 71}, {15, 1, 67}};
    const Envelope lead{0.02, 0.2, 0.55, 0.15};
    // Positions and lengths in the table are in beats. Playing 95% of the length leaves a small
    // gap, so repeated pitches are heard as separate notes.
    for (const N& n : melody) t.Note(n.at * beat, n.len * beat * 0.95, n.midi, Wave::Triangle, 0.32, lead);

    const int roots[] = {48, 45, 41, 43};
    const int chords[4][4] = {{60, 64, 67, 72}, {57, 60, 64, 69}, {53, 57, 60, 65}, {55, 59, 62, 67}};
    const int arp[] = {0, 1, 2, 3, 2, 1, 2, 1};
    const Envelope bass{0.01, 0.3, 0.5, 0.12};
    const Envelope soft{0.01, 0.1, 0.4, 0.08};
    for (int bar = 0; bar < 4; ++bar) {
        const double b0 = bar * 4 * beat;
        t.Note(b0, 2 * beat * 0.95, roots[bar], Wave::Square, 0.1, bass);
        // Seven semitones up, the fifth of the root, for the second half of the bar.
        t.Note(b0 + 2 * beat, 2 * beat * 0.95, roots[bar] + 7, Wave::Square, 0.1, bass);
        for (int e = 0; e < 8; ++e)
            t.Note(b0 + e * beat * 0.5, beat * 0.45, chords[bar][arp[e]], Wave::Triangle, 0.09, soft);
    }
    return t.Finish(0.8f);
}

AudioClip SynthClips::MusicRace(int sampleRate) {
    // 150 bpm, eight bars of Am - F - C - G twice: driving eighth-note lead
    // and bass, a kick on every beat and hats on the off-beats.
    const double beat = 60.0 / 150.0;
    const double eighth = beat * 0.5;
    // Eight bars of four beats at 0.4 s make 12.8 s. Changing the bar count means changing this
    // length too, or the loop ends early or in silence.
    Track t(SafeRate(sampleRate), 32 * beat);
    const int roots[] = {45, 41, 48, 43};
    const int chords[4][3] = {{69, 72, 76}, {65, 69, 72}, {72, 76, 79}, {67, 71, 74}};
    const int first[8] = {0, 1, 2, 1, 0, 1, 2, 1};
    const int second[8] = {2, 1, 0, 1, 2, 2, 1, 0};
    const Envelope lead{0.005, 0.06, 0.5, 0.04};
    const Envelope bass{0.003, 0.05, 0.6, 0.03};
    std::uint32_t seed = 12345u;
    for (int bar = 0; bar < 8; ++bar) {
        const int c = bar % 4;
        const double b0 = bar * 4 * beat;
        const int* pattern = bar < 4 ? first : second;
        for (int e = 0; e < 8; ++e) {
            const double at = b0 + e * eighth;
            // The second pass climbs an octave on the last two eighths of each bar.
            const int lift = (bar >= 4 && e >= 6) ? 12 : 0;
            t.Note(at, eighth * 0.85, chords[c][pattern[e]] + lift, Wave::Square, 0.16, lead, 0.25);
            // The bass alternates between the root and its octave, eighth by eighth.
            t.Note(at, eighth * 0.8, roots[c] + (e % 2 ? 12 : 0), Wave::Square, 0.13, bass);
            if (e % 2) t.Noise(at, 0.05, 0.07, 0.015, seed);
            else t.Kick(at, 0.45);
        }
    }
    return t.Finish(0.8f);
}

std::vector<std::pair<std::string, AudioClip>> SynthClips::All(int sampleRate) {
    std::vector<std::pair<std::string, AudioClip>> out;
    out.emplace_back("click", Click(sampleRate));
    out.emplace_back("levelup", LevelUp(sampleRate));
    out.emplace_back("music_room", MusicRoom(sampleRate));
    out.emplace_back("music_race", MusicRace(sampleRate));
    return out;
}

}  // namespace zt
