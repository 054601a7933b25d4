/*
 * Builds compressed and base64 test input in memory, so that tests can make their streams from
 * plain bytes instead of keeping encoded files.
 */
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine::testing_support {

/// `data` as a gzip stream (RFC 1952).
inline std::vector<std::uint8_t> gzipOf(const std::vector<std::uint8_t>& data) {
  z_stream zs{};
  // 15 is the largest window, and adding 16 makes zlib write a gzip header and trailer instead of
  // its own.
  deflateInit2(&zs, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  // deflateBound covers the worst case, so a single deflate call with Z_FINISH can complete the
  // stream.
  std::vector<std::uint8_t> out(deflateBound(&zs, static_cast<uLong>(data.size())) + 32);
  zs.next_in = const_cast<Bytef*>(data.data());
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

/// `data` in standard padded base64.
inline std::string base64Of(const std::vector<std::uint8_t>& data) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < data.size(); i += 3) {
    // Three bytes form 24 bits, cut into four 6-bit indexes. A lone byte 0x4D gives 19 and 16,
    // hence "TQ==".
    std::uint32_t group = static_cast<std::uint32_t>(data[i]) << 16;
    if (i + 1 < data.size()) group |= static_cast<std::uint32_t>(data[i + 1]) << 8;
    if (i + 2 < data.size()) group |= data[i + 2];
    out += alphabet[group >> 18 & 63];
    out += alphabet[group >> 12 & 63];
    out += i + 1 < data.size() ? alphabet[group >> 6 & 63] : '=';
    out += i + 2 < data.size() ? alphabet[group & 63] : '=';
  }
  return out;
}

}  // namespace engine::testing_support
