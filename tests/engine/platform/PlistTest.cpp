/*
 * Checks the plist reader and writer against each other, against fixed XML text and against
 * Python's plistlib. The tests build a Value tree or an XML string, pass it through writePlist,
 * parsePlist or both, and compare the resulting tree and the error text. Damaged input is judged
 * on two results: the value that could still be read and the problem reported, which goes to the
 * log unless the caller passes an error string. Very deep input is built by repetition to show
 * that parsing does not use up the stack level by level.
 */
#include "engine/platform/Plist.h"

#include "TempDir.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using engine::parsePlist;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::writePlist;

// A dictionary whose entries are easy to get wrong. 9007199254740993 is 2^53 + 1, which a double
// cannot hold, so an integer passing through floating point would come back ending in 992. The
// blanks must not be trimmed, and the carriage returns must be written as character references,
// because XML readers turn literal ones into line feeds. ReadsWhatWeWrite spells out the same
// content as JSON, so a change here needs one there.
Value everyKind()
{
    ValueMap inner{{"flag", Value(false)}, {"list", Value(ValueVector{Value(1), Value("two"), Value(3.5)})}};
    return Value(ValueMap{
        {"bool", Value(true)},
        {"int", Value(-42)},
        {"big", Value(std::int64_t{9007199254740993})},
        {"real", Value(0.1)},
        {"tiny", Value(-1.5e-300)},
        {"string", Value("plain")},
        {"emptyString", Value("")},
        {"spaces", Value("  ")},
        {"markup", Value("<a href=\"x\">&amp;</a> 'q'")},
        {"lines", Value("one\ntwo\r\nthree\tend\r")},
        {"utf8", Value("炮塔 🚀 Ünïcödé")},
        {"炮塔🚀", Value("key in UTF-8")},
        {"emptyArray", Value(ValueVector{})},
        {"emptyDict", Value(ValueMap{})},
        {"nested", Value(ValueVector{Value(inner), Value(ValueVector{Value(ValueVector{Value(7)})})})},
    });
}

TEST(Plist, EveryValueKindRoundTrips)
{
    Value original = everyKind();
    // Starts out non-empty to prove that a successful parse clears the caller's string instead of
    // leaving it untouched.
    std::string error = "unset";
    Value back = parsePlist(writePlist(original), &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(back, original);
}

TEST(Plist, RootsOtherThanDictionaryRoundTrip)
{
    for (const Value& root : {Value(ValueVector{Value(1), Value(ValueMap{{"a", Value("b")}})}), Value("text"), Value(12), Value(true)}) {
        SCOPED_TRACE(writePlist(root));
        std::string error;
        EXPECT_EQ(parsePlist(writePlist(root), &error), root);
        EXPECT_EQ(error, "");
    }
}

TEST(Plist, WritesTheStandardHeaderAndSortedKeys)
{
    // The keys go in as b, a and must come out as a, b. The comparison is byte for byte: the root
    // is not indented, its children get one tab, and an empty array shrinks to a single tag.
    std::string xml = writePlist(Value(ValueMap{{"b", Value(1)}, {"a", Value(ValueVector{})}}));
    EXPECT_EQ(xml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                   "<plist version=\"1.0\">\n"
                   "<dict>\n"
                   "\t<key>a</key>\n"
                   "\t<array/>\n"
                   "\t<key>b</key>\n"
                   "\t<integer>1</integer>\n"
                   "</dict>\n"
                   "</plist>\n");
}

TEST(Plist, NullsInsideContainersAreLeftOut)
{
    // The format has no element for null. The key "gone" disappears together with its value, and
    // [null, 1] becomes [1], so elements after a null move to lower indexes and such a tree does
    // not survive a round trip unchanged.
    Value withNulls(ValueMap{{"gone", Value()}, {"list", Value(ValueVector{Value(), Value(1)})}});
    EXPECT_EQ(parsePlist(writePlist(withNulls)), Value(ValueMap{{"list", Value(ValueVector{Value(1)})}}));
}

TEST(Plist, ReadsWhatOtherWritersProduce)
{
    const char* xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
  <dict>
    <key>when</key> <date>2024-05-01T10:00:00Z</date>
    <key>blob</key> <data>
      aGVs
      bG8=
    </data>
    <key>padded</key> <integer>  +17 </integer>
    <key>exp</key> <real>1e3</real>
    <key>cdata</key> <string><![CDATA[a<b>&c]]></string>
    <key>entities</key> <string>&lt;&#x70AE;&#22612;&gt;</string>
  </dict>
</plist>)";
    std::string error;
    Value v = parsePlist(xml, &error);
    EXPECT_EQ(error, "");
    // Dates stay text, and data stays base64 text with the whitespace between its lines removed.
    // Numbers may carry blanks and a plus sign. The two character references, one hexadecimal and
    // one decimal, give the same characters as literal UTF-8.
    EXPECT_EQ(v, Value(ValueMap{{"when", Value("2024-05-01T10:00:00Z")},
                                {"blob", Value("aGVsbG8=")},
                                {"padded", Value(17)},
                                {"exp", Value(1000.0)},
                                {"cdata", Value("a<b>&c")},
                                {"entities", Value("<炮塔>")}}));
}

TEST(Plist, BareValueWithoutPlistElementIsAccepted)
{
    EXPECT_EQ(parsePlist("<dict><key>a</key><true/></dict>"), Value(ValueMap{{"a", Value(true)}}));
}

struct Damaged {
    const char* what;
    // A std::string and not a char pointer, because some rows contain NUL bytes and are built with
    // an explicit length.
    std::string xml;
    Value expected;
    // Only a part of the message; it is searched for in the log line and in the error string
    // alike.
    const char* problem;
};

Value map(std::initializer_list<std::pair<const std::string, Value>> items) { return Value(ValueMap(items)); }

// The opening tag is 21 bytes long, which matters where a message names an offset: in the NUL row,
// 21 plus the 9 bytes of "<string>a" gives offset 30.
std::string inPlist(const std::string& body) { return "<plist version=\"1.0\">" + body + "</plist>"; }

TEST(Plist, DamagedInputGivesOneLogLineAndWhatCouldBeRead)
{
    // The rows fall into two groups. Text that is not well-formed XML, or has a foreign root
    // element, yields a null Value. Well-formed XML with wrong content keeps what is usable: a bad
    // number becomes 0, an integer too large for its type becomes a real, a key without a value is
    // dropped, and the later of two duplicate keys wins. With several problems the first is quoted
    // and the others are counted.
    const Damaged cases[] = {
        {"empty input", "", Value(), "not XML"},
        {"not XML", "gold=100", Value(), "not XML"},
        {"truncated", "<plist><dict><key>gold</key><integer>10", Value(), "not XML"},
        {"mismatched tags", inPlist("<dict></array>"), Value(), "not XML"},
        {"binary junk", std::string("\x00\xff\xfe<\x01", 5), Value(), "not XML"},
        {"NUL inside", inPlist(std::string("<string>a\0b</string>", 19)), Value(), "not XML: NUL byte at offset 30"},
        {"text after the root", inPlist("<true/>") + "gold", Value(), "not XML"},
        {"other root", "<html><body/></html>", Value(), "root element <html> is not a plist"},
        {"text integer", inPlist("<integer>ten</integer>"), Value(0), "bad integer \"ten\""},
        {"empty integer", inPlist("<integer/>"), Value(0), "bad integer"},
        {"fraction integer", inPlist("<integer>1.5</integer>"), Value(0), "bad integer"},
        {"text real", inPlist("<real>1.5x</real>"), Value(0.0), "bad real \"1.5x\""},
        {"huge integer", inPlist("<integer>123456789012345678901234</integer>"), Value(1.2345678901234568e23), "out of range, read as real"},
        {"huge negative integer", inPlist("<integer>-99999999999999999999</integer>"), Value(-1e20), "out of range"},
        {"dict in integer", inPlist("<integer>4<dict/></integer>"), Value(4), "unexpected <dict> inside <integer>"},
        {"element in string", inPlist("<string>a<b/>c</string>"), Value("ac"), "unexpected <b> inside <string>"},
        {"key without value at end", inPlist("<dict><key>a</key><integer>1</integer><key>b</key></dict>"), map({{"a", Value(1)}}),
         "key \"b\" has no value"},
        {"two keys in a row", inPlist("<dict><key>a</key><key>b</key><integer>2</integer></dict>"), map({{"b", Value(2)}}),
         "key \"a\" has no value"},
        {"value without key", inPlist("<dict><integer>1</integer><key>a</key><true/></dict>"), map({{"a", Value(true)}}),
         "<integer> without a key"},
        {"duplicate keys", inPlist("<dict><key>a</key><integer>1</integer><key>a</key><integer>2</integer></dict>"), map({{"a", Value(2)}}),
         "duplicate key \"a\""},
        {"unknown element", inPlist("<array><integer>1</integer><foo/><integer>2</integer></array>"),
         Value(ValueVector{Value(1), Value(2)}), "unknown element <foo>"},
        {"unknown value for a key", inPlist("<dict><key>a</key><foo/><key>b</key><integer>2</integer></dict>"), map({{"b", Value(2)}}),
         "unknown element <foo>"},
        {"two roots in plist", inPlist("<integer>1</integer><integer>2</integer>"), Value(1), "more than one value"},
        {"several problems", inPlist("<array><integer>x</integer><real>y</real></array>"), Value(ValueVector{Value(0), Value(0.0)}),
         "bad integer \"x\" (and 1 more problems)"},
    };
    for (const Damaged& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture capture;
        Value v = parsePlist(c.xml);
        EXPECT_EQ(v, c.expected);
        // Fatal on mismatch, since the next checks index the first line.
        ASSERT_EQ(capture.lines().size(), 1u);
        // rfind with position 0 only tries a match at the very start, so this is a prefix test.
        EXPECT_EQ(capture.lines()[0].rfind("Plist: ", 0), 0u) << capture.lines()[0];
        EXPECT_TRUE(capture.contains(c.problem)) << capture.lines()[0];

        std::string error;
        // The second parse of the same text passes an error string, which must redirect the
        // report: the string gets the problem and the log stays empty.
        engine::LogCapture quiet;
        (void)parsePlist(c.xml, &error);
        EXPECT_TRUE(quiet.lines().empty()) << "the caller asked for the error and reports it itself";
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
}

// Counts nested arrays by following the first element of each. It loops instead of recursing, so a
// tree that was not cut at the limit could still be measured.
int depthOf(const Value& v)
{
    int depth = 0;
    const Value* level = &v;
    while (level->getType() == Value::Type::Vector && !level->asValueVector().empty()) {
        ++depth;
        level = &level->asValueVector().front();
    }
    // The loop stops at an empty array or at something else; an empty array is a level of its own.
    // So [[7]] gives 2, [[]] also gives 2, and a plain 7 gives 0.
    return depth + (level->getType() == Value::Type::Vector ? 1 : 0);
}

TEST(Plist, DeepNestingIsCutAtTheLimitWithoutOverflowingTheStack)
{
    constexpr int levels = 200000;
    std::string xml;
    for (int i = 0; i < levels; ++i)
        xml += "<array>";
    xml += "<integer>1</integer>";
    for (int i = 0; i < levels; ++i)
        xml += "</array>";
    std::string error;
    Value v = parsePlist(inPlist(xml), &error);
    EXPECT_EQ(depthOf(v), engine::kPlistMaxDepth);
    // The limit is written out as 256 here, while the depth above is compared with the constant,
    // so changing the constant means changing this text too.
    EXPECT_NE(error.find("nesting deeper than 256 levels"), std::string::npos) << error;
}

TEST(Plist, DeepNestingIsCutWhateverMarkupSitsBetweenTheLevels)
{
    struct Level {
        const char* what;
        std::string open, close;
    };
    // Closing tags inside comments, CDATA, instructions and attribute values close nothing.
    const Level levels[] = {
        {"comment", "<array><!-- </array> -->", "</array>"},
        {"CDATA", "<array><![CDATA[</array>]]>", "</array>"},
        {"instruction", "<array><?pi </array> ?>", "</array>"},
        {"attributes", "<array a='</array>' b = \"/>\">", "</array >"},
        {"line breaks", "<array>\r\n", "\r</array>\r\n"},
    };
    for (const Level& level : levels) {
        SCOPED_TRACE(level.what);
        constexpr int count = 100000;
        std::string xml;
        for (int i = 0; i < count; ++i)
            xml += level.open;
        for (int i = 0; i < count; ++i)
            xml += level.close;
        std::string error;
        Value v = parsePlist(inPlist(xml), &error);
        // depthOf follows front(), so this also fails if a comment, CDATA section or instruction
        // ahead of the nested array had been read as a value of its own.
        EXPECT_EQ(depthOf(v), engine::kPlistMaxDepth);
        EXPECT_NE(error.find("nesting deeper than 256 levels"), std::string::npos) << error;
    }
}

TEST(Plist, DeepDamagedInputIsNotXmlAndNeverOverflowsTheStack)
{
    struct Deep {
        const char* what;
        std::string xml;
    };
    auto repeated = [](std::string_view piece, int count) {
        std::string out;
        for (int i = 0; i < count; ++i)
            out += piece;
        return out;
    };
    // Unlike well-formed input that is merely too deep, which is cut and kept, these must give no
    // value at all. The faults lie at the end, behind 100000 open levels, and in the element names
    // themselves.
    const Deep cases[] = {
        {"never closed", inPlist(repeated("<array>", 100000))},
        {"broken deep inside", inPlist(repeated("<array>", 100000) + "<array x=>" + repeated("</array>", 100000))},
        {"odd names", repeated("<a\"b>", 100000) + "<" + repeated("</a\"b>", 100000)},
    };
    for (const Deep& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(parsePlist(c.xml, &error), Value());
        EXPECT_EQ(error.rfind("not XML", 0), 0u) << error;
    }
}

TEST(Plist, LineEndsReadAsLineFeedsAndErrorsNameTheLine)
{
    std::string error;
    // Literal \r\n and lone \r both read as \n, but the carriage return written as &#13; is kept,
    // as XML demands.
    EXPECT_EQ(parsePlist(inPlist("<array>\r\n<string>a\r\nb\rc&#13;</string>\r\n<string>\r\n</string></array>"), &error),
              Value(ValueVector{Value("a\nb\nc\r"), Value("\n")}));
    EXPECT_EQ(error, "");

    (void)parsePlist("<plist>\r\n<dict>\r<key>a</key>\n<true/>\n</array>\n</plist>", &error);
    EXPECT_EQ(error, "not XML: invalid closing tag name on line 5");
}

TEST(Plist, NestingAtTheLimitIsKept)
{
    std::string xml;
    for (int i = 0; i < engine::kPlistMaxDepth; ++i)
        xml += "<array>";
    for (int i = 0; i < engine::kPlistMaxDepth; ++i)
        xml += "</array>";
    std::string error;
    Value v = parsePlist(inPlist(xml), &error);
    EXPECT_EQ(error, "");
    // The innermost array is empty, and depthOf counts it, so exactly the limit is expected here
    // with no error; one level more would be cut.
    EXPECT_EQ(depthOf(v), engine::kPlistMaxDepth);
}

// Python's plistlib is an independent reader and writer of the same format.
class PythonPlist : public ::testing::Test {
protected:
    // Skipping in SetUp keeps the test body from running, so a machine without Python reports a
    // skip and not a failure.
    void SetUp() override
    {
        if (std::system("python3 -c 'import plistlib' >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "python3 with plistlib is not installed";
    }

    // Runs a Python script with one argument, which it sees as sys.argv[1], and returns what it
    // printed. Both strings are put between single quotes for the shell, so neither may contain
    // one; the scripts use double quotes throughout.
    static std::string run(const std::string& script, const std::string& argument)
    {
        std::string command = "python3 -c '" + script + "' '" + argument + "'";
        std::string out;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe)
            return out;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        // EXPECT and not ASSERT, because gtest's fatal checks only work in functions returning
        // void. The output collected so far is returned even when Python fails.
        EXPECT_EQ(::pclose(pipe), 0) << out;
        return out;
    }

    TempDir dir;
};

TEST_F(PythonPlist, ReadsWhatWeWrite)
{
    std::string file = dir.write("out.plist", writePlist(everyKind()));
    std::string json = run("import json,plistlib,sys; print(json.dumps(plistlib.load(open(sys.argv[1],\"rb\")), sort_keys=True, ensure_ascii=False))",
                           file);
    // json.dumps sorts the keys and, with ensure_ascii off, prints UTF-8 as it is, so the text is
    // predictable. The final line feed comes from print.
    EXPECT_EQ(json, "{\"big\": 9007199254740993, \"bool\": true, \"emptyArray\": [], \"emptyDict\": {}, \"emptyString\": \"\", "
                    "\"int\": -42, \"lines\": \"one\\ntwo\\r\\nthree\\tend\\r\", \"markup\": \"<a href=\\\"x\\\">&amp;</a> 'q'\", "
                    "\"nested\": [{\"flag\": false, \"list\": [1, \"two\", 3.5]}, [[7]]], \"real\": 0.1, \"spaces\": \"  \", "
                    "\"string\": \"plain\", \"tiny\": -1.5e-300, \"utf8\": \"炮塔 🚀 Ünïcödé\", \"炮塔🚀\": \"key in UTF-8\"}\n");
}

TEST_F(PythonPlist, WeReadWhatItWrites)
{
    std::string file = dir.path() + "in.plist";
    run("import plistlib,sys; plistlib.dump({\"gold\": 100, \"name\": \"炮塔🚀 <&>\", \"ratio\": 0.25, \"on\": True, "
        "\"kills\": [0, 3], \"deep\": {\"x\": []}}, open(sys.argv[1], \"wb\"))",
        file);
    std::string error;
    // If Python wrote nothing, readWholeFile returns an empty string, which the parser reports as
    // not XML, so the next check fails too.
    Value v = parsePlist(readWholeFile(file), &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(v, Value(ValueMap{{"gold", Value(100)},
                                {"name", Value("炮塔🚀 <&>")},
                                {"ratio", Value(0.25)},
                                {"on", Value(true)},
                                {"kills", Value(ValueVector{Value(0), Value(3)})},
                                {"deep", Value(ValueMap{{"x", Value(ValueVector{})}})}}));
}

} // namespace
