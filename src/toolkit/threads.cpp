#include "toolkit/threads.h"

#include "toolkit/application.h"

#include <stdexcept>

void Synchronize(std::function<void()> call) {
    TApplication& application = Application();
    if (GetCurrentThreadId() == application.MainThreadId()) {
        call();
        return;
    }
    TSyncCall sync{std::move(call), nullptr, TKernelHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr))};
    application.QueueSynchronizedCall(sync);
    WaitForSingleObject(sync.Done.Get(), INFINITE);
    if (sync.Error) {
        std::rethrow_exception(sync.Error);
    }
}

void Queue(std::function<void()> call) {
    TApplication& application = Application();
    if (GetCurrentThreadId() == application.MainThreadId()) {
        call();
        return;
    }
    // Without an event of its own the call belongs to the queue, which frees it once it has run.
    application.QueueSynchronizedCall(*new TSyncCall{std::move(call), nullptr, {}});
}

DWORD WaitServingCalls(HANDLE object, DWORD timeoutMs) {
    TApplication& application = Application();
    const HANDLE handles[] = {object, application.SynchronizeEvent()};
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    for (;;) {
        DWORD left = INFINITE;
        if (timeoutMs != INFINITE) {
            const ULONGLONG now = GetTickCount64();
            left = now >= end ? 0 : static_cast<DWORD>(end - now);
        }
        const DWORD result = MsgWaitForMultipleObjects(2, handles, FALSE, left, QS_SENDMESSAGE);
        if (result == WAIT_OBJECT_0) {
            return WAIT_OBJECT_0;
        }
        if (result == WAIT_OBJECT_0 + 1) {
            application.RunSynchronizedCalls();
        } else if (result == WAIT_OBJECT_0 + 2) {
            // Peeking delivers the messages that other threads sent, and takes nothing from the queue.
            MSG message{};
            PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        } else if (result == WAIT_TIMEOUT) {
            return WAIT_TIMEOUT;
        } else {
            throw std::runtime_error("Waiting for a thread failed");
        }
    }
}

TThread::TThread(std::function<void(TThread&)> body) : body_(std::move(body)) {
    handle_ = TKernelHandle(CreateThread(nullptr, 0, Run, this, CREATE_SUSPENDED, nullptr));
    if (!handle_) {
        throw std::runtime_error("The system refused to start a thread");
    }
}

TThread::~TThread() {
    if (!started_) {
        // A thread that never ran still holds its stack; letting it run an empty body ends it cleanly.
        body_ = nullptr;
        Start();
    }
    Terminate();
    WaitFor();
}

void TThread::Start() {
    if (!std::exchange(started_, true)) {
        ResumeThread(handle_.Get());
    }
}

void TThread::WaitFor() {
    if (!started_) {
        return;
    }
    if (GetCurrentThreadId() == Application().MainThreadId()) {
        WaitServingCalls(handle_.Get());
    } else {
        WaitForSingleObject(handle_.Get(), INFINITE);
    }
}

DWORD WINAPI TThread::Run(void* self) {
    auto& thread = *static_cast<TThread*>(self);
    if (thread.body_) {
        try {
            thread.body_(thread);
        } catch (...) {
            thread.error_ = std::current_exception();
        }
        if (thread.OnTerminate) {
            try {
                Synchronize([&] { thread.OnTerminate(thread); });
            } catch (...) {
            }
        }
    }
    thread.finished_ = true;
    return 0;
}
