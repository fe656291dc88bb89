#pragma once
// An ordered list of handlers fired together. The event owns every delegate in it.
//
// Handlers may subscribe and unsubscribe (themselves included) while the event fires: every
// handler present when a firing starts is called once, in subscription order; a handler
// subscribed during the firing is not called in it and lands right behind the running one;
// a handler removed before its turn is not called.
//
// Firing an event again from inside one of its own handlers has no sound result under this
// discipline (the outer firing would skip its waiting handlers). It asserts in debug builds;
// in release builds the inner firing does nothing.
//
// Not locked: subscribe, remove and fire on one thread at a time.
#include <cassert>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "core/Delegate.h"

template <class... A>
class cEventOf {
public:
    typedef iDelegate<void, A...> Delegate;

    cEventOf() = default;
    ~cEventOf() { clear(); }
    cEventOf(const cEventOf&) = delete;
    cEventOf& operator=(const cEventOf&) = delete;

    // Takes ownership of a newly created delegate and appends it; null is ignored. The same
    // binding subscribed twice is called twice.
    void subscribe(Delegate* handler) {
        if (!handler) return;
        std::unique_ptr<Delegate> owned(handler);
        m_handlers.push_back(handler);
        owned.release();
    }

    // Removes the first delegate equal to the key: from the handlers first, else from those
    // still waiting in a firing under way. The key is newly created and always deleted; a key
    // that matches nothing is not an error. True when a delegate was removed.
    bool remove(Delegate* key) {
        if (!key) return false;
        std::unique_ptr<Delegate> owned(key);
        for (std::size_t i = 0; i < m_handlers.size(); ++i) {
            if (key->equals(*m_handlers[i])) {
                Delegate* found = m_handlers[i];
                m_handlers.erase(m_handlers.begin() + static_cast<std::ptrdiff_t>(i));
                delete found;
                return true;
            }
        }
        for (std::size_t i = m_next; i < m_work.size(); ++i) {
            if (key->equals(*m_work[i])) {
                Delegate* found = m_work[i];
                m_work.erase(m_work.begin() + static_cast<std::ptrdiff_t>(i));
                delete found;
                return true;
            }
        }
        return false;
    }

    // Calls every handler once in subscription order. No allocation once both lists have
    // grown to the number of handlers.
    void fire(A... args) {
        if (m_handlers.empty()) return;
        assert(!m_firing && "an event fired from one of its own handlers");
        if (m_firing) return;

        FiringScope scope(*this);
        m_handlers.swap(m_work);  // the work list was empty: not firing
        m_handlers.reserve(m_work.size());
        m_next = 0;
        while (m_next < m_work.size()) {
            Delegate* handler = m_work[m_next++];
            m_handlers.push_back(handler);
            // The handler may delete its own delegate through remove: don't touch it after.
            handler->invoke(args...);
        }
    }

    // True when no handler is subscribed (counting those still waiting in a firing under way).
    bool empty() const { return m_handlers.empty() && m_next >= m_work.size(); }

    // Deletes every delegate of both lists.
    void clear() {
        for (Delegate* handler : m_handlers) delete handler;
        m_handlers.clear();
        for (std::size_t i = m_next; i < m_work.size(); ++i) delete m_work[i];
        m_work.clear();
        m_next = 0;
    }

private:
    // Ends a firing, also when a handler throws: handlers not yet called go back behind the
    // others so the event stays whole.
    class FiringScope {
    public:
        explicit FiringScope(cEventOf& event) : m_event(event) { m_event.m_firing = true; }
        ~FiringScope() {
            for (std::size_t i = m_event.m_next; i < m_event.m_work.size(); ++i)
                m_event.m_handlers.push_back(m_event.m_work[i]);
            m_event.m_work.clear();
            m_event.m_next = 0;
            m_event.m_firing = false;
        }

    private:
        cEventOf& m_event;
    };

    std::vector<Delegate*> m_work;      // handlers still to be called; empty when idle
    std::vector<Delegate*> m_handlers;  // handlers in subscription order
    std::size_t m_next = 0;             // first entry of the work list not yet taken
    bool m_firing = false;
};

// Events by number of arguments; the one without arguments is the common one.
typedef cEventOf<> cEvent;
template <class A1>
using cEvent1 = cEventOf<A1>;
template <class A1, class A2>
using cEvent2 = cEventOf<A1, A2>;
template <class A1, class A2, class A3, class A4>
using cEvent4 = cEventOf<A1, A2, A3, A4>;
template <class A1, class A2, class A3, class A4, class A5, class A6>
using cEvent6 = cEventOf<A1, A2, A3, A4, A5, A6>;
