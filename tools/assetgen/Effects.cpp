/*
 * Sound effects are synthesized from code and stored as mono 16-bit WAVE files. synthesizeEffect
 * picks a recipe by file name and runs it on a fresh Voice, whose tone, bell, noise and swish
 * methods add their samples to one shared buffer, so layers may overlap in any order. Voice::pcm
 * then limits the level, fades the end and converts to integers, which writeWave puts behind a
 * header. Noise seeds are fixed in the recipes, so a given name and rate repeat the same sound.
 */
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>

#include "tools/assetgen/Audio.h"

namespace {

constexpr double kTau = 6.283185307179586;

// A small deterministic noise source.
struct Noise {
  uint32_t state;
  explicit Noise(uint32_t seed) : state(seed) {}
  double next() {
    // Unsigned overflow wraps, which is part of the generator.
    state = state * 1664525u + 1013904223u;
    // Drops the low 8 bits, the least random ones in this kind of generator, and maps the rest to
    // -1 up to just below 1.
    return double(state >> 8) / double(1u << 24) * 2.0 - 1.0;
  }
};

// A buffer of float samples with the building blocks of the effects.
struct Voice {
  int rate;
  std::vector<double> s;
  // The length is truncated to whole samples: 0.25 s at 22050 Hz gives 5512.
  Voice(int sampleRate, double seconds) : rate(sampleRate), s(size_t(seconds * sampleRate), 0.0) {}

  // A decaying sine (optionally gliding) starting at t0.
  void tone(double t0, double freq, double len, double amp, double decay, double glide = 0,
            double attack = 0.004) {
    // Phase is accumulated sample by sample because the frequency may glide; computing sin(kTau *
    // f * t) directly would sweep too far.
    double phase = 0;
    size_t start = size_t(t0 * rate), n = size_t(len * rate);
    // Whatever runs past the buffer's end is cut, so the seconds given to the constructor must
    // leave room for the tails.
    for (size_t i = 0; i < n && start + i < s.size(); ++i) {
      double t = double(i) / rate;
      // The glide is the total change in Hz over len: 110 with a glide of -40 ends near 70.
      double f = freq + glide * t / len;
      phase += kTau * f / rate;
      // A linear rise over the attack time, multiplied by a decay per second: with decay 60 the
      // level is down to about 5% after 0.05 s.
      double env = std::min(1.0, t / attack) * std::exp(-decay * t);
      s[start + i] += amp * env * std::sin(phase);
    }
  }
  // A bell: a tone with two inharmonic partials.
  void bell(double t0, double freq, double len, double amp) {
    tone(t0, freq, len, amp, 4.0);
    // The upper partials are quieter, shorter and decay faster, so the strike is bright and the
    // ring mellows towards the base tone.
    tone(t0, freq * 2.76, len * 0.6, amp * 0.35, 7.0);
    tone(t0, freq * 5.4, len * 0.3, amp * 0.15, 12.0);
  }
  // Filtered noise: a one-pole low pass of the given cut-off, with an envelope.
  void noise(double t0, double len, double amp, double cutoff, double decay, uint32_t seed,
             double attack = 0.002) {
    Noise nz(seed);
    // The share of the gap to the input that y closes per sample. At 44100 Hz, a cut-off of 5000
    // gives about 0.51; lower cut-offs give smaller steps and a duller sound.
    double y = 0, a = 1 - std::exp(-kTau * cutoff / rate);
    size_t start = size_t(t0 * rate), n = size_t(len * rate);
    for (size_t i = 0; i < n && start + i < s.size(); ++i) {
      double t = double(i) / rate;
      y += a * (nz.next() - y);
      double env = std::min(1.0, t / attack) * std::exp(-decay * t);
      s[start + i] += amp * env * y;
    }
  }
  // A band of noise whose centre sweeps (a swish).
  void swish(double t0, double len, double amp, double f0, double f1, uint32_t seed) {
    Noise nz(seed);
    double lo = 0, hi = 0;
    size_t start = size_t(t0 * rate), n = size_t(len * rate);
    for (size_t i = 0; i < n && start + i < s.size(); ++i) {
      // Here t is the fraction of the length, not seconds as in tone and noise.
      double t = double(i) / n;
      double f = f0 + (f1 - f0) * t;
      double a = 1 - std::exp(-kTau * f / rate);
      double x = nz.next();
      lo += a * (x - lo);
      // hi follows lo at half the speed, so lo - hi removes the slowest movement as well and
      // leaves a band around the moving f.
      hi += (a * 0.5) * (lo - hi);
      // Half a sine wave starts and ends near zero, so a swish needs no attack or decay.
      double env = std::sin(3.14159 * t);
      s[start + i] += amp * env * (lo - hi) * 2.5;
    }
  }

  std::vector<int16_t> pcm() const {
    // Starting just above zero avoids a division by zero for a silent buffer.
    double peak = 1e-9;
    for (double v : s) peak = std::max(peak, std::fabs(v));
    // Only lowers the level: a peak of 1.7 is halved, while a peak of 0.4 stays, so quiet effects
    // remain quiet next to loud ones.
    double gain = std::min(1.0, 0.85 / peak);
    std::vector<int16_t> out(s.size());
    size_t fade = std::min<size_t>(s.size(), size_t(rate * 0.004));
    for (size_t i = 0; i < s.size(); ++i) {
      double v = s[i] * gain;
      // If the fade rounds down to 0 samples, this condition is never true and the division is not
      // reached.
      if (i >= s.size() - fade) v *= double(s.size() - i) / double(fade);  // no click at the end
      out[i] = int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
    }
    return out;
  }
};

// Equal temperament: 12 gives 880 Hz, -12 gives 220 Hz.
double note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

void putLE(std::vector<uint8_t>& b, uint32_t v, int bytes) {
  // Shifting writes the low byte first on any host: 0x1234 in two bytes becomes 34 12.
  for (int i = 0; i < bytes; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

}  // namespace

std::vector<int16_t> synthesizeEffect(const std::string& name, int rate) {
  // Without a slash rfind returns npos, and npos + 1 wraps to 0, so the whole name is kept.
  std::string n = name.substr(name.rfind('/') + 1);
  auto make = [rate](double seconds, const std::function<void(Voice&)>& fill) {
    Voice v(rate, seconds);
    fill(v);
    return v.pcm();
  };
  if (n == "click_pos.wav")
    return make(0.08, [](Voice& v) {
      v.tone(0, 1900, 0.08, 0.8, 60);
      v.noise(0, 0.02, 0.3, 5000, 200, 1);
    });
  if (n == "mouseover.wav") return make(0.07, [](Voice& v) { v.tone(0, 1250, 0.07, 0.5, 45, 200, 0.01); });
  if (n == "game_won.wav")
    return make(2.4, [](Voice& v) {
      const int seq[] = {3, 7, 10, 15, 19, 22};
      for (int i = 0; i < 6; ++i) v.bell(0.14 * i, note(seq[i]), 1.6, 0.45);
      // The last three notes of the run sound again together as a closing chord; they end at 2.35
      // s, inside the 2.4 s buffer.
      v.bell(0.95, note(15), 1.4, 0.4);
      v.bell(0.95, note(19), 1.4, 0.35);
      v.bell(0.95, note(22), 1.4, 0.3);
    });
  if (n == "game_lost.wav")
    return make(2.2, [](Voice& v) {
      const int seq[] = {7, 3, 0, -5};
      for (int i = 0; i < 4; ++i) v.tone(0.3 * i, note(seq[i] - 12), 0.9, 0.5, 2.5, -8, 0.03);
      // The last falling tone was also note(-17); it returns here without a glide and with a
      // softer attack.
      v.tone(1.2, note(-17), 1.0, 0.4, 2.0, 0, 0.05);
    });
  if (n == "bonus_large.wav")
    return make(1.0, [](Voice& v) {
      const int rising[] = {12, 16, 19, 24, 28, 31};  // a major chord climbing two octaves
      for (int i = 0; i < 6; ++i) v.bell(0.07 * i, note(rising[i]), 0.7, 0.35);
    });
  if (n == "bonus_med.wav")
    return make(0.7, [](Voice& v) {
      v.bell(0, note(14), 0.6, 0.45);
      v.bell(0.12, note(21), 0.55, 0.4);
    });
  if (n == "bonus_small.wav") return make(0.4, [](Voice& v) { v.bell(0, note(24), 0.4, 0.5); });
  if (n == "bonus_small_02.wav")
    return make(0.4, [](Voice& v) {
      v.bell(0, note(19), 0.35, 0.45);
      v.bell(0.06, note(26), 0.3, 0.3);
    });
  if (n == "bonus_small_03.wav") return make(0.45, [](Voice& v) { v.swish(0, 0.45, 0.8, 600, 4200, 3); });
  if (n == "Drop_plate.wav")
    return make(0.6, [](Voice& v) {
      // A low thump sliding down and a short noise burst form the impact; the two higher tones
      // start 10 ms later as the ring.
      v.tone(0, 110, 0.3, 0.7, 14, -40);
      v.noise(0, 0.06, 0.4, 1500, 60, 4);
      v.tone(0.01, 620, 0.55, 0.25, 6);
      v.tone(0.01, 1470, 0.4, 0.12, 9);
    });
  if (n == "Wishstone_set.wav")
    return make(0.8, [](Voice& v) {
      for (int i = 0; i < 5; ++i) v.tone(0.04 * i, note(27 + 2 * i), 0.6, 0.25, 6);
      v.noise(0, 0.5, 0.06, 9000, 6, 5);
    });
  if (n == "coin.wav")
    return make(0.45, [](Voice& v) {
      v.tone(0, note(14), 0.08, 0.5, 10);
      v.tone(0.07, note(19), 0.38, 0.5, 7);
    });
  if (n == "skull.wav")
    return make(0.9, [](Voice& v) {
      // Two tones a semitone apart, about 196 and 208 Hz, beat roughly 12 times a second. Equal
      // glides keep that difference constant.
      v.tone(0, note(-14), 0.9, 0.5, 3, -30, 0.02);
      v.tone(0, note(-13), 0.9, 0.4, 3, -30, 0.02);
      v.noise(0, 0.3, 0.15, 400, 8, 6);
    });
  if (n == "card_draw.wav") return make(0.25, [](Voice& v) { v.swish(0, 0.25, 0.7, 1500, 5000, 7); });
  if (n == "card_fast.wav") return make(0.12, [](Voice& v) { v.swish(0, 0.12, 0.7, 2500, 7000, 8); });
  if (n == "card_single.wav")
    return make(0.2, [](Voice& v) {
      v.swish(0, 0.14, 0.6, 2000, 5000, 9);
      // Starts just before the swish ends at 0.14 s, so the slide runs into the tap without a gap.
      v.noise(0.13, 0.06, 0.4, 2500, 80, 10);
    });
  if (n == "count_points.wav") return make(0.05, [](Voice& v) { v.tone(0, 2600, 0.05, 0.45, 90); });
  if (n == "figure_move.wav")
    return make(0.35, [](Voice& v) {
      // The longer attack of 0.05 s lets the noise swell in instead of clicking.
      v.noise(0, 0.3, 0.35, 900, 8, 11, 0.05);
      v.tone(0.25, 320, 0.1, 0.5, 40);
    });
  if (n == "figure_set.wav")
    return make(0.2, [](Voice& v) {
      v.tone(0, 420, 0.2, 0.7, 30);
      v.tone(0, 980, 0.1, 0.3, 60);
      v.noise(0, 0.02, 0.3, 3000, 150, 12);
    });
  // An unknown name yields an empty vector; names are matched exactly, including case.
  return {};
}

bool writeWave(const std::string& path, const std::vector<int16_t>& samples, int rate) {
  std::vector<uint8_t> b;
  const uint32_t dataBytes = uint32_t(samples.size() * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The size field excludes itself and the four bytes before it: 4 for WAVE, 24 for the format
  // chunk and 8 for the data chunk's header make 36. With 100 samples it holds 236.
  putLE(b, 36 + dataBytes, 4);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  putLE(b, 16, 4);
  putLE(b, 1, 2);  // PCM
  putLE(b, 1, 2);  // mono
  putLE(b, uint32_t(rate), 4);
  // Bytes per second, then bytes per sample frame and bits per sample; these must change together
  // with the sample format or channel count.
  putLE(b, uint32_t(rate) * 2, 4);
  putLE(b, 2, 2);
  putLE(b, 16, 2);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  putLE(b, dataBytes, 4);
  for (int16_t v : samples) putLE(b, uint16_t(v), 2);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
  // A failed open also ends here as false, because the write then does nothing and the stream
  // keeps its error state.
  return bool(out);
}
