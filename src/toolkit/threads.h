#pragma once

#include <windows.h>

#include "core/win/handle.h"

#include <atomic>
#include <exception>
#include <functional>

// Runs a call on the main thread and waits for it there; from the main thread it simply runs. The call is served by
// every message loop, modal ones too, and by WaitServingCalls. What it throws is thrown again here.
void Synchronize(std::function<void()> call);

// Hands a call to the main thread and goes on without waiting for it; from the main thread it simply runs. It keeps
// its place among the synchronised calls, so a later Synchronize returns only after it has run. What it throws goes
// to the application's handler.
void Queue(std::function<void()> call);

// Waits on the main thread for an object, running synchronised calls and messages sent from other threads, but
// taking no posted message and so no input. Returns WAIT_OBJECT_0 or WAIT_TIMEOUT.
DWORD WaitServingCalls(HANDLE object, DWORD timeoutMs = INFINITE);

// A worker thread that runs its body once. It is made suspended; its owner starts it, may ask it to stop and must
// keep it until it has ended (the destructor asks it to stop and waits).
class TThread {
public:
    explicit TThread(std::function<void(TThread& self)> body);
    ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    void Start();
    // Asks the body to stop; the body looks at Terminated.
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    bool Finished() const { return finished_; }
    // On the main thread this serves synchronised calls meanwhile.
    void WaitFor();
    HANDLE Handle() const { return handle_.Get(); }
    // What escaped the body, kept for the owner.
    std::exception_ptr FatalException() const { return error_; }
    // Runs on the main thread, synchronised, after the body.
    std::function<void(TThread& sender)> OnTerminate;

private:
    static DWORD WINAPI Run(void* self);

    std::function<void(TThread&)> body_;
    TKernelHandle handle_;
    std::atomic<bool> terminated_ = false;
    std::atomic<bool> finished_ = false;
    bool started_ = false;
    std::exception_ptr error_;
};
