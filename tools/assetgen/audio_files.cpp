/*
 * Turns a Sound into the bytes of a complete audio file, held in memory. Both formats start from
 * the 16-bit samples of toPcm16 and carry one channel at the sound's own rate. The WAV path writes
 * its header field by field with the little-endian helpers; the MP3 path hands the samples to
 * LAME.
 */
#include "tools/assetgen/audio_files.h"

#include <lame/lame.h>

#include <memory>

namespace assetgen {

namespace {

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xff));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}
// Low half first, so together with put16 the word is little-endian as RIFF needs: 0x01020304 gives
// 04 03 02 01.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}
void putTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

struct LameDeleter {
  void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

}  // namespace

std::vector<std::uint8_t> wavFile(const Sound& sound) {
  const auto pcm = toPcm16(sound);
  const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  putTag(out, "RIFF");
  // The RIFF size counts what follows this field: 4 for "WAVE", 24 for the fmt chunk, 8 for the
  // data chunk's header, then the samples.
  put32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, static_cast<std::uint32_t>(sound.sampleRate));
  put32(out, static_cast<std::uint32_t>(sound.sampleRate) * 2);
  put16(out, 2);
  put16(out, 16);
  putTag(out, "data");
  put32(out, dataBytes);
  for (std::int16_t s : pcm) put16(out, static_cast<std::uint16_t>(s));
  return out;
}

std::vector<std::uint8_t> mp3File(const Sound& sound, int kbps) {
  std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
  if (!lame) return {};
  lame_set_in_samplerate(lame.get(), sound.sampleRate);
  lame_set_out_samplerate(lame.get(), sound.sampleRate);
  lame_set_num_channels(lame.get(), 1);
  lame_set_mode(lame.get(), MONO);
  lame_set_brate(lame.get(), kbps);
  lame_set_quality(lame.get(), 5);
  lame_set_bWriteVbrTag(lame.get(), 0);
  if (lame_init_params(lame.get()) < 0) return {};
  auto pcm = toPcm16(sound);
  // LAME's documented worst case for one encode call is 1.25 times the samples plus 7200 bytes;
  // the further 16384 leave room for the flush.
  std::vector<std::uint8_t> out(pcm.size() * 5 / 4 + 7200 + 16384);
  const int written =
      lame_encode_buffer(lame.get(), pcm.data(), pcm.data(), static_cast<int>(pcm.size()),
                         out.data(), static_cast<int>(out.size()));
  if (written < 0) return {};
  const int tail =
      lame_encode_flush(lame.get(), out.data() + written, static_cast<int>(out.size()) - written);
  if (tail < 0) return {};
  out.resize(static_cast<std::size_t>(written + tail));
  return out;
}

}  // namespace assetgen
