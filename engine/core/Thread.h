#pragma once
// A worker thread that runs a delegate. The delegate gets the argument given here and a
// pointer to the stop request, which it polls (with isStopRequested) until it is set.
#include <memory>
#include <thread>

#include "core/Delegate.h"
#include "core/String.h"
#include "core/Types.h"

class cThread {
public:
    typedef iDelegate2<void, void*, bool*> StartDelegate;

    // Starts the thread at once; the thread takes ownership of start and deletes it when the
    // function returns. The name is given to the system (cut to its limit).
    cThread(StartDelegate* start, void* argument, const LMH::String& name);
    // A thread not yet joined is asked to stop and waited for: it reads our stop request.
    ~cThread();
    cThread(const cThread&) = delete;
    cThread& operator=(const cThread&) = delete;

    // Sets the stop request that the thread's function polls.
    void requestStop();
    // Waits without time-out for the thread's function to return.
    void join();
    // Lets go of the thread; one still running is asked to stop and waited for first.
    void close();

    // Reads a stop request handed to a thread's function.
    static bool isStopRequested(const bool* stopRequest) {
        return __atomic_load_n(stopRequest, __ATOMIC_ACQUIRE);
    }
    // Sleeps the calling thread.
    static void sleep(u32 milliseconds);

private:
    struct StartBlock;
    static void trampoline(StartBlock* block);

    bool m_stopRequest = false;
    std::unique_ptr<std::thread> m_handle;
};
