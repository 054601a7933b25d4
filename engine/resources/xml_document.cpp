#include "engine/resources/xml_document.h"

#include "engine/base/printable_text.h"

namespace engine {

Result<std::unique_ptr<tinyxml2::XMLDocument>> parseXmlDocument(std::string_view xml,
                                                                std::size_t maxBytes) {
  if (xml.size() > maxBytes) {
    return Error{"file of " + std::to_string(xml.size()) + " bytes is larger than the limit of " +
                 std::to_string(maxBytes)};
  }
  // Whitespace is kept as written: string values in property lists may hold it.
  auto document = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
  // An empty text is not an error to tinyxml2 when given a length; it is to us.
  if (xml.empty() || document->Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
    // tinyxml2's text names what it met (an element's name): outside bytes.
    std::string reason = xml.empty() ? "empty file" : printableText(document->ErrorStr());
    return Error{"malformed XML: " + reason};
  }
  return document;
}

std::optional<std::string_view> xmlAttribute(const tinyxml2::XMLElement& element,
                                             const char* attribute) {
  const char* value = element.Attribute(attribute);
  if (value == nullptr) return std::nullopt;
  return std::string_view(value);
}

std::string_view xmlText(const tinyxml2::XMLElement& element) {
  const char* text = element.GetText();
  return text == nullptr ? std::string_view() : std::string_view(text);
}

}  // namespace engine
