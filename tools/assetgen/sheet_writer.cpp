/*
 * Turns a packed sheet into the two files of an atlas: the enciphered page texture and an XML
 * property list saying where every frame lies on it. writeAtlas derives both file names from one
 * base path, encodes and writes the texture, then has sheetPlist build the list and writes that.
 * The list refers to the texture by bare file name, so the two have to stay in the same folder.
 */
#include "tools/assetgen/sheet_writer.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "engine/resources/texture_archive.h"
#include "tools/assetgen/output_files.h"

namespace assetgen {

namespace {

std::string pairText(int a, int b) {
  return "{" + std::to_string(a) + "," + std::to_string(b) + "}";
}

std::string rectText(int x, int y, int w, int h) {
  return "{" + pairText(x, y) + "," + pairText(w, h) + "}";
}

// Quotes pass through unescaped because the result only goes between tags, never inside an
// attribute value.
std::string xmlEscape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

std::string sheetPlist(const PackedSheet& sheet, std::string_view textureFileName) {
  // Pointers are sorted instead of the frames, so the sheet keeps its order and the list comes out
  // by name whatever order the packer used.
  std::vector<const PackedFrame*> sorted;
  for (const auto& f : sheet.frames) sorted.push_back(&f);
  std::sort(sorted.begin(), sorted.end(),
            [](const PackedFrame* a, const PackedFrame* b) { return a->name < b->name; });
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
  for (const PackedFrame* f : sorted) {
    out << "    <key>" << xmlEscape(f->name) << "</key>\n    <dict>\n"
        << "      <key>frame</key><string>" << rectText(f->x, f->y, f->width, f->height)
        << "</string>\n"
        << "      <key>offset</key><string>" << pairText(f->offsetX, f->offsetY) << "</string>\n"
        << "      <key>rotated</key>" << (f->rotated ? "<true/>" : "<false/>") << "\n"
        << "      <key>sourceColorRect</key><string>"
        << rectText(f->trimX, f->trimY, f->width, f->height) << "</string>\n"
        << "      <key>sourceSize</key><string>" << pairText(f->sourceWidth, f->sourceHeight)
        << "</string>\n    </dict>\n";
  }
  out << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
      << "    <key>format</key><integer>2</integer>\n"
      << "    <key>realTextureFileName</key><string>" << xmlEscape(textureFileName) << "</string>\n"
      << "    <key>size</key><string>" << pairText(sheet.page.width, sheet.page.height)
      << "</string>\n"
      << "    <key>textureFileName</key><string>" << xmlEscape(textureFileName) << "</string>\n"
      << "  </dict>\n</dict>\n</plist>\n";
  return out.str();
}

bool writeAtlas(const std::string& root, std::string_view base, const PackedSheet& sheet) {
  const std::string baseName(base);
  // The list names the texture without folders: base "ui/icons" gives "icons.pvr.ccz" there, while
  // the files go to ui/icons.pvr.ccz and ui/icons.plist under root.
  const auto slash = baseName.find_last_of('/');
  const std::string textureName =
      (slash == std::string::npos ? baseName : baseName.substr(slash + 1)) + ".pvr.ccz";
  const auto archive = engine::encodeTextureArchive(sheet.page, engine::configuredArchiveKey());
  if (archive.empty()) return false;
  // The && keeps the list from being written when the texture could not be, so a new list does not
  // appear without its texture.
  return writeAssetFile(root, baseName + ".pvr.ccz", archive) &&
         writeAssetText(root, baseName + ".plist", sheetPlist(sheet, textureName));
}

}  // namespace assetgen
