// Music: loops of a few bars (pad chords, bass, arpeggio, a seeded melody and a drum pattern) and two
// short jingles. Every bar holds one chord, built from the degrees of the song's scale.

#include "Sounds.h"

#include <array>
#include <string_view>

namespace soundgen {

namespace {

constexpr int kStepsPerBar = 16;
constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};

// Plain data for one loop. Each drum pattern needs at least kStepsPerBar characters, since
// addDrums reads indexes 0 to 15 in every bar.
struct Song {
    double bpm;
    int key; // MIDI note of the tonic, in the bass octave
    bool minor;
    // Degrees count from 0, so 0 is the tonic and 4 the fifth; the length of this list sets the
    // length of the loop.
    std::vector<int> chords; // scale degree of each bar's root
    std::string_view kick; // one character per sixteenth: 'x' plays
    std::string_view snare;
    std::string_view hat;
    double leadChance; // of a melody note on each eighth
    Wave lead;
    uint32_t seed;
};

// Same little generator as the noise: the melody must come out the same on every run.
class Dice {
public:
    // The seed must be nonzero: shifting and XORing a zero state gives zero again, so every draw
    // would be 0.
    explicit Dice(uint32_t seed) : _state(seed) {}
    uint32_t next()
    {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state;
    }
    double unit() { return static_cast<double>(next() % 10000u) / 10000.0; }

private:
    uint32_t _state;
};

int scaleNote(const Song& song, int degree)
{
    const auto& scale = song.minor ? kMinor : kMajor;
    // Degrees outside 0 to 6 move into neighbouring octaves. Subtracting 6 before dividing makes
    // the division round down for negatives: degree -1 gives octave -1 and index 6, so with key 40
    // in minor the result is 40 - 12 + 10 = 38.
    const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    return song.key + 12 * octave + scale[static_cast<size_t>(degree - 7 * octave)];
}

Voice note(double start, double duration, Wave wave, int midi, double amp, double decay, double lowpass)
{
    Voice v;
    v.start = start;
    v.duration = duration;
    v.wave = wave;
    v.freq = noteHz(midi);
    v.amp = amp;
    v.decay = decay;
    v.lowpass = lowpass;
    v.attack = 0.005;
    return v;
}

void addDrums(Track& t, const Song& song, double barStart, double step, uint32_t seed)
{
    for (int s = 0; s < kStepsPerBar; ++s) {
        const double at = barStart + s * step;
        const auto index = static_cast<size_t>(s);
        if (song.kick[index] == 'x') {
            Voice kick = note(at, 0.25, Wave::Sine, 0, 0.9, 0.07, 0.0);
            kick.freq = 120.0;
            kick.freqEnd = 40.0;
            t.add(kick);
        }
        if (song.snare[index] == 'x') {
            Voice snare = note(at, 0.18, Wave::Noise, 0, 0.45, 0.05, 5000.0);
            // Snare seeds use offsets 0 to 15 and hats 100 to 115, while render moves the base by
            // 1000 a bar, so no two noise hits in a song share a seed.
            snare.seed = seed + static_cast<uint32_t>(s);
            t.add(snare);
            t.add(note(at, 0.1, Wave::Triangle, 50, 0.3, 0.03, 0.0));
        }
        if (song.hat[index] == 'x') {
            Voice hat = note(at, 0.05, Wave::Crackle, 0, 0.25, 0.015, 0.0);
            // For Crackle, Track::add turns freq / kSampleRate into the chance of a click per
            // sample, so this gives 0.6 at whatever sample rate.
            hat.freq = kSampleRate * 0.6;
            hat.seed = seed + 100 + static_cast<uint32_t>(s);
            t.add(hat);
        }
    }
}

void addHarmony(Track& t, const Song& song, int degree, double barStart, double step)
{
    const double bar = kStepsPerBar * step;
    for (int voice = 0; voice < 3; ++voice) {
        // Steps of two scale degrees stack a triad on the root. A decay of 0 holds it for the
        // whole bar.
        Voice pad = note(barStart, bar, Wave::Triangle, scaleNote(song, degree + 2 * voice) + 12, 0.12, 0.0, 1500.0);
        pad.attack = 0.08;
        t.add(pad);
    }
    for (int s = 0; s < kStepsPerBar; s += 2) {
        const int midi = scaleNote(song, degree) + (s % 8 == 6 ? 12 : 0);
        t.add(note(barStart + s * step, 2 * step, Wave::Saw, midi, 0.35, 0.12, 450.0));
    }
    for (int s = 0; s < kStepsPerBar; ++s) {
        // Three chord notes over sixteen steps shift against the beat; step 15 lands on the root
        // again, as does step 0 of the next bar.
        const int midi = scaleNote(song, degree + 2 * (s % 3)) + 24;
        t.add(note(barStart + s * step, step, Wave::Sine, midi, 0.07, 0.05, 0.0));
    }
}

void addMelody(Track& t, const Song& song, int degree, double barStart, double step, Dice& dice)
{
    for (int s = 0; s < kStepsPerBar; s += 2) {
        // A skipped eighth uses one draw and a played one three, so changing leadChance or the
        // order of draws alters the rest of the melody.
        if (dice.unit() >= song.leadChance)
            continue;
        const int offset = static_cast<int>(dice.next() % 5u) - 1; // around the chord
        const double length = (dice.next() % 2u == 0 ? 2 : 4) * step;
        Voice lead = note(barStart + s * step, length, song.lead, scaleNote(song, degree + offset) + 24, 0.22,
                          0.25, 2500.0);
        lead.vibratoDepth = 0.006;
        lead.vibratoRate = 5.5;
        t.add(lead);
    }
}

Track render(const Song& song)
{
    // A beat is four steps: at 100 bpm a step lasts 0.15 s and a bar 2.4 s.
    const double step = 60.0 / song.bpm / 4.0;
    Track t(static_cast<double>(song.chords.size()) * kStepsPerBar * step);
    // One generator serves the whole song, so bars with the same chord can still get different
    // melodies.
    Dice dice(song.seed);
    for (size_t bar = 0; bar < song.chords.size(); ++bar) {
        const double start = static_cast<double>(bar) * kStepsPerBar * step;
        addHarmony(t, song, song.chords[bar], start, step);
        addMelody(t, song, song.chords[bar], start, step, dice);
        addDrums(t, song, start, step, song.seed + 1000 * static_cast<uint32_t>(bar));
    }
    t.master(0.8);
    return t;
}

// A jingle: a line of notes over one held chord, ringing out.
Track jingle(const std::vector<int>& melody, double noteLength, const std::vector<int>& chord, Wave wave)
{
    // Seven notes of 0.16 s give 1.12 + 1.5 = 2.62 s; the last starts at 0.96 s and ends at 2.46
    // s, inside the track.
    const double length = noteLength * static_cast<double>(melody.size()) + 1.5;
    Track t(length);
    for (size_t i = 0; i < melody.size(); ++i) {
        const bool last = i + 1 == melody.size();
        const double duration = last ? 1.5 : noteLength * 1.2;
        t.add(note(noteLength * static_cast<double>(i), duration, wave, melody[i], 0.35, last ? 0.6 : 0.2, 3000.0));
    }
    // The chord enters together with the last melody note. The melody must hold at least one note,
    // since size() - 1 is unsigned and would wrap.
    const double chordStart = noteLength * static_cast<double>(melody.size() - 1);
    for (int midi : chord) {
        Voice pad = note(chordStart, 1.5, Wave::Triangle, midi, 0.18, 0.7, 2000.0);
        pad.attack = 0.02;
        t.add(pad);
    }
    t.master(0.8);
    return t;
}

Track mainTheme()
{
    return render({100.0, 45, false, {0, 5, 3, 4, 0, 5, 3, 4, 0, 3, 4, 4},
                   "x.......x.......", "....x.......x...", "x.x.x.x.x.x.x.x.", 0.55, Wave::Triangle, 3101});
}

Track fight1()
{
    return render({132.0, 40, true, {0, 0, 5, 6, 0, 0, 3, 4, 0, 0, 5, 6, 3, 4, 0, 0},
                   "x..x..x.x..x..x.", "....x.......x..x", "xxxxxxxxxxxxxxxx", 0.6, Wave::Square, 3201});
}

Track fight2()
{
    return render({124.0, 38, true, {0, 6, 5, 6, 0, 6, 5, 4, 3, 4, 0, 0},
                   "x.....x.x.......", "....x.......x...", "x.xxx.xxx.xxx.xx", 0.5, Wave::Saw, 3301});
}

Track bossTheme()
{
    return render({144.0, 36, true, {0, 1, 0, 1, 5, 4, 0, 1, 0, 1, 5, 6, 0, 0, 4, 4},
                   "x.x.x.x.x.x.x.x.", "....x..x....x..x", "x.x.x.x.x.x.x.x.", 0.7, Wave::Saw, 3401});
}

Track victory()
{
    return jingle({60, 64, 67, 72, 67, 72, 76}, 0.16, {60, 64, 67, 72}, Wave::Square);
}

Track failed()
{
    return jingle({67, 65, 63, 62, 60, 55}, 0.28, {48, 51, 55}, Wave::Triangle);
}

} // namespace

// Holds function pointers, so nothing is rendered until a caller invokes make.
std::vector<Sound> music()
{
    return {
        {"music/mainbg.mp3", kMusicKbps, mainTheme},
        {"music/fightbg1.mp3", kMusicKbps, fight1},
        {"music/fightbg2.mp3", kMusicKbps, fight2},
        {"music/bossbg.mp3", kMusicKbps, bossTheme},
        {"music/victorybg.mp3", kMusicKbps, victory},
        {"music/failedbg.mp3", kMusicKbps, failed},
    };
}

} // namespace soundgen
