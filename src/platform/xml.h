#pragma once

// XML reader: pugixml's document and node types, with a parse call that never
// throws and explains failures.

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace engine::xml {

using Document = pugi::xml_document;
using Node = pugi::xml_node;
using Attribute = pugi::xml_attribute;

// Replaces the content of `document`. On failure `error` gets the reason with
// line and column, and the document is left empty.
bool Parse(Document& document, std::string_view text, std::string* error = nullptr);

}  // namespace engine::xml
