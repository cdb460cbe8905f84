/*
 * Builds the sound effects and the soundtrack from tones, noise bursts and plucks instead of
 * loading recordings. An effect starts as a silent buffer from Canvas, gets its layers rendered
 * into it one over another, and leaves through Finish as PCM. The soundtrack is assembled from
 * bar-long and note-long buffers mixed at times counted in eighths. Lengths and names come from
 * tables and constants, so they can be asked for without rendering anything. Random parts use
 * fixed seeds or counters with a fixed start, which makes a sound repeatable.
 */
#include "game/services/SoundBank.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "engine/audio/synth/NoiseBurst.h"
#include "engine/audio/synth/Pluck.h"
#include "engine/audio/synth/Signal.h"
#include "engine/audio/synth/Tone.h"
#include "engine/audio/synth/WavFile.h"
#include "engine/platform/Random.h"

namespace game {

namespace {

using engine::audio::PcmBuffer;
using engine::audio::synth::Envelope;
using engine::audio::synth::NoiseBurst;
using engine::audio::synth::NoteFrequency;
using engine::audio::synth::Partial;
using engine::audio::synth::Pluck;
using engine::audio::synth::Signal;
using engine::audio::synth::Tone;
using Sfx = ManagerAudio::SoundEffectTypes;
using Filter = NoiseBurst::Filter;

constexpr int RATE = SoundBank::SAMPLE_RATE;
// TOTAL serves as the number of effects, so it has to stay behind the real ones. The two tables
// below are indexed by the enumerator's value: a new effect needs an entry at the matching place
// in both and a case in MakeEffect. A table that is too short still compiles, leaving a null name
// or a length of 0.
constexpr int EFFECT_COUNT = static_cast<int>(Sfx::TOTAL);
const char* const ERROR_NO_SOUND = "!!! ERRO !!! ManagerAudio - Som inexistente";
const char* const EFFECT_NAMES[EFFECT_COUNT] = {"Back",       "Click1",      "Click2",       "GiftReceive", "GiftSend",
                                                "Help",       "InputNumber", "MoneyReceive", "MoneySend",   "Popup",
                                                "PopupClose", "Print",       "Refuse"};

// Lengths of the effects, in the order of the enumeration.
constexpr double EFFECT_SECONDS[EFFECT_COUNT] = {0.32, 0.07, 0.07, 1.0, 0.8, 1.2, 0.1, 1.0, 0.6, 0.22, 0.2, 1.3, 0.26};

// Frames per eighth note of the soundtrack: a whole number, so the loop is exactly 128 eighths.
const std::int64_t EIGHTH_FRAMES = std::lround(RATE * 60.0 / SoundBank::SOUNDTRACK_BPM / 2.0);
// Multiplying the already rounded eighth keeps the bar lines on whole frames. At 44100 Hz and 130
// BPM, for instance, an eighth of 10176.9 frames becomes 10177, and 128 of them make 1302656. This
// has to stay below EIGHTH_FRAMES, because constants computed at run time in one source file are
// initialised from top to bottom.
const std::int64_t SOUNDTRACK_FRAMES = EIGHTH_FRAMES * 8 * SoundBank::SOUNDTRACK_BARS;

// Canvas, Length and Name reach the tables through this check, so TOTAL or a number cast from
// outside the range throws instead of reading past their end.
int Index(Sfx type) {
    auto index = static_cast<int>(type);
    if (index < 0 || index >= EFFECT_COUNT) throw std::runtime_error(ERROR_NO_SOUND);
    return index;
}

// Takes the duration from the same table as Length, so a change there alters both the rendered
// buffer and the reported length. The times inside the matching Make function are mostly absolute
// and need checking against it.
Signal Canvas(Sfx type) { return Signal::OfSeconds(RATE, EFFECT_SECONDS[Index(type)]); }

// Ends an effect: no DC offset, no click at either end, a fixed peak below full scale.
PcmBuffer Finish(Signal& signal, float peak) {
    // The order matters. Removing the offset after the fades would lift the faded ends away from
    // zero again, and normalising before either step would let the peak drift from the requested
    // value. Because the level is set last, the amplitudes in the Make functions only fix the
    // balance between layers: MakeSweep renders at 1.0 and still ends at 0.6 or 0.55.
    signal.RemoveDc();
    signal.FadeEdges(0.002, 0.012);
    signal.Normalize(peak);
    return signal.ToPcm();
}

// A struck metal bell: inharmonic partials, the high ones dying first.
Tone Bell(double start, float frequency, float amplitude, double ring) {
    Tone t;
    t.start = start;
    // The total time follows the ring, leaving room for the decay to fade out. A ring of 0.32
    // gives a tone of 0.96 s, with 0.192, 0.112 and 0.064 s for the three upper partials.
    t.duration = ring * 3.0;
    t.frequency = frequency;
    t.amplitude = amplitude;
    t.envelope = Envelope{0.002, ring, 0.05};
    t.partials = {{1.0f, 1.0f, 0.0}, {2.0f, 0.35f, ring * 0.6}, {3.0f, 0.18f, ring * 0.35}, {4.2f, 0.12f, ring * 0.2}};
    return t;
}

// A coin hitting coins: a short bright clink.
Tone Coin(double start, float frequency, float amplitude) {
    Tone t;
    t.start = start;
    t.duration = 0.28;
    t.frequency = frequency;
    t.amplitude = amplitude;
    t.envelope = Envelope{0.0006, 0.09, 0.03};
    t.partials = {{1.0f, 1.0f, 0.0}, {1.48f, 0.55f, 0.06}, {2.32f, 0.4f, 0.04}, {3.9f, 0.25f, 0.02}};
    return t;
}

// Two layers fall together: a loud noise band sliding from 2600 down to 350 Hz, and a much quieter
// tone from 520 to 220 Hz that gives it a pitch. Both end before the 0.32 s canvas does.
PcmBuffer MakeBack() {
    auto s = Canvas(Sfx::Back);
    NoiseBurst whoosh;
    whoosh.duration = 0.26;
    whoosh.amplitude = 1.0f;
    whoosh.envelope = Envelope{0.06, 0.12, 0.05};
    whoosh.filter = Filter::BandPass;
    whoosh.cutoff = 2600.0f;
    whoosh.cutoffEnd = 350.0f;
    whoosh.resonance = 2.2f;
    whoosh.seed = 11;
    whoosh.Render(s);
    Tone body;
    body.duration = 0.22;
    body.frequency = 520.0f;
    body.frequencyEnd = 220.0f;
    body.amplitude = 0.12f;
    body.envelope = Envelope{0.04, 0.1, 0.05};
    body.Render(s);
    return Finish(s, 0.6f);
}

// A soft "not yet": two short low notes, the second lower, quieter than a click.
PcmBuffer MakeRefuse() {
    auto s = Canvas(Sfx::Refuse);
    const struct {
        double start;
        float frequency;
    } notes[] = {{0.0, 330.0f}, {0.12, 262.0f}};
    // The second note enters at 0.12 s while the first lasts until 0.13 s, so they overlap by 10
    // ms and no gap opens between them. The second ends at 0.25 s, just inside the 0.26 s canvas.
    for (const auto& note : notes) {
        Tone tone;
        tone.start = note.start;
        tone.duration = 0.13;
        tone.frequency = note.frequency;
        tone.amplitude = 0.3f;
        tone.envelope = Envelope{0.01, 0.08, 0.03};
        tone.partials = {{1.0f, 1.0f}, {2.0f, 0.25f}};
        tone.Render(s);
    }
    return Finish(s, 0.35f);
}

// The tap flag selects more than the timbre: it also picks the canvas, so true must go with Click1
// and false with Click2. A tap has a faster attack, a stronger upper partial and a 4 ms burst of
// high noise at the front, which makes it sharper than the other click.
PcmBuffer MakeClick(float from, float to, double decay, bool tap, float peak) {
    auto s = Canvas(tap ? Sfx::Click1 : Sfx::Click2);
    Tone t;
    t.duration = 0.05;
    t.frequency = from;
    t.frequencyEnd = to;
    t.glide = 0.012;
    t.amplitude = 1.0f;
    t.envelope = Envelope{tap ? 0.0008 : 0.002, decay, 0.012};
    t.partials = {{1.0f, 1.0f, 0.0}, {2.3f, tap ? 0.3f : 0.1f, 0.004}};
    t.Render(s);
    if (tap) {
        NoiseBurst n;
        n.duration = 0.004;
        n.amplitude = 0.5f;
        n.envelope = Envelope{0.0003, 0.002, 0.002};
        n.filter = Filter::HighPass;
        n.cutoff = 4000.0f;
        n.seed = 12;
        n.Render(s);
    }
    return Finish(s, peak);
}

PcmBuffer MakeGift(bool receive) {
    auto s = Canvas(receive ? Sfx::GiftReceive : Sfx::GiftSend);
    const float up[] = {84, 88, 91, 96};  // C6 E6 G6 C7
    for (int i = 0; i < 4; ++i) {
        // Sending plays the same four notes backwards, from 96 down to 84, with a shorter ring.
        // The bells start 75 ms apart, so each one rings on under the next.
        float note = receive ? up[i] : up[3 - i];
        Bell(0.075 * i, NoteFrequency(note), receive ? 0.5f : 0.4f, receive ? 0.32 : 0.22).Render(s);
    }
    // The fixed seeds give each version the same sparkles every time. The random delay stays
    // within 0.03 s and the step is 0.07 s, so the sparkles keep their order; the last ends by
    // 0.65 s at the latest. Each pass draws the delay first and the pitch second, and swapping
    // those draws would change the sound.
    engine::platform::Random sparkle(receive ? 21 : 22);
    for (int i = 0; i < 7; ++i) {
        Tone t;
        t.start = 0.12 + 0.07 * i + sparkle.Range(0.0f, 0.03f);
        t.duration = 0.08;
        t.frequency = sparkle.Range(4500.0f, 8000.0f);
        t.amplitude = 0.08f;
        t.envelope = Envelope{0.002, 0.03, 0.02};
        t.Render(s);
    }
    if (!receive) {
        NoiseBurst ribbon;
        ribbon.duration = 0.3;
        ribbon.amplitude = 0.25f;
        ribbon.envelope = Envelope{0.08, 0.15, 0.08};
        ribbon.cutoff = 5000.0f;
        ribbon.cutoffEnd = 1500.0f;
        ribbon.resonance = 1.5f;
        ribbon.seed = 23;
        ribbon.Render(s);
    }
    return Finish(s, receive ? 0.7f : 0.65f);
}

PcmBuffer MakeHelp() {
    auto s = Canvas(Sfx::Help);
    // "Ding-dong" upward: a gentle, bright question.
    const std::pair<double, float> notes[] = {{0.0, 79.0f}, {0.16, 86.0f}};  // G5, D6
    for (auto [start, note] : notes) {
        Tone t = Bell(start, NoteFrequency(note), 0.5f, 0.45);
        // Replaces the partials Bell has set but keeps its timing and envelope. The ratio 0.5 adds
        // a faint tone an octave below the note.
        t.partials = {{1.0f, 1.0f, 0.0}, {2.76f, 0.3f, 0.25}, {5.4f, 0.12f, 0.1}, {0.5f, 0.15f, 0.6}};
        t.Render(s);
    }
    return Finish(s, 0.65f);
}

PcmBuffer MakeInputNumber() {
    auto s = Canvas(Sfx::InputNumber);
    // The pair is the one telephones use for the digit 9. The function takes no digit, so every
    // key sounds alike.
    for (float f : {852.0f, 1477.0f}) {  // a telephone keypad's pair of tones
        Tone t;
        t.duration = 0.075;
        t.frequency = f;
        t.amplitude = 0.5f;
        t.envelope = Envelope{0.004, 0.0, 0.012};
        t.Render(s);
    }
    return Finish(s, 0.5f);
}

PcmBuffer MakeMoney(bool receive) {
    auto s = Canvas(receive ? Sfx::MoneyReceive : Sfx::MoneySend);
    const float rising[] = {2400.0f, 2700.0f, 3000.0f, 3400.0f};
    const double starts[] = {0.0, 0.06, 0.12, 0.19};
    for (int i = 0; i < 4; ++i) {
        // Sending reverses the pitches, lowers them by 8 percent and spreads the starts by 15
        // percent: it goes from 3128 down to 2208 Hz, with the last coin at about 0.22 s.
        // Receiving rises from 2400 to 3400 Hz.
        float f = receive ? rising[i] : rising[3 - i] * 0.92f;
        Coin(starts[i] * (receive ? 1.0 : 1.15), f, 0.5f).Render(s);
        // The second coin is 1.3 percent higher and 8 ms late. At 2400 Hz it sounds at about 2431
        // Hz, close enough to beat against the first and be heard as a rattle, not as a chord.
        Coin(starts[i] * (receive ? 1.0 : 1.15) + 0.008, f * 1.013f, 0.3f).Render(s);  // a second coin, a hair apart
    }
    if (receive) {
        // The till's drawer and its bell: the money is in.
        NoiseBurst drawer;
        // The drawer follows the last pair of coins, which starts at 0.19 s, and leads the two
        // bells by 20 ms.
        drawer.start = 0.26;
        drawer.duration = 0.04;
        drawer.amplitude = 0.5f;
        drawer.envelope = Envelope{0.002, 0.02, 0.02};
        drawer.filter = Filter::LowPass;
        drawer.cutoff = 900.0f;
        drawer.seed = 31;
        drawer.Render(s);
        Bell(0.28, NoteFrequency(95.0f), 0.45f, 0.3).Render(s);   // B6
        Bell(0.28, NoteFrequency(100.0f), 0.35f, 0.3).Render(s);  // E7
    } else {
        NoiseBurst away;
        away.duration = 0.32;
        away.amplitude = 0.3f;
        away.envelope = Envelope{0.05, 0.15, 0.06};
        away.cutoff = 3000.0f;
        away.cutoffEnd = 800.0f;
        away.resonance = 1.4f;
        away.seed = 32;
        away.Render(s);
    }
    return Finish(s, receive ? 0.75f : 0.7f);
}

PcmBuffer MakeSweep(Sfx type, float from, float to, float peak) {
    auto s = Canvas(type);
    const double seconds = s.Seconds();
    Tone t;
    // The times scale with the canvas, so the length table alone stretches or shortens a sweep.
    // Popup, at 0.22 s, gets a tone of 0.18 s that glides for 0.121 s. The canvas must be longer
    // than 0.04 s for the tone to have a length. The pitch rises or falls according to which of
    // the two frequencies is larger.
    t.duration = seconds - 0.04;
    t.frequency = from;
    t.frequencyEnd = to;
    t.glide = seconds * 0.55;
    t.amplitude = 1.0f;
    t.envelope = Envelope{0.004, seconds * 0.42, 0.03};
    t.partials = {{1.0f, 1.0f, 0.0}, {2.0f, 0.25f, 0.05}};
    t.Render(s);
    return Finish(s, peak);
}

PcmBuffer MakePrint() {
    auto s = Canvas(Sfx::Print);
    // The paper motor: a low buzz and a rumble of friction.
    NoiseBurst rumble;
    // The times of this effect form one sequence inside the 1.3 s canvas: motor and rumble until
    // 1.12 s, head steps from 0.04 to just before 1.1 s, and the tear from 1.16 to 1.24 s. Moving
    // one part means checking the others.
    rumble.duration = 1.12;
    rumble.amplitude = 0.3f;
    rumble.envelope = Envelope{0.05, 0.0, 0.08};
    rumble.filter = Filter::LowPass;
    rumble.cutoff = 600.0f;
    rumble.seed = 41;
    rumble.Render(s);
    Tone motor;
    motor.duration = 1.12;
    motor.frequency = 95.0f;
    motor.amplitude = 0.12f;
    motor.envelope = Envelope{0.05, 0.0, 0.08};
    // The strengths fall roughly as one over the harmonic's number, which gives the buzzing edge
    // of a sawtooth wave.
    motor.partials = {{1, 1.0f, 0}, {2, 0.5f, 0}, {3, 0.33f, 0}, {4, 0.25f, 0}, {5, 0.2f, 0}, {6, 0.16f, 0}};
    motor.vibratoSemitones = 0.2f;
    motor.vibratoRate = 9.0f;
    motor.Render(s);
    // The print head stepping line by line, with a short pause after every eight lines.
    int tick = 0;
    for (double t = 0.04; t < 1.1; t += 1.0 / 30.0, ++tick) {
        // Ticks 8, 17 and 26 are silent. The loop header still advances both time and tick, so the
        // pause lasts one step and the rhythm is kept. Of 32 ticks 29 are heard, the last at about
        // 1.07 s.
        if (tick % 9 == 8) continue;
        NoiseBurst step;
        step.start = t;
        step.duration = 0.006;
        step.amplitude = 0.7f;
        step.envelope = Envelope{0.0005, 0.003, 0.003};
        step.cutoff = 3200.0f;
        step.resonance = 3.0f;
        // A seed per tick varies the noise, so the steps don't sound like one sample repeated.
        step.seed = 100 + static_cast<std::uint64_t>(tick);
        step.Render(s);
    }
    // Tearing off the receipt.
    NoiseBurst tear;
    tear.start = 1.16;
    tear.duration = 0.08;
    tear.amplitude = 0.4f;
    tear.envelope = Envelope{0.01, 0.04, 0.03};
    tear.filter = Filter::HighPass;
    tear.cutoff = 3000.0f;
    tear.cutoffEnd = 6000.0f;
    tear.seed = 42;
    tear.Render(s);
    return Finish(s, 0.6f);
}

}  // namespace

PcmBuffer SoundBank::MakeEffect(Sfx type) {
    // There is no default case, which lets a compiler warn when an enumerator is not handled.
    // TOTAL and values outside the enumeration fall through to the throw.
    switch (type) {
        case Sfx::Back: return MakeBack();
        case Sfx::Click1: return MakeClick(2100.0f, 1300.0f, 0.012, true, 0.7f);
        case Sfx::Click2: return MakeClick(1100.0f, 800.0f, 0.014, false, 0.4f);
        case Sfx::GiftReceive: return MakeGift(true);
        case Sfx::GiftSend: return MakeGift(false);
        case Sfx::Help: return MakeHelp();
        case Sfx::InputNumber: return MakeInputNumber();
        case Sfx::MoneyReceive: return MakeMoney(true);
        case Sfx::MoneySend: return MakeMoney(false);
        case Sfx::Popup: return MakeSweep(type, 380.0f, 1150.0f, 0.6f);
        case Sfx::PopupClose: return MakeSweep(type, 1000.0f, 330.0f, 0.55f);
        case Sfx::Print: return MakePrint();
        case Sfx::Refuse: return MakeRefuse();
        case Sfx::TOTAL: break;
    }
    throw std::runtime_error(ERROR_NO_SOUND);
}

PcmBuffer SoundBank::MakeMusic(ManagerAudio::MusicType type) {
    if (type != ManagerAudio::MusicType::Soundtrack1) throw std::runtime_error(ERROR_NO_SOUND);
    // C major, I-V-vi-IV twice, then IV-V-iii-vi and IV-V-I-V, which leads back to the top.
    struct Chord {
        int root;  // MIDI note of the bass root
        std::array<int, 3> triad;
    };
    // The triads are inverted where needed to stay between notes 59 and 69, so the upper voices
    // move by small steps while the bass root makes the larger jumps.
    const Chord C{36, {60, 64, 67}}, G{43, {59, 62, 67}}, Am{45, {60, 64, 69}}, F{41, {60, 65, 69}},
        Em{40, {59, 64, 67}};
    const Chord bars[SOUNDTRACK_BARS] = {C, G, Am, F, C, G, Am, F, F, G, Em, Am, F, G, C, G};
    // Melody per bar: {eighth, length in eighths, MIDI note}.
    struct Note {
        int at, length, pitch;
    };
    // In each bar the notes follow one another without a gap or overlap and fill all eight
    // eighths. In the first bar, starts 0, 2, 3, 4 and 6 with lengths 2, 1, 1, 2 and 2 end at 8.
    // An edited bar should add up the same way.
    const std::vector<Note> melody[SOUNDTRACK_BARS] = {
        {{0, 2, 76}, {2, 1, 79}, {3, 1, 76}, {4, 2, 72}, {6, 2, 79}},
        {{0, 2, 74}, {2, 1, 79}, {3, 1, 74}, {4, 2, 71}, {6, 2, 74}},
        {{0, 2, 72}, {2, 1, 76}, {3, 1, 81}, {4, 2, 76}, {6, 2, 72}},
        {{0, 3, 81}, {3, 1, 79}, {4, 2, 77}, {6, 2, 76}},
        {{0, 1, 76}, {1, 1, 76}, {2, 2, 79}, {4, 2, 84}, {6, 1, 83}, {7, 1, 81}},
        {{0, 2, 83}, {2, 2, 79}, {4, 2, 74}, {6, 2, 79}},
        {{0, 2, 81}, {2, 1, 76}, {3, 1, 72}, {4, 1, 76}, {5, 1, 81}, {6, 2, 84}},
        {{0, 2, 81}, {2, 2, 77}, {4, 4, 79}},
        {{0, 3, 84}, {3, 1, 81}, {4, 2, 77}, {6, 2, 81}},
        {{0, 3, 83}, {3, 1, 79}, {4, 2, 74}, {6, 2, 79}},
        {{0, 2, 79}, {2, 2, 76}, {4, 2, 71}, {6, 2, 76}},
        {{0, 2, 81}, {2, 2, 84}, {4, 2, 88}, {6, 2, 84}},
        {{0, 1, 81}, {1, 1, 84}, {2, 1, 81}, {3, 1, 77}, {4, 2, 81}, {6, 2, 79}},
        {{0, 1, 79}, {1, 1, 83}, {2, 2, 86}, {4, 2, 83}, {6, 2, 79}},
        {{0, 4, 84}, {4, 2, 79}, {6, 2, 76}},
        {{0, 2, 74}, {2, 2, 79}, {4, 1, 83}, {5, 1, 81}, {6, 1, 79}, {7, 1, 74}},
    };

    // The eighth is taken from the whole frame count, not from the tempo, so note times and buffer
    // length share one grid and do not drift apart over the bars.
    const double eighth = static_cast<double>(EIGHTH_FRAMES) / RATE;
    Signal s(RATE, static_cast<std::size_t>(SOUNDTRACK_FRAMES), true);

    // The accompaniment of a bar depends only on its chord, and the drums are the same in every bar:
    // each is rendered once (with its ringing tail) and laid where it belongs.
    const double barSeconds = 8 * eighth;
    const double tail = 1.0;
    // One counter feeds every noise burst and pluck of the music, so the order of rendering is
    // part of the sound. The drums are rendered first and use 1001 to 1006; the first bar's twelve
    // plucks then use 1007 to 1018. Adding a noise layer shifts the seeds of everything rendered
    // after it.
    std::uint64_t seed = 1000;
    auto accompaniment = [&](const Chord& chord) {
        Signal a = Signal::OfSeconds(RATE, barSeconds + tail);
        // Bass: root, octave, root, fifth, octave, fifth: a bouncing walk.
        const std::pair<int, int> bass[] = {{0, 0}, {2, 12}, {3, 0}, {4, 7}, {6, 12}, {7, 7}};
        for (auto [at, interval] : bass) {
            Tone t;
            t.start = at * eighth;
            // The notes on eighths 0 and 4 have two eighths until the next one and sound for 1.8
            // of them. The others have one eighth and stop at 0.85, which keeps the walk detached.
            t.duration = eighth * (at == 0 || at == 4 ? 1.8 : 0.85);
            t.frequency = NoteFrequency(static_cast<float>(chord.root + interval));
            t.amplitude = 0.32f;
            t.envelope = Envelope{0.006, 0.45, 0.04};
            t.partials = {{1.0f, 1.0f, 0.0}, {2.0f, 0.35f, 0.2}, {3.0f, 0.12f, 0.08}};
            t.Render(a);
        }
        // Chords: strummed plucks on the off-beats.
        for (int at = 1; at < 8; at += 2) {
            for (int string = 0; string < 3; ++string) {
                Pluck p;
                // The strings start 12 ms apart, lowest note first, so the chord is heard as a
                // strum and not as a single hit.
                p.start = at * eighth + 0.012 * string;
                p.duration = eighth * 0.9;
                p.release = 0.05;
                p.frequency = NoteFrequency(static_cast<float>(chord.triad[string]));
                p.amplitude = 0.2f;
                p.ring = 0.35;
                p.brightness = 0.45f;
                p.seed = ++seed;
                p.Render(a);
            }
        }
        // A soft pad under the chord, so the harmony carries between the plucks.
        for (int note : chord.triad) {
            Tone t;
            // The pad ends 0.1 s before the bar does, so its slow release is over before the next
            // chord's pad fades in.
            t.duration = barSeconds - 0.1;
            t.frequency = NoteFrequency(static_cast<float>(note));
            t.amplitude = 0.035f;
            t.envelope = Envelope{0.25, 0.0, 0.35};
            t.partials = {{1.0f, 1.0f, 0.0}, {2.0f, 0.3f, 0.0}};
            t.Render(a);
        }
        return a;
    };
    std::vector<std::pair<const Chord*, Signal>> rendered;
    auto accompanimentOf = [&](const Chord& chord) -> const Signal& {
        for (auto& [key, signal] : rendered)
            if (key == &chord) return signal;
        rendered.emplace_back(&chord, accompaniment(chord));
        return rendered.back().second;
    };

    // Drums: a soft kick on 1 and 3, a clap on 2 and 4, a tick on every off-beat.
    Signal drums = Signal::OfSeconds(RATE, barSeconds + tail);
    for (int beat = 0; beat < 4; ++beat) {
        // A beat is two eighths. Beat 1, for example, puts its clap on eighth 2 and its tick on
        // eighth 3, so the ticks fall on the same off-beats as the plucks.
        const double at = beat * 2 * eighth;
        if (beat % 2 == 0) {
            Tone kick;
            kick.start = at;
            kick.duration = 0.16;
            kick.frequency = 150.0f;
            kick.frequencyEnd = 45.0f;
            kick.glide = 0.08;
            kick.amplitude = 0.5f;
            kick.envelope = Envelope{0.002, 0.09, 0.03};
            kick.Render(drums);
        } else {
            NoiseBurst clap;
            clap.start = at;
            clap.duration = 0.1;
            clap.amplitude = 0.22f;
            clap.envelope = Envelope{0.002, 0.045, 0.03};
            clap.cutoff = 1800.0f;
            clap.resonance = 0.8f;
            clap.seed = ++seed;
            clap.Render(drums);
        }
        NoiseBurst tick;
        tick.start = at + eighth;
        tick.duration = 0.025;
        tick.amplitude = 0.1f;
        tick.envelope = Envelope{0.001, 0.012, 0.01};
        tick.filter = Filter::HighPass;
        tick.cutoff = 7000.0f;
        tick.seed = ++seed;
        tick.Render(drums);
    }

    // Melody: a mallet note doubled by a soft whistle; each pitch and length is rendered once.
    std::vector<std::pair<std::pair<int, int>, Signal>> notes;
    auto melodyNote = [&](int pitch, int length) -> const Signal& {
        for (auto& [key, signal] : notes)
            if (key == std::pair{pitch, length}) return signal;
        // The buffer is 0.1 s longer than the written note, while the tones last 95 percent of it,
        // so repeated pitches stay separate.
        Signal n = Signal::OfSeconds(RATE, length * eighth + 0.1);
        Tone mallet;
        mallet.duration = length * eighth * 0.95;
        mallet.frequency = NoteFrequency(static_cast<float>(pitch));
        mallet.amplitude = 0.3f;
        mallet.envelope = Envelope{0.004, 0.32, 0.06};
        mallet.partials = {{1.0f, 1.0f, 0.0}, {4.0f, 0.22f, 0.04}, {2.0f, 0.1f, 0.12}};
        mallet.Render(n);
        // The copy takes over pitch and duration, so the two layers cannot get out of step. The
        // slower attack of 30 ms against 4 ms lets the mallet mark the start and the whistle carry
        // the rest.
        Tone whistle = mallet;
        whistle.amplitude = 0.09f;
        whistle.envelope = Envelope{0.03, 0.0, 0.08};
        whistle.partials = {{1.0f, 1.0f, 0.0}, {2.0f, 0.15f, 0.0}, {3.0f, 0.06f, 0.0}};
        whistle.vibratoSemitones = 0.12f;
        whistle.vibratoRate = 5.5f;
        whistle.Render(n);
        notes.emplace_back(std::pair{pitch, length}, std::move(n));
        return notes.back().second;
    };

    // Both lambdas return a reference into a vector that a later call may grow and move, so each
    // result is mixed at once and not kept. A note on eighth 4 of bar 2 lands 2 * 8 + 4 = 20
    // eighths from the start.
    for (int bar = 0; bar < SOUNDTRACK_BARS; ++bar) {
        const double barStart = bar * barSeconds;
        s.Mix(accompanimentOf(bars[bar]), barStart);
        s.Mix(drums, barStart);

        for (const Note& n : melody[bar]) s.Mix(melodyNote(n.pitch, n.length), barStart + n.at * eighth);
    }
    // Unlike Finish, this applies no edge fades: in a loop they would make the level dip at every
    // return to the top.
    s.RemoveDc();
    s.Normalize(0.89f);  // about -1 dBFS
    return s.ToPcm();
}

float SoundBank::Length(Sfx type) {
    // Rounds to whole frames before converting back to seconds, so the result is a length that a
    // buffer at this rate can really have.
    auto frames = std::lround(EFFECT_SECONDS[Index(type)] * RATE);
    return static_cast<float>(static_cast<double>(frames) / RATE);
}

float SoundBank::Length(ManagerAudio::MusicType type) {
    if (type != ManagerAudio::MusicType::Soundtrack1) throw std::runtime_error(ERROR_NO_SOUND);
    return static_cast<float>(static_cast<double>(SOUNDTRACK_FRAMES) / RATE);
}

std::string SoundBank::Name(Sfx type) { return EFFECT_NAMES[Index(type)]; }

std::string SoundBank::Name(ManagerAudio::MusicType type) {
    if (type != ManagerAudio::MusicType::Soundtrack1) throw std::runtime_error(ERROR_NO_SOUND);
    return "Soundtrack1";
}

// Writes the soundtrack first and then the effects in enumeration order, rendering each just
// before it is written. The first failure ends the export and is returned; files written up to
// then stay on disk.
engine::platform::Status SoundBank::ExportWav(const std::string& folder) {
    using engine::audio::synth::WavFile;
    using engine::platform::Status;
    std::error_code ec;
    // An empty folder means the current directory, so nothing is created or tested for it. The
    // error_code form reports a failed creation through ec instead of throwing, and a folder that
    // already exists is no error.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec || (!folder.empty() && !std::filesystem::is_directory(folder)))
        return Status::Failure("cannot create the folder \"" + folder + "\": " + (ec ? ec.message() : "not a folder"));
    // Adds the slash only where it is missing: "out" and "out/" both give "out/Back.wav", and an
    // empty folder gives "Back.wav".
    std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    const auto music = ManagerAudio::MusicType::Soundtrack1;
    if (Status written = WavFile::Write(prefix + Name(music) + ".wav", MakeMusic(music)); !written) return written;
    for (int i = 0; i < EFFECT_COUNT; ++i) {
        // The cast relies on the enumerators running from 0 to TOTAL - 1 without gaps.
        auto type = static_cast<Sfx>(i);
        if (Status written = WavFile::Write(prefix + Name(type) + ".wav", MakeEffect(type)); !written) return written;
    }
    return engine::platform::Success();
}

}  // namespace game
