#include "engine/resources/zlib_stream.h"

// Makes zlib's input pointer const, as it is never written through.
#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <cassert>
#include <climits>
#include <memory>
#include <optional>
#include <string>

#if GAME_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

namespace engine {

namespace {

// Ends the inflate state however the function is left.
struct InflateGuard {
  z_stream* stream;
  ~InflateGuard() { inflateEnd(stream); }
};

std::string describe(int code, const z_stream& zs) {
  std::string text = "broken compressed stream";
  if (zs.msg != nullptr) text += std::string(" (") + zs.msg + ")";
  if (code == Z_NEED_DICT) text = "compressed stream needs a preset dictionary";
  if (code == Z_MEM_ERROR) text = "out of memory while inflating";
  return text;
}

#if GAME_HAVE_LIBDEFLATE
struct DecompressorDeleter {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// Inflates the whole stream in one call into `out` (exactly its size), and
// succeeds only when the stream is well formed, its check value matches, it
// fills `out` exactly and nothing follows it. Anything else is left to zlib,
// which then says precisely what is wrong.
bool inflateWholeBuffer(std::span<const std::uint8_t> stream, std::vector<std::uint8_t>& out,
                        StreamWrapper wrapper) {
  const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(
      libdeflate_alloc_decompressor());
  if (!decompressor) return false;
  const bool gzip = wrapper == StreamWrapper::kZlibOrGzip && stream.size() >= 2 &&
                    stream[0] == 0x1f && stream[1] == 0x8b;
  std::size_t consumed = 0;
  std::size_t produced = 0;
  const libdeflate_result result =
      gzip ? libdeflate_gzip_decompress_ex(decompressor.get(), stream.data(), stream.size(),
                                           out.data(), out.size(), &consumed, &produced)
           : libdeflate_zlib_decompress_ex(decompressor.get(), stream.data(), stream.size(),
                                           out.data(), out.size(), &consumed, &produced);
  return result == LIBDEFLATE_SUCCESS && produced == out.size() && consumed == stream.size();
}
#endif

// What is refused before any buffer is allocated, or nullopt.
std::optional<Error> refusedUnread(std::span<const std::uint8_t> stream, std::size_t size) {
  return refusedBeforeInflating(stream.size(), size);
}

}  // namespace

std::optional<Error> refusedBeforeInflating(std::size_t streamBytes, std::size_t size) {
  // zlib counts in uInt; every file we read is far below that, but say so rather than wrap.
  if (streamBytes > UINT_MAX || size > UINT_MAX) return Error{"compressed stream too large"};
  // Deflate cannot expand one input byte into more than 1032 output bytes; a stream
  // too short for `size` is refused before the buffer is allocated.
  constexpr std::size_t kMaxDeflateRatio = 1032;
  if (size / kMaxDeflateRatio > streamBytes) {
    return Error{"compressed stream of " + std::to_string(streamBytes) +
                 " bytes is too short to hold " + std::to_string(size) + " bytes"};
  }
  return std::nullopt;
}

Result<std::vector<std::uint8_t>> inflateExactly(std::span<const std::uint8_t> stream,
                                                 std::size_t size, StreamWrapper wrapper) {
#if GAME_HAVE_LIBDEFLATE
  if (std::optional<Error> refused = refusedUnread(stream, size)) return *refused;
  std::vector<std::uint8_t> whole(size);
  if (inflateWholeBuffer(stream, whole, wrapper)) return whole;
#endif
  return inflateExactlyByZlib(stream, size, wrapper);
}

std::optional<Error> refusedAtStart(std::span<const std::uint8_t> stream, std::size_t prefixBytes,
                                    StreamWrapper wrapper) {
  z_stream zs{};
  const int windowBits = wrapper == StreamWrapper::kZlib ? 15 : 15 + 32;
  if (inflateInit2(&zs, windowBits) != Z_OK) return Error{"cannot start inflating"};
  InflateGuard guard{&zs};
  // zlib stops at the same byte with the same message whatever follows, so
  // a fault it meets in the prefix is the one the whole stream gives.
  std::uint8_t scratch[4096];
  zs.next_in = stream.data();
  zs.avail_in = static_cast<uInt>(std::min({stream.size(), prefixBytes, std::size_t{UINT_MAX}}));
  for (;;) {
    zs.next_out = scratch;
    zs.avail_out = sizeof scratch;
    const int code = inflate(&zs, Z_NO_FLUSH);
    if (code == Z_STREAM_END) return std::nullopt;
    if (code != Z_OK && code != Z_BUF_ERROR) return Error{describe(code, zs)};
    if (zs.avail_in == 0 || code == Z_BUF_ERROR) return std::nullopt;
  }
}

Result<std::vector<std::uint8_t>> inflateExactlyByZlib(std::span<const std::uint8_t> stream,
                                                       std::size_t size, StreamWrapper wrapper) {
  if (std::optional<Error> refused = refusedUnread(stream, size)) return *refused;
  z_stream zs{};
  const int windowBits = wrapper == StreamWrapper::kZlib ? 15 : 15 + 32;
  if (inflateInit2(&zs, windowBits) != Z_OK) return Error{"cannot start inflating"};
  InflateGuard guard{&zs};

  std::vector<std::uint8_t> out(size);
  zs.next_in = stream.data();
  zs.avail_in = static_cast<uInt>(stream.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(size);

  // Once the buffer is full, one spare byte tells a stream that only has its end marker
  // and check value left from one that holds more data than announced.
  std::uint8_t spare = 0;
  bool usingSpare = size == 0;
  if (usingSpare) {
    zs.next_out = &spare;
    zs.avail_out = 1;
  }
  // All input and output are handed over at once, so each call either finishes, fails,
  // or stops on a full buffer or an empty input; a few rounds always settle it.
  for (int round = 0; round < 8; ++round) {
    const int code = inflate(&zs, Z_NO_FLUSH);
    if (code == Z_STREAM_END) {
      if (usingSpare && zs.avail_out == 0) {
        return Error{"compressed stream holds more than " + std::to_string(size) + " bytes"};
      }
      if (zs.total_out != size) {
        return Error{"compressed stream ends after " + std::to_string(zs.total_out) + " of " +
                     std::to_string(size) + " bytes"};
      }
      if (zs.avail_in != 0) {
        return Error{std::to_string(zs.avail_in) + " stray bytes after the compressed stream"};
      }
      return out;
    }
    if (code != Z_OK && code != Z_BUF_ERROR) return Error{describe(code, zs)};
    if (zs.avail_out == 0) {
      if (usingSpare) {
        return Error{"compressed stream holds more than " + std::to_string(size) + " bytes"};
      }
      usingSpare = true;
      zs.next_out = &spare;
      zs.avail_out = 1;
      continue;
    }
    if (zs.avail_in == 0) return Error{"compressed stream is truncated"};
  }
  return Error{"compressed stream does not settle"};
}

std::vector<std::uint8_t> deflateZlib(std::span<const std::uint8_t> bytes) {
  assert(bytes.size() <= UINT_MAX);
  uLongf capacity = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<std::uint8_t> out(capacity);
  const int code = compress2(out.data(), &capacity, bytes.data(), static_cast<uLong>(bytes.size()),
                             Z_BEST_COMPRESSION);
  // compress2 fails only on a buffer below compressBound or on memory exhaustion.
  if (code != Z_OK) return {};
  out.resize(capacity);
  return out;
}

}  // namespace engine
