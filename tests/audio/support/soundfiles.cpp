/*
 * Builds RIFF wave data in memory and encodes Ogg Vorbis files through libvorbisenc, giving audio
 * tests their input without stored samples. Low-byte-first writers feed the chunk builders, riff
 * joins the chunks, and writefile puts the bytes on disk. Header fields are not checked against
 * the payload, so a caller can make them disagree. The Vorbis path writes straight to its file,
 * pulling pages out of the encoder as they fill.
 */
#include "tests/audio/support/soundfiles.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace voxtest {

namespace {

constexpr double kPi = 3.14159265358979323846;

void put16(bytes& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// The low half goes first: 22050 (0x5622) becomes the bytes 22 56 00 00.
void put32(bytes& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

// Reads exactly four characters, so a shorter id needs its spaces, as in "fmt ".
void putid(bytes& out, const char* id) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(id[i]));
}

void writepage(std::FILE* file, const ogg_page& page) {
  std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), file);
  std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), file);
}

}  // namespace

bytes chunkclaiming(const char* id, std::uint32_t claimed, const bytes& payload) {
  bytes out;
  putid(out, id);
  put32(out, claimed);
  out.insert(out.end(), payload.begin(), payload.end());
  // The pad follows the real payload size, not the claimed one, and is not counted in the length:
  // 3 bytes give a chunk of 8 + 3 + 1 = 12.
  if (payload.size() % 2 != 0) out.push_back(0);
  return out;
}

bytes chunk(const char* id, const bytes& payload) {
  return chunkclaiming(id, static_cast<std::uint32_t>(payload.size()), payload);
}

bytes fmtchunk(const waveformat& format) {
  bytes payload;
  put16(payload, format.tag);
  put16(payload, format.channels);
  put32(payload, format.rate);
  // Bytes per frame: 16-bit stereo gives 2 * 16 / 8 = 4, so 22050 frames take 88200 bytes a
  // second.
  const std::uint32_t align = format.channels * format.bits / 8u;
  put32(payload, format.rate * align);
  put16(payload, align);
  put16(payload, format.bits);
  if (format.tag == 0xFFFE) {
    // The bytes still to come in the extension: 2 for the valid bits, 4 for the mask and 16 for
    // the GUID.
    put16(payload, 22);
    put16(payload, format.bits);
    put32(payload, format.mask);
    // The PCM sub-format GUID.
    const std::uint8_t guid[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                   0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    payload.insert(payload.end(), guid, guid + 16);
  }
  return chunk("fmt ", payload);
}

bytes riff(const std::vector<bytes>& chunks) {
  bytes body;
  putid(body, "WAVE");
  for (const bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  bytes out;
  putid(out, "RIFF");
  // Counts "WAVE" and all chunks with their pads, but not the 8 bytes of "RIFF" and the length
  // itself.
  put32(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

bytes tone(const waveformat& format, std::uint32_t frames) {
  bytes out;
  for (std::uint32_t i = 0; i < frames; ++i) {
    const double value = 0.25 * std::sin(2.0 * kPi * 440.0 * i / format.rate);
    for (std::uint16_t c = 0; c < format.channels; ++c) {
      // 8-bit samples are unsigned around 128 and peak at 160; 16-bit ones are signed and peak at
      // 8192. Each channel of a frame gets the same value.
      if (format.bits == 8)
        out.push_back(static_cast<std::uint8_t>(128 + std::lround(value * 127)));
      else
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value * 32767))));
    }
  }
  return out;
}

bytes wavefile(const waveformat& format, std::uint32_t frames) {
  // The format comes before the data it describes. 100 frames of 16-bit mono give 12 + 24 + 8 +
  // 200 = 244 bytes.
  return riff({fmtchunk(format), chunk("data", tone(format, frames))});
}

void writefile(const std::string& path, const bytes& content) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw std::runtime_error("cannot write " + path);
  if (!content.empty()) std::fwrite(content.data(), 1, content.size(), file);
  std::fclose(file);
}

void writeogg(const std::string& path, int channels, long rate, double seconds, double amplitude) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, 0.1f) != 0)
    throw std::runtime_error("vorbis encoder set-up failed");
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 20261218);

  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw std::runtime_error("cannot write " + path);

  ogg_packet header, commentheader, codeheader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentheader, &codeheader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentheader);
  ogg_stream_packetin(&stream, &codeheader);
  // Flushing closes a page even when it is part full, so the audio starts on a fresh page after
  // the three headers, as Vorbis in Ogg requires.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) writepage(file, page);

  // Hands every finished block to the stream and writes the pages it fills.
  const auto drain = [&] {
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      // The null packet leaves the output to the bitrate engine, which hands out the finished
      // packets below.
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) writepage(file, page);
      }
    }
  };
  // Counted in frames: half a second at 22050 is 11025, written as ten blocks of 1024 and one of
  // 785.
  const long total = std::lround(seconds * rate);
  for (long written = 0; written < total;) {
    const long count = std::min(1024L, total - written);
    float** channelsin = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
    for (long i = 0; i < count; ++i) {
      // The phase runs on from the frames already written, so the tone has no jump between blocks.
      const double value = amplitude * std::sin(2.0 * kPi * 440.0 * static_cast<double>(written + i) / rate);
      for (int c = 0; c < channels; ++c) channelsin[c][i] = static_cast<float>(value);
    }
    vorbis_analysis_wrote(&dsp, static_cast<int>(count));
    written += count;
    drain();
  }
  // A count of 0 tells the encoder that the input has ended. The second drain then fetches the
  // blocks it still held back, and the flush writes the last, part-filled page.
  vorbis_analysis_wrote(&dsp, 0);
  drain();
  while (ogg_stream_flush(&stream, &page) != 0) writepage(file, page);
  std::fclose(file);
  ogg_stream_clear(&stream);
  // The block goes before the state it was made from, and the info last, because the encoder state
  // refers to it.
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
}

tempfolder::tempfolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "voxtest-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so the string must be writable and afterwards
  // holds the real name.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
  m_path = pattern;
}

tempfolder::~tempfolder() {
  // Takes the error instead of letting remove_all throw it out of a destructor, which would end
  // the program.
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}

}  // namespace voxtest
