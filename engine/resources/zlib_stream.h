#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/result.h"

namespace engine {

/// Which stream headers `inflateExactly` accepts.
enum class StreamWrapper {
  kZlib,        ///< RFC 1950 only
  kZlibOrGzip,  ///< RFC 1950 or RFC 1952, told apart by the header
};

/// Inflates `stream` into a buffer of exactly `size` bytes. Fails unless the stream is
/// well formed, ends after exactly `size` bytes of output and is followed by nothing.
/// The caller bounds `size`; nothing larger is ever allocated. Error texts name the
/// fault but not the file, so that the caller can prefix its own name.
Result<std::vector<std::uint8_t>> inflateExactly(std::span<const std::uint8_t> stream,
                                                 std::size_t size, StreamWrapper wrapper);

/// What inflateExactly refuses from the sizes alone, before it allocates or inflates
/// anything (a stream too short for `size` bytes, sizes zlib cannot count); nullopt
/// when the stream may hold them.
std::optional<Error> refusedBeforeInflating(std::size_t streamBytes, std::size_t size);

/// What inflateExactly refuses within the first bytes of `stream` (its header, a first
/// block that does not decode: a wrong key shows there): the same error, from inflating
/// only `prefixBytes` of it into a small buffer. Nullopt when nothing is wrong so far;
/// a fault further on is found only by inflating all of it.
std::optional<Error> refusedAtStart(std::span<const std::uint8_t> stream, std::size_t prefixBytes,
                                    StreamWrapper wrapper);

/// The same with zlib alone: the path of a build without libdeflate (the
/// browser's), and the one that names the fault of a stream libdeflate
/// refuses. Its own name, so that the desktop's tests run it too.
Result<std::vector<std::uint8_t>> inflateExactlyByZlib(std::span<const std::uint8_t> stream,
                                                       std::size_t size, StreamWrapper wrapper);

/// Compresses `bytes` into a zlib stream (RFC 1950) at the best compression level.
/// Used by the writers of the asset generator.
std::vector<std::uint8_t> deflateZlib(std::span<const std::uint8_t> bytes);

}  // namespace engine
