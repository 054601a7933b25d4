#pragma once

#include <tinyxml2.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/result.h"

namespace engine {

/// Parses untrusted XML text of at most `maxBytes` bytes. tinyxml2 itself refuses
/// elements nested deeper than its built-in limit (100), so parsing never recurses
/// without bound. Error texts do not name the file; the caller prefixes its name.
Result<std::unique_ptr<tinyxml2::XMLDocument>> parseXmlDocument(std::string_view xml,
                                                                std::size_t maxBytes);

/// The attribute's text, or null when the element lacks it.
std::optional<std::string_view> xmlAttribute(const tinyxml2::XMLElement& element,
                                             const char* attribute);

/// The element's text content (its first text child), "" when it has none.
std::string_view xmlText(const tinyxml2::XMLElement& element);

}  // namespace engine
