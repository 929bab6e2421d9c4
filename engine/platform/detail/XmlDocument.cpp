#include "engine/platform/detail/XmlDocument.h"

#include <algorithm>
#include <cstddef>

#if !defined(__cpp_exceptions)
#include <csetjmp>

namespace {

struct ParseFailure {
    const char* what = nullptr;
    char* where = nullptr;
    std::jmp_buf jump;
};

thread_local ParseFailure* currentFailure = nullptr;

} // namespace

namespace rapidxml {

// The parser must not return from here. Its frames hold only pointers, so jumping out skips no destructor.
void parse_error_handler(const char* what, void* where)
{
    currentFailure->what = what;
    currentFailure->where = static_cast<char*>(where);
    std::longjmp(currentFailure->jump, 1);
}

} // namespace rapidxml
#endif

namespace engine {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// The character classes are rapidxml's own, so the copy is cut exactly where the parser would nest.
using Tables = rapidxml::internal::lookup_tables<0>;

bool isSpace(char c) { return Tables::lookup_whitespace[static_cast<unsigned char>(c)] != 0; }
bool isNameChar(char c) { return Tables::lookup_node_name[static_cast<unsigned char>(c)] != 0; }
bool isAttributeNameChar(char c) { return Tables::lookup_attribute_name[static_cast<unsigned char>(c)] != 0; }

/// XML reads "\r\n" and a lone "\r" as "\n" before anything else.
std::string withUnixLineEnds(std::string_view xml)
{
    std::string out;
    out.reserve(xml.size());
    // Copied a stretch at a time: nearly every file has no '\r' at all.
    std::size_t from = 0;
    for (std::size_t cr = xml.find('\r'); cr != std::string_view::npos; cr = xml.find('\r', from)) {
        out.append(xml.substr(from, cr - from)).push_back('\n');
        from = cr + 1 < xml.size() && xml[cr + 1] == '\n' ? cr + 2 : cr + 1;
    }
    out.append(xml.substr(from));
    return out;
}

enum class Markup { Open, Close, Other, Bad };

struct Token {
    Markup kind;
    std::size_t end; // just past the markup
};

/// Finds where each piece of markup ends, following the parser's grammar step for step: an element
/// the parser would open is an Open here, and where the parser would stop with an error this says Bad.
class MarkupScanner {
public:
    explicit MarkupScanner(std::string_view text) : _text(text) {}

    /// The markup starting with the '<' at `at`, inside `depth` open elements.
    Token at(std::size_t at, int depth) const
    {
        char next = c(at + 1);
        if (next == '?')
            return through(at + 2, "?>");
        if (next == '!') {
            if (startsWith(at + 2, "--"))
                return through(at + 4, "-->");
            if (startsWith(at + 2, "[CDATA["))
                return through(at + 9, "]]>");
            if (startsWith(at + 2, "DOCTYPE") && isSpace(c(at + 9)))
                return doctype(at + 10);
            return through(at + 2, ">");
        }
        if (next == '/' && depth > 0)
            return closing(at + 2);
        return element(at + 1);
    }

private:
    char c(std::size_t i) const { return i < _text.size() ? _text[i] : '\0'; }
    bool startsWith(std::size_t i, std::string_view prefix) const { return _text.substr(std::min(i, _text.size())).starts_with(prefix); }

    template <typename Pred>
    std::size_t skip(std::size_t i, Pred pred) const
    {
        while (i < _text.size() && pred(_text[i]))
            ++i;
        return i;
    }

    Token through(std::size_t from, std::string_view terminator) const
    {
        std::size_t found = _text.find(terminator, from);
        if (found == npos)
            return {Markup::Bad, _text.size()};
        return {Markup::Other, found + terminator.size()};
    }

    Token doctype(std::size_t i) const
    {
        for (;;) {
            char ch = c(i);
            if (ch == '\0')
                return {Markup::Bad, _text.size()};
            if (ch == '>')
                return {Markup::Other, i + 1};
            ++i;
            if (ch != '[')
                continue;
            for (int level = 1; level > 0; ++i) {
                char inner = c(i);
                if (inner == '\0')
                    return {Markup::Bad, _text.size()};
                level += inner == '[' ? 1 : inner == ']' ? -1 : 0;
            }
        }
    }

    Token closing(std::size_t i) const
    {
        i = skip(skip(i, isNameChar), isSpace);
        if (c(i) != '>')
            return {Markup::Bad, _text.size()};
        return {Markup::Close, i + 1};
    }

    Token element(std::size_t i) const
    {
        std::size_t nameEnd = skip(i, isNameChar);
        if (nameEnd == i)
            return {Markup::Bad, _text.size()};
        i = skip(nameEnd, isSpace);
        while (isAttributeNameChar(c(i))) {
            i = skip(skip(i + 1, isAttributeNameChar), isSpace);
            if (c(i) != '=')
                return {Markup::Bad, _text.size()};
            i = skip(i + 1, isSpace);
            char quote = c(i);
            std::size_t close = quote == '"' || quote == '\'' ? _text.find(quote, i + 1) : npos;
            if (close == npos)
                return {Markup::Bad, _text.size()};
            i = skip(close + 1, isSpace);
        }
        if (c(i) == '>')
            return {Markup::Open, i + 1};
        if (c(i) == '/' && c(i + 1) == '>')
            return {Markup::Other, i + 2};
        return {Markup::Bad, _text.size()};
    }

    std::string_view _text;
};

bool allSpaces(std::string_view text) { return std::all_of(text.begin(), text.end(), isSpace); }

/// The line breaks of a left-out stretch, so lines in error messages still match the input.
std::string lineBreaksOf(std::string_view text) { return std::string(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), '\n'); }

/// The copy the parser reads (see XmlDocument).
std::string parserCopy(std::string_view xml, int maxDepth)
{
    std::string text = withUnixLineEnds(xml);
    std::string_view in = text;
    MarkupScanner scanner(in);
    std::string out;
    out.reserve(in.size() + 1);
    int depth = 0;
    std::size_t cutFrom = npos; // start of the element being left out
    int cutDepth = 0;           // the depth its end returns to
    bool afterOpen = false;
    std::size_t pos = 0;
    while (pos < in.size()) {
        std::size_t lt = in.find('<', pos);
        if (lt == npos)
            break;
        Token token = scanner.at(lt, depth);
        std::string_view data = in.substr(pos, lt - pos);
        if (cutFrom == npos) {
            // The parser drops whitespace-only text; as an element's whole content it is the value.
            if (afterOpen && token.kind == Markup::Close && !data.empty() && allSpaces(data))
                out.append("<![CDATA[").append(data).append("]]>");
            else
                out.append(data);
        }
        if (token.kind == Markup::Bad) {
            if (cutFrom == npos)
                out.append(in.substr(lt)); // the parser stops here with the error
            pos = in.size();
            break;
        }
        if (token.kind == Markup::Open && ++depth > maxDepth && cutFrom == npos) {
            cutFrom = lt;
            cutDepth = depth - 1;
        }
        if (cutFrom == npos)
            out.append(in.substr(lt, token.end - lt));
        if (token.kind == Markup::Close && --depth == cutDepth && cutFrom != npos) {
            out += lineBreaksOf(in.substr(cutFrom, token.end - cutFrom));
            cutFrom = npos;
        }
        afterOpen = token.kind == Markup::Open;
        pos = token.end;
    }
    if (cutFrom != npos)
        out += lineBreaksOf(in.substr(cutFrom)); // an unclosed deep element: the parser reports the early end
    else
        out.append(in.substr(std::min(pos, in.size())));
    return out;
}

/// Runs the parser over `text`; on a syntax error returns its message and sets `where`, else nullptr.
const char* runParser(rapidxml::xml_document<char>& document, char* text, const char*& where)
{
#if defined(__cpp_exceptions)
    try {
        document.parse<rapidxml::parse_validate_closing_tags>(text);
    } catch (const rapidxml::parse_error& e) {
        where = e.where<char>();
        return e.what();
    }
    return nullptr;
#else
    ParseFailure failure;
    ParseFailure* outer = currentFailure;
    currentFailure = &failure;
    if (setjmp(failure.jump) == 0)
        document.parse<rapidxml::parse_validate_closing_tags>(text);
    currentFailure = outer;
    where = failure.where;
    return failure.what;
#endif
}

} // namespace

const XmlDocument::Node* XmlDocument::parse(std::string_view xml, int maxDepth, std::string& error)
{
    if (std::size_t nul = xml.find('\0'); nul != npos) {
        error = "NUL byte at offset " + std::to_string(nul);
        return nullptr;
    }
    _text = parserCopy(xml, maxDepth);
    _document = std::make_unique<rapidxml::xml_document<char>>();
    const char* where = nullptr;
    if (const char* what = runParser(*_document, _text.data(), where)) {
        auto line = 1 + std::count(static_cast<const char*>(_text.data()), where, '\n');
        error = std::string(what) + " on line " + std::to_string(line);
        return nullptr;
    }
    for (const Node* node = _document->first_node(); node; node = node->next_sibling())
        if (node->type() == rapidxml::node_element)
            return node;
    error = "no root element";
    return nullptr;
}

} // namespace engine
