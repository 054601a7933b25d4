/*
 * Writes bytes or text to a name under a root folder and reads whole files back, reporting a
 * failure on stderr and returning false. Text goes through the same temporary file and rename as
 * bytes. The functions share no state, so jobs may write different names at the same time.
 */
#include "tools/assetgen/output_files.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace assetgen {

bool writeAssetFile(const std::string& root, std::string_view name,
                    std::span<const std::uint8_t> bytes) {
  const std::filesystem::path path = std::filesystem::path(root) / std::string(name);
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) {
    std::cerr << "assetgen: cannot create " << path.parent_path() << ": " << ec.message() << "\n";
    return false;
  }
  // Write beside the target and rename, so that a reader never sees half a file.
  const std::filesystem::path temp = path.string() + ".part";
  {
    // The inner block closes the stream before the rename, so that buffered bytes reach the file
    // and no platform refuses to rename an open one.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::cerr << "assetgen: cannot write " << temp << "\n";
      return false;
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::cerr << "assetgen: cannot rename " << temp << ": " << ec.message() << "\n";
    return false;
  }
  return true;
}

bool writeAssetText(const std::string& root, std::string_view name, std::string_view text) {
  return writeAssetFile(root, name,
                        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool readTextFile(const std::string& path, std::string& text) {
  // Binary mode keeps line endings as they are, so a copied layout matches its source byte for
  // byte.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "assetgen: cannot read " << path << "\n";
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

}  // namespace assetgen
