#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FileSystemFixture.h"
#include "TestSupport.h"
#include "core/Exception.h"
#include "core/LogHook.h"
#include "core/Xml.h"

namespace {

using LMH::String;
using fsfixture::FileSystemTest;
using testsupport::messageOf;

// Silences the error lines every exception writes.
class XmlTest : public ::testing::Test {
protected:
    static std::unique_ptr<cXml> parse(const std::string& text) {
        std::unique_ptr<cXml> document(new cXml());
        document->parse(text.data(), text.size());
        return document;
    }

private:
    testsupport::ScopedLogHook m_quiet{&testsupport::dropLine};
};

std::string utf8(const String& text) { return text.toUtf8(); }

TEST_F(XmlTest, RootAttributesBelongToTheDocumentAndPrefixedNamesStayPlain) {
    std::unique_ptr<cXml> document = parse(
        "<?xml version=\"1.0\"?>\n"
        "<Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\" lang=\"de\">"
        "<Worksheet ss:Name=\"Menu\"/><Other/></Workbook>");
    EXPECT_EQ(document->getType(), 4u);
    // The root element's own name is not kept.
    EXPECT_TRUE(document->getName().isEmpty());
    EXPECT_EQ(utf8(document->getAttribute("lang")), "de");
    EXPECT_EQ(document->getAttributeCount(), 2u);
    ASSERT_EQ(document->getChildCount(), 2u);
    iXml* sheet = document->getChild("Worksheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(utf8(sheet->getName()), "Worksheet");
    EXPECT_EQ(utf8(sheet->getAttribute("ss:Name")), "Menu");
    EXPECT_EQ(utf8(sheet->getAttributeValue("ss:Name")), "Menu");
    EXPECT_TRUE(sheet->hasAttribute("ss:Name"));
    EXPECT_FALSE(sheet->hasAttribute("Name"));
}

TEST_F(XmlTest, TextIsTheLastRunOfCharacterDataInEachElement) {
    struct Case {
        const char* xml;
        const char* rootText;
    } cases[] = {
        {"<r>before<c/>after</r>", "after"},
        {"<r>before<c>inner</c></r>", "before"},  // no text after the child: the earlier run stays
        {"<r>one<a/>two<b/></r>", "two"},
        {"<r>x<c/>\n  </r>", "\n  "},
        {"<r>a &amp; b &lt;c&gt; &#233;&#x20AC;</r>", "a & b <c> \xC3\xA9\xE2\x82\xAC"},
        {"<r>\n  line\r\n  next\n</r>", "\n  line\n  next\n"},
        {"<r><![CDATA[x<y]]>z</r>", "x<yz"},
        {"<r><c/></r>", ""},
        {"<!DOCTYPE r [<!ENTITY e \"ent\">]><r>one &e; two</r>", "one ent two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        std::unique_ptr<cXml> document = parse(c.xml);
        EXPECT_EQ(utf8(document->getText()), c.rootText);
    }
    std::unique_ptr<cXml> nested = parse("<r>x<c>inner<d/>tail</c>y</r>");
    EXPECT_EQ(utf8(nested->getText()), "y");
    EXPECT_EQ(utf8(nested->getChild("c")->getText()), "tail");
}

TEST_F(XmlTest, LargeTextDeliveredInPiecesIsJoined) {
    // Line breaks and entities make expat hand the text over in many pieces.
    std::string expected;
    std::string xml = "<r><c>first</c>";
    for (int i = 0; i < 20000; ++i) {
        xml += "line " + std::to_string(i) + " &amp; \xC3\xA9\n";
        expected += "line " + std::to_string(i) + " & \xC3\xA9\n";
    }
    xml += "</r>";
    std::unique_ptr<cXml> document = parse(xml);
    EXPECT_EQ(document->getText().length(), String::fromUtf8(expected).length());
    EXPECT_TRUE(utf8(document->getText()) == expected);
}

TEST_F(XmlTest, ChildrenOfOneNameKeepDocumentOrder) {
    std::unique_ptr<cXml> document =
        parse("<r><item n=\"1\"/><other/><item n=\"2\"><item n=\"inner\"/></item><Item n=\"x\"/><item n=\"3\"/></r>");
    EXPECT_EQ(document->getChildCount(), 5u);

    std::vector<iXml*> items(1, nullptr);  // the list is appended to, not cleared
    ASSERT_EQ(document->getChildren("item", items), 3u);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(utf8(items[1]->getAttribute("n")), "1");
    EXPECT_EQ(utf8(items[2]->getAttribute("n")), "2");
    EXPECT_EQ(utf8(items[3]->getAttribute("n")), "3");
    EXPECT_EQ(document->getChild("item"), items[1]);
    EXPECT_EQ(utf8(document->getChild("Item")->getAttribute("n")), "x");  // names are case-sensitive
    EXPECT_EQ(items[2]->getChildCount(), 1u);

    EXPECT_EQ(document->getChild("missing"), nullptr);
    EXPECT_EQ(document->getChildren("missing", items), 0u);
    EXPECT_EQ(items.size(), 4u);
    EXPECT_EQ(&document->getAttribute("absent"), &String::empty());
    EXPECT_FALSE(document->hasAttribute("absent"));
}

TEST_F(XmlTest, NamesValuesAndTextAreDecodedFromUtf8) {
    std::unique_ptr<cXml> document =
        parse("<r><caf\xC3\xA9 \xD0\xBA=\"\xC3\xA9\">\xF0\x9F\x98\x80\xC3\xA9</caf\xC3\xA9></r>");
    ASSERT_EQ(document->getChildCount(), 1u);
    const iXml* node = document->getChildMap().begin()->second;
    const String& name = node->getName();
    ASSERT_EQ(name.length(), 4u);
    EXPECT_EQ(name[3], LMH::Unit(0xE9));
    ASSERT_EQ(node->getAttributes().size(), 1u);
    const String& attributeName = node->getAttributes().begin()->first;
    ASSERT_EQ(attributeName.length(), 1u);
    EXPECT_EQ(attributeName[0], LMH::Unit(0x43A));
    const String& value = node->getAttributes().begin()->second;
    ASSERT_EQ(value.length(), 1u);
    EXPECT_EQ(value[0], LMH::Unit(0xE9));
    const String& text = node->getText();
    ASSERT_EQ(text.length(), 2u);
    EXPECT_EQ(text[0], LMH::Unit(0x1F600));
    EXPECT_EQ(text[1], LMH::Unit(0xE9));
}

TEST_F(XmlTest, ParseFaultsGiveTheParserTextLineAndColumn) {
    struct Case {
        const char* xml;
        const char* message;
    } cases[] = {
        {"", "no element found line 1 char 0"},
        {"<r>\n  <a></r>", "mismatched tag line 2 char 7"},
        {"<r a=1/>", "not well-formed (invalid token) line 1 char 5"},
        {"<r/><s/>", "junk after document element line 1 char 4"},
        {"<r>\xFF</r>", "not well-formed (invalid token) line 1 char 3"},
        {"<r>&undefined;</r>", "undefined entity line 1 char 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(messageOf([&] { parse(c.xml); }), c.message);
    }
}

TEST_F(XmlTest, NodesBuiltBeforeAFaultStay) {
    cXml document;
    const std::string xml = "<r x=\"1\"><a>done</a><b>partial text<c/>tail\n</r>";
    EXPECT_EQ(messageOf([&] { document.parse(xml.data(), xml.size()); }), "mismatched tag line 2 char 2");
    EXPECT_EQ(utf8(document.getAttribute("x")), "1");
    ASSERT_EQ(document.getChildCount(), 2u);
    EXPECT_EQ(utf8(document.getChild("a")->getText()), "done");
    iXml* open = document.getChild("b");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(utf8(open->getText()), "tail\n");
    EXPECT_NE(open->getChild("c"), nullptr);
}

TEST_F(XmlTest, DeepNestingIsBuiltAndReleasedWithoutRecursion) {
    const int depth = 300000;
    std::string xml;
    for (int i = 0; i < depth; ++i) xml += "<n>";
    xml += "leaf";
    for (int i = 0; i < depth; ++i) xml += "</n>";
    std::unique_ptr<cXml> document = parse(xml);
    const iXml* node = document.get();
    int levels = 0;
    while (const iXml* child = node->getChild("n")) {
        node = child;
        ++levels;
    }
    EXPECT_EQ(levels, depth - 1);
    EXPECT_EQ(utf8(node->getText()), "leaf");
    document.reset();
}

TEST_F(XmlTest, ExternalEntitiesAreNotLoaded) {
    std::unique_ptr<cXml> document =
        parse("<!DOCTYPE r [<!ENTITY ext SYSTEM \"file:///etc/hostname\">]><r>[&ext;]</r>");
    EXPECT_EQ(utf8(document->getText()), "[]");
}

// --- documents read through the file manager ------------------------------------------------

class XmlFileTest : public FileSystemTest {
protected:
    void SetUp() override {
        FileSystemTest::SetUp();
        Debug::setLogHook(&testsupport::dropLine);
    }
};

TEST_F(XmlFileTest, DocumentIsNamedAfterItsFileAndReloadReadsItAgain) {
    writeFile("assets/xml/Doc.xml", "<strings lang=\"de\"><s id=\"a\"/><s id=\"b\"/></strings>");
    writeFile("assets/xml/empty.xml", "");
    std::unique_ptr<cFileManager> files = makeManager();

    cXml document(String("xml/doc.xml"));
    EXPECT_EQ(utf8(document.getName()), "xml/doc.xml");
    EXPECT_EQ(utf8(document.getAttribute("lang")), "de");
    EXPECT_EQ(document.getChildCount(), 2u);

    writeFile("assets/xml/Doc.xml", "<strings><t>new</t></strings>");
    document.reload();
    EXPECT_EQ(utf8(document.getName()), "xml/doc.xml");
    EXPECT_FALSE(document.hasAttribute("lang"));
    EXPECT_EQ(document.getChildCount(), 1u);
    EXPECT_EQ(document.getChild("s"), nullptr);
    EXPECT_EQ(utf8(document.getChild("t")->getText()), "new");

    EXPECT_EQ(messageOf([] { cXml empty(String("xml/empty.xml")); }), "no element found line 1 char 0");
    EXPECT_NE(messageOf([] { cXml missing(String("xml/missing.xml")); }).find("xml/missing.xml"), std::string::npos);
}

}  // namespace
