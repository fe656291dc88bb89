/*
 * Tests delegates and events. It covers calling every subscribed handler in order, how
 * subscribing, removing or clearing during a firing affects the current and the next firing,
 * deletion of delegates by the event, passing of arguments, and delegate equality. Listener
 * appends its name to a shared trace, so a firing's order reads back as a string such as "PQR".
 * Its optional action lets a handler act on the event in the middle of a firing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "core/Delegate.h"
#include "core/Event.h"
#include "core/String.h"

namespace {

// A handler that records its name in a shared trace and may then act on the event.
struct Listener {
    Listener(char name, std::string& trace) : name(name), trace(trace) {}
    void onFire() {
        trace += name;
        if (action) action();
    }
    void onOther() {}
    char name;
    std::string& trace;
    std::function<void()> action;
};

// Lets the equality test pass a pointer to a derived object together with a base-class member
// function.
struct Derived : Listener {
    using Listener::Listener;
};

// Counts calls to staticHandler and is reset by the test that reads it.
int g_staticCalls = 0;
void staticHandler() { ++g_staticCalls; }
void otherStaticHandler() {}
int twice(int x) { return 2 * x; }

// Counts live delegates so ownership by the event is visible.
struct Counted : iDelegate0<void> {
    // Number of Counted objects alive, which the ownership test reads after subscribe, remove and
    // clear.
    static int live;
    Counted() { ++live; }
    ~Counted() override { --live; }
    void invoke() override {}
    // Equal only to itself, so removing with a freshly made Counted matches no subscribed
    // delegate.
    bool equals(const iDelegate0<void>& other) const override { return &other == this; }
};
int Counted::live = 0;

class EventFiring : public ::testing::Test {
public:  // the change table's actions reach in from outside
    // Declared before the listeners, which keep a reference to it, so it is constructed first.
    std::string trace;
    Listener p{'P', trace}, q{'Q', trace}, r{'R', trace}, s{'S', trace};
    cEvent event;

    void subscribePQR() {
        for (Listener* l : {&p, &q, &r}) event.subscribe(makeDelegate(l, &Listener::onFire));
    }
    // Clears the trace first, so the returned string shows this firing only.
    std::string fire() {
        trace.clear();
        event.fire();
        return trace;
    }
};

TEST_F(EventFiring, CallsEveryHandlerInSubscriptionOrder) {
    EXPECT_EQ(fire(), "");
    subscribePQR();
    EXPECT_EQ(fire(), "PQR");
    EXPECT_EQ(fire(), "PQR");
}

// Changes made by Q while the event fires, and the firing after it.
TEST_F(EventFiring, ChangesDuringFiring) {
    struct Case {
        const char* what;
        std::function<void(EventFiring&)> action;
        const char* during;
        const char* after;
    };
    // during is the trace of the firing in which Q acts, and after is the trace of the next
    // firing. A removed handler that has not yet been called is skipped at once, and clearing
    // stops the firing after Q. A handler added during a firing is not called in that firing and
    // is placed right after the running handler, giving "PQSR".
    const Case cases[] = {
        {"removes R, still waiting",
         [](EventFiring& f) { f.event.remove(makeDelegate(&f.r, &Listener::onFire)); }, "PQ", "PQ"},
        {"adds S, lands behind Q",
         [](EventFiring& f) { f.event.subscribe(makeDelegate(&f.s, &Listener::onFire)); }, "PQR", "PQSR"},
        {"removes P, already called",
         [](EventFiring& f) { f.event.remove(makeDelegate(&f.p, &Listener::onFire)); }, "PQR", "QR"},
        {"removes itself",
         [](EventFiring& f) { f.event.remove(makeDelegate(&f.q, &Listener::onFire)); }, "PQR", "PR"},
        {"clears the event", [](EventFiring& f) { f.event.clear(); }, "PQ", ""},
        {"adds S and removes it again",
         [](EventFiring& f) {
             f.event.subscribe(makeDelegate(&f.s, &Listener::onFire));
             f.event.remove(makeDelegate(&f.s, &Listener::onFire));
         },
         "PQR", "PQR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing first drops whatever the previous case left, such as S, so every case starts
        // from P, Q and R.
        event.clear();
        subscribePQR();
        // The lambda holds c by reference, and the action is reset before the second firing so
        // that only one firing changes the event.
        q.action = [this, &c] { c.action(*this); };
        EXPECT_EQ(fire(), c.during);
        q.action = nullptr;
        EXPECT_EQ(fire(), c.after);
    }
}

TEST_F(EventFiring, DuplicatesAreCalledTwiceAndRemovedOneAtATime) {
    event.subscribe(makeDelegate(&p, &Listener::onFire));
    event.subscribe(makeDelegate(&q, &Listener::onFire));
    event.subscribe(makeDelegate(&p, &Listener::onFire));
    EXPECT_EQ(fire(), "PQP");
    event.remove(makeDelegate(&p, &Listener::onFire));
    EXPECT_EQ(fire(), "QP");
    event.remove(makeDelegate(&r, &Listener::onFire));  // not subscribed: nothing happens
    // A null delegate is accepted by both subscribe and remove and changes nothing.
    event.subscribe(nullptr);
    event.remove(nullptr);
    EXPECT_EQ(fire(), "QP");
}

TEST_F(EventFiring, HandlerThatThrowsLeavesTheEventWhole) {
    subscribePQR();
    q.action = [] { throw std::runtime_error("handler failed"); };
    // The exception propagates out of fire. The next firing still gives "PQR", which shows all
    // three handlers were kept and the event can fire again.
    EXPECT_THROW(event.fire(), std::runtime_error);
    q.action = nullptr;
    EXPECT_EQ(fire(), "PQR");
}

// In debug builds the block must die with a message containing "own handlers". In release builds
// it runs normally, and the outer firing must complete.
TEST_F(EventFiring, FiringFromOwnHandlerAssertsInDebugBuilds) {
    subscribePQR();
    q.action = [this] { event.fire(); };
    // Release builds ignore the inner firing: the outer one completes.
    EXPECT_DEBUG_DEATH(
        {
            trace.clear();
            event.fire();
            EXPECT_EQ(trace, "PQR");
        },
        "own handlers");
}

TEST(EventOwnership, EventDeletesEveryDelegateAndEveryKey) {
    {
        cEvent event;
        event.subscribe(new Counted);
        event.subscribe(new Counted);
        event.remove(new Counted);  // matches nothing; the key is deleted anyway
        EXPECT_EQ(Counted::live, 2);

        // clear deletes the delegates it held, bringing the count to zero.
        event.clear();
        EXPECT_EQ(Counted::live, 0);
        event.subscribe(new Counted);
    }
    // The delegate still subscribed when the event went out of scope has been deleted as well.
    EXPECT_EQ(Counted::live, 0);
}

TEST(EventArguments, HandlersReceiveTheArguments) {
    struct Sink {
        LMH::String text;
        bool flag = false;
        int sum = 0;
        void onText(const LMH::String& t, bool f) {
            text = t;
            flag = f;
        }
        void onSix(int a, int b, int c, int d, int e, int f) { sum = a + b + c + d + e + f; }
    } sink;
    // The text argument is passed by reference through the event to the handler.
    cEvent2<const LMH::String&, bool> textEvent;
    textEvent.subscribe(makeDelegate(&sink, &Sink::onText));
    textEvent.fire(LMH::String("menu"), true);
    EXPECT_EQ(sink.text, LMH::String("menu"));
    EXPECT_TRUE(sink.flag);

    cEvent6<int, int, int, int, int, int> sixEvent;
    sixEvent.subscribe(makeDelegate(&sink, &Sink::onSix));
    sixEvent.fire(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(sink.sum, 21);
}

TEST(DelegateEquality, SameClassSameObjectSameFunction) {
    std::string trace;
    Listener a('A', trace), b('B', trace);
    Derived d('D', trace);
    typedef std::unique_ptr<iDelegate0<void>> Ptr;
    struct Case {
        const char* what;
        Ptr left, right;
        bool equal;
    };
    // Equality is checked in both directions, so it must be symmetric. The Derived case compares
    // equal because both delegates hold the same object and the same member.
    Case cases[] = {
        {"same object and member", Ptr(makeDelegate(&a, &Listener::onFire)),
         Ptr(new MethodDelegate0<Listener, void>(&a, &Listener::onFire)), true},
        {"other object", Ptr(makeDelegate(&a, &Listener::onFire)), Ptr(makeDelegate(&b, &Listener::onFire)),
         false},
        {"other member", Ptr(makeDelegate(&a, &Listener::onFire)), Ptr(makeDelegate(&a, &Listener::onOther)),
         false},
        {"derived object through the base's member", Ptr(makeDelegate(&d, &Listener::onFire)),
         Ptr(makeDelegate(static_cast<Listener*>(&d), &Listener::onFire)), true},
        {"method against static", Ptr(makeDelegate(&a, &Listener::onFire)), Ptr(makeDelegate(&staticHandler)),
         false},
        {"same static function", Ptr(makeDelegate(&staticHandler)),
         Ptr(new StaticDelegate0<void>(&staticHandler)), true},
        {"other static function", Ptr(makeDelegate(&staticHandler)), Ptr(makeDelegate(&otherStaticHandler)),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.left->equals(*c.right), c.equal);
        EXPECT_EQ(c.right->equals(*c.left), c.equal);
    }
}

TEST(DelegateInvoke, PassesArgumentsAndResult) {
    // A one-argument static delegate returns its function's result, here 2 * 21.
    StaticDelegate1<int, int> doubler(&twice);
    EXPECT_EQ(doubler.invoke(21), 42);

    struct Named {
        LMH::String name() { return LMH::String("cook"); }
    } named;
    std::unique_ptr<iDelegate0<LMH::String>> getter(makeDelegate(&named, &Named::name));
    EXPECT_EQ(getter->invoke(), LMH::String("cook"));

    g_staticCalls = 0;
    cEvent event;
    event.subscribe(makeDelegate(&staticHandler));
    event.fire();
    // A fresh delegate for the same function matches the subscribed one, so the second firing
    // calls nothing and the count stays 1.
    event.remove(makeDelegate(&staticHandler));
    event.fire();
    EXPECT_EQ(g_staticCalls, 1);
}

}  // namespace
