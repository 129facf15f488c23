/*
 * Feeds plist text to PlistReader::parse and checks either the Value tree that comes out or the
 * wording of the error. Tests of valid input go through parseOk, which reports a refusal and hands
 * back the Value, while tests of refused input call parse themselves to read the error string.
 * Where only the elements matter, plist() supplies the XML declaration, doctype and root element
 * around them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/resource/PlistReader.h"

using namespace engine;

namespace {

// A refusal is recorded with EXPECT, since gtest's ASSERT macros cannot be used in a function that
// returns a value, so the caller still goes on with whatever is in v.
Value parseOk(const std::string& xml) {
    Value v;
    std::string error;
    EXPECT_TRUE(PlistReader::parse(xml.data(), xml.size(), v, error)) << error << "\n" << xml;
    return v;
}

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

}  // namespace

TEST(PlistReader, ReadsEveryElementKind) {
    Value v = parseOk(plist(R"(<dict>
  <key>name</key><string>  a &amp; b &lt;c&gt; &#65;  </string>
  <key>empty</key><string/>
  <key>count</key><integer>-42</integer>
  <key>big</key><integer>9000000000</integer>
  <key>ratio</key><real>2.5E+3</real>
  <key>yes</key><true/>
  <key>no</key><false/>
  <key>when</key><date>2024-01-02T03:04:05Z</date>
  <key>blob</key><data>
    aGVs
    bG8=
  </data>
  <key>list</key><array><integer>1</integer><dict/><array/></array>
</dict>)"));
    ASSERT_EQ(v.getType(), Value::Type::MAP);
    const ValueMap& m = v.asValueMap();
    EXPECT_EQ(m.at("name").asString(), "  a & b <c> A  ");  // whitespace inside <string> is kept
    EXPECT_EQ(m.at("empty").asString(), "");
    EXPECT_EQ(m.at("count").getType(), Value::Type::INTEGER);
    EXPECT_EQ(m.at("count").asInt(), -42);
    EXPECT_DOUBLE_EQ(m.at("big").asDouble(), 9000000000.0);  // 64-bit integers survive as doubles
    EXPECT_DOUBLE_EQ(m.at("ratio").asDouble(), 2500.0);
    EXPECT_EQ(m.at("yes"), Value(true));
    EXPECT_EQ(m.at("no"), Value(false));
    EXPECT_EQ(m.at("when").asString(), "2024-01-02T03:04:05Z");
    // The base64 is split over two indented lines: aGVs gives "hel" and bG8= gives "lo", so the
    // white space between them must not count.
    EXPECT_EQ(m.at("blob").asString(), "hello");
    const ValueVector& list = m.at("list").asValueVector();
    ASSERT_EQ(list.size(), 3u);
    // <dict/> and <array/> must keep their own container type even though they hold nothing.
    EXPECT_EQ(list[1].getType(), Value::Type::MAP);
    EXPECT_EQ(list[2].getType(), Value::Type::VECTOR);
}

TEST(PlistReader, AcceptsOldDoctypeNoDoctypeAndBareRoot) {
    for (const std::string& xml : {
             std::string("<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" \"x.dtd\">"
                         "<plist><dict><key>k</key><string>v</string></dict></plist>"),
             std::string("<plist version=\"1.0\"><dict><key>k</key><string>v</string></dict></plist>"),
             std::string("<dict><key>k</key><string>v</string></dict>"),
         }) {
        EXPECT_EQ(parseOk(xml).asValueMap().at("k").asString(), "v");
    }
}

TEST(PlistReader, MalformedInputNamesTheLineAndWhat) {
    struct Case {
        std::string xml;
        std::string expect;
    } cases[] = {
        {"<plist>\n<dict>\n<key>a</key>\n</dict></plist>", "line 3: <key>a</key> without a value"},
        {"<plist>\n<dict><string>x</string></dict></plist>", "line 2: <string> where a <key> was expected"},
        {"<plist><dict>\n<key>a</key><integer>12x</integer></dict></plist>", "line 2: bad <integer> \"12x\""},
        {"<plist><array><real>one</real></array></plist>", "bad <real> \"one\""},
        {"<plist><array>\n\n<colour/></array></plist>", "line 3: unknown element <colour>"},
        {"<plist><data>@@@@</data></plist>", "bad base64"},
        {"<plist><dict>\n<key>a</key><string>x</dict></plist>", "line 2:"},  // XML error
        {"<plist></plist>", "<plist> holds no value"},
        {"", "line 1:"},
        {"bplist00\x01\x02", "binary property lists are not supported"},
    };
    for (const auto& c : cases) {
        // Starts as 7 so that isNull() below shows parse emptied it on failure.
        Value v(7);
        std::string error;
        EXPECT_FALSE(PlistReader::parse(c.xml.data(), c.xml.size(), v, error)) << c.xml;
        EXPECT_NE(error.find(c.expect), std::string::npos) << "got: " << error << "\nfor: " << c.xml;
        EXPECT_TRUE(v.isNull());
    }
}

TEST(PlistReader, NestingIsBounded) {
    auto nested = [](int depth) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += "<array>";
        for (int i = 0; i < depth; ++i) s += "</array>";
        return "<plist>" + s + "</plist>";
    };
    Value v;
    std::string error;
    // kMaxDepth arrays inside <plist> must still pass, so the root element does not use up a
    // level.
    std::string ok = nested(PlistReader::kMaxDepth);
    EXPECT_TRUE(PlistReader::parse(ok.data(), ok.size(), v, error)) << error;
    std::string deep = nested(100000);
    EXPECT_FALSE(PlistReader::parse(deep.data(), deep.size(), v, error));
    EXPECT_NE(error.find("nesting deeper than"), std::string::npos) << error;
}
