/*
 * Tests the Singleton base and the logging and error-report behaviour of Debug::Exception.
 * HookFixture captures log lines and clears the reporter factory for each test, so exceptions only
 * log unless a test installs a factory. A Singleton lets one instance exist at a time and throws
 * "Object already exists." on a second one. Each Debug::Exception writes a header line and its
 * message, either to the "game" log or to standard error. A factory can attach one shared reporter
 * to each exception, and the reporter being a Singleton is what limits it to one live report.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Exception.h"
#include "core/LogHook.h"
#include "core/Singleton.h"

namespace {

using testsupport::LoggedLine;
using testsupport::loggedLines;

// Installs a capturing log hook and no reporter factory; restores both afterwards.
class HookFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedFactory = Debug::getErrorReporterFactory();
        Debug::setErrorReporterFactory(nullptr);
    }
    // Restores whatever factory was installed before SetUp, so later tests see the original.
    void TearDown() override { Debug::setErrorReporterFactory(m_savedFactory); }
    static std::vector<LoggedLine> errorLines(std::initializer_list<const char*> texts) {
        std::vector<LoggedLine> lines;
        for (const char* t : texts) lines.push_back({"game", LEVEL_ERROR, t});
        return lines;
    }

private:
    // A member, so capture starts before SetUp and ends after TearDown, covering every exception
    // the test builds.
    testsupport::ScopedLogHook m_capture{&testsupport::captureLine};
    Debug::ErrorReporterFactory m_savedFactory = nullptr;
};

// --- Singleton -------------------------------------------------------------------------------

struct Service : Singleton<Service> {
    int value = 7;
};

// The slot must hold the derived object's address also when the base is not the first one.
struct Polymorphic {
    virtual ~Polymorphic() {}
    int padding[3] = {};
};
// Polymorphic comes first and has a vtable, so the Singleton subobject does not start at the
// object's address; the slot must still point at the whole object.
struct LaterBase : Polymorphic, Singleton<LaterBase> {
    int value = 9;
};

using SingletonTest = HookFixture;

TEST_F(SingletonTest, SecondInstanceThrowsAndTheSlotCanBeRefilled) {
    EXPECT_EQ(Service::getInstance(), nullptr);
    {
        Service first;
        EXPECT_EQ(Service::getInstance(), &first);
        try {
            // The failed constructor throws before the slot changes, so the first instance is
            // still registered afterwards.
            Service second;
            ADD_FAILURE() << "a second instance was built";
        } catch (const Debug::Exception& e) {
            EXPECT_EQ(e.getMessage(), LMH::String("Object already exists."));
        }
        EXPECT_EQ(Service::getInstance(), &first);
    }
    // Destroying the only instance empties the slot, so a new instance can be made afterwards
    // without throwing.
    EXPECT_EQ(Service::getInstance(), nullptr);
    auto again = std::make_unique<Service>();
    EXPECT_EQ(Service::getInstance(), again.get());
    EXPECT_EQ(Service::getInstance()->value, 7);
}

TEST_F(SingletonTest, SlotPointsAtTheWholeObject) {
    LaterBase instance;
    ASSERT_EQ(LaterBase::getInstance(), &instance);
    EXPECT_EQ(LaterBase::getInstance()->value, 9);
}

// --- Exception logging -----------------------------------------------------------------------

using ExceptionLog = HookFixture;

TEST_F(ExceptionLog, WritesTwoErrorLinesToGame) {
    // The message is built from UTF-8 and must be written to the log unchanged.
    Debug::Exception e(LMH::String::fromUtf8("Can't open file 'caf\xC3\xA9.ini'."));
    EXPECT_EQ(loggedLines(), errorLines({"Game has thrown an error:", "Can't open file 'caf\xC3\xA9.ini'."}));
    EXPECT_EQ(e.getReporter(), nullptr);
}

// Without a log (or with one that fails) the lines go to standard error.
TEST_F(ExceptionLog, FallsBackToStandardError) {
    struct Case {
        const char* what;
        Debug::LogLineHook hook;
    };
    const Case cases[] = {
        {"no hook", nullptr},
        {"hook throws", [](const char*, eLogLevel, const LMH::String&) { throw std::runtime_error("disk full"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the fixture's capturing hook for this case, so the lines can only reach
        // standard error.
        Debug::setLogHook(c.hook);
        testing::internal::CaptureStderr();
        { Debug::Exception e("Duplicate file"); }
        // Each line ends with a newline; the header comes first, then the message.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Game has thrown an error:\nDuplicate file\n");
    }
}

// A log that throws the engine's exception itself (its file can't be opened) must not loop.
TEST_F(ExceptionLog, LogThatThrowsAnExceptionDoesNotRecurse) {
    // This hook throws a new Debug::Exception, which itself tries to log through the same hook.
    Debug::setLogHook([](const char*, eLogLevel, const LMH::String&) {
        throw Debug::Exception("Can't open 'user:game.log'");
    });
    testing::internal::CaptureStderr();
    { Debug::Exception e("outer"); }
    // The inner exception's lines come first because it is thrown while the outer one is being
    // logged. Each exception appears once, which shows the nested logging ended instead of
    // recursing.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Game has thrown an error:\nCan't open 'user:game.log'\n"
              "Game has thrown an error:\nouter\n");
}

// --- Exception and its reporter --------------------------------------------------------------

// Stands in for the crash-report module's reporter: one current report, a second one throws.
struct FakeReporter : Singleton<FakeReporter> {
    explicit FakeReporter(const LMH::String& message) : message(message) {}
    LMH::String message;
};

// Watches the last reporter's lifetime without keeping it alive, so tests can see when every owner
// is gone.
std::weak_ptr<FakeReporter> g_lastReporter;

// Being a Singleton, a FakeReporter cannot be built while another is alive. The aliasing
// constructor keeps ownership of the FakeReporter but stores a pointer of the ErrorReporter type,
// so dropping the last copy deletes the real object.
std::shared_ptr<Debug::ErrorReporter> makeFakeReporter(const Debug::Exception& e) {
    auto fake = std::make_shared<FakeReporter>(e.getMessage());
    g_lastReporter = fake;
    // The exception holds it as the opaque reporter type; only the owner's deleter runs.
    return std::shared_ptr<Debug::ErrorReporter>(fake, reinterpret_cast<Debug::ErrorReporter*>(fake.get()));
}

class ExceptionReporter : public HookFixture {
protected:
    void SetUp() override {
        HookFixture::SetUp();
        Debug::setErrorReporterFactory(&makeFakeReporter);
    }
};

TEST_F(ExceptionReporter, CopiesShareOneReporterUntilTheLastGoes) {
    {
        std::unique_ptr<Debug::Exception> original(new Debug::Exception("fatal"));
        ASSERT_NE(original->getReporter(), nullptr);
        EXPECT_EQ(FakeReporter::getInstance()->message, LMH::String("fatal"));

        Debug::Exception copy(*original);
        // The factory's FakeReporter constructor throws because "fatal" still holds the current
        // report; the exception is kept, but without a reporter.
        Debug::Exception assigned("other");  // gets no report: one is current
        EXPECT_EQ(assigned.getReporter(), nullptr);
        // Assignment takes over the copy's reporter, so "assigned" ends up sharing the one from
        // "fatal".
        assigned = copy;
        original.reset();
        EXPECT_EQ(copy.getReporter(), assigned.getReporter());
        EXPECT_FALSE(g_lastReporter.expired());
    }
    // Once copy and assigned are gone, no owner is left, so the reporter is freed and its
    // Singleton slot is empty.
    EXPECT_TRUE(g_lastReporter.expired());
    EXPECT_EQ(FakeReporter::getInstance(), nullptr);
}

// The second report's "Object already exists." is itself an exception raised inside the
// first one's construction path; it must end there.
TEST_F(ExceptionReporter, SecondExceptionWhileTheFirstIsAliveDoesNotRecurse) {
    try {
        throw Debug::Exception("first");
    } catch (const Debug::Exception& first) {
        EXPECT_NE(first.getReporter(), nullptr);
        try {
            throw Debug::Exception("second");
        } catch (const Debug::Exception& second) {
            EXPECT_EQ(second.getReporter(), nullptr);
            EXPECT_EQ(second.getMessage(), LMH::String("second"));
        }
        EXPECT_EQ(FakeReporter::getInstance()->message, LMH::String("first"));
    }
    EXPECT_EQ(FakeReporter::getInstance(), nullptr);
    // Each exception logs its two lines before the reporter is created. The "Object already
    // exists." lines come from the second FakeReporter failing, so they appear after "second".
    EXPECT_EQ(loggedLines(), errorLines({"Game has thrown an error:", "first", "Game has thrown an error:", "second",
                                         "Game has thrown an error:", "Object already exists."}));
}

TEST_F(ExceptionReporter, FactoryFailureLeavesNoReport) {
    Debug::setErrorReporterFactory(
        [](const Debug::Exception&) -> std::shared_ptr<Debug::ErrorReporter> { throw std::bad_alloc(); });
    Debug::Exception e("out of memory");
    EXPECT_EQ(e.getReporter(), nullptr);
    // Only the exception's own two lines: the bad_alloc from the factory adds no log lines and is
    // not passed on to the caller.
    EXPECT_EQ(loggedLines().size(), 2u);
}

}  // namespace
