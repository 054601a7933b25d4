/*
 * Turns the data element of a tile layer into a list of 32-bit tile ids. decodeTmxLayerData picks
 * one of three decoders by the encoding and compression attributes: comma-separated text, base64
 * bytes, or one child element per tile. Each decoder either yields exactly the expected number of
 * ids or returns an Error, so a caller can index the result by cell without another size check.
 * Nothing is logged here; the caller adds the layer's name to the Error.
 */
#include "engine/resources/tmx_layer_data.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/base/printable_text.h"
#include "engine/resources/base64.h"
#include "engine/resources/number_text.h"
#include "engine/resources/xml_document.h"
#include "engine/resources/zlib_stream.h"

namespace engine {

namespace {

// The full unsigned 32-bit range is accepted, not just plausible tile numbers, because TMX keeps
// flip flags in the top bits of an id. 2147483649, for instance, is tile 1 with the highest flag
// set.
std::optional<std::uint32_t> parseGid(std::string_view text) {
  auto value = parseInteger(text);
  if (!value || *value < 0 || *value > 0xFFFFFFFFll) return std::nullopt;
  return static_cast<std::uint32_t>(*value);
}

std::string countMismatch(std::size_t found, std::size_t count) {
  return "layer data holds " + std::to_string(found) + " tile ids where the layer needs " +
         std::to_string(count);
}

Result<std::vector<std::uint32_t>> decodeCsv(std::string_view text, std::size_t count) {
  std::vector<std::uint32_t> gids;
  // Every id takes at least two characters but the last, so short data never makes
  // a large reservation.
  gids.reserve(std::min(count, text.size() / 2 + 1));
  text = trimSpace(text);
  // Tiled ends each row with a comma but the last; a final comma is tolerated too.
  if (!text.empty() && text.back() == ',') text.remove_suffix(1);
  while (!text.empty()) {
    const auto comma = text.find(',');
    auto gid = parseGid(text.substr(0, comma));
    // The quoted piece is cut to 20 characters, so a long run of text without commas does not
    // flood the message.
    if (!gid)
      return Error{
          "layer data: " + quotedName(trimSpace(text.substr(0, std::min<std::size_t>(comma, 20)))) +
          " is not a tile id"};
    // Tested before the push, so the list never grows past count, however long the text is. Too
    // few ids are found only after the loop.
    if (gids.size() == count)
      return Error{"layer data holds more than " + std::to_string(count) + " tile ids"};
    gids.push_back(*gid);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (gids.size() != count) return Error{countMismatch(gids.size(), count)};
  return gids;
}

Result<std::vector<std::uint32_t>> decodeBase64Ids(std::string_view text,
                                                   std::string_view compression,
                                                   std::size_t count) {
  auto bytes = decodeBase64(text);
  if (!bytes) return Error{"layer data is not valid base64"};
  // Four bytes an id: a 10 x 10 layer needs exactly 400 bytes, compressed or not. Both branches
  // below enforce this, which keeps the indexing in the final loop within raw.
  const std::size_t size = count * 4;
  std::vector<std::uint8_t> raw;
  if (compression.empty()) {
    if (bytes->size() != size) {
      return Error{"layer data holds " + std::to_string(bytes->size()) +
                   " bytes where the layer needs " + std::to_string(size)};
    }
    raw = std::move(*bytes);
  } else if (compression == "zlib" || compression == "gzip") {
    // Both headers are accepted either way: some writers label gzip data as zlib.
    auto inflated = inflateExactly(*bytes, size, StreamWrapper::kZlibOrGzip);
    if (!inflated) return Error{"layer data: " + inflated.error()};
    raw = std::move(inflated).value();
  } else {
    return Error{"layer compression " + quotedName(compression) +
                 " is not supported (zlib, gzip or none)"};
  }
  std::vector<std::uint32_t> gids(count);
  // The ids are stored low byte first and are put together by shifts, so the result does not
  // depend on the byte order of the machine. Bytes 02 01 00 00 give 258.
  for (std::size_t i = 0; i < count; ++i) {
    gids[i] = static_cast<std::uint32_t>(raw[4 * i]) |
              static_cast<std::uint32_t>(raw[4 * i + 1]) << 8 |
              static_cast<std::uint32_t>(raw[4 * i + 2]) << 16 |
              static_cast<std::uint32_t>(raw[4 * i + 3]) << 24;
  }
  return gids;
}

Result<std::vector<std::uint32_t>> decodeTileElements(const tinyxml2::XMLElement& data,
                                                      std::size_t count) {
  std::vector<std::uint32_t> gids;
  for (auto* tile = data.FirstChildElement("tile"); tile; tile = tile->NextSiblingElement("tile")) {
    if (gids.size() == count)
      return Error{"layer data holds more than " + std::to_string(count) + " tile ids"};
    // A tile element without a gid is an empty cell, which TMX writes as id 0; it still counts
    // towards the total.
    std::uint32_t gid = 0;
    if (auto text = xmlAttribute(*tile, "gid")) {
      auto parsed = parseGid(*text);
      if (!parsed) return Error{"line " + std::to_string(tile->GetLineNum()) + ": bad tile gid"};
      gid = *parsed;
    }
    gids.push_back(gid);
  }
  if (gids.size() != count) return Error{countMismatch(gids.size(), count)};
  return gids;
}

}  // namespace

Result<std::vector<std::uint32_t>> decodeTmxLayerData(const tinyxml2::XMLElement& data,
                                                      std::size_t count) {
  // Tested first, because tiles inside chunks are not direct children of the data element and
  // would otherwise be reported as a wrong number of ids.
  if (data.FirstChildElement("chunk") != nullptr) {
    return Error{"layer data in chunks (an infinite map) is not supported"};
  }
  // A missing attribute and an empty one are treated alike: no encoding means tile elements, and
  // no compression means raw bytes.
  const std::string_view encoding = xmlAttribute(data, "encoding").value_or("");
  const std::string_view compression = xmlAttribute(data, "compression").value_or("");
  if (encoding == "csv" || encoding == "") {
    if (!compression.empty()) return Error{"layer data: compression needs base64 encoding"};
    if (encoding == "csv") return decodeCsv(xmlText(data), count);
    return decodeTileElements(data, count);
  }
  if (encoding == "base64") return decodeBase64Ids(xmlText(data), compression, count);
  return Error{"layer encoding " + quotedName(encoding) + " is not supported (csv or base64)"};
}

}  // namespace engine
