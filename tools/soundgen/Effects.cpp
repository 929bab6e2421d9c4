// Short effects: each is a handful of voices, mostly a tone glide over a burst of filtered noise.

#include "Sounds.h"

namespace soundgen {

namespace {

// The base of the other voices too: noise and crackle call it and then set more. Attack, lowpass,
// vibrato and seed keep the defaults of Voice until a caller changes them.
Voice tone(double start, double duration, Wave wave, double freq, double freqEnd, double amp, double decay)
{
    Voice v;
    v.start = start;
    v.duration = duration;
    v.wave = wave;
    v.freq = freq;
    v.freqEnd = freqEnd;
    v.amp = amp;
    v.decay = decay;
    return v;
}

// The pitch arguments are fixed, so a caller shapes the noise by cutoff, level and decay. No two
// voices in this file share a seed: explosion uses two from the one it is given and whoosh three,
// so leave that much room when adding a sound.
Voice noise(double start, double duration, double lowpass, double amp, double decay, uint32_t seed)
{
    Voice v = tone(start, duration, Wave::Noise, 1.0, 0.0, amp, decay);
    v.lowpass = lowpass;
    v.seed = seed;
    return v;
}

// The click rate travels in the freq field. The decay follows from the length: 1.2 gives 0.6.
Voice crackle(double start, double duration, double clicksPerSecond, double amp, uint32_t seed)
{
    Voice v = tone(start, duration, Wave::Crackle, clicksPerSecond, 0.0, amp, duration / 2.0);
    v.lowpass = 6000.0;
    v.seed = seed;
    return v;
}

// Call it when the voices are in, as the last step of a sound. The amps within a sound set the
// balance of its voices, and those of explosion add up to 3.1; the final level is given by peak.
Track finished(Track track, double peak = 0.85)
{
    track.master(peak);
    return track;
}

// A shot: a crack of noise and a falling tone; the numbers give each gun its own voice.
struct Shot {
    // Also the duration of both voices, and their decays are fractions of it, so changing it
    // stretches the whole shot.
    double length;
    double noiseCutoff;
    double noiseAmp;
    Wave wave;
    double freq;
    double freqEnd;
    double toneAmp;
    uint32_t seed;
};

// For gun1 with a length of 0.1, the noise gets a decay of 0.025 and the tone one of about 0.033.
// The tone's cutoff of 4000 is the same for each gun; only that of the noise comes from the Shot.
Track shot(const Shot& s)
{
    Track t(s.length);
    t.add(noise(0.0, s.length, s.noiseCutoff, s.noiseAmp, s.length / 4.0, s.seed));
    Voice body = tone(0.0, s.length, s.wave, s.freq, s.freqEnd, s.toneAmp, s.length / 3.0);
    body.lowpass = 4000.0;
    t.add(body);
    return finished(t);
}

// An explosion: a low boom under a long rumble of dark noise.
Track explosion(double length, double boomHz, uint32_t seed)
{
    // For bomb, with 1.4 and 90 Hz, the two noises get decays of 0.28 and about 0.47, and the tone
    // glides from 90 down to 30 Hz with a decay of 0.35.
    Track t(length);
    t.add(noise(0.0, length, 900.0, 1.0, length / 5.0, seed));
    t.add(noise(0.0, length, 180.0, 1.2, length / 3.0, seed + 1));
    t.add(tone(0.0, length, Wave::Sine, boomHz, boomHz / 3.0, 0.9, length / 4.0));
    return finished(t, 0.95);
}

// A rocket's whoosh: noise that swells and fades while its filter opens and closes.
Track whoosh(double length, double cutoff, uint32_t seed)
{
    Track t(length);
    Voice rush = noise(0.0, length, cutoff, 1.0, length / 3.0, seed);
    rush.attack = length / 4.0;
    t.add(rush);
    // The brighter second noise has three times the cutoff and sounds in the first half only, so
    // the sound is brightest early and darker after. For fort4, with 0.55 and 1200, it has a
    // cutoff of 3600 and ends at 0.275.
    Voice bright = noise(0.0, length / 2.0, 3.0 * cutoff, 0.4, length / 6.0, seed + 1);
    bright.attack = length / 5.0;
    t.add(bright);
    // A very short burst with no attack of its own marks the start, while the two voices above are
    // still swelling.
    t.add(noise(0.0, 0.04, 5000.0, 0.5, 0.01, seed + 2));
    return finished(t);
}

// The voices stop at 0.06 in a track of 0.08. In the other sounds too, start plus duration stays
// within the length of the track; keep to that when changing a time.
Track button()
{
    Track t(0.08);
    t.add(tone(0.0, 0.06, Wave::Sine, 1400.0, 900.0, 0.7, 0.015));
    t.add(noise(0.0, 0.01, 5000.0, 0.4, 0.003, 11));
    return finished(t, 0.7);
}

Track equip()
{
    Track t(0.35);
    t.add(noise(0.0, 0.05, 2500.0, 0.6, 0.015, 21));
    t.add(tone(0.05, 0.12, Wave::Triangle, noteHz(72), 0.0, 0.5, 0.06));
    // Starts at 0.15 while the first note lasts until 0.17, so the two overlap a little.
    t.add(tone(0.15, 0.2, Wave::Triangle, noteHz(79), 0.0, 0.5, 0.08));
    return finished(t);
}

Track upgradeChime()
{
    Track t(0.9);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        // Each note starts 0.08 after the one before and is shorter by as much, so all four end
        // together at 0.9: the last starts at 0.24 and lasts 0.66.
        t.add(tone(0.08 * i, 0.9 - 0.08 * i, Wave::Sine, noteHz(notes[i]), 0.0, 0.5, 0.25));
        // A quiet overtone at twice the frequency, with a shorter decay than its note.
        t.add(tone(0.08 * i, 0.5, Wave::Sine, 2.0 * noteHz(notes[i]), 0.0, 0.12, 0.1));
    }
    return finished(t);
}

Track errorBuzz()
{
    Track t(0.34);
    for (int i = 0; i < 2; ++i) {
        // The buzzes run from 0 to 0.14 and from 0.17 to 0.31; the gap of 0.03 makes them two.
        Voice buzz = tone(0.17 * i, 0.14, Wave::Square, 110.0, 0.0, 0.6, 0.0);
        buzz.lowpass = 1800.0;
        t.add(buzz);
    }
    // A square buzz is loud for its peak; keep it level with the other interface sounds.
    return finished(t, 0.45);
}

Track coin()
{
    Track t(0.4);
    t.add(tone(0.0, 0.08, Wave::Square, noteHz(83), 0.0, 0.35, 0.0));
    // Starts exactly where the first note stops, so there is neither gap nor overlap. Only this
    // one is given a decay.
    t.add(tone(0.08, 0.32, Wave::Square, noteHz(88), 0.0, 0.35, 0.1));
    return finished(t, 0.55);
}

Track fortPlaced()
{
    Track t(0.45);
    t.add(tone(0.0, 0.3, Wave::Sine, 160.0, 50.0, 1.0, 0.08));
    t.add(noise(0.0, 0.25, 700.0, 0.8, 0.06, 61));
    // Comes 0.06 after the thud, as a higher ring on top of it.
    t.add(tone(0.06, 0.3, Wave::Triangle, 620.0, 0.0, 0.25, 0.06));
    return finished(t);
}

Track changeGun()
{
    Track t(0.5);
    // Four clicks at 0, 0.06, 0.12 and 0.18, each half as long as its step. The rising tone
    // follows at 0.24, and the closing noise at 0.42 begins before that tone ends at 0.46.
    for (int i = 0; i < 4; ++i)
        t.add(noise(0.06 * i, 0.03, 4000.0, 0.7, 0.008, 71 + static_cast<uint32_t>(i)));
    t.add(tone(0.24, 0.22, Wave::Saw, 300.0, 520.0, 0.35, 0.08));
    t.add(noise(0.42, 0.06, 2000.0, 0.8, 0.02, 79));
    return finished(t);
}

Track planeDrone()
{
    Track t(2.5);
    Voice engine = tone(0.0, 2.5, Wave::Saw, 85.0, 0.0, 0.6, 0.0);
    engine.attack = 0.6;
    engine.lowpass = 600.0;
    engine.vibratoDepth = 0.03;
    engine.vibratoRate = 7.0;
    t.add(engine);
    // Copied after attack, filter and vibrato are set, so both tones share them and differ in
    // pitch and level alone. A setting changed on engine further down would not reach the copy.
    Voice second = engine;
    second.freq = 128.0;
    second.amp = 0.35;
    t.add(second);
    Voice air = noise(0.0, 2.5, 400.0, 0.5, 0.0, 81);
    air.attack = 0.8;
    t.add(air);
    return finished(t, 0.8);
}

Track bomb() { return explosion(1.4, 90.0, 91); }

Track freezeCrackle()
{
    Track t(1.2);
    t.add(crackle(0.0, 1.2, 900.0, 0.9, 101));
    // Lies over the crackle for the whole length, while the noise below covers only the first
    // third.
    Voice shimmer = tone(0.0, 1.2, Wave::Sine, 2600.0, 1800.0, 0.25, 0.4);
    shimmer.vibratoDepth = 0.02;
    shimmer.vibratoRate = 11.0;
    t.add(shimmer);
    t.add(noise(0.0, 0.4, 7000.0, 0.3, 0.1, 103));
    return finished(t, 0.8);
}

Track nuke()
{
    // This track has been through master once already. The long dark noise is added to that
    // result, so the sum has to go through it again.
    Track t = explosion(3.0, 60.0, 111);
    t.add(noise(0.3, 2.7, 120.0, 0.6, 1.0, 113));
    return finished(t, 0.95);
}

// Fort shots.
Track fort1() { return shot({0.12, 3500.0, 0.8, Wave::Square, 400.0, 150.0, 0.4, 121}); }
Track fort3() { return shot({0.28, 6000.0, 0.15, Wave::Square, 1900.0, 300.0, 0.6, 131}); }
Track fort4() { return whoosh(0.55, 1200.0, 141); }
Track fort5() { return shot({0.3, 800.0, 0.9, Wave::Sine, 130.0, 45.0, 1.0, 151}); }
Track fort7()
{
    Track t(0.45);
    t.add(crackle(0.0, 0.45, 1500.0, 0.9, 171));
    t.add(tone(0.0, 0.4, Wave::Triangle, 1800.0, 900.0, 0.35, 0.12));
    return finished(t, 0.8);
}
Track fort8() { return shot({0.35, 3000.0, 0.3, Wave::Saw, 700.0, 90.0, 0.7, 181}); }

// Gun shots.
Track gun1() { return shot({0.1, 4500.0, 0.9, Wave::Square, 500.0, 200.0, 0.3, 211}); }
Track gun4() { return shot({0.25, 900.0, 0.8, Wave::Sine, 150.0, 55.0, 1.0, 241}); }
Track gun5() { return shot({0.22, 7000.0, 0.1, Wave::Saw, 2400.0, 500.0, 0.6, 251}); }
Track gun6() { return whoosh(0.45, 1800.0, 261); }
// Built as an explosion, so it is finished at a peak of 0.95, where the guns made by shot and
// whoosh get 0.85.
Track gun7() { return explosion(0.6, 110.0, 271); }
Track gun8()
{
    Track t(0.5);
    // The crackle lasts the full 0.5, the falling tone 0.45 and the noise 0.2, so the sound thins
    // out towards its end.
    t.add(crackle(0.0, 0.5, 1200.0, 0.8, 281));
    t.add(tone(0.0, 0.45, Wave::Square, 1200.0, 400.0, 0.3, 0.15));
    t.add(noise(0.0, 0.2, 5000.0, 0.4, 0.05, 283));
    return finished(t, 0.8);
}

// A soldier's fall: a short cry falling in pitch through a dark filter, then a thud.
Track soldierDie()
{
    Track t(0.6);
    Voice cry = tone(0.0, 0.35, Wave::Saw, 320.0, 160.0, 0.6, 0.15);
    cry.lowpass = 900.0;
    cry.vibratoDepth = 0.04;
    cry.vibratoRate = 9.0;
    t.add(cry);
    // The thud starts at 0.33, just before the cry stops at 0.35, so no silence parts them.
    t.add(tone(0.33, 0.25, Wave::Sine, 110.0, 50.0, 0.8, 0.06));
    t.add(noise(0.33, 0.2, 600.0, 0.5, 0.05, 291));
    return finished(t);
}

Track vehicleDie()
{
    // Three short bursts follow at 0.15, 0.27 and 0.39 on top of the explosion. Their seeds begin
    // at 303 because explosion uses 301 and 302.
    Track t = explosion(0.9, 120.0, 301);
    for (int i = 0; i < 3; ++i)
        t.add(noise(0.15 + 0.12 * i, 0.05, 5000.0, 0.3, 0.015, 303 + static_cast<uint32_t>(i)));
    return finished(t, 0.9);
}

} // namespace

// The rows hold the functions themselves, not finished tracks, so no sound is made while the list
// is built. The functions are private to this file, so a new effect can be reached from outside
// only through a row here.
std::vector<Sound> effects()
{
    return {
        {"music/sound/button.mp3", kEffectKbps, button},
        {"music/sound/fangta.mp3", kEffectKbps, equip},
        {"music/sound/tauplevel.mp3", kEffectKbps, upgradeChime},
        {"music/sound/cuowu.mp3", kEffectKbps, errorBuzz},
        {"music/sound/get_money.mp3", kEffectKbps, coin},
        {"music/sound/taput.mp3", kEffectKbps, fortPlaced},
        {"music/sound/changegun.mp3", kEffectKbps, changeGun},
        {"music/sound/feijisheng.mp3", kEffectKbps, planeDrone},
        {"music/sound/bomb.mp3", kEffectKbps, bomb},
        {"music/sound/bingdong.mp3", kEffectKbps, freezeCrackle},
        {"music/sound/yuanzi_bomb.mp3", kEffectKbps, nuke},
        {"music/sound/fort_1_fire.mp3", kEffectKbps, fort1},
        {"music/sound/fort_3_fire.mp3", kEffectKbps, fort3},
        {"music/sound/fort_4_fire.mp3", kEffectKbps, fort4},
        {"music/sound/fort_5_fire.mp3", kEffectKbps, fort5},
        {"music/sound/fort_7_fire.mp3", kEffectKbps, fort7},
        {"music/sound/fort_8_fire.mp3", kEffectKbps, fort8},
        {"music/sound/gun_1_fire.mp3", kEffectKbps, gun1},
        {"music/sound/gun_4_fire.mp3", kEffectKbps, gun4},
        {"music/sound/gun_5_fire.mp3", kEffectKbps, gun5},
        {"music/sound/gun_6_fire.mp3", kEffectKbps, gun6},
        {"music/sound/gun_7_fire.mp3", kEffectKbps, gun7},
        {"music/sound/gun_8_fire.mp3", kEffectKbps, gun8},
        {"music/sound/enemy_1_die.mp3", kEffectKbps, soldierDie},
        {"music/sound/enemy_3_die.mp3", kEffectKbps, vehicleDie},
    };
}

} // namespace soundgen
