/*
 * Mixes voices into a buffer of doubles and turns the result into 16-bit samples. Each voice runs
 * sample by sample through an oscillator, a one-pole low-pass and an envelope, then is summed into
 * the track. Levels may pass 1.0 while voices pile up, so master belongs after the last add and
 * before pcm, which clips whatever is still too loud.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Every voice ends on a short fade so cut-off notes do not click.
constexpr double kTailFade = 0.004;

// A small fixed generator: the same seed gives the same noise on every machine and library.
class Noise {
public:
    // A zero state would stay zero through the shifts, so a zero seed is swapped for a fixed
    // constant.
    explicit Noise(uint32_t seed) : _state(seed ? seed : 0x9e3779b9u) {}
    double next()
    {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<double>(_state) / 2147483647.5 - 1.0;
    }
    double unit() { return 0.5 * (next() + 1.0); }

private:
    uint32_t _state;
};

double shape(Wave wave, double phase, Noise& noise, double clickChance)
{
    switch (wave) {
    case Wave::Sine: return std::sin(kTwoPi * phase);
    case Wave::Square: return phase < 0.5 ? 1.0 : -1.0;
    case Wave::Saw: return 2.0 * phase - 1.0;
    case Wave::Triangle: return 1.0 - 4.0 * std::abs(phase - 0.5);
    case Wave::Noise: return noise.next();
    case Wave::Crackle: return noise.unit() < clickChance ? noise.next() : 0.0;
    }
    return 0.0;
}

double envelope(const Voice& v, double t)
{
    double level = v.attack > 0.0 && t < v.attack ? t / v.attack : 1.0;
    if (v.decay > 0.0 && t > v.attack)
        level *= std::exp(-(t - v.attack) / v.decay);
    const double left = v.duration - t;
    if (left < kTailFade)
        level *= std::max(0.0, left / kTailFade);
    return level;
}

} // namespace

double noteHz(int midi)
{
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Track::Track(double seconds) : _samples(static_cast<size_t>(std::max(0.0, seconds) * kSampleRate), 0.0) {}

void Track::add(const Voice& v)
{
    const auto first = static_cast<long>(v.start * kSampleRate);
    const auto count = static_cast<long>(v.duration * kSampleRate);
    const auto size = static_cast<long>(_samples.size());
    Noise noise(v.seed);
    // Exponential glide: for 120 to 40 Hz in 0.25 s the rate is ln(1/3) / 0.25, about -4.4 per
    // second, so halfway the pitch is near 69 Hz.
    const double glide = v.freqEnd > 0.0 ? std::log(v.freqEnd / v.freq) / v.duration : 0.0;
    const double smoothing = v.lowpass > 0.0 ? 1.0 - std::exp(-kTwoPi * v.lowpass / kSampleRate) : 1.0;
    double phase = 0.0;
    double filtered = 0.0;
    for (long i = 0; i < count && first + i < size; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double freq = v.freq * std::exp(glide * t);
        if (v.vibratoDepth > 0.0)
            freq *= 1.0 + v.vibratoDepth * std::sin(kTwoPi * v.vibratoRate * t);
        const double raw = shape(v.wave, phase, noise, v.freq / kSampleRate);
        phase += freq / kSampleRate;
        phase -= std::floor(phase);
        filtered += smoothing * (raw - filtered);
        // For a negative start the early samples are computed but not stored, so phase, noise and
        // filter are already in step at sample 0.
        if (first + i >= 0)
            _samples[static_cast<size_t>(first + i)] += v.amp * envelope(v, t) * filtered;
    }
}

void Track::master(double peak)
{
    double loudest = 0.0;
    for (double s : _samples)
        loudest = std::max(loudest, std::abs(s));
    if (loudest <= 0.0)
        return;
    // tanh(k) maps the loudest sample back onto the peak exactly.
    constexpr double k = 1.2;
    const double scale = peak / std::tanh(k);
    // With a peak of 0.8, a sample at half the loudest becomes 0.8 * tanh(0.6) / tanh(1.2), about
    // 0.52, so quiet parts gain.
    for (double& s : _samples)
        s = scale * std::tanh(k * s / loudest);
}

std::vector<int16_t> Track::pcm() const
{
    std::vector<int16_t> out;
    out.reserve(_samples.size());
    // Scaling by 32767 rather than 32768 keeps +1.0 within int16_t.
    for (double s : _samples)
        out.push_back(static_cast<int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0)));
    return out;
}

} // namespace soundgen
