/*
 * Turns property-list XML into a tree of Values and writes such a tree back as text. Reading
 * parses the input into an XmlDocument, steps past the plist wrapper and walks the elements; each
 * finished value is handed to the container still open around it. One Problems object is passed by
 * reference through the whole read, so a bad item is noted there and reading goes on with the
 * rest. Writing is a recursion over the Value that appends to a single string.
 */
#include "engine/platform/Plist.h"

#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "engine/platform/detail/XmlDocument.h"


#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace engine {

namespace {

using XmlNode = XmlDocument::Node;

/// The deepest element the reader looks at: kPlistMaxDepth containers below <plist>, the value one
/// level further (a container there is dropped) and a scalar's stray child below that.
constexpr int kDeepestElementRead = kPlistMaxDepth + 3;

/// Collects what was wrong with a plist; only the first problem is spelled out.
class Problems {
public:
    void add(std::string message)
    {
        if (_count++ == 0)
            _first = std::move(message);
    }
    bool empty() const { return _count == 0; }
    std::string message() const
    {
        // With nothing noted `_first` is still empty, so the same return serves zero and one.
        if (_count <= 1)
            return _first;
        return _first + " (and " + std::to_string(_count - 1) + " more problems)";
    }

private:
    std::string _first;
    int _count = 0;
};

/// A short, quoted sample of bad text for a log line.
std::string quoted(std::string_view text)
{
    constexpr std::size_t kMax = 40;
    std::string out = "\"";
    out.append(text.substr(0, kMax));
    // Text of exactly 40 bytes is shown whole; from 41 on it is cut to 40 and gets the dots.
    if (text.size() > kMax)
        out += "...";
    return out + "\"";
}

// The result points into `text`, so it lives no longer than those characters. Empty or all-blank
// text gives an empty view.
std::string_view trimmed(std::string_view text)
{
    const char* spaces = " \t\r\n";
    std::size_t first = text.find_first_not_of(spaces);
    if (first == std::string_view::npos)
        return {};
    std::size_t last = text.find_last_not_of(spaces);
    return text.substr(first, last - first + 1);
}

/// Text and CDATA content of an element; child elements have no place in a scalar.
std::string scalarText(const XmlNode& element, Problems& problems)
{
    std::string text;
    // Pieces are joined in document order: a text node "ab" followed by a CDATA section "<c" gives
    // "ab<c". A stray child element is noted and its content skipped, while the text around it is
    // kept.
    for (const XmlNode* child = element.first_node(); child; child = child->next_sibling()) {
        if (child->type() == rapidxml::node_data || child->type() == rapidxml::node_cdata)
            text += child->value(); // up to a NUL from "&#0;": strings cannot hold one in a plist
        else if (child->type() == rapidxml::node_element)
            problems.add("unexpected <" + std::string(child->name()) + "> inside <" + element.name() + ">");
    }
    return text;
}

Value readReal(std::string_view text, Problems& problems)
{
    // strtod needs a terminating NUL, which a view does not promise, hence the copy.
    std::string s(trimmed(text));
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // The number must use up all the trimmed text: "1.5x" stops at the x and becomes 0.0 with a
    // problem. Empty text needs its own test, because `end` then equals both the start and the
    // end.
    if (s.empty() || end != s.c_str() + s.size()) {
        problems.add("bad real " + quoted(text));
        return Value(0.0);
    }
    return Value(v);
}

Value readInteger(std::string_view text, Problems& problems)
{
    std::string_view s = trimmed(text);
    // from_chars accepts a minus sign but no plus, so a leading plus is taken off here. A lone "+"
    // leaves no digits and is reported as bad.
    std::string_view digits = (!s.empty() && s.front() == '+') ? s.substr(1) : s;
    std::int64_t v = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (ec == std::errc() && ptr == digits.data() + digits.size() && !digits.empty())
        return Value(v);
    // from_chars still moves past all the digits when the number does not fit.
    // "9223372036854775808", one above the largest 64-bit integer, is thus read as a real, while
    // the same digits followed by a letter fall through to the bad integer below.
    if (ec == std::errc::result_out_of_range && ptr == digits.data() + digits.size()) {
        problems.add("integer " + quoted(s) + " out of range, read as real");
        return readReal(s, problems);
    }
    problems.add("bad integer " + quoted(text));
    return Value(0);
}

std::string withoutSpaces(std::string text)
{
    std::erase_if(text, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    return text;
}

enum class Kind { Dict, Array, Scalar, Unknown };

/// The next element among `node` and its following siblings.
const XmlNode* elementFrom(const XmlNode* node)
{
    while (node && node->type() != rapidxml::node_element)
        node = node->next_sibling();
    return node;
}

// Names must match exactly, case included. "key" is not listed and so counts as Unknown: step()
// takes it first inside a dictionary, and in an array it is reported like any unknown element.
Kind kindOf(const XmlNode& element)
{
    std::string_view name = element.name();
    if (name == "dict")
        return Kind::Dict;
    if (name == "array")
        return Kind::Array;
    for (std::string_view scalar : {"string", "integer", "real", "true", "false", "date", "data"})
        if (name == scalar)
            return Kind::Scalar;
    return Kind::Unknown;
}

// Expects an element that kindOf() calls a Scalar, since any name not tested here ends up as a
// string. For true and false the name alone decides and the content is not looked at.
Value readScalar(const XmlNode& element, Problems& problems)
{
    std::string_view name = element.name();
    if (name == "true")
        return Value(true);
    if (name == "false")
        return Value(false);
    std::string text = scalarText(element, problems);
    if (name == "integer")
        return readInteger(text, problems);
    if (name == "real")
        return readReal(text, problems);
    // Data stays in its encoded text form; only the layout is removed, so "AB\n\tCD" becomes
    // "ABCD".
    if (name == "data")
        return Value(withoutSpaces(std::move(text)));
    return Value(std::move(text)); // string, date
}

/// One open array or dictionary while the tree is walked; an explicit stack keeps deep input off
/// the call stack.
struct Frame {
    // Where the next step resumes. It may be a text node, which elementFrom() skips, or null once
    // the children are used up.
    const XmlNode* next = nullptr;
    Value value;
    std::string key;
    // Kept apart from `key` because an empty key is valid and can be waiting for its value too.
    bool hasKey = false;
};

// read() opens the top element and then advances the innermost frame until no frame is left. A
// scalar at the top goes straight into `_result` without a frame, so the loop does not run.
class TreeReader {
public:
    explicit TreeReader(Problems& problems) : _problems(problems) {}

    Value read(const XmlNode& element)
    {
        open(element);
        while (!_stack.empty())
            step();
        return std::move(_result);
    }

private:
    void step()
    {
        Frame& frame = _stack.back();
        const XmlNode* child = elementFrom(frame.next);
        if (!child) {
            close();
            return;
        }
        // Must be moved on before open(): that call may push a frame, and growing the vector would
        // leave `frame` dangling.
        frame.next = child->next_sibling();
        if (frame.value.getType() == Value::Type::Map && std::string_view(child->name()) == "key") {
            if (frame.hasKey)
                _problems.add("key " + quoted(frame.key) + " has no value");
            frame.key = scalarText(*child, _problems);
            frame.hasKey = true;
            return;
        }
        // The whole element is skipped here, children included, because it is not opened.
        if (frame.value.getType() == Value::Type::Map && !frame.hasKey) {
            _problems.add("<" + std::string(child->name()) + "> without a key in <dict>");
            return;
        }
        open(*child);
    }

    void open(const XmlNode& element)
    {
        Kind kind = kindOf(element);
        if (kind == Kind::Scalar) {
            place(readScalar(element, _problems));
            return;
        }
        if (kind == Kind::Unknown) {
            _problems.add("unknown element <" + std::string(element.name()) + ">");
            // The key goes with its value. If it stayed pending, the next value in the dictionary
            // would be stored under the wrong key.
            dropPendingKey();
            return;
        }
        // The new frame is not pushed yet: at size 255 the 256th container still opens, at 256 the
        // next one is dropped.
        if (static_cast<int>(_stack.size()) >= kPlistMaxDepth) {
            _problems.add("nesting deeper than " + std::to_string(kPlistMaxDepth) + " levels");
            dropPendingKey();
            return;
        }
        Frame frame;
        // Null for a container without children; the next step then closes it at once as an empty
        // map or array.
        frame.next = element.first_node();
        frame.value = kind == Kind::Dict ? Value(ValueMap{}) : Value(ValueVector{});
        _stack.push_back(std::move(frame));
    }

    void close()
    {
        Frame& frame = _stack.back();
        if (frame.hasKey)
            _problems.add("key " + quoted(frame.key) + " has no value");
        // The value is moved out before the pop destroys its frame, and the pop comes before
        // place(), which takes the top of the stack as the parent.
        Value done = std::move(frame.value);
        _stack.pop_back();
        place(std::move(done));
    }

    void place(Value value)
    {
        if (_stack.empty()) {
            _result = std::move(value);
            return;
        }
        Frame& parent = _stack.back();
        if (parent.value.getType() == Value::Type::Vector) {
            parent.value.asValueVector().push_back(std::move(value));
            return;
        }
        // A key is pending here: step() opens a value in a dictionary only after one, and it stays
        // in the parent's frame while a nested container is read.
        ValueMap& map = parent.value.asValueMap();
        // The key may have been moved into the map, so the message below quotes the map's copy and
        // the frame's key is cleared explicitly.
        auto [it, inserted] = map.insert_or_assign(std::move(parent.key), std::move(value));
        if (!inserted)
            _problems.add("duplicate key " + quoted(it->first) + ", the last one kept");
        parent.key.clear();
        parent.hasKey = false;
    }

    void dropPendingKey()
    {
        if (!_stack.empty()) {
            _stack.back().key.clear();
            _stack.back().hasKey = false;
        }
    }

    Problems& _problems;
    std::vector<Frame> _stack;
    Value _result;
};

// The plist wrapper is optional: a root that is itself a dict, array or scalar is read directly.
Value readDocument(const XmlNode& root, Problems& problems)
{
    if (std::string_view(root.name()) != "plist") {
        if (kindOf(root) == Kind::Unknown) {
            problems.add("root element <" + std::string(root.name()) + "> is not a plist");
            return {};
        }
        return TreeReader(problems).read(root);
    }
    const XmlNode* first = elementFrom(root.first_node());
    // An empty plist element is valid input and gives a null value without a problem.
    if (!first)
        return {};
    if (elementFrom(first->next_sibling()))
        problems.add("more than one value in <plist>, the first one kept");
    return TreeReader(problems).read(*first);
}

// Writing

void escapeInto(std::string& out, std::string_view text)
{
    // Quotes pass unescaped because the text is written only as element content, not inside
    // attributes. Bytes of multi-byte UTF-8 characters pass unchanged.
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\r': out += "&#13;"; break; // a raw CR would come back as a line feed
        default: out += c;
        }
    }
}

// Text stays tight between its tags, since added line breaks or tabs would be read back as part of
// a string. `name` is written as it is, without escaping.
void writeElement(std::string& out, std::string_view name, std::string_view text, int depth)
{
    out.append(static_cast<std::size_t>(depth), '\t');
    out += '<';
    out += name;
    out += '>';
    escapeInto(out, text);
    out += "</";
    out += name;
    out += ">\n";
}

void writeValue(std::string& out, const Value& value, int depth);

void writeContainer(std::string& out, const Value& value, int depth)
{
    bool isMap = value.getType() == Value::Type::Map;
    std::string_view name = isMap ? "dict" : "array";
    std::string indent(static_cast<std::size_t>(depth), '\t');
    bool empty = isMap ? value.asValueMap().empty() : value.asValueVector().empty();
    if (empty) {
        out += indent + "<" + std::string(name) + "/>\n";
        return;
    }
    out += indent + "<" + std::string(name) + ">\n";
    if (isMap) {
        for (const auto& [key, item] : value.asValueMap()) {
            // Tested before the key is written, otherwise the key would stand in the output
            // without a value.
            if (item.isNull())
                continue;
            writeElement(out, "key", key, depth + 1);
            writeValue(out, item, depth + 1);
        }
    } else {
        // A null item writes nothing, so later items move up: 1, null, 2 comes back as 1, 2.
        for (const Value& item : value.asValueVector())
            writeValue(out, item, depth + 1);
    }
    out += indent + "</" + std::string(name) + ">\n";
}

void writeValue(std::string& out, const Value& value, int depth)
{
    switch (value.getType()) {
    case Value::Type::None: return;
    case Value::Type::Boolean:
        out.append(static_cast<std::size_t>(depth), '\t');
        out += value.asBool() ? "<true/>\n" : "<false/>\n";
        return;
    case Value::Type::Integer: writeElement(out, "integer", std::to_string(value.asInt64()), depth); return;
    case Value::Type::Real: writeElement(out, "real", realToString(value.asDouble()), depth); return;
    case Value::Type::String: writeElement(out, "string", value.asString(), depth); return;
    case Value::Type::Vector:
    case Value::Type::Map: writeContainer(out, value, depth); return;
    }
}

} // namespace

Value parsePlist(std::string_view xml, std::string* error)
{
    Problems problems;
    Value result;
    XmlDocument document;
    std::string xmlError;
    // The nodes belong to `document`, which must stay alive until readDocument() has built the
    // result.
    if (const XmlNode* root = document.parse(xml, kDeepestElementRead, xmlError))
        result = readDocument(*root, problems);
    else
        problems.add("not XML: " + xmlError);

    // Assigned on success too, so a message left from an earlier call is cleared.
    if (error)
        *error = problems.empty() ? std::string() : problems.message();
    else if (!problems.empty())
        log("Plist: %s", problems.message().c_str());
    return result;
}

// A null `value` gives an empty plist element, which parsePlist() reads back as null.
std::string writePlist(const Value& value)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n";
    writeValue(out, value, 0);
    out += "</plist>\n";
    return out;
}

} // namespace engine
