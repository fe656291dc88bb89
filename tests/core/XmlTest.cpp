/*
 * Checks cXml, the tree built from XML text, through its iXml node interface. The XmlTest fixture
 * drops log lines while each test runs and parses a string into a heap document. The dump helper
 * flattens a tree into one comparable line. The tests cover how the document takes over the root
 * element's attributes and children, which character data becomes an element's text, the order and
 * lookup of children and attributes, strings that outlive the document, fault messages with
 * positions, very deep and very large input, and loading and reloading through the file manager.
 */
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
    // A parse fault leaves parse as an exception, so tests that expect one wrap the call in
    // messageOf.
    static std::unique_ptr<cXml> parse(const std::string& text) {
        std::unique_ptr<cXml> document(new cXml());
        document->parse(text.data(), text.size());
        return document;
    }

private:
    // Installed for the lifetime of each test object.
    testsupport::ScopedLogHook m_quiet{&testsupport::dropLine};
};

using testsupport::utf8;

// The tree as one line: name{attributes}text(children), children in map order.
std::string dump(const iXml& node) {
    // Recurses once per level, so it suits only the shallow trees of the tables. Attributes and
    // children come in map order, which the tables show to be sorted by name, with children of one
    // name in document order.
    std::string out = utf8(node.getName()) + "{";
    for (const auto& attribute : node.getAttributes()) out += utf8(attribute.first) + "=" + utf8(attribute.second) + ";";
    out += "}" + utf8(node.getText()) + "(";
    for (const auto& child : node.getChildMap()) {
        EXPECT_TRUE(child.first == child.second->getName());
        out += dump(*child.second);
    }
    return out + ")";
}

TEST_F(XmlTest, RootAttributesBelongToTheDocumentAndPrefixedNamesStayPlain) {
    std::unique_ptr<cXml> document = parse(
        "<?xml version=\"1.0\"?>\n"
        "<Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\" lang=\"de\">"
        "<Worksheet ss:Name=\"Menu\"/><Other/></Workbook>");
    EXPECT_EQ(document->getType(), 4u);
    // The root element's own name is not kept.
    EXPECT_TRUE(document->getName().isEmpty());
    EXPECT_EQ(utf8(document->getAttribute("lang")), "de");
    // Two, because the namespace declaration is kept as an ordinary attribute beside lang.
    EXPECT_EQ(document->getAttributeCount(), 2u);
    ASSERT_EQ(document->getChildCount(), 2u);
    iXml* sheet = document->getChild("Worksheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(utf8(sheet->getName()), "Worksheet");
    EXPECT_EQ(utf8(sheet->getAttribute("ss:Name")), "Menu");
    EXPECT_EQ(utf8(sheet->getAttributeValue("ss:Name")), "Menu");
    EXPECT_TRUE(sheet->hasAttribute("ss:Name"));
    // Prefixed names are stored whole, so only the full "ss:Name" matches.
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
    // Within one run, CDATA, entity and character references and plain text join up, as "x<yz"
    // shows. CR LF becomes LF, an element with only a child has empty text, and the entity
    // declared in the internal subset is expanded.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        std::unique_ptr<cXml> document = parse(c.xml);
        EXPECT_EQ(utf8(document->getText()), c.rootText);
    }
    std::unique_ptr<cXml> nested = parse("<r>x<c>inner<d/>tail</c>y</r>");
    // Each element keeps its own last run: the child's "tail" does not reach the root, whose run
    // after the child is "y".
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
    // Lengths in units are compared first. The full comparison uses EXPECT_TRUE, so a failure does
    // not print both long strings.
    EXPECT_EQ(document->getText().length(), String::fromUtf8(expected).length());
    EXPECT_TRUE(utf8(document->getText()) == expected);
}

TEST_F(XmlTest, ChildrenOfOneNameKeepDocumentOrder) {
    std::unique_ptr<cXml> document =
        parse("<r><item n=\"1\"/><other/><item n=\"2\"><item n=\"inner\"/></item><Item n=\"x\"/><item n=\"3\"/></r>");
    EXPECT_EQ(document->getChildCount(), 5u);

    std::vector<iXml*> items(1, nullptr);  // the list is appended to, not cleared
    // Only direct children count: the nested n="inner" item and the capitalized Item are left out,
    // which leaves 3.
    ASSERT_EQ(document->getChildren("item", items), 3u);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(utf8(items[1]->getAttribute("n")), "1");
    EXPECT_EQ(utf8(items[2]->getAttribute("n")), "2");
    EXPECT_EQ(utf8(items[3]->getAttribute("n")), "3");
    // getChild returns the first match in document order.
    EXPECT_EQ(document->getChild("item"), items[1]);
    EXPECT_EQ(utf8(document->getChild("Item")->getAttribute("n")), "x");  // names are case-sensitive
    EXPECT_EQ(items[2]->getChildCount(), 1u);

    EXPECT_EQ(document->getChild("missing"), nullptr);
    // A miss returns 0 and leaves the list as it was.
    EXPECT_EQ(document->getChildren("missing", items), 0u);
    EXPECT_EQ(items.size(), 4u);
    // An absent attribute yields a reference to the one shared empty string, not a fresh value.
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
    // Two units: the four-byte sequence becomes the single unit 0x1F600, so each unit holds a
    // whole code point.
    ASSERT_EQ(text.length(), 2u);
    EXPECT_EQ(text[0], LMH::Unit(0x1F600));
    EXPECT_EQ(text[1], LMH::Unit(0xE9));
}

TEST_F(XmlTest, NamesThatRepeatOrNearlyRepeatAreKeptApart) {
    // Siblings and rows repeat their names; each case changes one of them just a little.
    struct Case {
        const char* xml;
        const char* tree;
    } cases[] = {
        {"<r><a x=\"1\" y=\"2\"/><a y=\"3\" x=\"4\"/><a x=\"5\"/><a xx=\"6\"/><a/></r>",
         "{}(a{x=1;y=2;}()a{x=4;y=3;}()a{x=5;}()a{xx=6;}()a{}())"},
        {"<r><row><cell/></row><row><cel/></row><row><cells/><cell/></row></r>",
         "{}(row{}(cell{}())row{}(cel{}())row{}(cell{}()cells{}()))"},
        {"<r><a><b k=\"1\"/></a><c><b k=\"2\" j=\"3\"/></c><a><b j=\"4\"/></a></r>",
         "{}(a{}(b{k=1;}())a{}(b{j=4;}())c{}(b{j=3;k=2;}()))"},
        {"<r a=\"1\" b=\"2\" c=\"3\" d=\"4\" e=\"5\" f=\"6\"><r f=\"7\" e=\"8\" d=\"9\" c=\"10\" b=\"11\" a=\"12\"/></r>",
         "{a=1;b=2;c=3;d=4;e=5;f=6;}(r{a=12;b=11;c=10;d=9;e=8;f=7;}())"},
        {"<r><x\xC3\xA9>1</x\xC3\xA9><x\xC3\xA8>2</x\xC3\xA8><x>3</x></r>",
         "{}(x{}3()x\xC3\xA8{}2()x\xC3\xA9{}1())"},
    };
    // Attributes come out sorted by name, whatever their order in the tag. Children sort by name
    // too, so cell precedes cells, while children of one name keep document order, as the five a
    // elements show.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(dump(*parse(c.xml)), c.tree);
    }
}

TEST_F(XmlTest, ValuesAndTextsThatRepeatOrNearlyRepeatAreKeptApart) {
    // Rows repeat their values and the blanks between cells; each case changes one a little,
    // also to bytes that a decoded earlier value's units look like.
    struct Case {
        const char* xml;
        const char* tree;
    } cases[] = {
        {"<r><a x=\"s\">t</a><a x=\"s\">t</a><a x=\"st\">tt</a><a x=\"s\">t</a><a x=\"\"></a><a x=\"s\">t</a></r>",
         "{}(a{x=s;}t()a{x=s;}t()a{x=st;}tt()a{x=s;}t()a{x=;}()a{x=s;}t())"},
        {"<r><a x=\"ab\">ab</a><a x=\"a\">a</a><a x=\"abc\">abc</a><a x=\"b\"> </a><a x=\"b\">  </a></r>",
         "{}(a{x=ab;}ab()a{x=a;}a()a{x=abc;}abc()a{x=b;} ()a{x=b;}  ())"},
        // "\xC3\x83\xC2\xA9" decodes to the units C3 A9, the bytes of the next value and text.
        {"<r><a x=\"\xC3\x83\xC2\xA9\">\xC3\x83\xC2\xA9</a><a x=\"\xC3\xA9\">\xC3\xA9</a>"
         "<a x=\"\xC3\xA9\">\xC3\xA9</a></r>",
         "{}(a{x=\xC3\x83\xC2\xA9;}\xC3\x83\xC2\xA9()a{x=\xC3\xA9;}\xC3\xA9()a{x=\xC3\xA9;}\xC3\xA9())"},
        // Past the fourth attribute nothing is remembered; each value is still its own.
        {"<r><a p=\"1\" q=\"2\" s=\"3\" t=\"4\" u=\"5\" v=\"6\"/><a p=\"1\" q=\"2\" s=\"3\" t=\"4\" u=\"6\" v=\"5\"/></r>",
         "{}(a{p=1;q=2;s=3;t=4;u=5;v=6;}()a{p=1;q=2;s=3;t=4;u=6;v=5;}())"},
        // The same value under another attribute name, and text after a child replacing the run.
        {"<r><b k=\"v\" j=\"w\">x<c/>y</b><b j=\"v\" k=\"w\">x<c/></b><b k=\"v\">y</b></r>",
         "{}(b{j=w;k=v;}y(c{}())b{j=v;k=w;}x(c{}())b{k=v;}y())"},
    };
    // Each value and text must come out as written, even right after an equal or nearly equal one.
    // An empty value and an element without text give empty strings.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(dump(*parse(c.xml)), c.tree);
    }
}

TEST_F(XmlTest, NamesValuesAndTextsOfOneDocumentServeLookUpsInAnother) {
    std::unique_ptr<cXml> first = parse("<r><item id=\"key\">item</item></r>");
    std::unique_ptr<cXml> second = parse("<r><other/><item id=\"other\" key=\"found\">text</item><key>k</key></r>");
    const iXml* item = first->getChild("item");
    ASSERT_NE(item, nullptr);
    // A name taken from the first document finds the child in the second, and the two names
    // compare equal.
    const iXml* match = second->getChild(item->getName());
    ASSERT_NE(match, nullptr);
    EXPECT_TRUE(match->getName() == item->getName());
    EXPECT_EQ(match->getName().compare(item->getName()), 0);
    // A value of one document names an attribute and a child of the other.
    EXPECT_EQ(utf8(match->getAttribute(item->getAttribute("id"))), "found");
    EXPECT_TRUE(match->hasAttribute(item->getAttribute("id")));
    ASSERT_NE(second->getChild(item->getAttribute("id")), nullptr);
    EXPECT_EQ(utf8(second->getChild(item->getAttribute("id"))->getText()), "k");
    // The first document's text "item" names the same child found before.
    EXPECT_EQ(second->getChild(item->getText()), match);
    // Names, values and texts of the other kinds of strings look them up as well.
    std::vector<iXml*> items;
    EXPECT_EQ(second->getChildren(String::fromUtf8("item"), items), 1u);
    // Results from the second document stay readable after the first one is destroyed.
    first.reset();
    EXPECT_EQ(utf8(match->getAttribute("key")), "found");
}

TEST_F(XmlTest, ManyDistinctAndLongNamesAreEachKept) {
    // 20000 characters, used at once as an element name, attribute name, attribute value and text.
    const std::string longName(20000, 'n');
    std::string xml = "<r>";
    for (int i = 0; i < 3000; ++i) {
        const std::string n = std::to_string(i);
        xml += "<e" + n + " a" + n + "=\"" + n + "\" b=\"" + n + "\"/>";
    }
    xml += "<" + longName + " " + longName + "=\"" + longName + "\">" + longName + "</" + longName + "></r>";
    std::unique_ptr<cXml> document = parse(xml);
    // 3000 numbered elements plus the long one.
    ASSERT_EQ(document->getChildCount(), 3001u);
    for (int i = 0; i < 3000; ++i) {
        const std::string n = std::to_string(i);
        const iXml* child = document->getChild(String("e" + n));
        ASSERT_NE(child, nullptr) << n;
        // Each element has its own a<n> attribute and the shared attribute b.
        ASSERT_EQ(child->getAttributeCount(), 2u) << n;
        EXPECT_EQ(utf8(child->getAttribute(String("a" + n))), n);
        EXPECT_EQ(utf8(child->getAttribute("b")), n);
    }
    const iXml* last = document->getChild(String(longName));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(utf8(last->getAttribute(String(longName))), longName);
    EXPECT_EQ(utf8(last->getText()), longName);
}

TEST_F(XmlTest, NamesMadeToCollideAreStillRead) {
    // Names whose FNV-1a hashes agree in their low 12 bits: one slot of a name table of any
    // size up to 4096, as a hostile file could choose them.
    std::vector<std::string> names;
    // Tries k0, k1 and so on in turn. Each name's bytes are hashed with the 32-bit FNV-1a step,
    // and names whose low 12 bits equal one fixed value are kept, until 200 are found.
    for (u32 i = 0; names.size() < 200; ++i) {
        const std::string name = "k" + std::to_string(i);
        u32 hash = 2166136261u;
        for (char c : name) hash = (hash ^ u8(c)) * 16777619u;
        if ((hash & 0xFFF) == 0x5A5) names.push_back(name);
    }
    std::string xml = "<r";
    // Each colliding name is used twice: as a root attribute and as a child whose text is its own
    // name.
    for (const std::string& name : names) xml += " " + name + "=\"v" + name + "\"";
    xml += ">";
    for (const std::string& name : names) xml += "<" + name + ">" + name + "</" + name + ">";
    xml += "</r>";
    std::unique_ptr<cXml> document = parse(xml);
    ASSERT_EQ(document->getAttributeCount(), names.size());
    ASSERT_EQ(document->getChildCount(), names.size());
    // Each lookup must still find its own entry among 200 names that share one hash slot.
    for (const std::string& name : names) {
        EXPECT_EQ(utf8(document->getAttribute(String(name))), "v" + name);
        const iXml* child = document->getChild(String(name));
        ASSERT_NE(child, nullptr) << name;
        EXPECT_EQ(utf8(child->getName()), name);
        EXPECT_EQ(utf8(child->getText()), name);
    }
}

TEST_F(XmlTest, WhatCallersKeepOutlivesTheDocument) {
    String name, key, value, text;
    std::unique_ptr<iXml::AttributeMap> attributes;
    std::unique_ptr<iXml::ChildMap> children;
    iXml::AttributeMap assigned;
    {
        std::unique_ptr<cXml> document = parse("<r><item id=\"first\">some text</item><item id=\"second\"/></r>");
        const iXml* item = document->getChild("item");
        name = item->getName();
        key = item->getAttributes().begin()->first;
        value = item->getAttribute("id");
        text = item->getText();
        // Both maps are copied, one by construction and one by assignment, so each holder owns its
        // own entries.
        attributes.reset(new iXml::AttributeMap(item->getAttributes()));
        children.reset(new iXml::ChildMap(document->getChildMap()));
        assigned = item->getAttributes();
        // One string per name in a document.
        std::vector<iXml*> items;
        document->getChildren("item", items);
        // Both items carry one shared name body, and so does the matching key in the child map.
        EXPECT_TRUE(items[0]->getName().sharesBodyWith(items[1]->getName()));
        EXPECT_TRUE(document->getChildMap().begin()->first.sharesBodyWith(items[1]->getName()));
    }
    // Every copy still reads correctly after the document is destroyed.
    EXPECT_EQ(utf8(name), "item");
    EXPECT_EQ(utf8(key), "id");
    EXPECT_EQ(utf8(value), "first");
    EXPECT_EQ(utf8(text), "some text");
    EXPECT_EQ(children->size(), 2u);
    EXPECT_EQ(utf8(children->begin()->first), "item");
    // The copies are ordinary maps of their holder's own.
    for (iXml::AttributeMap* map : {attributes.get(), &assigned}) {
        (*map)[String("added")] = String("x");
        // Adding a key to a copy gives size 2, so each copy can be changed on its own, apart from
        // the destroyed tree.
        ASSERT_EQ(map->size(), 2u);
        EXPECT_EQ(utf8(map->at(String("id"))), "first");
        map->erase(String("id"));
    }
    // Freed here, so the destruction of the copied maps also happens inside the test.
    attributes.reset();
    children.reset();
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
    // Messages end with line and char, the char counting bytes from 0. In "<r a=1/>" the unquoted
    // 1 is at 5, and after "<r/>" the junk starts at 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(messageOf([&] { parse(c.xml); }), c.message);
    }
}

TEST_F(XmlTest, NodesBuiltBeforeAFaultStay) {
    cXml document;
    const std::string xml = "<r x=\"1\"><a>done</a><b>partial text<c/>tail\n</r>";
    // A fault does not roll the tree back: the attribute, the finished child a and the open child
    // b, with its run after c, all remain.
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
    // One level fewer than written, because the outermost n is the document itself.
    EXPECT_EQ(levels, depth - 1);
    EXPECT_EQ(utf8(node->getText()), "leaf");
    document.reset();
}

TEST_F(XmlTest, ExternalEntitiesAreNotLoaded) {
    std::unique_ptr<cXml> document =
        parse("<!DOCTYPE r [<!ENTITY ext SYSTEM \"file:///etc/hostname\">]><r>[&ext;]</r>");
    // The external entity reference expands to nothing, so only the brackets remain.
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
    // Held for the whole test; the documents below are read by path while it exists.
    std::unique_ptr<cFileManager> files = makeManager();

    // Opened by a lower-case path although the file was written as Doc.xml; the document's name is
    // the path as given.
    cXml document(String("xml/doc.xml"));
    EXPECT_EQ(utf8(document.getName()), "xml/doc.xml");
    EXPECT_EQ(utf8(document.getAttribute("lang")), "de");
    EXPECT_EQ(document.getChildCount(), 2u);

    // Kept across the reload, which drops the whole tree.
    const String keptName = document.getChild("s")->getName();
    const String keptValue = document.getChild("s")->getAttribute("id");
    const iXml::AttributeMap keptAttributes = document.getAttributes();

    writeFile("assets/xml/Doc.xml", "<strings><t>new</t></strings>");
    // reload reads the rewritten file and replaces the whole tree. The name stays, while the old
    // attribute and children are gone.
    document.reload();
    EXPECT_EQ(utf8(keptName), "s");
    EXPECT_EQ(utf8(keptValue), "a");
    EXPECT_EQ(utf8(keptAttributes.at(String("lang"))), "de");
    EXPECT_EQ(utf8(document.getName()), "xml/doc.xml");
    EXPECT_FALSE(document.hasAttribute("lang"));
    EXPECT_EQ(document.getChildCount(), 1u);
    EXPECT_EQ(document.getChild("s"), nullptr);
    EXPECT_EQ(utf8(document.getChild("t")->getText()), "new");

    // An empty file fails with the same message as an empty string, and a missing file's message
    // names its path.
    EXPECT_EQ(messageOf([] { cXml empty(String("xml/empty.xml")); }), "no element found line 1 char 0");
    EXPECT_NE(messageOf([] { cXml missing(String("xml/missing.xml")); }).find("xml/missing.xml"), std::string::npos);
}

}  // namespace
