// The advertisement items: the service's reply checked member by member (a reply of the wrong
// shape is refused, never thrown on), and the items of an ini section.
#include <gtest/gtest.h>

#include <json/json.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Ini.h"
#include "online/AdItem.h"

namespace {

using Marketing::AdItem;
using Marketing::eAdType;

// "type:id:img:link:description" of each ad.
std::string describe(const std::vector<AdItem>& ads) {
    // Ads are joined by one space with none before the first, so an empty list gives "" and each
    // row can state its expected ads as one string.
    std::string out;
    for (const AdItem& ad : ads) {
        out += (out.empty() ? "" : " ") + Marketing::getAdTypeName(ad.type).toUtf8() + ":" + std::to_string(ad.id) +
               ":" + ad.img.toUtf8() + ":" + ad.link.toUtf8() + ":" + ad.description.toUtf8();
    }
    return out;
}

// Wraps the given members in the ads array of an otherwise empty reply object.
std::string ad(const std::string& members) { return "{\"ads\":[" + members + "]}"; }

// Every required member and no description; the id is a string, as replies carry ids.
const char kGood[] = R"({"type":"normal","img":"i.png","link":"http://l","id":"7"})";

TEST(AdReplyTest, OnlyObjectsWithAnAdsArrayAreRepliesAndOnlyWellTypedAdsAreKept) {
    struct sCase {
        const char* name;
        std::string reply;
        bool parsed;
        const char* ads;
        int warnings;
    };
    // parsed tells whether the reply as a whole was accepted; an accepted reply can still yield no
    // ads when each entry is refused. The id rows show the bound: "4294967295" is kept while
    // "4294967296" is refused, and a sign, a leading blank, trailing text or an empty id are
    // refused as well. Non-object entries share one warning line.
    const sCase cases[] = {
        {"valid", ad(R"({"type":"fullscreen","img":"i.jpg","description":"Soup","link":"https://l","id":"4294967295"})"),
         true, "fullscreen:4294967295:i.jpg:https://l:Soup", 0},
        {"no description", ad(kGood), true, "normal:7:i.png:http://l:", 0},
        {"empty ads", "{\"ads\":[]}", true, "", 0},
        {"order kept, bad ones skipped", ad(std::string(kGood) + ",{}," + R"({"type":"fullscreen","img":"j","link":"k","id":"0"})"),
         true, "normal:7:i.png:http://l: fullscreen:0:j:k:", 1},
        // The shapes that once threw out of the reader.
        {"array root", "[]", false, "", 1},
        {"string root", "\"ads\"", false, "", 1},
        {"ads an object", "{\"ads\":{}}", false, "", 1},
        {"ads a string", "{\"ads\":\"x\"}", false, "", 1},
        {"no ads", "{\"list\":[]}", false, "", 1},
        {"img an object", ad(R"({"type":"normal","img":{},"link":"l","id":"1"})"), true, "", 1},
        {"link an array", ad(R"({"type":"normal","img":"i","link":[],"id":"1"})"), true, "", 1},
        {"type a number", ad(R"({"type":0,"img":"i","link":"l","id":"1"})"), true, "", 1},
        {"id a number", ad(R"({"type":"normal","img":"i","link":"l","id":1})"), true, "", 1},
        {"description a number", ad(R"({"type":"normal","img":"i","link":"l","id":"1","description":3})"), true, "", 1},
        {"entries not objects", ad("\"x\",null,5,[]"), true, "", 1},  // one line for them all
        // Missing members.
        {"no img", ad(R"({"type":"normal","link":"l","id":"1"})"), true, "", 1},
        {"no link", ad(R"({"type":"normal","img":"i","id":"1"})"), true, "", 1},
        {"no id", ad(R"({"type":"normal","img":"i","link":"l"})"), true, "", 1},
        {"null img", ad(R"({"type":"normal","img":null,"link":"l","id":"1"})"), true, "", 1},
        {"unknown type", ad(R"({"type":"banner","img":"i","link":"l","id":"1"})"), true, "", 1},
        {"type of other case", ad(R"({"type":"Normal","img":"i","link":"l","id":"1"})"), true, "", 1},
        // Ids through the checked parse.
        {"id negative", ad(R"({"type":"normal","img":"i","link":"l","id":"-1"})"), true, "", 1},
        {"id too large", ad(R"({"type":"normal","img":"i","link":"l","id":"4294967296"})"), true, "", 1},
        {"id with text after", ad(R"({"type":"normal","img":"i","link":"l","id":"12ab"})"), true, "", 1},
        {"id with a blank", ad(R"({"type":"normal","img":"i","link":"l","id":" 12"})"), true, "", 1},
        {"id empty", ad(R"({"type":"normal","img":"i","link":"l","id":""})"), true, "", 1},
        // Not JSON at all.
        {"empty", "", false, "", 1},
        {"truncated", "{\"ads\":[", false, "", 1},
        {"text after", "{\"ads\":[]} x", false, "", 1},
        {"deep", "{\"ads\":" + std::string(500, '[') + std::string(500, ']') + "}", false, "", 1},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The hook is made anew for each row, so textsOf counts only that row's warnings, as the
        // rows expecting zero after rows expecting one require.
        testsupport::ScopedLogHook log(&testsupport::captureLine);
        std::vector<AdItem> ads;
        // The reply is passed as pointer and length, not as a terminated string.
        EXPECT_EQ(Marketing::parseAdReply(c.reply.data(), c.reply.size(), ads), c.parsed);
        EXPECT_EQ(describe(ads), c.ads);
        EXPECT_EQ(int(testsupport::textsOf("game", LEVEL_WARNING).size()), c.warnings);
    }
}

// A reply is looked at up to the bound: what lies beyond it, valid or not, is counted in one line,
// and the bad entries within it in another.
TEST(AdReplyTest, EntriesBeyondTheBoundAreIgnoredAndCountedOnce) {
    const std::size_t bound = Marketing::kMaxReplyAds;
    std::string members;
    // Even entries are good ads and odd ones the number 0, which is no ad: with the bound at 256
    // the first 256 entries give 128 ads and 128 refused, and the 50 after the bound go into the
    // other line.
    for (std::size_t i = 0; i < bound + 50; ++i) {
        members += i ? "," : "";
        members += i % 2 ? std::string("0") : std::string(kGood);
    }
    testsupport::ScopedLogHook log(&testsupport::captureLine);
    std::vector<AdItem> ads;
    const std::string reply = ad(members);
    EXPECT_TRUE(Marketing::parseAdReply(reply.data(), reply.size(), ads));
    EXPECT_EQ(ads.size(), bound / 2);
    EXPECT_EQ(testsupport::textsOf("game", LEVEL_WARNING),
              (std::vector<std::string>{"Marketing reply: 128 of its ads ignored: not valid ads",
                                        "Marketing reply: 50 ads beyond the first 256 ignored"}));
    // loggedLines holds every level, so these two warnings are the only lines the reply produced.
    EXPECT_EQ(testsupport::loggedLines().size(), 2u);
}

TEST(AdReplyTest, TextThatIsNotJsonLogsTheReadersMessages) {
    testsupport::ScopedLogHook log(&testsupport::captureLine);
    std::vector<AdItem> ads;
    const std::string reply = "{\"ads\": nope}";
    EXPECT_FALSE(Marketing::parseAdReply(reply.data(), reply.size(), ads));
    const std::vector<std::string> warnings = testsupport::textsOf("game", LEVEL_WARNING);
    ASSERT_EQ(warnings.size(), 1u);
    // rfind from position 0 tests that the warning starts with the prefix; the next check requires
    // the reader's own message after it.
    EXPECT_EQ(warnings[0].rfind("Json parse error: ", 0), 0u) << warnings[0];
    EXPECT_GT(warnings[0].size(), std::string("Json parse error: ").size());
}

TEST(AdItemTest, AnyValueIsCheckedBeforeItIsRead) {
    Json::Value good;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    // sizeof kGood counts the terminating zero, which the end pointer leaves out.
    ASSERT_TRUE(reader->parse(kGood, kGood + sizeof kGood - 1, &good, &errors));
    const Json::Value others[] = {Json::Value(), Json::Value(Json::arrayValue), Json::Value("text"), Json::Value(3)};
    EXPECT_TRUE(Marketing::isValidAdJson(good));
    for (const Json::Value& value : others) {
        EXPECT_FALSE(Marketing::isValidAdJson(value));
        // parseAdItemJson does not throw on a value that is no object; it returns an item at its
        // defaults, type normal, id 0 and empty strings.
        EXPECT_EQ(describe({Marketing::parseAdItemJson(value)}), "normal:0:::");
    }
}

TEST(AdItemTest, IniSectionsNeedAKnownTypeAndANumericId) {
    cIni ini(LMH::String("ad.ini"), false);
    const std::string text =
        "[A]\ntype = fullscreen\nimg = z/a.png\ndescription = Soup\nlink = \"in-game://more\"\nid = 12\n"
        "[B]\ntype = normal\nimg = z/b.png\nlink = \"http://b\"\n"
        "[C]\ntype = popup\nimg = z/c.png\nlink = \"http://c\"\nid = 3\n"
        "[D]\ntype = normal\nimg = z/d.png\nlink = \"http://d\"\nid = 3x\n";
    // The quotes round each link are dropped by the ini reader, as section A's expected link
    // shows.
    ini.parse(text.data(), text.size());
    struct sCase {
        const char* section;
        bool read;
        const char* item;
    };
    // B has no id and still reads, with id 0, so the ini does not require one as the reply does.
    // C's unknown type and D's id with trailing text are refused, and a refused section leaves the
    // item at its defaults.
    const sCase cases[] = {
        {"A", true, "fullscreen:12:z/a.png:in-game://more:Soup"},
        {"B", true, "normal:0:z/b.png:http://b:"},
        {"C", false, "normal:0:::"},
        {"D", false, "normal:0:::"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.section);
        AdItem item;
        EXPECT_EQ(Marketing::parseAdItemIni(ini, LMH::String(c.section), item), c.read);
        EXPECT_EQ(describe({item}), c.item);
    }
}

}  // namespace
