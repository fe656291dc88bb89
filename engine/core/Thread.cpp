/*
 * A heap StartBlock carries the delegate, argument, owning cThread and UTF-8 name to the new
 * thread. trampoline takes ownership of the block and the delegate, names the thread and runs the
 * delegate with the cThread's stop flag.
 */
#include "core/Thread.h"

#include <string>

#include "host/HostClock.h"
#include "host/HostThread.h"

struct cThread::StartBlock {
    StartDelegate* start;
    void* argument;
    cThread* thread;
    std::string name;  // UTF-8, for the system
};

cThread::cThread(StartDelegate* start, void* argument, const LMH::String& name) {
    // If std::thread's constructor throws, these owners delete both the delegate and the block;
    // only on success do they pass to trampoline.
    std::unique_ptr<StartDelegate> ownedStart(start);
    std::unique_ptr<StartBlock> block(new StartBlock{start, argument, this, name.toUtf8()});
    m_handle.reset(new std::thread(&cThread::trampoline, block.get()));
    // The new thread owns both now.
    block.release();
    ownedStart.release();
}

cThread::~cThread() { close(); }

void cThread::trampoline(StartBlock* block) {
    std::unique_ptr<StartBlock> owned(block);
    std::unique_ptr<StartDelegate> start(block->start);
    hostSetCurrentThreadName(block->name.c_str());
    // The flag lives in the cThread, so the delegate runs against it until it returns, and close
    // in the destructor waits for that.
    if (start) start->invoke(block->argument, &block->thread->m_stopRequest);
}

void cThread::requestStop() { __atomic_store_n(&m_stopRequest, true, __ATOMIC_RELEASE); }

void cThread::join() {
    if (m_handle && m_handle->joinable()) m_handle->join();
}

void cThread::close() {
    if (!m_handle) return;
    if (m_handle->joinable()) {
        // Stop is requested before joining so that a polling delegate can return; otherwise join
        // would wait on a loop that never ends.
        requestStop();
        m_handle->join();
    }
    m_handle.reset();
}

void cThread::sleep(u32 milliseconds) { hostSleepMs(milliseconds); }
