/*
 * Tests the command-line parser: how its text splits into names that ignore case and values that
 * keep it, how program arguments are joined into that text and parsed back, and that only one
 * parser may exist at a time. Each table case is checked by probing the fixed name list through
 * optionsOf. Options whose names are not in kProbes therefore never appear in an expected result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "core/CommandLine.h"
#include "core/Exception.h"
#include "core/LogHook.h"
#include "host/HostCommandLine.h"

namespace {

using LMH::String;
// Name and value pairs, where an option without a value pairs with an empty string.
typedef std::vector<std::pair<std::string, std::string>> Options;

// The options that the parser found, in name order, for the names to probe.
Options optionsOf(const cCommandLine& line, const std::vector<std::string>& probes) {
    Options found;
    // A name missing from the line is left out, so the result records both whether each option is
    // present and its value.
    for (const std::string& name : probes)
        if (line.hasOption(String::fromUtf8(name))) found.push_back({name, line.getOption(String::fromUtf8(name)).toUtf8()});
    return found;
}

// These include broken tokens such as "\"my" and "hi\"\"" so the tables can show how unbalanced
// quotes split. Because queries ignore case, lower-case probes also find mixed-case names like
// "-Assets".
const std::vector<std::string> kProbes = {"-assets", "-emu-device", "ipad", "-start_level", "-loop", "-x", "-y",
                                          "-a", "-b", "-c", "-name", "-path", "=x", "x", "\"my", "file\"", "hi\"\"", "b"};

// A token that begins with '=' ends parsing, so "=x -loop" finds nothing. When a name repeats, the
// first one wins, as "-Assets=foo -assets=bar" gives foo. An unterminated quote runs to the end of
// the text.
TEST(CommandLine, ParsesTheText) {
    const struct {
        const char* text;
        Options options;
    } cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"-Assets=foo -assets=bar", {{"-assets", "foo"}}},
        {"-start_level = 5", {{"-start_level", "5"}}},
        {"-assets=\"my assets\" -loop", {{"-assets", "my assets"}, {"-loop", ""}}},
        {"-assets=\\\"quoted\\\"", {{"-assets", "quoted"}}},  // \" is a quote before splitting
        {"-name=a\\\"b", {{"-name", "a\"b"}}},
        {"=x -loop", {}},
        {"-emu-device ipad", {{"-emu-device", ""}, {"ipad", ""}}},
        {"-assets=\"unterminated value", {{"-assets", "unterminated value"}}},
        {"-loop -x=1 = -y", {{"-loop", ""}, {"-x", "1"}}},  // an '=' opening a token ends all
        {"\t-a\t=\tB\n-c", {{"-a", "B"}, {"-c", ""}}},
        {"-a=b=c -b=", {{"-a", "b=c"}, {"-b", ""}}},
        {"-a= -b", {{"-a", "-b"}}},  // blanks after '=' are skipped, whatever follows
        {"-x=\"\" -y", {{"-x", ""}, {"-y", ""}}},
        {"-LOOP -Loop=1", {{"-loop", ""}}},
    };
    // Each case's parser is destroyed at the end of the loop body before the next one is built,
    // because a second live instance throws.
    for (const auto& c : cases) {
        cCommandLine line{String(c.text)};
        EXPECT_EQ(optionsOf(line, kProbes), c.options) << c.text;
    }
}

// Both "-ASSETS" and "-aSSets" find "-Assets". The value keeps "Grün" in its case, and getText
// returns the text exactly as given.
TEST(CommandLine, QueriesIgnoreCaseAndValuesKeepIt) {
    cCommandLine line{String::fromUtf8("-Assets=Data,Grün -emu-device")};
    EXPECT_TRUE(line.hasOption(String("-ASSETS")));
    EXPECT_EQ(line.getOption(String("-aSSets")).toUtf8(), "Data,Grün");
    EXPECT_TRUE(line.hasOption(String("-emu-device")));
    EXPECT_TRUE(line.getOption(String("-emu-device")).isEmpty());
    EXPECT_FALSE(line.hasOption(String("-missing")));
    EXPECT_TRUE(line.getOption(String("-missing")).isEmpty());
    EXPECT_EQ(line.getText().toUtf8(), "-Assets=Data,Grün -emu-device");
}

TEST(CommandLine, ArgumentsThroughTheJoinedText) {
    const struct {
        std::vector<const char*> argv;
        const char* joined;
        Options options;
    } cases[] = {
        {{"prog"}, "", {}},
        {{"prog", "-emu-device", "ipad"}, "-emu-device ipad", {{"-emu-device", ""}, {"ipad", ""}}},
        {{"prog", "-start_level=5", "-loop"}, "-start_level=5 -loop", {{"-start_level", "5"}, {"-loop", ""}}},
        {{"prog", "-assets=my assets"}, "-assets=\"my assets\"", {{"-assets", "my assets"}}},
        {{"prog", "-path=/tmp/a\tb"}, "-path=\"/tmp/a\tb\"", {{"-path", "/tmp/a\tb"}}},
        {{"prog", "-assets=Grün Ordner,x"}, "-assets=\"Grün Ordner,x\"", {{"-assets", "Grün Ordner,x"}}},
        {{"prog", "-name=a\"b"}, "-name=a\\\"b", {{"-name", "a\"b"}}},
        {{"prog", "-a=x=y z", "-b"}, "-a=\"x=y z\" -b", {{"-a", "x=y z"}, {"-b", ""}}},
        // Shapes that can't come back as they were passed.
        {{"prog", "my file"}, "\"my file\"", {{"\"my", ""}, {"file\"", ""}}},
        {{"prog", "-name=say \"hi\""}, "-name=\"say \\\"hi\\\"\"", {{"-name", "say "}, {"hi\"\"", ""}}},
        {{"prog", "-a b=c"}, "-a b=\"c\"", {{"-a", ""}, {"b", "c"}}},
    };
    for (const auto& c : cases) {
        const int argc = int(c.argv.size());
        // The host join and fromArguments must produce the same text. argv[0] is skipped, so
        // {"prog"} joins to "". An argument with a blank or tab is quoted from just after its
        // first '=', so "-a=x=y z" becomes -a="x=y z".
        EXPECT_EQ(Host::joinCommandLine(argc, c.argv.data()), c.joined);
        const String text = cCommandLine::fromArguments(argc, c.argv.data());
        EXPECT_EQ(text.toUtf8(), c.joined);
        cCommandLine line(text);
        EXPECT_EQ(optionsOf(line, kProbes), c.options) << c.joined;
    }
}

TEST(CommandLine, IsASingleton) {
    // Any log line written while quiet lives goes to dropLine.
    testsupport::ScopedLogHook quiet(&testsupport::dropLine);
    {
        auto first = std::make_unique<cCommandLine>(String("-loop"));
        // getInstance returns the live object while first exists, and returns null once first is
        // destroyed at the end of this block.
        EXPECT_EQ(cCommandLine::getInstance(), first.get());
        try {
            // Constructing while first is alive must throw Debug::Exception with that message. The
            // check after the catch shows that the failed construction left the existing instance
            // in place.
            cCommandLine second{String("-x")};
            ADD_FAILURE() << "a second command line was created";
        } catch (const Debug::Exception& e) {
            EXPECT_EQ(e.getMessage().toUtf8(), "Object already exists.");
        }
        EXPECT_TRUE(cCommandLine::getInstance()->hasOption(String("-loop")));
    }
    EXPECT_EQ(cCommandLine::getInstance(), nullptr);
}

}  // namespace
