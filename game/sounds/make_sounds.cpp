// Writes the game's event sounds, one WAV file per event named after it, into the folder given on
// the command line. Every sound is synthesised here from tones and noise, so the same program
// always writes the same bytes.

#include "model/vocabulary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

using kelvo::TEventSound;

// Composes each event's sound as a sum of gliding notes and filtered noise bursts, then saves it
// as a WAV file. For each event number, main makes a fresh TSound, Compose mixes notes and bursts
// into its buffer, mostly through small helpers such as Knock and Brass, and Pcm scales the result
// to 16-bit samples for WriteWave. The length check sits between composing and writing, so an
// event that Compose leaves empty is rejected as too short. The mix and the noise state belong to
// the TSound, so sounds cannot influence each other.
constexpr int SampleRate = 22050;
constexpr double ShortestSound = 0.1;
constexpr double LongestSound = 0.6;

enum class TWave { Sine, Buzz, Reed };

// Phase is in radians. Buzz reaches seven times the note's frequency, and half the sample rate is
// 11025 Hz, so a Buzz note stays free of aliasing only up to 1575 Hz. The highest one used here
// starts at 1200 Hz.
double WaveAt(TWave wave, double phase) {
    if (wave == TWave::Sine)
        return std::sin(phase);
    if (wave == TWave::Buzz) // the first odd harmonics of a square wave: harsh without aliasing
        return std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5 + std::sin(7 * phase) / 7;
    return std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.3 * std::sin(3 * phase) + 0.15 * std::sin(4 * phase);
}

// A note gliding from `from` to `to` Hz; it rises over `attack` seconds and then dies away
// exponentially at `decay` per second.
struct TNote {
    // Seconds from the beginning of the sound, not from the previous note; notes that overlap are
    // added together.
    double start = 0;
    double length = 0.1;
    double from = 440;
    double to = 0; // 0: no glide
    // Weighs the note only against the others in its sound, because Pcm scales the finished mix to
    // its peak. A lone note is equally loud at any positive level.
    double level = 1;
    TWave wave = TWave::Sine;
    double attack = 0.005;
    // At 6, the note has fallen to about 55% after 0.1 s, since exp(-0.6) is 0.55.
    double decay = 6;
};

// A burst of white noise through a one-pole low-pass filter; `brightness` 0..1 is its coefficient.
struct TNoise {
    double start = 0;
    double length = 0.05;
    double level = 1;
    // Near 1 the noise passes almost unchanged, as a hiss; near 0 only a rumble is left, and a
    // quieter one.
    double brightness = 0.5;
    double attack = 0.002;
    double decay = 40;
};

// Collects one sound. Notes and bursts may be added in any order of start time, but bursts draw
// from one running noise sequence, so swapping two of them changes the bytes written.
class TSound {
public:
    // Must not exceed 1, or the loudest sample no longer fits 16 bits in Pcm. At 0.7 the peak
    // becomes 22937 of 32767.
    double Volume = 0.7; // peak, as a share of full scale

    void Add(const TNote& note) {
        const std::size_t first = Reserve(note.start, note.length);
        const double to = note.to > 0 ? note.to : note.from;
        double phase = 0;
        for (std::size_t i = 0; i < Samples(note.length); ++i) {
            const double t = static_cast<double>(i) / SampleRate;
            // Glides by equal ratios rather than equal steps in Hz, so the pitch falls or rises
            // evenly to the ear: from 1200 to 600 Hz it passes 849 Hz halfway, not 900. The
            // division requires a positive `from`.
            const double frequency = note.from * std::pow(to / note.from, t / note.length);
            // Summing the phase step by step keeps the wave continuous while the frequency
            // changes; computing it as frequency times time would distort the glide.
            phase += 2 * std::numbers::pi * frequency / SampleRate;
            Mix[first + i] += note.level * Envelope(t, note.length, note.attack, note.decay) * WaveAt(note.wave, phase);
        }
    }

    void Add(const TNoise& noise) {
        const std::size_t first = Reserve(noise.start, noise.length);
        double filtered = 0;
        for (std::size_t i = 0; i < Samples(noise.length); ++i) {
            const double t = static_cast<double>(i) / SampleRate;
            // Moves the output a share of the way towards the new random value. At 0.25, a jump
            // from 0 to 1 yields 0.25, then 0.44 if the input stays at 1.
            filtered += noise.brightness * (NextNoise() - filtered);
            Mix[first + i] += noise.level * Envelope(t, noise.length, noise.attack, noise.decay) * filtered;
        }
    }

    double Seconds() const { return static_cast<double>(Mix.size()) / SampleRate; }

    // Scales the whole mix so its largest swing, up or down, lands exactly on Volume. Summed notes
    // may therefore exceed 1 in the mix without clipping. At least one sample must be nonzero,
    // since the peak is a divisor.
    std::vector<std::int16_t> Pcm() const {
        double peak = 0;
        for (const double sample : Mix)
            peak = std::max(peak, std::abs(sample));
        std::vector<std::int16_t> pcm;
        pcm.reserve(Mix.size());
        for (const double sample : Mix)
            pcm.push_back(static_cast<std::int16_t>(std::lround(sample / peak * Volume * 32767)));
        return pcm;
    }

private:
    // Truncates: 0.07 s is 1543.5 samples and gives 1543.
    static std::size_t Samples(double seconds) { return static_cast<std::size_t>(seconds * SampleRate); }

    // Makes room for a note and returns the index of its first sample. The size uses the same
    // rounded length as the loops in Add, so their writes stay inside the buffer.
    std::size_t Reserve(double start, double length) {
        const std::size_t first = Samples(start);
        // Only ever grows, so a short note added after a long one cuts nothing off; new samples
        // start at zero, ready for adding.
        Mix.resize(std::max(Mix.size(), first + Samples(length)));
        return first;
    }

    // A short fade at the end keeps a cut note from clicking.
    static double Envelope(double t, double length, double attack, double decay) {
        // In seconds, about 176 samples. It lies inside the note's length and does not extend it.
        constexpr double fade = 0.008;
        const double rise = std::min(1.0, t / attack);
        const double fall = std::min(1.0, (length - t) / fade);
        return rise * std::max(0.0, fall) * std::exp(-decay * t);
    }

    // xorshift32, seeded the same in every sound: the library's generators may differ between builds.
    double NextNoise() {
        // A zero state would stay zero for ever; a nonzero one never becomes zero under these
        // shifts.
        NoiseState ^= NoiseState << 13;
        NoiseState ^= NoiseState >> 17;
        NoiseState ^= NoiseState << 5;
        // Maps the 32-bit state to between -1 and 1, so the noise is centred on zero.
        return static_cast<double>(NoiseState) / 2147483648.0 - 1;
    }

    std::vector<double> Mix;
    std::uint32_t NoiseState = 2463534242u;
};

// Building sounds: a low thump that drops in pitch, with a click of noise for the blow.
void Knock(TSound& s, double start, double pitch, double level = 1) {
    // A 220 Hz knock ends at 132 Hz.
    s.Add(TNote{.start = start, .length = 0.12, .from = pitch, .to = pitch * 0.6, .level = level, .decay = 30});
    s.Add(TNoise{.start = start, .length = 0.03, .level = 0.4 * level, .brightness = 0.25, .decay = 90});
}

// A bell: a few partials over the fundamental, the higher ones dying faster.
void Chime(TSound& s, double start, double pitch, double length, double level = 1) {
    s.Add(TNote{.start = start, .length = length, .from = pitch, .level = level, .decay = 6});
    s.Add(TNote{.start = start, .length = length, .from = pitch * 2, .level = 0.35 * level, .decay = 10});
    s.Add(TNote{.start = start, .length = length, .from = pitch * 4.2, .level = 0.12 * level, .decay = 18});
}

// Metal struck: partials that are not harmonics of each other.
void Clang(TSound& s, double start, double pitch, double length) {
    // The decay grows with the partial: 7 per second for the first and about 31 for the last, so
    // the clash thins out to the fundamental.
    for (const double partial : {1.0, 2.76, 5.4, 8.93})
        s.Add(TNote{.start = start, .length = length, .from = pitch * partial, .level = 1 / partial, .decay = 4 + 3 * partial});
}

// A held tone: the slow decay leaves about 55% after 0.3 s, so consecutive calls join into a
// fanfare. With `to` at 0 the pitch stays constant.
void Brass(TSound& s, double start, double length, double from, double to = 0) {
    s.Add(TNote{.start = start, .length = length, .from = from, .to = to, .wave = TWave::Reed, .attack = 0.02, .decay = 2});
}

void Blip(TSound& s, double start, double pitch, double length = 0.1) {
    s.Add(TNote{.start = start, .length = length, .from = pitch, .attack = 0.008, .decay = 18});
}

// Shorter than ShortestSound by itself, so an event needs something beside it: a second flick at
// 0.07 s brings the total to about 0.12 s.
void Flick(TSound& s, double start) {
    s.Add(TNoise{.start = start, .length = 0.05, .brightness = 0.9, .decay = 60});
}

// The dice sums rise a whole tone per pip after a short rattle.
void DiceSum(TSound& s, int sum) {
    s.Add(TNoise{.start = 0, .length = 0.04, .level = 0.5, .brightness = 0.6, .decay = 50});
    // Six steps make an octave: sum 2 sounds at 262 Hz, 8 at 524 Hz and 12 at about 832 Hz.
    // Dividing by 6.0 keeps the fraction that integer division would lose.
    s.Add(TNote{.start = 0.04, .length = 0.2, .from = 262 * std::pow(2.0, (sum - 2) / 6.0), .wave = TWave::Reed, .decay = 12});
}

// Has no default branch, so an event without a case leaves the sound empty and main stops with an
// error that names it.
void Compose(TEventSound event, TSound& s) {
    using namespace kelvo;
    switch (event) {
    case soDefault: Blip(s, 0, 660, 0.15); break;
    case soYourTurn: Chime(s, 0, 988, 0.25); Chime(s, 0.14, 1319, 0.4); break;
    case soBuildStreet: Knock(s, 0, 220); Knock(s, 0.1, 240); break;
    case soBuildShip:
        Knock(s, 0, 150);
        s.Add(TNote{.start = 0.08, .length = 0.2, .from = 300, .to = 260, .level = 0.15, .wave = TWave::Buzz, .attack = 0.05, .decay = 4});
        break;
    case soMoveShip:
        s.Add(TNoise{.start = 0, .length = 0.4, .brightness = 0.08, .attack = 0.15, .decay = 4});
        s.Add(TNote{.start = 0, .length = 0.4, .from = 90, .level = 0.3, .attack = 0.15, .decay = 4});
        break;
    case soBuildVillage: Knock(s, 0, 200); Knock(s, 0.09, 200); Knock(s, 0.18, 260); break;
    case soBuildCity: Knock(s, 0, 120); Knock(s, 0.14, 100); break;
    case soBuildCityWalls:
        for (const double start : {0.0, 0.12, 0.24}) {
            Knock(s, start, 90);
            s.Add(TNoise{.start = start, .length = 0.08, .level = 0.5, .brightness = 0.15, .decay = 30});
        }
        break;
    case soBuildMetropole: Knock(s, 0, 110); Chime(s, 0.12, 784, 0.4, 0.6); break;
    case soBuyCard: Flick(s, 0); Flick(s, 0.07); break;
    case soPlayCard: Flick(s, 0); Blip(s, 0.05, 1047, 0.12); break;
    case soReceiveGold:
        for (const double start : {0.0, 0.07, 0.14}) {
            s.Add(TNote{.start = start, .length = 0.2, .from = 2093, .decay = 20});
            s.Add(TNote{.start = start, .length = 0.2, .from = 2637, .level = 0.6, .decay = 25});
        }
        break;
    case soDiscardResources:
        s.Add(TNoise{.start = 0, .length = 0.3, .level = 0.5, .brightness = 0.3, .decay = 8});
        s.Add(TNote{.start = 0, .length = 0.3, .from = 500, .to = 250, .decay = 6});
        break;
    case soStolen: s.Add(TNote{.start = 0, .length = 0.2, .from = 1200, .to = 600, .wave = TWave::Buzz, .decay = 8}); break;
    case soRobbed:
        s.Add(TNote{.start = 0, .length = 0.15, .from = 600, .to = 300, .wave = TWave::Buzz, .decay = 8});
        s.Add(TNote{.start = 0.18, .length = 0.15, .from = 600, .to = 300, .wave = TWave::Buzz, .decay = 8});
        break;
    case soStartTrade: Blip(s, 0, 523, 0.12); Blip(s, 0.14, 659, 0.14); break;
    case soYouTraded: Blip(s, 0, 523, 0.12); Blip(s, 0.13, 659, 0.12); Blip(s, 0.26, 784, 0.14); break;
    // Lowered because scaling to the peak would otherwise make this as loud as the other sounds; a
    // smaller note level would have no effect.
    case soSomeOneElseTraded: s.Volume = 0.4; Blip(s, 0, 659); Blip(s, 0.14, 659); break;
    case soMakeTradeOffer: s.Add(TNote{.start = 0, .length = 0.18, .from = 500, .to = 900, .decay = 5}); break;
    case soNoTraders: Blip(s, 0, 659, 0.12); Blip(s, 0.15, 523, 0.15); break;
    case soTwo: DiceSum(s, 2); break;
    case soThree: DiceSum(s, 3); break;
    case soFour: DiceSum(s, 4); break;
    case soFive: DiceSum(s, 5); break;
    case soSix: DiceSum(s, 6); break;
    case soSeven: DiceSum(s, 7); break;
    case soEight: DiceSum(s, 8); break;
    case soNine: DiceSum(s, 9); break;
    case soTen: DiceSum(s, 10); break;
    case soEleven: DiceSum(s, 11); break;
    case soTwelve: DiceSum(s, 12); break;
    case soNothingStolen: Blip(s, 0, 440); Blip(s, 0.15, 440); break;
    case soCannotAfford:
        s.Add(TNote{.start = 0, .length = 0.09, .from = 150, .wave = TWave::Buzz, .decay = 4});
        s.Add(TNote{.start = 0.13, .length = 0.09, .from = 150, .wave = TWave::Buzz, .decay = 4});
        break;
    case soDisconnect: s.Add(TNote{.start = 0, .length = 0.45, .from = 880, .to = 220, .decay = 3}); break;
    case soChat: s.Volume = 0.35; s.Add(TNote{.start = 0, .length = 0.1, .from = 1175, .attack = 0.01, .decay = 15}); break;
    case soError: s.Add(TNote{.start = 0, .length = 0.35, .from = 110, .wave = TWave::Buzz, .decay = 3}); break;
    case soLongestRoute:
        // Notes of 0.16 s start every 0.12 s, so each runs into the next for 0.04 s.
        for (const auto& [start, pitch] : {std::pair{0.0, 392.0}, {0.12, 494.0}, {0.24, 587.0}})
            s.Add(TNote{.start = start, .length = 0.16, .from = pitch, .wave = TWave::Reed, .decay = 10});
        break;
    case soLargestArmy: Knock(s, 0, 100); Brass(s, 0.1, 0.12, 392); Brass(s, 0.22, 0.22, 523); break;
    // The last note ends at 0.6 s, exactly LongestSound, which main still accepts; lengthening it
    // would make the program fail.
    case soWinner: Brass(s, 0, 0.1, 523); Brass(s, 0.1, 0.1, 659); Brass(s, 0.2, 0.1, 784); Brass(s, 0.3, 0.3, 1047); break;
    case soLoser: Brass(s, 0, 0.15, 392, 370); Brass(s, 0.15, 0.15, 330); Brass(s, 0.3, 0.3, 262, 233); break;
    case soBarbariansProgress: Knock(s, 0, 70); Knock(s, 0.2, 70); break;
    case soBarbariansWin:
        s.Add(TNoise{.start = 0, .length = 0.5, .level = 0.6, .brightness = 0.05, .attack = 0.05, .decay = 3});
        s.Add(TNote{.start = 0, .length = 0.5, .from = 110, .to = 55, .wave = TWave::Buzz, .decay = 3});
        break;
    case soBarbariansLose: Brass(s, 0, 0.4, 220, 330); break;
    case soIncreaseCityLevel: Chime(s, 0, 659, 0.2); Chime(s, 0.1, 880, 0.2); Chime(s, 0.2, 1175, 0.3); break;
    case soBuildKnight: Clang(s, 0, 523, 0.4); break;
    case soActivateKnight: Clang(s, 0, 523, 0.3); s.Add(TNote{.start = 0.1, .length = 0.3, .from = 600, .to = 1200, .level = 0.5, .decay = 5}); break;
    case soMoveKnight: Knock(s, 0, 500, 0.8); Knock(s, 0.12, 420, 0.8); break;
    }
}

// Writes the low byte first whatever the machine's own order: 22050 in four bytes comes out as 22
// 56 00 00 in hexadecimal. `bytes` may be at most 4.
void Put(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// 16-bit PCM, one channel, little-endian as the format requires.
bool WriteWave(const std::filesystem::path& path, const std::vector<std::int16_t>& pcm) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    out.write("RIFF", 4);
    // Counts everything after this field: 4 bytes for WAVE, 24 for the format block with its
    // header, 8 for the data header, then the samples. A 0.1 s sound has 4410 data bytes, so this
    // is 4446.
    Put(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    Put(out, 16, 4);         // format block size
    Put(out, 1, 2);          // PCM
    Put(out, 1, 2);          // channels
    Put(out, SampleRate, 4);
    Put(out, SampleRate * 2, 4); // bytes per second
    Put(out, 2, 2);          // bytes per frame
    Put(out, 16, 2);         // bits per sample
    out.write("data", 4);
    Put(out, dataBytes, 4);
    for (const std::int16_t sample : pcm)
        Put(out, static_cast<std::uint16_t>(sample), 2);
    // Closing flushes the buffered bytes, so a full disk may show only now; testing earlier could
    // miss it. A failed open also ends here as false.
    out.close();
    return !out.fail();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tv_make_sounds FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    // An existing folder is no error here, so the program can be run again over its earlier
    // output.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::cerr << "tv_make_sounds: cannot make " << folder << ": " << error.message() << '\n';
        return 1;
    }
    // The event number also indexes the names, so EventSoundNames must keep the order of the enum.
    // The first failure ends the run and leaves the files already written.
    for (int i = 0; i < kelvo::EventSoundCount; ++i) {
        TSound sound;
        Compose(static_cast<TEventSound>(i), sound);
        const std::string name(kelvo::EventSoundNames[i]);
        if (sound.Seconds() < ShortestSound || sound.Seconds() > LongestSound) {
            std::cerr << "tv_make_sounds: " << name << " lasts " << sound.Seconds() << " s\n";
            return 1;
        }
        if (!WriteWave(folder / (name + ".wav"), sound.Pcm())) {
            std::cerr << "tv_make_sounds: cannot write " << (folder / (name + ".wav")) << '\n';
            return 1;
        }
    }
    return 0;
}
