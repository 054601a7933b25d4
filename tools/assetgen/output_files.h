#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace assetgen {

/// Writes `bytes` to `root`/`name`, creating folders as needed. False (with a line on
/// stderr) when it cannot.
bool writeAssetFile(const std::string& root, std::string_view name,
                    std::span<const std::uint8_t> bytes);
bool writeAssetText(const std::string& root, std::string_view name, std::string_view text);

/// Reads a whole text file; false when it cannot (the reason goes to stderr).
bool readTextFile(const std::string& path, std::string& text);

}  // namespace assetgen
