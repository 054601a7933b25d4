/*
 * Reads a TMX tile map into a TmxMapData: its size, its tilesets and its tile layers. readTmx
 * parses the XML, and readMap walks the root's direct children in document order, handing each
 * tileset and layer element to its own reader. Those readers return Errors without logging; each
 * level puts its context in front, and readTmx logs the finished line once. Two running totals
 * span the whole map: the bytes of external tilesets, kept in ExternalTilesets, and the tiles of
 * all layers, kept in readMap. Both are tested before the data they bound is parsed or decoded.
 */
#include "engine/resources/tmx_reader.h"

#include <cstring>
#include <optional>

#include "engine/base/log.h"
#include "engine/resources/asset_path.h"
#include "engine/resources/number_text.h"
#include "engine/resources/tmx_layer_data.h"
#include "engine/resources/xml_document.h"

namespace {
// The first word of this file's lines on stderr.
constexpr engine::LogSource kLog{"map"};
}  // namespace

namespace engine {

namespace {

using tinyxml2::XMLElement;

// Reads integer attributes with their bounds; the first fault is kept as the error.
class AttributeReader {
 public:
  // Keeps a reference to the element, so the XML document must outlive the reader.
  AttributeReader(const XMLElement& element, std::string what)
      : element_(element), what_(std::move(what)) {}

  // A missing attribute yields the fallback, or a fault if there is none. After a fault the result
  // is low, only a placeholder that lets the caller read on, so ok() must be checked before the
  // values are used. The fallback itself is not tested against the bounds.
  int integer(const char* attribute, int low, int high, std::optional<int> fallback = {}) {
    auto text = xmlAttribute(element_, attribute);
    if (!text) {
      if (fallback) return *fallback;
      fault(std::string("has no ") + attribute);
      return low;
    }
    auto value = parseInteger(*text);
    if (!value || *value < low || *value > high) {
      fault(std::string(attribute) + " \"" + std::string(*text) + "\" is not an integer in " +
            std::to_string(low) + ".." + std::to_string(high));
      return low;
    }
    return static_cast<int>(*value);
  }

  // Unlike integer(), a fault here gives back the fallback: an opacity of 1.5 records the fault
  // and returns 1.
  float fraction(const char* attribute, float fallback) {
    auto text = xmlAttribute(element_, attribute);
    if (!text) return fallback;
    auto value = parseReal(*text);
    if (!value || *value < 0.0 || *value > 1.0) {
      fault(std::string(attribute) + " \"" + std::string(*text) + "\" is not a number in 0..1");
      return fallback;
    }
    return static_cast<float>(*value);
  }

  // Never records a fault. A missing attribute reads as empty, and a caller that needs a value
  // must test for that itself.
  std::string text(const char* attribute) {
    return std::string(xmlAttribute(element_, attribute).value_or(""));
  }

  void fault(const std::string& text) {
    if (error_.empty()) {
      error_ = what_ + " (line " + std::to_string(element_.GetLineNum()) + ") " + text;
    }
  }

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  const XMLElement& element_;
  std::string what_;
  std::string error_;
};

// The tile size, spacing, margin and image of a <tileset> element, embedded
// or the root of a ".tsx" file; `imageFolder` goes before the image's source.
Result<TmxTileset> readTilesetBody(const XMLElement& element, TmxTileset tileset,
                                   const std::string& imageFolder) {
  // The tileset arrives with what the map itself states, such as firstGid, and leaves with the
  // rest filled in. A source attribute on this element is not looked at, so an external tileset
  // cannot lead on to another one.
  AttributeReader attributes(element, "tileset");
  tileset.name = attributes.text("name");
  tileset.tileWidth = attributes.integer("tilewidth", 1, kMaxTmxTileSizePixels);
  tileset.tileHeight = attributes.integer("tileheight", 1, kMaxTmxTileSizePixels);
  tileset.spacing = attributes.integer("spacing", 0, kMaxTmxTileSizePixels, 0);
  tileset.margin = attributes.integer("margin", 0, kMaxTmxTileSizePixels, 0);
  if (!attributes.ok()) return Error{attributes.error()};
  const XMLElement* image = element.FirstChildElement("image");
  if (image == nullptr) {
    return Error{"tileset \"" + tileset.name +
                 "\" has no image (tiles of their own are not supported)"};
  }
  AttributeReader imageAttributes(*image, "tileset image");
  const std::string source = imageAttributes.text("source");
  if (source.empty()) imageAttributes.fault("has no source");
  // The image size is optional; 0 stands for not stated.
  tileset.imageWidth = imageAttributes.integer("width", 0, 65536, 0);
  tileset.imageHeight = imageAttributes.integer("height", 0, 65536, 0);
  if (!imageAttributes.ok()) return Error{imageAttributes.error()};
  // An absolute image would escape the asset tree whatever comes before it.
  if (source.front() == '/') return Error{"tileset image \"" + source + "\" is absolute"};
  // The two are joined without a separator, so imageFolder must be empty or bring its own trailing
  // slash.
  tileset.imageSource = imageFolder + source;
  return tileset;
}

// Reads external tilesets for one map, within the map's limits.
class ExternalTilesets {
 public:
  ExternalTilesets(std::string_view mapName, const TmxTilesetFileReader& read)
      : mapFolder_(assetFolderOf(mapName)), read_(read) {}

  // Resolves the source against the map's folder, fetches the text through the callback and reads
  // its root element. Once a file is parsed, errors start with its asset name, because the line
  // numbers then refer to that file and not to the map.
  Result<TmxTileset> read(const XMLElement& element, const std::string& source,
                          TmxTileset tileset) {
    const std::string what =
        "tileset \"" + source + "\" (line " + std::to_string(element.GetLineNum()) + ")";
    // An empty callback is allowed: maps whose tilesets are all embedded never get here.
    if (!read_) return Error{what + ": external tilesets cannot be read here"};
    auto asset = resolveAssetName(mapFolder_, source);
    if (!asset) return Error{what + ": " + asset.error()};
    auto text = read_(*asset);
    if (!text) return Error{what + ": " + text.error()};
    // Compared with what is left of the allowance instead of adding first; bytes_ never exceeds
    // the limit, so the subtraction cannot wrap. With 10 bytes left, a file of 11 is refused.
    if (text->size() > kMaxTmxBytes - bytes_) {
      return Error{what + ": the external tilesets hold more than " + std::to_string(kMaxTmxBytes) +
                   " bytes in all"};
    }
    bytes_ += text->size();
    auto document = parseXmlDocument(*text, kMaxTmxBytes);
    if (!document) return Error{*asset + ": " + document.error()};
    const XMLElement* root = (*document)->RootElement();
    if (root == nullptr || std::strcmp(root->Name(), "tileset") != 0) {
      return Error{*asset + ": the root element is not <tileset>"};
    }
    tileset.source = *asset;
    // The image is named relative to the ".tsx" file: seen from the map,
    // the tileset's folder as the map names it comes first.
    auto body = readTilesetBody(*root, std::move(tileset), assetFolderOf(source));
    if (!body) return Error{*asset + ": " + body.error()};
    return body;
  }

 private:
  std::string mapFolder_;
  // Only a reference, so the callback must live as long as this object; readTmx keeps both within
  // one call.
  const TmxTilesetFileReader& read_;
  std::size_t bytes_ = 0;
};

Result<TmxTileset> readTileset(const XMLElement& element, ExternalTilesets& external) {
  AttributeReader attributes(element, "tileset");
  TmxTileset tileset;
  // firstgid is read from the map's element even for an external tileset, because each map numbers
  // its tiles in its own way. It starts at 1, as id 0 marks an empty cell.
  tileset.firstGid = static_cast<std::uint32_t>(
      attributes.integer("firstgid", 1, static_cast<int>(tmxTileId(0xFFFFFFFFu))));
  if (!attributes.ok()) return Error{attributes.error()};
  if (auto source = xmlAttribute(element, "source")) {
    return external.read(element, std::string(*source), std::move(tileset));
  }
  return readTilesetBody(element, std::move(tileset), "");
}

// Needs the map's width and height already read and checked, since they stand in for a layer size
// that is not given.
Result<TmxLayer> readLayer(const XMLElement& element, const TmxMapData& map, std::size_t& tiles) {
  AttributeReader attributes(element, "layer");
  TmxLayer layer;
  layer.name = attributes.text("name");
  layer.width = attributes.integer("width", 1, kMaxTmxSideTiles, map.width);
  layer.height = attributes.integer("height", 1, kMaxTmxSideTiles, map.height);
  layer.visible = attributes.integer("visible", 0, 1, 1) == 1;
  layer.opacity = attributes.fraction("opacity", 1.0f);
  if (!attributes.ok()) return Error{attributes.error()};
  const auto count = static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height);
  // Tested before any decoding, so count is bounded when decodeTmxLayerData gets it. If 100 tiles
  // are left, a layer of 20 x 6 is refused for its 120. The tiles total never passes the limit, so
  // the subtraction cannot wrap.
  if (count > kMaxTmxTotalTiles - tiles) {
    return Error{"layers hold more than " + std::to_string(kMaxTmxTotalTiles) + " tiles in all"};
  }
  tiles += count;
  const XMLElement* data = element.FirstChildElement("data");
  if (data == nullptr) return Error{"layer \"" + layer.name + "\" has no data"};
  auto gids = decodeTmxLayerData(*data, count);
  if (!gids) return Error{"layer \"" + layer.name + "\": " + gids.error()};
  layer.gids = std::move(gids).value();
  return layer;
}

Result<TmxMapData> readMap(const tinyxml2::XMLDocument& document, ExternalTilesets& external) {
  const XMLElement* root = document.RootElement();
  if (root == nullptr || std::strcmp(root->Name(), "map") != 0) {
    return Error{"the root element is not <map>"};
  }
  const std::string orientation(xmlAttribute(*root, "orientation").value_or(""));
  if (orientation != "orthogonal") {
    return Error{"orientation \"" + orientation + "\" is not supported (only orthogonal)"};
  }
  AttributeReader attributes(*root, "map");
  // A malformed value reads as 0 here and goes on; its fault stays in the reader and is returned
  // by the ok() check below.
  if (attributes.integer("infinite", 0, 1, 0) == 1) {
    return Error{"infinite maps are not supported"};
  }
  TmxMapData map;
  map.width = attributes.integer("width", 1, kMaxTmxSideTiles);
  map.height = attributes.integer("height", 1, kMaxTmxSideTiles);
  map.tileWidth = attributes.integer("tilewidth", 1, kMaxTmxTileSizePixels);
  map.tileHeight = attributes.integer("tileheight", 1, kMaxTmxTileSizePixels);
  if (!attributes.ok()) return Error{attributes.error()};

  std::size_t tiles = 0;
  for (const XMLElement* child = root->FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    const std::string_view tag = child->Name();
    if (tag == "tileset") {
      // Tested before the element is read, so one tileset too many costs no file read.
      if (map.tilesets.size() == kMaxTmxTilesets) {
        return Error{"more than " + std::to_string(kMaxTmxTilesets) + " tilesets"};
      }
      auto tileset = readTileset(*child, external);
      if (!tileset) return Error{tileset.error()};
      map.tilesets.push_back(std::move(tileset).value());
    } else if (tag == "layer") {
      if (map.layers.size() == kMaxTmxLayers) {
        return Error{"more than " + std::to_string(kMaxTmxLayers) + " layers"};
      }
      auto layer = readLayer(*child, map, tiles);
      if (!layer) return Error{layer.error()};
      map.layers.push_back(std::move(layer).value());
    }
    // Object groups, image layers, group layers and properties carry nothing we draw.
  }
  return map;
}

}  // namespace

Result<TmxMapData> readTmx(std::string_view xml, std::string_view name,
                           const TmxTilesetFileReader& readTileset) {
  // The only place in this reader that logs, so a failed map gives one line however deep the fault
  // was.
  auto fail = [&](const std::string& fault) -> Error {
    std::string message = std::string(name) + ": tile map: " + fault;
    logError(kLog, message);
    return Error{std::move(message)};
  };
  auto document = parseXmlDocument(xml, kMaxTmxBytes);
  if (!document) return fail(document.error());
  // Created anew for each map, so the byte allowance for external tilesets is not shared between
  // maps.
  ExternalTilesets external(name, readTileset);
  // The elements passed around in readMap belong to document, which therefore has to stay alive
  // until it returns; the names and sources in the map are copied into strings.
  auto map = readMap(**document, external);
  if (!map) return fail(map.error());
  return map;
}

}  // namespace engine
