/*
 * Checks how worker threads hand calls to the main thread, and what the main thread serves while
 * it waits for them. Synchronize holds the worker until its call has run, Queue does not, and
 * WaitFor serves both kinds of call, so waiting for a worker that synchronises does not lock up.
 * The lambdas capture locals by reference, so every worker is waited for before its test ends.
 */
#include "toolkit/threads.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using TThreadsTest = TWindowTest;

TEST_F(TThreadsTest, SynchronisedCallsRunOnTheMainThreadAlsoInsideAModalLoop) {
    ShowForm();
    auto dialog = CreateForm<TForm>(Form.get());
    std::vector<DWORD> ranOn;
    TThread worker([&](TThread&) {
        for (int i = 0; i < 3; ++i) {
            Synchronize([&] { ranOn.push_back(GetCurrentThreadId()); });
        }
        Synchronize([&] { dialog->SetModalResult(TModalResult::Ok); });
    });
    // Started once the dialog shows, so that the calls arrive during ShowModal; the worker's last
    // call ends that loop.
    dialog->OnShow = [&](TControl&) { worker.Start(); };
    EXPECT_EQ(dialog->ShowModal(), TModalResult::Ok);
    worker.WaitFor();
    EXPECT_EQ(ranOn, std::vector<DWORD>(3, GetCurrentThreadId()));
}

TEST_F(TThreadsTest, TheWaitServesCallsAndSentMessagesButNoPostedOnes) {
    ShowForm();
    int posted = 0;
    int sent = 0;
    // Counts the two messages and claims them by returning true.
    const int hook = Application().AddMessageHook([&](UINT message, WPARAM, LPARAM, LRESULT&) {
        posted += message == WM_APP + 40 ? 1 : 0;
        sent += message == WM_APP + 41 ? 1 : 0;
        return message == WM_APP + 40 || message == WM_APP + 41;
    });
    std::vector<int> calls;
    TThread worker([&](TThread&) {
        PostMessageW(Application().Handle(), WM_APP + 40, 0, 0);
        // Blocks the worker until the main thread, by then inside WaitFor, has handled the
        // message. The message posted before it must stay in the queue until PumpUntil fetches it.
        SendMessageW(Application().Handle(), WM_APP + 41, 0, 0);
        for (int i = 0; i < 5; ++i) {
            Synchronize([&, i] { calls.push_back(i); });
        }
        // A failure inside the call comes back to the worker.
        try {
            Synchronize([] { throw std::runtime_error("refused"); });
        } catch (const std::runtime_error&) {
            Synchronize([&] { calls.push_back(-1); });
        }
    });
    worker.Start();
    worker.WaitFor();
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 2, 3, 4, -1}));
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(posted, 0);
    PumpUntil([&] { return posted == 1; });
    EXPECT_EQ(posted, 1);
    Application().RemoveMessageHook(hook);

    // An exception that leaves the thread's function is kept in FatalException, and OnTerminate
    // still runs.
    TThread failing([](TThread&) { throw std::logic_error("broken"); });
    bool terminated = false;
    failing.OnTerminate = [&](TThread&) { terminated = true; };
    failing.Start();
    failing.WaitFor();
    EXPECT_TRUE(terminated);
    EXPECT_EQ(TApplication::ExceptionText(failing.FatalException()), L"broken");
    // The handle of the running process is not signalled, so the wait must run out after 10 ms.
    EXPECT_EQ(WaitServingCalls(GetCurrentProcess(), 10), static_cast<DWORD>(WAIT_TIMEOUT));
}

TEST_F(TThreadsTest, QueuedCallsDoNotHoldTheWorkerAndKeepTheirPlaceBeforeSynchronisedOnes) {
    ShowForm();
    std::vector<std::wstring> errors;
    const auto oldHandler = Application().OnException;
    Application().OnException = [&](std::exception_ptr error) { errors.push_back(TApplication::ExceptionText(error)); };
    std::vector<int> calls;
    const TKernelHandle queued(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    TThread worker([&](TThread&) {
        for (int i = 0; i < 3; ++i) {
            Queue([&, i] { calls.push_back(i); });
        }
        // No worker waits for this call, so its exception goes to the application's OnException,
        // and the calls after it still run.
        Queue([] { throw std::runtime_error("queued failure"); });
        SetEvent(queued.Get());
        // The -1 marks where the waiting call ran: after the three queued ones.
        Synchronize([&] { calls.push_back(-1); });
    });
    worker.Start();
    // The main thread serves no call while it waits here, so only calls that do not wait let the worker get on.
    EXPECT_EQ(WaitForSingleObject(queued.Get(), 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_TRUE(calls.empty());
    worker.WaitFor();
    // The handler refers to a local of this test, so it must not stay in place.
    Application().OnException = oldHandler;
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 2, -1}));
    EXPECT_EQ(errors, std::vector<std::wstring>{L"queued failure"});
}

} // namespace
