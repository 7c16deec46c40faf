/*
 * Synthesizes one of five eight-bar music loops in memory and encodes it as a stereo Ogg Vorbis
 * file. writeMusicTrack picks a TrackStyle, and render turns it into notes whose instruments all
 * add into one shared Stereo buffer. That sum has no fixed ceiling, so the peak is measured over
 * the finished mix before encoding. The noise comes from fixed seeds, never from a clock.
 */
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tools/assetgen/Audio.h"

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 6.283185307179586;

// How one track sounds: tempo, key, chords (semitones above the key per bar) and mix.
struct TrackStyle {
  const char* title;
  double bpm;
  int key;           // semitones from A3
  // The first entry of each chord also gives the bass note, an octave lower.
  int chords[8][3];  // one chord per bar
  double pluck, pad, bass, drums;
  int arpeggio;  // notes per beat
};

// The position is the track number less one, so reordering the entries changes which track a
// caller gets.
const TrackStyle kTracks[5] = {
    // Menus: calm and open.
    {"Stone Circle",
     92,
     3,
     {{0, 4, 7}, {-3, 0, 4}, {5, 9, 12}, {7, 11, 14}, {0, 4, 7}, {-3, 0, 4}, {5, 9, 12}, {7, 11, 14}},
     0.22,
     0.30,
     0.25,
     0.0,
     2},
    // Tutorial and games: light and walking.
    {"Forest Paths",
     112,
     5,
     {{0, 4, 7}, {5, 9, 12}, {-3, 0, 4}, {7, 11, 14}, {0, 4, 7}, {2, 5, 9}, {7, 11, 14}, {0, 4, 7}},
     0.30,
     0.18,
     0.30,
     0.10,
     2},
    {"Wish Stones",
     100,
     0,
     {{-3, 0, 4}, {5, 9, 12}, {0, 4, 7}, {7, 11, 14}, {-3, 0, 4}, {2, 5, 9}, {4, 8, 11}, {-3, 0, 4}},
     0.28,
     0.22,
     0.28,
     0.08,
     2},
    {"Druid's Walk",
     124,
     7,
     {{0, 3, 7}, {-4, 0, 3}, {-2, 2, 5}, {-5, -1, 2}, {0, 3, 7}, {-4, 0, 3}, {-2, 2, 5}, {2, 5, 9}},
     0.30,
     0.15,
     0.32,
     0.14,
     3},
    {"Moorvale Mist",
     96,
     -2,
     {{0, 3, 7}, {5, 8, 12}, {-2, 2, 5}, {3, 7, 10}, {0, 3, 7}, {5, 8, 12}, {7, 11, 14}, {0, 3, 7}},
     0.26,
     0.28,
     0.26,
     0.06,
     2},
};

double freqOf(int semitonesFromA3) { return 220.0 * std::pow(2.0, semitonesFromA3 / 12.0); }

struct Stereo {
  std::vector<float> l, r;
  explicit Stereo(size_t n) : l(n, 0), r(n, 0) {}
  // Adds a sample at position i, wrapping so the track loops without a seam.
  void add(size_t i, double v, double pan) {
    // Notes that ring past the end of bar eight land at the start of bar one. The pan runs from -1
    // to 1: at 0.3 the left gets 0.7 of v and the right 1.3.
    size_t k = i % l.size();
    l[k] += float(v * (1 - pan));
    r[k] += float(v * (1 + pan));
  }
};

// A plucked string (Karplus-Strong) of deterministic noise.
void pluck(Stereo& out, size_t start, double freq, double seconds, double amp, double pan, uint32_t seed) {
  // One trip round the delay line is one cycle of the tone: 440 Hz gives 50 samples. At least two
  // are needed for the averaging of neighbours below.
  size_t period = std::max<size_t>(2, size_t(kRate / freq));
  std::vector<double> line(period);
  for (double& v : line) {
    // The unsigned overflow is part of the generator; the upper 24 bits become a value from -1 up
    // to just under 1.
    seed = seed * 1664525u + 1013904223u;
    v = double(seed >> 8) / double(1u << 24) * 2 - 1;
  }
  size_t n = size_t(seconds * kRate), p = 0;
  double prev = 0;
  for (size_t i = 0; i < n; ++i) {
    double v = line[p];
    // Averaging neighbours dulls the high partials first, and the factor 0.996 lets the whole
    // string die away.
    double next = 0.5 * (v + line[(p + 1) % period]) * 0.996;
    line[p] = next;
    p = (p + 1) % period;
    double smooth = 0.6 * v + 0.4 * prev;
    prev = v;
    out.add(start + i, amp * smooth, pan);
  }
}

void sine(Stereo& out, size_t start, double freq, double seconds, double amp, double attack, double release,
          double pan) {
  size_t n = size_t(seconds * kRate);
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    // A ramp up, a level part and a ramp down. A four-beat pad at 92 bpm lasts 2.61 s, rises for
    // 0.6 s and falls from 1.81 s on. Attack must not be zero, as t = 0 would give 0/0.
    double env = std::min({1.0, t / attack, (seconds - t) / release});
    env = std::max(env, 0.0);
    double v = std::sin(kTau * freq * t) + 0.25 * std::sin(kTau * 2 * freq * t + 0.3);
    out.add(start + i, amp * env * v, pan);
  }
}

void hat(Stereo& out, size_t start, double amp, uint32_t seed) {
  size_t n = size_t(0.05 * kRate);
  double hp = 0, prev = 0;
  for (size_t i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    double x = double(seed >> 8) / double(1u << 24) * 2 - 1;
    // A first-order high-pass: it keeps the quick changes of the noise, which makes it a hiss.
    hp = 0.7 * (hp + x - prev);
    prev = x;
    out.add(start + i, amp * hp * std::exp(-60.0 * double(i) / kRate), 0.3);
  }
}

void thump(Stereo& out, size_t start, double amp) {
  size_t n = size_t(0.18 * kRate);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    // The pitch falls from 125 Hz towards 55 Hz, so the phase is summed step by step to stay
    // continuous.
    phase += kTau * (55 + 70 * std::exp(-30 * t)) / kRate;
    out.add(start + i, amp * std::sin(phase) * std::exp(-14 * t), 0);
  }
}

Stereo render(const TrackStyle& s) {
  const double beat = 60.0 / s.bpm;
  // Cut to whole samples once; bars, beats and the total length all build on this value, so the
  // loop length fits the grid exactly.
  const size_t beatSamples = size_t(beat * kRate);
  const size_t total = beatSamples * 4 * 8;
  Stereo out(total);
  uint32_t seed = 12345;
  for (int bar = 0; bar < 8; ++bar) {
    const int* chord = s.chords[bar];
    size_t barStart = size_t(bar) * 4 * beatSamples;
    // Pad: the chord held through the bar.
    for (int k = 0; k < 3; ++k)
      sine(out, barStart, freqOf(s.key + chord[k]), 4 * beat, s.pad / 3, 0.6, 0.8,
           k == 0 ? -0.3 : (k == 1 ? 0 : 0.3));
    // Bass on beats one and three.
    for (int b : {0, 2})
      sine(out, barStart + size_t(b) * beatSamples, freqOf(s.key + chord[0] - 12), 1.8 * beat, s.bass, 0.01,
           0.3, 0);
    // Arpeggio over the chord, an octave up.
    int steps = 4 * s.arpeggio;
    for (int i = 0; i < steps; ++i) {
      static const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
      // Groups of three steps alternate between one and two octaves up.
      int tone = chord[pattern[i % 8]] + ((i / 3) % 2 == 0 ? 12 : 24);
      // Multiplying before dividing keeps rounding from piling up: with 10669 samples and three
      // notes a beat, step 3 starts at 10669, not at 3 x 3556 = 10668.
      size_t at = barStart + size_t(i) * beatSamples / size_t(s.arpeggio);
      seed = seed * 1103515245u + 12345u;
      pluck(out, at, freqOf(s.key + tone), 1.2, s.pluck, (i % 2 == 0) ? -0.35 : 0.35, seed);
    }
    if (s.drums > 0)
      for (int b = 0; b < 4; ++b) {
        thump(out, barStart + size_t(b) * beatSamples, s.drums * 1.6);
        // Half a beat after the thump; adding b gives each hat of the bar its own noise.
        hat(out, barStart + size_t(b) * beatSamples + beatSamples / 2, s.drums, seed + uint32_t(b));
      }
  }
  return out;
}

}  // namespace

// Track numbers outside 1 to 5 are clamped, so 0 gives the first track. Returns false if opening,
// encoder setup, writing or closing fails.
bool writeMusicTrack(const std::string& path, int track) {
  const TrackStyle& style = kTracks[std::clamp(track, 1, 5) - 1];
  Stereo pcm = render(style);
  // The tiny start value keeps the division below defined for a silent mix.
  float peak = 1e-6f;
  for (size_t i = 0; i < pcm.l.size(); ++i) peak = std::max({peak, std::fabs(pcm.l[i]), std::fabs(pcm.r[i])});
  const float gain = 0.8f / peak;

  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 2, kRate, 0.3f) != 0) {
    vorbis_info_clear(&vi);
    std::fclose(f);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "TITLE", style.title);
  vorbis_comment_add_tag(&vc, "ARTIST", "Druvan Team");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x44520000 + track);  // a fixed serial keeps the file the same on every run

  bool ok = true;
  auto writePage = [&](const ogg_page& og) {
    // After one failed write the rest are skipped, but encoding runs on to the common cleanup.
    ok = ok && std::fwrite(og.header, 1, size_t(og.header_len), f) == size_t(og.header_len);
    ok = ok && std::fwrite(og.body, 1, size_t(og.body_len), f) == size_t(og.body_len);
  };
  ogg_packet header, comment, code;
  vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comment);
  ogg_stream_packetin(&os, &code);
  // Flushing puts the three headers on pages of their own, as Vorbis audio must begin on a fresh
  // page.
  ogg_page og;
  while (ogg_stream_flush(&os, &og) != 0) writePage(og);

  const size_t chunk = 4096;
  size_t pos = 0;
  bool eos = false;
  while (!eos) {
    size_t n = std::min(chunk, pcm.l.size() - pos);
    if (n == 0) {
      // Zero samples tell the encoder that the input has ended; it then marks the last packet,
      // whose page ends the loop.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, int(n));
      for (size_t i = 0; i < n; ++i) {
        buf[0][i] = pcm.l[pos + i] * gain;
        buf[1][i] = pcm.r[pos + i] * gain;
      }
      vorbis_analysis_wrote(&vd, int(n));
      pos += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      // No packet is taken here because the bitrate manager hands them out below.
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og) != 0) {
          writePage(og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
  }
  // The encoder state refers to vi, so vi is cleared last.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  // fclose stands first so that it runs even after a failed write; it can also report a failure of
  // the last buffered bytes.
  ok = std::fclose(f) == 0 && ok;
  return ok;
}
