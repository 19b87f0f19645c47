// Makes the game's sounds ("Media/Sounds/*.ogg") and their resource script
// ("Media/Sounds/sounds.script", included by "media.script"): every sound the game names is
// synthesised from noise, filters, envelopes, modal partials, FM and plucked strings, mono at
// 22050 Hz, and encoded as Ogg Vorbis.
//
//   tool_make_sounds [data folder, default data]
//
// The output is the same on every run: the noise comes from a fixed generator seeded per sound,
// and the encoder's stream serial number is fixed.
#include "ogg_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {
constexpr int RATE = 22050;
constexpr double PI = 3.14159265358979323846;

using Wave = std::vector<float>;

// A small deterministic generator (xorshift), seeded from the sound's name.
struct Rng {
    uint32_t s;
    explicit Rng(const std::string& seed) : s(2166136261u) {
        for (char c : seed) s = (s ^ uint8_t(c)) * 16777619u;
        if (!s) s = 1;
    }
    uint32_t next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    float uni() { return float(next() >> 8) / float(1 << 24); } // 0..1
    float bi() { return uni() * 2 - 1; }                        // -1..1
    float range(float a, float b) { return a + (b - a) * uni(); }
};

size_t len(float seconds) {
    return size_t(seconds * RATE);
}
float at(size_t i) {
    return float(i) / RATE;
}

Wave silence(float seconds) {
    return Wave(len(seconds), 0.0f);
}

Wave noise(Rng& r, float seconds) {
    Wave w(len(seconds));
    for (float& v : w) v = r.bi();
    return w;
}

// One-pole low- and high-pass with a cutoff that may follow time.
void lowpass(Wave& w, const std::function<float(float)>& cutoff) {
    float y = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        float a = 1 - std::exp(float(-2 * PI) * std::max(cutoff(at(i)), 1.0f) / RATE);
        y += a * (w[i] - y);
        w[i] = y;
    }
}
void lowpass(Wave& w, float cutoff) {
    lowpass(w, [cutoff](float) { return cutoff; });
}
void highpass(Wave& w, float cutoff) {
    Wave low = w;
    lowpass(low, cutoff);
    for (size_t i = 0; i < w.size(); ++i) w[i] -= low[i];
}

// A resonant band-pass (biquad, constant peak gain) whose centre may follow time.
void bandpass(Wave& w, const std::function<float(float)>& centre, float q) {
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        float f = std::clamp(centre(at(i)), 20.0f, RATE * 0.45f);
        float w0 = float(2 * PI) * f / RATE, alpha = std::sin(w0) / (2 * q);
        float b0 = alpha, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * std::cos(w0), a2 = 1 - alpha;
        float x = w[i];
        float y = (b0 * x + b2 * x2 - a1 * y1 - a2 * y2) / a0;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        w[i] = y;
    }
}
void bandpass(Wave& w, float centre, float q) {
    bandpass(
        w, [centre](float) { return centre; }, q);
}

// Envelopes.
void decay(Wave& w, float seconds, float attack = 0.002f) {
    for (size_t i = 0; i < w.size(); ++i) {
        float t = at(i);
        float a = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
        w[i] *= a * std::exp(-t / seconds);
    }
}
void shape(Wave& w, const std::function<float(float)>& env) {
    for (size_t i = 0; i < w.size(); ++i) w[i] *= env(at(i));
}

// A sine whose frequency follows time (phase accumulated).
Wave tone(float seconds, const std::function<float(float)>& freq, float amp = 1) {
    Wave w(len(seconds));
    double phase = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        w[i] = amp * float(std::sin(phase));
        phase += 2 * PI * freq(at(i)) / RATE;
    }
    return w;
}
Wave tone(float seconds, float freq, float amp = 1) {
    return tone(
        seconds, [freq](float) { return freq; }, amp);
}

// A band-limited-enough sawtooth (sum of harmonics below 8 kHz).
Wave saw(float seconds, const std::function<float(float)>& freq, float amp = 1) {
    Wave w(len(seconds));
    double phase = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        float f = freq(at(i));
        int n = std::max(1, int(8000 / std::max(f, 1.0f)));
        float v = 0;
        for (int k = 1; k <= n && k <= 40; ++k) v += float(std::sin(phase * k)) / float(k);
        w[i] = amp * v * 0.55f;
        phase += 2 * PI * f / RATE;
    }
    return w;
}
Wave saw(float seconds, float freq, float amp = 1) {
    return saw(
        seconds, [freq](float) { return freq; }, amp);
}

// Two-operator FM: carrier f, modulator f x ratio with the index decaying over time.
Wave fm(float seconds, float f, float ratio, float index, float index_decay) {
    Wave w(len(seconds));
    for (size_t i = 0; i < w.size(); ++i) {
        float t = at(i);
        float m = index * std::exp(-t / index_decay) * float(std::sin(2 * PI * f * ratio * t));
        w[i] = float(std::sin(2 * PI * f * t + m));
    }
    return w;
}

// Struck-object partials: inharmonic sines, each with its own decay.
Wave modal(float seconds, float f, const std::vector<float>& ratios, float decay_s, float bright = 0.6f) {
    Wave w(len(seconds), 0.0f);
    float amp = 1;
    for (size_t k = 0; k < ratios.size(); ++k) {
        float fk = f * ratios[k];
        if (fk > RATE * 0.45f) break;
        float dk = decay_s / (1 + 0.6f * float(k));
        for (size_t i = 0; i < w.size(); ++i) {
            float t = at(i);
            w[i] += amp * std::exp(-t / dk) * float(std::sin(2 * PI * fk * t));
        }
        amp *= bright;
    }
    return w;
}

// A plucked string (Karplus-Strong).
Wave pluck(Rng& r, float seconds, float f, float damping = 0.996f) {
    size_t period = std::max<size_t>(2, size_t(RATE / f));
    std::vector<float> line(period);
    for (float& v : line) v = r.bi();
    Wave w(len(seconds));
    size_t p = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        size_t q = (p + 1) % period;
        float v = line[p];
        line[p] = damping * 0.5f * (line[p] + line[q]);
        w[i] = v;
        p = q;
    }
    return w;
}

void mix(Wave& into, const Wave& w, float gain = 1, float start = 0) {
    size_t o = len(start);
    if (into.size() < o + w.size()) into.resize(o + w.size(), 0.0f);
    for (size_t i = 0; i < w.size(); ++i) into[o + i] += gain * w[i];
}

void normalize(Wave& w, float peak = 0.8f) {
    float m = 0;
    for (float v : w) m = std::max(m, std::fabs(v));
    if (m > 0)
        for (float& v : w) v *= peak / m;
}

// Makes a loop seamless: the tail past the length fades into the head.
Wave seamless(const Wave& w, float seconds, float fade) {
    size_t n = len(seconds), f = len(fade);
    Wave out(w.begin(), w.begin() + long(n));
    for (size_t i = 0; i < f && n + i < w.size(); ++i) {
        float k = float(i) / float(f);
        out[i] = w[i] * k + w[n + i] * (1 - k);
    }
    return out;
}

// ---- the sounds -------------------------------------------------------------------------------

Wave click(Rng& r, float seconds, float cutoff) {
    Wave w = noise(r, seconds);
    highpass(w, cutoff);
    decay(w, seconds / 5, 0.0005f);
    return w;
}

Wave metal_hit(Rng& r, float f, float ring) {
    Wave w = modal(ring * 3, f, {1, 2.76f, 5.40f, 8.93f, 13.34f}, ring, 0.7f);
    decay(w, ring * 4, 0.001f);
    mix(w, click(r, 0.05f, 2000), 0.6f);
    return w;
}

Wave thud(Rng& r, float seconds, float cutoff, float body_hz) {
    Wave w = noise(r, seconds);
    lowpass(w, cutoff);
    decay(w, seconds / 4, 0.002f);
    normalize(w, 0.7f);
    Wave b = tone(seconds, [body_hz](float t) { return body_hz * (1 + 0.6f * std::exp(-t * 30)); });
    decay(b, seconds / 4, 0.002f);
    mix(w, b, 0.6f);
    return w;
}

Wave wood_hit(Rng& r, float f) {
    Wave w = noise(r, 0.3f);
    bandpass(w, f, 6);
    decay(w, 0.05f, 0.001f);
    normalize(w);
    Wave m = modal(0.3f, f * 0.9f, {1, 2.3f, 4.1f}, 0.04f, 0.5f);
    mix(w, m, 0.5f);
    return w;
}

Wave glass_hit(Rng& r, float f, float seconds) {
    Wave w = modal(seconds, f, {1, 2.32f, 4.25f, 6.63f}, seconds / 3, 0.55f);
    mix(w, click(r, 0.03f, 4000), 0.5f);
    return w;
}

Wave shatter(Rng& r, float seconds, float low, float high, int pieces) {
    Wave w = silence(seconds);
    for (int i = 0; i < pieces; ++i) {
        float t = seconds * 0.7f * r.uni() * r.uni();
        mix(w, glass_hit(r, r.range(low, high), 0.25f), r.range(0.2f, 0.6f), t);
    }
    Wave n = noise(r, seconds);
    highpass(n, 3000);
    decay(n, seconds / 5);
    mix(w, n, 0.3f);
    w.resize(len(seconds));
    return w;
}

// A short grunt: a buzzing voice through two vowel formants, with a body thud.
Wave grunt(Rng& r, float pitch, float f1, float f2) {
    float s = 0.28f;
    Wave v = saw(s, [pitch](float t) { return pitch * (1.1f - 0.5f * t); });
    Wave a = v, b = v;
    bandpass(a, f1, 5);
    bandpass(b, f2, 8);
    Wave w = a;
    mix(w, b, 0.5f);
    shape(w, [s](float t) { return std::min(1.0f, t / 0.02f) * std::max(0.0f, 1 - t / s); });
    normalize(w, 0.6f);
    mix(w, thud(r, 0.2f, 400, 70), 0.5f);
    return w;
}

// A voiced cry: a buzzing glottal tone along the pitch contour through a vowel formant, with breath.
Wave voice(Rng& r, float seconds, const std::function<float(float)>& pitch, float formant) {
    Wave w = saw(seconds, pitch);
    Wave vowel = w;
    bandpass(w, formant, 4);
    bandpass(vowel, formant * 1.7f, 5);
    mix(w, vowel, 0.6f);
    Wave breath = noise(r, seconds);
    bandpass(breath, 1500, 2);
    mix(w, breath, 0.08f);
    shape(w, [seconds](float t) {
        return std::min(1.0f, t / 0.03f) * std::min(1.0f, std::max(0.0f, seconds - t) / 0.1f);
    });
    normalize(w, 0.8f);
    return w;
}

Wave explosion(Rng& r, float seconds, float cutoff, float boom_hz) {
    Wave w = noise(r, seconds);
    lowpass(w, [cutoff, seconds](float t) { return cutoff * std::exp(-t * 3 / seconds) + 60; });
    lowpass(w, 2 * cutoff);
    shape(w, [seconds](float t) { return std::min(1.0f, t / 0.005f) * std::exp(-t * 3.5f / seconds); });
    normalize(w, 0.8f);
    Wave b = tone(seconds, [boom_hz](float t) { return boom_hz * (1 + 1.5f * std::exp(-t * 8)); });
    decay(b, seconds / 4);
    mix(w, b, 0.7f);
    // Crackle of debris.
    for (int i = 0; i < 12; ++i)
        mix(w, click(r, 0.02f, 1500), r.range(0.05f, 0.2f), r.range(0.05f, seconds * 0.6f));
    return w;
}

Wave shot(Rng& r, float seconds, float cutoff, float thump_hz) {
    Wave w = noise(r, seconds);
    lowpass(w, [cutoff](float t) { return cutoff * std::exp(-t * 12) + 200; });
    decay(w, seconds / 6, 0.0008f);
    normalize(w, 0.8f);
    Wave b = tone(seconds, [thump_hz](float t) { return thump_hz * (1 + 2 * std::exp(-t * 40)); });
    decay(b, seconds / 6);
    mix(w, b, 0.6f);
    return w;
}

Wave hiss(Rng& r, float seconds, float low, float high) {
    Wave w = noise(r, seconds);
    highpass(w, low);
    lowpass(w, high);
    return w;
}

Wave crackle(Rng& r, float seconds, int pops) {
    Wave w = hiss(r, seconds + 0.3f, 200, 1500);
    normalize(w, 0.25f);
    for (int i = 0; i < pops; ++i)
        mix(w, click(r, 0.015f, 1200), r.range(0.2f, 0.7f), r.range(0, seconds + 0.2f));
    return w;
}

// Rotor or engine: a periodic pulse train (blade passes) over a low drone.
Wave engine(Rng& r, float seconds, float drone_hz, float blade_hz, float roughness) {
    float total = seconds + 0.25f;
    Wave w = saw(
        total, [drone_hz](float) { return drone_hz; }, 0.6f);
    lowpass(w, drone_hz * 6);
    Wave n = noise(r, total);
    lowpass(n, 900);
    for (size_t i = 0; i < n.size(); ++i) {
        float t = at(i);
        float pulse = 0.5f + 0.5f * float(std::sin(2 * PI * blade_hz * t));
        n[i] *= pulse * pulse * (1 + roughness * r.bi());
    }
    normalize(n, 0.5f);
    mix(w, n);
    return seamless(w, seconds, 0.25f);
}

Wave chord_pad(float seconds, const std::vector<float>& notes, float wobble) {
    Wave w = silence(seconds);
    for (float f : notes) {
        Wave a = saw(
            seconds, [f, wobble](float t) { return f * (1 + wobble * float(std::sin(2 * PI * 0.3 * t))); },
            0.3f);
        lowpass(a, f * 3);
        mix(w, a);
    }
    shape(w, [seconds](float t) { return std::min(1.0f, t / 1.0f) * std::min(1.0f, (seconds - t) / 1.0f); });
    return w;
}

Wave clap(Rng& r) {
    Wave w = noise(r, 0.06f);
    bandpass(w, r.range(900, 1600), 2);
    decay(w, 0.012f, 0.0005f);
    return w;
}

Wave crowd(Rng& r, float seconds, float mood, int claps) {
    // A murmur of many voices: noise through moving vowel formants.
    Wave w = silence(seconds);
    for (int v = 0; v < 6; ++v) {
        Wave n = noise(r, seconds);
        float f1 = r.range(400, 900), rate = r.range(0.5f, 2.0f), phase = r.range(0, 6);
        bandpass(
            n, [f1, rate, phase](float t) { return f1 * (1 + 0.3f * std::sin(rate * t * 6.28f + phase)); },
            4);
        mix(w, n, 0.5f);
    }
    shape(w, [mood, seconds](float t) {
        return mood >= 0 ? std::min(1.0f, t * 3) * (1 - 0.3f * t / seconds) : std::exp(-t * 1.2f);
    });
    normalize(w, 0.5f);
    for (int i = 0; i < claps; ++i) mix(w, clap(r), r.range(0.2f, 0.5f), r.range(0, seconds - 0.1f));
    w.resize(len(seconds));
    return w;
}

float note_hz(int semis_from_a4) {
    return 440.0f * std::pow(2.0f, float(semis_from_a4) / 12.0f);
}

Wave melody(Rng& r, const std::vector<int>& notes, float step, float tail) {
    Wave w = silence(float(notes.size()) * step + tail);
    for (size_t i = 0; i < notes.size(); ++i)
        if (notes[i] > -100) mix(w, pluck(r, step + tail, note_hz(notes[i])), 0.5f, float(i) * step);
    return w;
}

Wave drum_kick(Rng& r) {
    Wave b = tone(0.35f, [](float t) { return 50 * (1 + 2.5f * std::exp(-t * 30)); });
    decay(b, 0.09f, 0.001f);
    mix(b, click(r, 0.02f, 1000), 0.3f);
    return b;
}

Wave drum_snare(Rng& r) {
    Wave n = noise(r, 0.25f);
    bandpass(n, 1800, 0.8f);
    decay(n, 0.05f, 0.001f);
    Wave t = tone(0.2f, 190);
    decay(t, 0.04f);
    mix(n, t, 0.4f);
    return n;
}

// Two bars of drums and bass at the crowd's beat (the level's CROWD_BPM).
Wave crowd_music(Rng& r, int mood, float bpm = 131.176f) {
    const float beat = 60.0f / bpm;
    const int steps = 32; // eighths in four bars
    Wave w = silence(beat * steps / 2 + 0.5f);
    const int bass[8] = {-33, -33, -26, -33, -31, -31, -28, -29};
    for (int s = 0; s < steps; ++s) {
        float t = float(s) * beat / 2;
        if (s % 4 == 0 || (mood > 1 && s % 8 == 7)) mix(w, drum_kick(r), 0.8f, t);
        if (s % 8 == 4) mix(w, drum_snare(r), 0.5f, t);
        if (mood > 1 && s % 2 == 1) mix(w, click(r, 0.05f, 6000), 0.15f, t);
        if (s % 2 == 0) {
            int n = bass[(s / 4) % 8] + (mood > 1 ? 12 : 0);
            Wave b = saw(beat * 0.45f, note_hz(n), 0.5f);
            lowpass(b, 500);
            decay(b, 0.15f, 0.005f);
            mix(w, b, 0.7f, t);
        }
    }
    return w;
}

struct Sound {
    std::string name;
    std::function<Wave(Rng&)> make;
};

void numbered(std::vector<Sound>& out, const std::string& family, int count,
              const std::function<Wave(Rng&, int)>& make) {
    for (int i = 1; i <= count; ++i) {
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, "_%02d", i);
        out.push_back({family + suffix, [make, i](Rng& r) { return make(r, i); }});
    }
}

std::vector<Sound> sounds() {
    std::vector<Sound> s;
    // Collisions by material.
    numbered(s, "metall", 5, [](Rng& r, int i) { return metal_hit(r, 380.0f + 110 * float(i), 0.18f); });
    numbered(s, "stone", 3, [](Rng& r, int i) { return thud(r, 0.35f, 900.0f + 300 * float(i), 90); });
    numbered(s, "wood", 3, [](Rng& r, int i) { return wood_hit(r, 380.0f + 90 * float(i)); });
    numbered(s, "glass", 2, [](Rng& r, int i) { return glass_hit(r, 1700.0f + 500 * float(i), 0.6f); });
    numbered(s, "ice", 3, [](Rng& r, int i) { return shatter(r, 0.35f, 2500.0f + 300 * float(i), 5000, 4); });
    numbered(s, "gold", 2, [](Rng& r, int i) {
        Wave w = metal_hit(r, 2100.0f + 400 * float(i), 0.12f);
        mix(w, metal_hit(r, 2600.0f + 300 * float(i), 0.1f), 0.6f, 0.07f);
        return w;
    });
    numbered(s, "floater", 4, [](Rng& r, int i) {
        Wave w = metal_hit(r, 150.0f + 35 * float(i), 0.25f);
        mix(w, thud(r, 0.3f, 600, 60), 0.8f);
        return w;
    });
    numbered(s, "organic", 3, [](Rng& r, int i) {
        Wave w = noise(r, 0.3f);
        float f = 500.0f + 120 * float(i);
        bandpass(
            w, [f](float t) { return f * (1 - t * 2); }, 4);
        decay(w, 0.07f, 0.003f);
        normalize(w);
        mix(w, thud(r, 0.25f, 300, 60), 0.6f);
        return w;
    });
    numbered(s, "manhit", 6, [](Rng& r, int i) { return grunt(r, 95.0f + 8 * float(i), 600, 1100); });
    numbered(s, "girlhit", 3, [](Rng& r, int i) { return grunt(r, 210.0f + 20 * float(i), 800, 1400); });
    numbered(s, "ricochet", 3, [](Rng& r, int i) {
        float f0 = 2400.0f + 500 * float(i);
        Wave w = tone(0.5f, [f0](float t) { return f0 * (1 - 0.55f * t) * (1 + 0.03f * std::sin(t * 180)); });
        decay(w, 0.15f, 0.003f);
        mix(w, click(r, 0.05f, 2500), 0.8f);
        return w;
    });
    // Small effects.
    numbered(s, "spark", 2, [](Rng& r, int i) {
        Wave w = silence(0.35f);
        for (int k = 0; k < 10 + 6 * i; ++k)
            mix(w, click(r, 0.01f, 3000), r.range(0.3f, 1), r.range(0, 0.3f));
        Wave b = saw(0.35f, 100.0f * float(i), 0.2f);
        decay(b, 0.1f);
        mix(w, b);
        w.resize(len(0.35f));
        return w;
    });
    numbered(s, "chain", 3, [](Rng& r, int i) {
        Wave w = silence(0.4f);
        for (int k = 0; k < 3 + i; ++k)
            mix(w, metal_hit(r, r.range(1400, 2600), 0.05f), r.range(0.4f, 1),
                0.06f * float(k) + r.range(0, 0.03f));
        w.resize(len(0.4f));
        return w;
    });
    numbered(s, "bladaway", 2, [](Rng& r, int i) {
        Wave w = noise(r, 0.5f);
        float f = 3000.0f + 800 * float(i);
        bandpass(
            w, [f](float t) { return f * (1 + t); }, 10);
        shape(w, [](float t) { return std::min(1.0f, t / 0.02f) * std::exp(-t * 6); });
        normalize(w);
        mix(w, metal_hit(r, 1900.0f + 300 * float(i), 0.15f), 0.5f);
        return w;
    });
    s.push_back({"note_01", [](Rng& r) { return pluck(r, 1.0f, note_hz(3)); }});
    s.push_back({"drum_01", [](Rng& r) { return drum_kick(r); }});
    s.push_back({"zahvat_on", [](Rng& r) {
                     Wave w = tone(
                         0.25f, [](float t) { return 500 + 1600 * t; }, 0.5f);
                     decay(w, 0.12f);
                     mix(w, metal_hit(r, 1500, 0.04f), 0.6f);
                     return w;
                 }});
    s.push_back({"zahvat_off", [](Rng& r) {
                     Wave w = tone(
                         0.25f, [](float t) { return 900 - 1600 * t; }, 0.5f);
                     decay(w, 0.12f);
                     mix(w, metal_hit(r, 1100, 0.04f), 0.6f, 0.15f);
                     return w;
                 }});
    s.push_back({"poison", [](Rng& r) {
                     Wave w = silence(0.6f);
                     for (int k = 0; k < 7; ++k) {
                         float f = r.range(250, 600);
                         Wave b = tone(0.08f, [f](float t) { return f * (1 + 6 * t); });
                         decay(b, 0.03f, 0.005f);
                         mix(w, b, r.range(0.4f, 1), r.range(0, 0.5f));
                     }
                     w.resize(len(0.6f));
                     return w;
                 }});
    // Breaking and explosions.
    s.push_back({"explo_01", [](Rng& r) { return explosion(r, 1.6f, 1500, 55); }});
    s.push_back({"explo_02", [](Rng& r) { return explosion(r, 2.4f, 1100, 45); }});
    s.push_back({"explo_03", [](Rng& r) { return explosion(r, 1.2f, 2200, 70); }});
    // A machine's engine backfiring: a short, sharp pop.
    s.push_back({"explo_04", [](Rng& r) { return explosion(r, 0.5f, 3000, 90); }});
    s.push_back({"box_break_01", [](Rng& r) {
                     Wave w = silence(0.6f);
                     for (int k = 0; k < 6; ++k)
                         mix(w, wood_hit(r, r.range(300, 700)), r.range(0.4f, 1), r.range(0, 0.25f));
                     mix(w, thud(r, 0.4f, 700, 80), 0.5f);
                     w.resize(len(0.6f));
                     return w;
                 }});
    s.push_back({"gate_01", [](Rng& r) {
                     Wave w = metal_hit(r, 95, 0.6f);
                     mix(w, thud(r, 0.6f, 500, 50), 0.7f);
                     return w;
                 }});
    numbered(s, "ice_break", 3,
             [](Rng& r, int i) { return shatter(r, 0.7f, 2000.0f + 300 * float(i), 6000, 12); });
    numbered(s, "met_armor_break", 3, [](Rng& r, int i) {
        Wave w = metal_hit(r, 600.0f + 150 * float(i), 0.3f);
        mix(w, shatter(r, 0.5f, 1500, 4000, 6), 0.5f, 0.05f);
        return w;
    });
    numbered(s, "wod_armor_break", 2, [](Rng& r, int i) {
        Wave w = silence(0.5f);
        for (int k = 0; k < 4; ++k)
            mix(w, wood_hit(r, r.range(250, 450) + 50 * float(i)), 1, 0.04f * float(k));
        return w;
    });
    s.push_back({"burn_out_01", [](Rng& r) {
                     Wave w = noise(r, 0.8f);
                     bandpass(
                         w, [](float t) { return 300 + 2500 * t; }, 1.5f);
                     shape(w, [](float t) { return std::sin(float(PI) * t / 0.8f); });
                     return w;
                 }});
    // Shots.
    s.push_back({"shoot_01", [](Rng& r) { return shot(r, 0.45f, 5000, 120); }});
    s.push_back({"shoot_02", [](Rng& r) { return shot(r, 0.35f, 7000, 160); }});
    s.push_back({"shoot_03", [](Rng& r) { return shot(r, 0.3f, 9000, 220); }});
    s.push_back({"bombomet", [](Rng& r) { return shot(r, 0.7f, 1500, 55); }});
    s.push_back({"splash", [](Rng& r) {
                     Wave w = noise(r, 0.7f);
                     lowpass(w, [](float t) { return 4000 * std::exp(-t * 5) + 300; });
                     decay(w, 0.2f, 0.004f);
                     return w;
                 }});
    s.push_back({"psh", [](Rng& r) {
                     Wave w = hiss(r, 0.35f, 2500, 9000);
                     decay(w, 0.09f, 0.003f);
                     return w;
                 }});
    s.push_back({"halo_out", [](Rng&) {
                     Wave w = fm(0.5f, 600, 1.5f, 5, 0.2f);
                     Wave up = tone(0.5f, [](float t) { return 600 + 2000 * t; });
                     mix(w, up, 0.5f);
                     decay(w, 0.15f, 0.01f);
                     return w;
                 }});
    s.push_back({"vortex", [](Rng& r) {
                     Wave w = fm(1.5f, 200, 0.5f, 8, 2);
                     Wave n = noise(r, 1.5f);
                     bandpass(
                         n, [](float t) { return 400 + 800 * t; }, 3);
                     normalize(n, 0.5f);
                     mix(w, n);
                     shape(w, [](float t) { return std::sin(float(PI) * t / 1.5f); });
                     return w;
                 }});
    // Battle cries: a voiced shout, a buzzing glottal tone through two moving formants.
    numbered(s, "war_attack", 8, [](Rng& r, int i) {
        const float seconds = 0.45f + 0.05f * float(i % 3);
        const float base = 120.0f + 12 * float(i) + r.range(-5, 5);
        Wave w = fm(seconds, base, 1.0f, 6, 0.5f);
        Wave vowel = w;
        bandpass(
            w, [i](float t) { return 700 + 250 * float(i % 4) - 300 * t; }, 4);
        bandpass(
            vowel, [](float t) { return 1200 + 400 * t; }, 5);
        mix(w, vowel, 0.6f);
        Wave breath = noise(r, seconds);
        bandpass(breath, 1500, 2);
        mix(w, breath, 0.08f);
        shape(w, [seconds](float t) {
            return std::min(1.0f, t / 0.04f) * std::min(1.0f, (seconds - t) / 0.12f);
        });
        normalize(w, 0.8f);
        return w;
    });
    // The pilot's taunting laugh: a few short voiced bursts.
    numbered(s, "haha", 10, [](Rng& r, int i) {
        const float seconds = 0.6f + 0.05f * float(i);
        const float base = 150.0f + 10 * float(i) + r.range(-5, 5);
        Wave w = fm(seconds, base, 1.0f, 4, 0.5f);
        bandpass(w, 1000, 3);
        const float beat = 6.0f + 0.4f * float(i);
        shape(w, [seconds, beat](float t) {
            const float burst = std::max(0.0f, std::sin(t * beat * 2 * 3.14159265f));
            return burst * std::min(1.0f, (seconds - t) / 0.1f);
        });
        normalize(w, 0.7f);
        return w;
    });
    // The other cries of the same voice: the engage shout rises, the pained "ah" falls, the laugh is a
    // run of short bursts, the "oh" a grunt and the "hey" a call.
    numbered(s, "war_engage", 8, [](Rng& r, int i) {
        const float base = 130.0f + 10 * float(i);
        return voice(
            r, 0.35f + 0.03f * float(i % 3), [base](float t) { return base * (0.9f + 0.5f * t); },
            650 + 60 * float(i % 4));
    });
    numbered(s, "war_ah", 5, [](Rng& r, int i) {
        const float base = 170.0f + 12 * float(i);
        return voice(
            r, 0.5f, [base](float t) { return base * (1.2f - 0.5f * t); }, 800);
    });
    numbered(s, "war_ha", 5, [](Rng& r, int i) {
        const int bursts = 3 + i % 2;
        Wave w = silence(0.16f * float(bursts) + 0.1f);
        for (int k = 0; k < bursts; ++k) {
            const float base = 150.0f + 8 * float(i) - 6 * float(k);
            mix(w,
                voice(
                    r, 0.12f, [base](float) { return base; }, 900),
                1, 0.16f * float(k));
        }
        normalize(w, 0.8f);
        return w;
    });
    numbered(s, "war_oh", 3, [](Rng& r, int i) { return grunt(r, 105.0f + 10 * float(i), 500, 900); });
    s.push_back({"war_hey_01", [](Rng& r) {
                     return voice(
                         r, 0.4f, [](float t) { return 160 * (1 + 0.3f * t); }, 1100);
                 }});
    // The sophit's chitter and its hurt hiss.
    numbered(s, "sophit_attack", 3, [](Rng& r, int i) {
        Wave w = silence(0.5f);
        for (int k = 0; k < 9; ++k)
            mix(w, click(r, 0.02f, 2500.0f + 300 * float(i)), r.range(0.4f, 0.9f), 0.05f * float(k));
        Wave h = hiss(r, 0.5f, 3000, 7000);
        decay(h, 0.25f, 0.01f);
        mix(w, h, 0.5f);
        normalize(w, 0.7f);
        return w;
    });
    numbered(s, "sophit_oh", 3, [](Rng& r, int i) {
        Wave w = hiss(r, 0.4f, 1500.0f + 400 * float(i), 6000);
        shape(w, [](float t) { return std::min(1.0f, t / 0.03f) * std::exp(-t * 6); });
        mix(w, grunt(r, 220.0f + 30 * float(i), 1200, 2400), 0.4f);
        normalize(w, 0.7f);
        return w;
    });
    // The voices of the prefab creatures, each with the six bark kinds: the robot's ringing buzz, the
    // fury's high drone, the worm's wet grunt and the copter saw's grinding whine.
    struct CreatureVoice {
        const char* family;
        float base;    // pitch of the voice
        float formant; // its vowel
        float metal;   // how much it rings
        float grit;    // how much it hisses
    };
    static const CreatureVoice creature_voices[] = {{"robot", 90, 700, 0.5f, 0.1f},
                                                    {"bee", 260, 1800, 0.0f, 0.2f},
                                                    {"worm", 70, 450, 0.0f, 0.3f},
                                                    {"saw", 160, 1400, 0.35f, 0.5f},
                                                    {"vorgal", 120, 900, 0.15f, 0.25f}};
    struct BarkKind {
        const char* suffix;
        float seconds;
        float rise; // the pitch's change over the cry
    };
    static const BarkKind bark_kinds[] = {{"_engage", 0.35f, 0.5f}, {"_attack", 0.45f, 0.2f},
                                          {"_ah", 0.5f, -0.5f},     {"_oh", 0.3f, -0.2f},
                                          {"_ha", 0.4f, 0.0f},      {"_hey", 0.4f, 0.3f}};
    // The game picks the robot's hurt cry among six.
    for (const CreatureVoice& cv : creature_voices)
        for (const BarkKind& bk : bark_kinds)
            numbered(s, std::string(cv.family) + bk.suffix,
                     std::string(cv.family) == "robot" && std::string(bk.suffix) == "_oh" ? 6 : 3,
                     [cv, bk](Rng& r, int i) {
                         const float base = cv.base * (1 + 0.08f * float(i - 2)) + r.range(-3, 3);
                         const float rise = bk.rise;
                         Wave w = voice(
                             r, bk.seconds, [base, rise](float t) { return base * (1 + rise * t); },
                             cv.formant + 60 * float(i));
                         if (cv.metal > 0) mix(w, metal_hit(r, cv.base * 6 + 40 * float(i), 0.1f), cv.metal);
                         if (cv.grit > 0) {
                             Wave h = hiss(r, bk.seconds, cv.formant, cv.formant * 4);
                             mix(w, h, cv.grit);
                         }
                         const float seconds = bk.seconds;
                         shape(w, [seconds](float t) {
                             return std::min(1.0f, t / 0.02f) * std::min(1.0f, (seconds - t) / 0.08f);
                         });
                         normalize(w, 0.7f);
                         return w;
                     });
    // The worm bosses' voice: the worm's grunt an octave down, with a slow wet rattle under it.
    for (const BarkKind& bk : bark_kinds)
        numbered(s, std::string("worm_big") + bk.suffix, 3, [bk](Rng& r, int i) {
            const float base = 38 * (1 + 0.06f * float(i - 2)) + r.range(-2, 2);
            const float rise = bk.rise * 0.6f;
            const float seconds = bk.seconds * 1.4f;
            Wave w = voice(
                r, seconds, [base, rise](float t) { return base * (1 + rise * t); }, 320 + 40 * float(i));
            Wave h = hiss(r, seconds, 250, 1200);
            shape(h, [](float t) { return 0.6f + 0.4f * std::sin(t * 2 * float(PI) * 9); });
            mix(w, h, 0.35f);
            shape(w, [seconds](float t) {
                return std::min(1.0f, t / 0.04f) * std::min(1.0f, (seconds - t) / 0.12f);
            });
            normalize(w, 0.75f);
            return w;
        });
    s.push_back({"ghost_on", [](Rng&) {
                     Wave w = tone(
                         1.0f, [](float t) { return 500 * (1 + 0.5f * t) * (1 + 0.02f * std::sin(t * 40)); });
                     Wave w2 = tone(1.0f, [](float t) { return 755 * (1 + 0.5f * t); });
                     mix(w, w2, 0.4f);
                     shape(w, [](float t) { return std::min(1.0f, t / 0.2f) * std::exp(-t * 2); });
                     return w;
                 }});
    // Loops: burning, rotors and engines, flying weapons, machines, magic.
    numbered(s, "fire", 3,
             [](Rng& r, int i) { return seamless(crackle(r, 2.0f, 20 + 10 * i), 2.0f, 0.25f); });
    s.push_back({"shashka", [](Rng& r) {
                     Wave w = hiss(r, 1.75f, 3000, 8000);
                     normalize(w, 0.4f);
                     for (int k = 0; k < 25; ++k)
                         mix(w, click(r, 0.01f, 2000), r.range(0.2f, 0.6f), r.range(0, 1.7f));
                     return seamless(w, 1.5f, 0.25f);
                 }});
    s.push_back({"prop_01", [](Rng& r) { return engine(r, 1.0f, 90, 24, 0.1f); }});
    s.push_back({"prop_damaged", [](Rng& r) { return engine(r, 1.0f, 80, 19, 0.9f); }});
    s.push_back({"prop_engine", [](Rng& r) { return engine(r, 1.0f, 60, 30, 0.2f); }});
    s.push_back({"heavy_engine", [](Rng& r) { return engine(r, 1.0f, 40, 12, 0.3f); }});
    s.push_back({"prop_heavy_01", [](Rng& r) { return engine(r, 1.0f, 55, 14, 0.15f); }});
    // The rotor arena's big rotors: a deep, slow drone.
    s.push_back({"engine_01", [](Rng& r) { return engine(r, 1.0f, 45, 8, 0.25f); }});
    s.push_back({"javelin", [](Rng& r) {
                     Wave w = noise(r, 1.25f);
                     bandpass(w, 1200, 12);
                     return seamless(w, 1.0f, 0.25f);
                 }});
    s.push_back({"swiff_01", [](Rng& r) {
                     Wave w = noise(r, 1.25f);
                     bandpass(w, 600, 3);
                     return seamless(w, 1.0f, 0.25f);
                 }});
    s.push_back({"sss", [](Rng& r) { return seamless(hiss(r, 1.25f, 4000, 9000), 1.0f, 0.25f); }});
    s.push_back({"saw", [](Rng& r) {
                     Wave w = saw(1.25f, 180, 0.6f);
                     Wave n = noise(r, 1.25f);
                     bandpass(n, 2200, 4);
                     normalize(n, 0.4f);
                     mix(w, n);
                     shape(w, [](float t) { return 0.8f + 0.2f * std::sin(2 * float(PI) * 8 * t); });
                     return seamless(w, 1.0f, 0.25f);
                 }});
    s.push_back({"steam", [](Rng& r) { return seamless(hiss(r, 1.75f, 1500, 7000), 1.5f, 0.25f); }});
    s.push_back({"cage", [](Rng& r) {
                     Wave w = silence(1.75f);
                     for (int k = 0; k < 14; ++k)
                         mix(w, metal_hit(r, r.range(700, 1800), 0.05f), r.range(0.2f, 0.7f),
                             r.range(0, 1.6f));
                     w.resize(len(1.75f));
                     return seamless(w, 1.5f, 0.25f);
                 }});
    s.push_back({"zzz_01", [](Rng& r) {
                     Wave w = saw(1.25f, 100, 0.6f);
                     lowpass(w, 1500);
                     for (int k = 0; k < 12; ++k)
                         mix(w, click(r, 0.01f, 3000), r.range(0.2f, 0.5f), r.range(0, 1.2f));
                     w.resize(len(1.25f));
                     return seamless(w, 1.0f, 0.25f);
                 }});
    // The hums of the five gem colours: a chord each, wavering slowly.
    static const float stone_chords[4][3] = {{220.0f, 277.0f, 330.0f},
                                             {294.0f, 370.0f, 440.0f},
                                             {196.0f, 247.0f, 392.0f},
                                             {330.0f, 415.0f, 494.0f}};
    numbered(s, "magicstone", 4, [](Rng&, int i) {
        Wave w = silence(2.25f);
        for (float f : stone_chords[i - 1])
            mix(w, tone(
                       2.25f, [f](float t) { return f * (1 + 0.005f * std::sin(t * 4 + f)); }, 0.3f));
        shape(w, [i](float t) { return 0.7f + 0.3f * std::sin(2 * float(PI) * float(i) * 0.5f * t); });
        return seamless(w, 2.0f, 0.25f);
    });
    s.push_back({"malefik", [](Rng& r) {
                     Wave w = saw(
                         2.75f, [](float t) { return 73 * (1 + 0.01f * std::sin(t * 3)); }, 0.5f);
                     lowpass(w, 700);
                     mix(w, tone(
                                2.75f, [](float t) { return 587 * (1 + 0.02f * std::sin(t * 6)); }, 0.15f));
                     Wave n = noise(r, 2.75f);
                     bandpass(n, 1400, 8);
                     normalize(n, 0.15f);
                     mix(w, n);
                     return seamless(w, 2.5f, 0.25f);
                 }});
    s.push_back({"wind_02", [](Rng& r) {
                     Wave w = noise(r, 3.5f);
                     bandpass(
                         w, [](float t) { return 700 + 400 * std::sin(t * 2.3f) + 250 * std::sin(t * 5.1f); },
                         2);
                     normalize(w);
                     return seamless(w, 3.0f, 0.5f);
                 }});
    s.push_back({"windchime_01", [](Rng& r) {
                     Wave w = silence(1.6f);
                     const float notes[] = {1568, 1760, 2093, 2349, 2637};
                     for (int k = 0; k < 7; ++k)
                         mix(w, modal(1.2f, notes[k % 5], {1, 2.76f, 5.4f}, 0.5f, 0.4f), r.range(0.3f, 0.8f),
                             0.07f * float(k) + r.range(0, 0.04f));
                     w.resize(len(1.6f));
                     return w;
                 }});
    s.push_back({"halo_hit", [](Rng& r) {
                     Wave w = fm(0.6f, 1200, 1.41f, 6, 0.08f);
                     decay(w, 0.18f, 0.002f);
                     mix(w, click(r, 0.04f, 4000), 0.6f);
                     return w;
                 }});
    s.push_back({"fury", [](Rng& r) {
                     Wave w = saw(
                         0.7f, [](float t) { return 110 * (1 - 0.3f * t) * (1 + 0.06f * std::sin(t * 70)); });
                     Wave n = noise(r, 0.7f);
                     lowpass(n, 900);
                     normalize(n, 0.5f);
                     mix(w, n);
                     lowpass(w, 1600);
                     shape(w, [](float t) { return std::min(1.0f, t / 0.05f) * std::exp(-t * 3); });
                     return w;
                 }});
    s.push_back(
        {"magicstone_05", [](Rng&) {
             Wave w = silence(2.25f);
             for (float f : {523.0f, 659.0f, 784.0f, 1046.0f})
                 mix(w, tone(
                            2.25f, [f](float t) { return f * (1 + 0.004f * std::sin(t * 5 + f)); }, 0.3f));
             shape(w, [](float t) { return 0.7f + 0.3f * std::sin(2 * float(PI) * 2 * t); });
             return seamless(w, 2.0f, 0.25f);
         }});
    // General and level sounds.
    s.push_back({"gong", [](Rng& r) {
                     Wave w = fm(3.0f, 110, 1.4f, 4, 1.5f);
                     decay(w, 0.9f, 0.003f);
                     mix(w, metal_hit(r, 110, 0.8f), 0.3f);
                     return w;
                 }});
    s.push_back({"heartbeat", [](Rng& r) {
                     Wave w = silence(1.0f);
                     mix(w, thud(r, 0.25f, 200, 55), 1, 0.0f);
                     mix(w, thud(r, 0.25f, 200, 50), 0.7f, 0.28f);
                     w.resize(len(1.0f));
                     return w;
                 }});
    s.push_back({"addpart", [](Rng&) {
                     Wave w = fm(0.4f, 880, 2, 3, 0.1f);
                     decay(w, 0.12f, 0.003f);
                     mix(w, tone(0.4f, 1320, 0.4f), 1, 0.08f);
                     decay(w, 0.3f);
                     return w;
                 }});
    s.push_back({"gold_flow", [](Rng& r) {
                     Wave w = silence(1.2f);
                     for (int k = 0; k < 10; ++k)
                         mix(w, metal_hit(r, r.range(2200, 3400), 0.08f), r.range(0.3f, 0.8f),
                             0.1f * float(k));
                     return w;
                 }});
    s.push_back({"victory_harp", [](Rng& r) { return melody(r, {-9, -5, -2, 3, 7, 10, 15}, 0.12f, 1.2f); }});
    s.push_back({"interlude", [](Rng& r) { return melody(r, {3, 7, 10, 8, 7, 3, 5, -100, 3}, 0.3f, 0.8f); }});
    // The duel ground's quiet theme under the talk before the first duel: a soft low pad with a slow,
    // sparse line above it; it loops.
    s.push_back({"quiet_theme", [](Rng& r) {
                     Wave w = chord_pad(8.0f, {note_hz(-21), note_hz(-14), note_hz(-9)}, 0.0015f);
                     mix(w, melody(r, {0, -2, 3, -100, -4, 0, -100, -5}, 0.9f, 1.2f), 0.35f, 0.5f);
                     w.resize(len(8.0f));
                     return seamless(w, 8.0f, 0.5f);
                 }});
    s.push_back({"tic_tac_bell", [](Rng& r) {
                     Wave w = silence(2.5f);
                     for (int k = 0; k < 4; ++k)
                         mix(w, wood_hit(r, k % 2 ? 1500.0f : 1200.0f), 0.6f, 0.25f * float(k));
                     mix(w, fm(1.5f, 880, 3.5f, 3, 0.4f), 0.5f, 1.0f);
                     decay(w, 1.2f);
                     return w;
                 }});
    s.push_back({"post_explo", [](Rng&) {
                     Wave w = tone(2.25f, 3520, 0.5f);
                     mix(w, tone(2.25f, 3524, 0.5f));
                     return seamless(w, 2.0f, 0.25f);
                 }});
    // Crowd.
    s.push_back({"aplause_01", [](Rng& r) { return crowd(r, 2.5f, 1, 120); }});
    s.push_back({"aplause_02", [](Rng& r) { return crowd(r, 2.0f, 1, 50); }});
    numbered(s, "crowd_arena_win", 5, [](Rng& r, int i) { return crowd(r, 2.5f, 1, 30 + 10 * i); });
    s.push_back({"crowd_arena_loose", [](Rng& r) { return crowd(r, 2.0f, -1, 0); }});
    numbered(s, "crowd_medium_win", 5, [](Rng& r, int i) { return crowd(r, 2.0f, 1, 10 * i); });
    s.push_back({"crowd_medium_loose", [](Rng& r) { return crowd(r, 2.0f, -1, 0); }});
    s.push_back({"crowd_arena", [](Rng& r) { return seamless(crowd(r, 4.5f, 0, 8), 4.0f, 0.5f); }});
    // Ambience and themes.
    s.push_back(
        {"wind_01", [](Rng& r) {
             Wave w = noise(r, 4.5f);
             lowpass(w, [](float t) { return 500 + 350 * std::sin(t * 1.7f) + 200 * std::sin(t * 3.1f); });
             lowpass(w, 1200);
             normalize(w);
             return seamless(w, 4.0f, 0.5f);
         }});
    s.push_back({"dungeon", [](Rng& r) {
                     Wave w = saw(6.5f, 55, 0.4f);
                     lowpass(w, 200);
                     for (int k = 0; k < 5; ++k) {
                         float f = r.range(900, 1600);
                         Wave d = tone(0.2f, [f](float t) { return f * (1 + 3 * t); });
                         decay(d, 0.05f, 0.002f);
                         mix(w, d, 0.4f, r.range(0.2f, 6.0f));
                     }
                     w.resize(len(6.5f));
                     return seamless(w, 6.0f, 0.5f);
                 }});
    // The end titles' march: a steady drum under a broad pad and a rising line of plucked notes, a
    // whole bar of eight seconds that loops.
    s.push_back(
        {"march_finitae", [](Rng& r) {
             Wave w = chord_pad(8.0f, {note_hz(-21), note_hz(-14), note_hz(-9), note_hz(-5)}, 0.002f);
             normalize(w, 0.4f);
             for (int beat = 0; beat < 16; ++beat)
                 mix(w, beat % 4 == 2 ? drum_snare(r) : drum_kick(r), 0.5f, 0.5f * float(beat));
             mix(w, melody(r, {3, 3, 7, 10, -100, 10, 12, 15, 12, 10, 7, -100, 3, 7, 3, -100}, 0.5f, 0.6f),
                 0.45f);
             w.resize(len(8.0f));
             return seamless(w, 8.0f, 0.3f);
         }});
    // The finale's boss beaten: a choir-like swell of high fifths that rises and fades.
    s.push_back(
        {"seraphim", [](Rng&) {
             Wave w = chord_pad(4.0f, {note_hz(3), note_hz(10), note_hz(15), note_hz(22)}, 0.006f);
             shape(w, [](float t) { return std::min(1.0f, t / 1.2f) * std::exp(-std::max(0.0f, t - 1.5f)); });
             normalize(w, 0.7f);
             return w;
         }});
    s.push_back({"menue", [](Rng&) {
                     return chord_pad(8.0f, {note_hz(-21), note_hz(-17), note_hz(-14), note_hz(-9)}, 0.004f);
                 }});
    s.push_back(
        {"intro", [](Rng& r) {
             Wave w = chord_pad(8.0f, {note_hz(-24), note_hz(-17), note_hz(-12), note_hz(-8)}, 0.003f);
             mix(w, melody(r, {3, 7, 10, 15, 10, 7}, 0.6f, 1.0f), 0.6f, 2.0f);
             w.resize(len(8.0f));
             return w;
         }});
    // The arena's crowd music (the level's CROWD_MUSIC stem with the crowd's mood).
    numbered(s, "crowd_music", 2, [](Rng& r, int i) { return crowd_music(r, i); });
    // The night pit's large beast: the crowd's music at 120 beats a minute.
    numbered(s, "action_boss", 2, [](Rng& r, int i) { return crowd_music(r, i, 120); });
    // The score screen's fanfare and the crossroad's second choice note.
    s.push_back({"win_screen_01", [](Rng& r) {
                     Wave w = melody(r, {3, 7, 10, 15, -100, 15, 19}, 0.16f, 1.2f);
                     mix(w, chord_pad(2.2f, {note_hz(-9), note_hz(-5), note_hz(-2)}, 0.003f), 0.4f);
                     normalize(w, 0.7f);
                     return w;
                 }});
    s.push_back({"note_02", [](Rng& r) { return pluck(r, 1.0f, note_hz(7)); }});
    // The menus: the refusal of a key the name entry cannot take, a falling two-note blip.
    s.push_back({"cancel_sound", [](Rng& r) {
                     Wave w = tone(
                         0.18f, [](float t) { return 660 - 900 * t; }, 0.5f);
                     decay(w, 0.08f);
                     mix(w, click(r, 0.03f, 3000), 0.4f);
                     return w;
                 }});
    // The screen furniture: the title card's blades swept away as the card rolls up, a longer and
    // lower swish than the single blade's.
    s.push_back({"bladaway_03", [](Rng& r) {
                     Wave w = noise(r, 0.8f);
                     bandpass(
                         w, [](float t) { return 2200.0f * (1 + 0.8f * t); }, 8);
                     shape(w, [](float t) { return std::min(1.0f, t / 0.08f) * std::exp(-t * 4); });
                     normalize(w);
                     mix(w, metal_hit(r, 1500.0f, 0.2f), 0.4f);
                     return w;
                 }});
    // The HUD: the countdown clock's looping tick and tock, one second to a pair.
    s.push_back({"tic_tac", [](Rng& r) {
                     Wave w = silence(1.0f);
                     mix(w, wood_hit(r, 1500.0f), 0.5f, 0.0f);
                     mix(w, wood_hit(r, 1200.0f), 0.5f, 0.5f);
                     return w;
                 }});
    // The cut-scenes' teleport ring: a glassy sweep down as a ring closes in, and up as they open.
    s.push_back({"telering_in", [](Rng& r) {
                     Wave w = tone(
                         0.7f, [](float t) { return 1800 - 1300 * t; }, 0.5f);
                     mix(w, fm(0.7f, 440, 1.5f, 2, 0.3f), 0.4f);
                     decay(w, 0.35f, 0.01f);
                     mix(w, glass_hit(r, 2600, 0.5f), 0.5f);
                     normalize(w, 0.8f);
                     return w;
                 }});
    s.push_back({"telering_out", [](Rng& r) {
                     Wave w = tone(
                         0.9f, [](float t) { return 500 + 1400 * t; }, 0.5f);
                     mix(w, fm(0.9f, 330, 1.5f, 2, 0.3f), 0.4f);
                     decay(w, 0.5f, 0.05f);
                     mix(w, glass_hit(r, 2200, 0.6f), 0.4f, 0.3f);
                     normalize(w, 0.8f);
                     return w;
                 }});
    // The hunt: the crowd loop of the smaller arenas, thinner than the big arena's.
    s.push_back({"crowd_medium", [](Rng& r) { return seamless(crowd(r, 4.5f, 0, 4), 4.0f, 0.5f); }});
    // The burned town: the town's big fire, a low roar under the crackle, and its lament, a slow minor
    // pad with a few falling plucked notes.
    s.push_back({"fire_04", [](Rng& r) {
                     Wave w = noise(r, 4.3f);
                     lowpass(
                         w, [](float t) { return 260 + 120 * std::sin(t * 1.3f) + 60 * std::sin(t * 3.7f); });
                     normalize(w, 0.6f);
                     Wave c = crackle(r, 4.0f, 70);
                     normalize(c, 0.5f);
                     mix(w, c);
                     return seamless(w, 4.0f, 0.3f);
                 }});
    s.push_back(
        {"burned", [](Rng& r) {
             Wave w = chord_pad(10.0f, {note_hz(-26), note_hz(-19), note_hz(-14), note_hz(-7)}, 0.002f);
             mix(w, melody(r, {-2, -4, -5, -100, -7, -9, -5, -100, -10}, 0.8f, 1.5f), 0.5f, 1.0f);
             w.resize(len(10.0f));
             return w;
         }});
    // The sophit's night: the worm's rider's cry of alarm as the beast comes near, a rising call.
    numbered(s, "voice_alert", 5, [](Rng& r, int i) {
        const float base = 200.0f + 15 * float(i);
        return voice(
            r, 0.45f + 0.03f * float(i % 2), [base](float t) { return base * (1.0f + 0.8f * t); },
            1000 + 80 * float(i));
    });
    // The arena: the horn that opens a fight, a low brassy call that swells and dies away.
    s.push_back({"horn_01", [](Rng&) {
                     Wave w = saw(
                         1.6f, [](float t) { return 110 + 6 * std::min(t * 8, 1.0f); }, 0.6f);
                     mix(w, saw(1.6f, 165.5f, 0.3f));
                     lowpass(w, [](float t) { return 400 + 1400 * std::min(t * 3, 1.0f); });
                     decay(w, 0.7f, 0.12f);
                     normalize(w, 0.7f);
                     return w;
                 }});
    // The bay's battle: a distant fight under the crowd, clangs of metal and dull blows in a low roar.
    s.push_back({"crowd_battle", [](Rng& r) {
                     Wave w = crowd(r, 4.5f, 0.5f, 0);
                     normalize(w, 0.5f);
                     for (int i = 0; i < 14; ++i) {
                         const float start = r.range(0.1f, 4.2f);
                         if (i % 3 == 0)
                             mix(w, thud(r, 0.25f, 600, 70), 0.35f, start);
                         else
                             mix(w, metal_hit(r, r.range(500, 1400), 0.3f), 0.25f, start);
                     }
                     lowpass(w, 3000);
                     return seamless(w, 4.0f, 0.5f);
                 }});
    return s;
}

bool write_ogg(const std::string& path, Wave w) {
    normalize(w, 0.85f);
    ogg_writer::Pcm pcm;
    pcm.rate = RATE;
    pcm.channels = 1;
    pcm.samples.resize(w.size());
    for (size_t i = 0; i < w.size(); ++i)
        pcm.samples[i] = int16_t(std::lround(std::clamp(w[i], -1.0f, 1.0f) * 32767.0f));
    return ogg_writer::encode(pcm, 0.1f, path.c_str());
}
} // namespace

int main(int argc, char** argv) {
    const std::string data = argc > 1 ? argv[1] : "data";
    const std::string folder = data + "/Media/Sounds";
    std::filesystem::create_directories(folder);
    const std::vector<Sound> list = sounds();
    std::string script =
        "; The game's sounds. Made by tool_make_sounds (tools/make_sounds.cpp); do not edit.\n";
    double seconds = 0;
    for (const Sound& s : list) {
        Rng r(s.name);
        Wave w = s.make(r);
        seconds += double(w.size()) / RATE;
        if (!write_ogg(folder + "/" + s.name + ".ogg", w)) {
            std::fprintf(stderr, "make_sounds: cannot write %s.ogg\n", s.name.c_str());
            return 1;
        }
        script += "Sound \"" + s.name + "\" { filename = \"Media/Sounds/" + s.name + ".ogg\" }\n";
    }
    FILE* f = std::fopen((folder + "/sounds.script").c_str(), "wb");
    if (!f || std::fwrite(script.data(), 1, script.size(), f) != script.size()) {
        std::fprintf(stderr, "make_sounds: cannot write sounds.script\n");
        if (f) std::fclose(f);
        return 1;
    }
    std::fclose(f);
    std::printf("Media/Sounds: %zu sounds, %.0f s\n", list.size(), seconds);
    return 0;
}
