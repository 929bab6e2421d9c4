#pragma once

#if !defined(__cpp_exceptions)
// Without exceptions the parser reports through rapidxml::parse_error_handler (XmlDocument.cpp).
#define RAPIDXML_NO_EXCEPTIONS
#endif
#include <rapidxml.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// An XML document read in one go by rapidxml, made safe for any input. rapidxml works in place on a
/// copy and recurses once per open element, and reads a little less than XML asks; the copy it gets
/// has line ends made "\n", keeps whitespace that is an element's whole content as text, and leaves
/// out elements nested deeper than the caller will ever look, so deep input cannot exhaust the stack.
class XmlDocument {
public:
    using Node = rapidxml::xml_node<char>;

    /// Reads `xml`, keeping elements down to `maxDepth` (the root element is depth 1). Returns the
    /// first root element, or null with `error` saying what was wrong and on which line.
    const Node* parse(std::string_view xml, int maxDepth, std::string& error);

private:
    std::string _text;
    std::unique_ptr<rapidxml::xml_document<char>> _document;
};

} // namespace engine
