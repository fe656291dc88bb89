#include "ui/UIPasses.h"

#include <cstddef>
#include <iterator>
#include <new>
#include <set>
#include <utility>
#include <vector>

namespace UI {
namespace {

// Ascending stored depth; equal depths in creation order, which stays put while neither
// control is re-filed.
struct DrawOrder {
    bool operator()(const cControl* a, const cControl* b) const {
        if (a->getStoredAbsoluteDeep() != b->getStoredAbsoluteDeep())
            return a->getStoredAbsoluteDeep() < b->getStoredAbsoluteDeep();
        return a->getDrawSerial() < b->getDrawSerial();
    }
};

// Keeps the set's freed nodes for reuse (main thread only): showing and hiding controls (a blinking
// cursor, the glyphs of a text being typed) allocates nothing once the set has been as large.
template <class T>
struct RecyclingAllocator {
    typedef T value_type;
    RecyclingAllocator() = default;
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>&) {}
    T* allocate(std::size_t n) {
        void*& head = freeList();
        if (n == 1 && head) {
            void* node = head;
            head = *static_cast<void**>(node);
            return static_cast<T*>(node);
        }
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) {
        if (n == 1 && sizeof(T) >= sizeof(void*)) {
            *reinterpret_cast<void**>(p) = freeList();
            freeList() = p;
            return;
        }
        ::operator delete(p);
    }
    static void*& freeList() {
        static void* head = nullptr;
        return head;
    }
    template <class U>
    bool operator==(const RecyclingAllocator<U>&) const {
        return true;
    }
    template <class U>
    bool operator!=(const RecyclingAllocator<U>&) const {
        return false;
    }
};

enum eReleaseState : u8 { NOT_QUEUED = 0, PENDING = 1, LATE = 2, DOOMED = 3 };

cControl* s_root = nullptr;
std::set<cControl*, DrawOrder, RecyclingAllocator<cControl*>> s_drawSet;
// In request order; one entry per control.
std::vector<std::pair<cControl*, cControl*>> s_pendingMoves;
std::vector<cControl*> s_pending;
std::vector<cControl*> s_late;
// In collection order: every control after its descendants.
std::vector<cControl*> s_doomed;
bool s_flushing = false;
bool s_drawing = false;
// Events raised during the draw pass; a control forgotten by the flush is null here.
std::vector<std::pair<cControl*, cEvent*>> s_deferredEvents;

void fireDeferredEvents() {
    // By index: a handler may release a control whose event waits further on.
    for (std::size_t i = 0; i < s_deferredEvents.size(); ++i) {
        cControl* control = s_deferredEvents[i].first;
        if (control && !control->isReleased()) s_deferredEvents[i].second->fire();
    }
    s_deferredEvents.clear();
}

}  // namespace

// The release and move bookkeeping that needs the controls' private links.
class PassState {
public:
    static void queue(cControl* control) {
        if (control->m_releaseState == DOOMED) return;  // on its way out already
        if (control->m_releaseState == NOT_QUEUED) {
            if (s_flushing) {
                control->m_releaseState = LATE;
                s_late.push_back(control);
            } else {
                control->m_releaseState = PENDING;
                s_pending.push_back(control);
            }
        }
        if (!control->isReleased()) control->release();
        releaseDescendants(control);
    }

    static void flush() {
        if (s_flushing) return;
        s_flushing = true;
        do {
            for (cControl* control : s_late) {
                if (control->m_releaseState != LATE) continue;
                control->m_releaseState = PENDING;
                s_pending.push_back(control);
            }
            s_late.clear();
            for (std::size_t i = 0; i < s_pending.size(); ++i) {
                cControl* control = s_pending[i];
                if (control->m_parent) control->m_parent->removeChild(control);
                collect(control);
            }
            s_pending.clear();
        } while (!s_late.empty());
        // Parents before their children, so a destructor may still look at its parts; every
        // doomed control is detached already, so nothing reaches a deleted one through the tree.
        for (std::size_t i = s_doomed.size(); i-- > 0;) delete s_doomed[i];
        s_doomed.clear();
        s_flushing = false;
    }

    static void move(cControl* control, cControl* parent) {
        control->m_parent = parent;
    }

private:
    static void releaseDescendants(cControl* control) {
        for (std::size_t i = 0; i < control->m_children.size(); ++i) {
            cControl* child = control->m_children[i];
            if (!child->isReleased()) child->release();
            releaseDescendants(child);
        }
    }

    static void collect(cControl* control) {
        // A control moved in under a released parent was never released itself: switch it off
        // now, so no deleted control stays in the draw set or in the input service's lists.
        if (!control->isReleased()) control->release();
        for (std::size_t i = 0; i < control->m_children.size(); ++i) collect(control->m_children[i]);
        control->m_children.clear();
        control->m_parent = nullptr;
        if (control->m_releaseState == DOOMED) return;
        control->m_releaseState = DOOMED;
        s_doomed.push_back(control);
        forgetMoves(control);
        forgetEvents(control);
    }

    static void forgetEvents(cControl* control) {
        for (std::pair<cControl*, cEvent*>& deferred : s_deferredEvents)
            if (deferred.first == control) deferred.first = nullptr;
    }

    static void forgetMoves(cControl* control) {
        if (s_pendingMoves.empty()) return;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < s_pendingMoves.size(); ++i) {
            if (s_pendingMoves[i].first != control && s_pendingMoves[i].second != control)
                s_pendingMoves[kept++] = s_pendingMoves[i];
        }
        s_pendingMoves.resize(kept);
    }
};

void setRootControl(cControl* control) { s_root = control; }
cControl* getRootControl() { return s_root; }

void updateAll() {
    fireDeferredEvents();
    if (s_root) s_root->update();
    // Swapped out first: a move's callbacks may queue another one for the next frame.
    std::vector<std::pair<cControl*, cControl*>> moves;
    moves.swap(s_pendingMoves);
    for (const std::pair<cControl*, cControl*>& move : moves) {
        cControl* control = move.first;
        if (cControl* old = control->getParent()) old->removeChild(control);
        move.second->addChild(control);
        // The link follows the move, so a later release detaches the control from its new parent.
        PassState::move(control, move.second);
    }
    flushPendingReleases();
}

void drawAll() {
    struct sDrawing {
        sDrawing() { s_drawing = true; }
        ~sDrawing() { s_drawing = false; }
    } drawing;
    for (auto it = s_drawSet.begin(); it != s_drawSet.end();) {
        // Taken before the draw: the control may leave the set while it draws.
        cControl* control = *it;
        ++it;
        control->updateTransform();
        control->draw();
    }
}

void fireOutsideDraw(cControl* control, cEvent& event) {
    if (s_drawing) {
        s_deferredEvents.emplace_back(control, &event);
    } else {
        event.fire();
    }
}

void cControl::moveToParent(cControl* control, cControl* newParent) {
    if (!control || !newParent) return;
    for (std::pair<cControl*, cControl*>& move : s_pendingMoves) {
        if (move.first == control) {
            move.second = newParent;
            return;
        }
    }
    s_pendingMoves.emplace_back(control, newParent);
}

void releaseControl(cControl* control) {
    if (control) queueRelease(control);
}

void queueRelease(cControl* control) { PassState::queue(control); }

void flushPendingReleases() { PassState::flush(); }

void fileInDrawSet(cControl* control, bool in) {
    if (control->m_inDrawSet == in) return;
    if (in) {
        s_drawSet.insert(control);
    } else {
        s_drawSet.erase(control);
    }
    control->m_inDrawSet = in;
}

std::size_t getDrawSetSize() { return s_drawSet.size(); }

cControl* getDrawSetEntry(std::size_t index) {
    if (index >= s_drawSet.size()) return nullptr;
    auto it = s_drawSet.begin();
    std::advance(it, static_cast<std::ptrdiff_t>(index));
    return *it;
}

std::size_t getPendingMoveCount() { return s_pendingMoves.size(); }
std::size_t getPendingReleaseCount() { return s_pending.size() + s_late.size(); }

}  // namespace UI
