#pragma once

#include <cstdint>
#include <vector>

namespace soundgen {

constexpr int kSampleRate = 22050;

enum class Wave { Sine, Square, Saw, Triangle, Noise, Crackle };

/// One sounding event: a waveform gliding from freq to freqEnd, shaped by an attack and an exponential
/// decay, optionally darkened by a low-pass. For Noise the frequency is unused; for Crackle it is the
/// number of clicks per second.
struct Voice {
    double start = 0.0;
    double duration = 0.1;
    Wave wave = Wave::Sine;
    double freq = 440.0;
    double freqEnd = 0.0; // 0: no glide
    double amp = 0.5;
    double attack = 0.002;
    double decay = 0.0; // time constant in seconds; 0 holds the level
    double lowpass = 0.0; // cutoff in Hz; 0 leaves the wave as it is
    double vibratoDepth = 0.0; // fraction of the frequency
    double vibratoRate = 0.0;
    uint32_t seed = 1;
};

/// A mono buffer that voices are mixed into.
class Track {
public:
    explicit Track(double seconds);

    void add(const Voice& voice);
    /// Scales the loudest sample to the given peak, rounding the loud parts off softly, so mixes never wrap.
    void master(double peak);
    std::vector<int16_t> pcm() const;

    double seconds() const { return static_cast<double>(_samples.size()) / kSampleRate; }
    const std::vector<double>& samples() const { return _samples; }

private:
    std::vector<double> _samples;
};

/// Frequency of a MIDI note number (69 = A4).
double noteHz(int midi);

} // namespace soundgen
