/*
 * Runs a progress window with a real worker thread and checks what the user sees, what the caller
 * gets back and what is left afterwards. A job's items run on the worker, while its question and
 * its summary run on the main thread, which stays inside the modal RunWithProgress call. Item code
 * that looks at the window goes through Synchronize. The outcome is compared after that call has
 * returned or thrown, when the worker has ended and the recorded values no longer change.
 */
#include <windows.h>

#include "toolkit/button.h"
#include "toolkit/label.h"
#include "toolkit/progress_bar.h"
#include "toolkit/threads.h"
#include "toolkit/window_fixture.h"
#include "ui/progress_window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A thread that has ended, or is already gone.
bool ThreadEnded(DWORD id) {
    const HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, id);
    if (thread == nullptr) {
        return true;
    }
    const bool ended = WaitForSingleObject(thread, 0) == WAIT_OBJECT_0;
    CloseHandle(thread);
    return ended;
}

// Waits on the worker for something that the main thread does.
bool WorkerWaitsFor(const std::function<bool()>& condition) {
    // Call this on the worker only: the condition runs on the main thread, so it may read plain
    // variables that belong there. The sleep between tries leaves the main thread time for the
    // messages that make the condition true. After 5000 tries, some five seconds or more, it gives
    // up.
    for (int tries = 0; tries < 5000; ++tries) {
        bool met = false;
        Synchronize([&] { met = condition(); });
        if (met) {
            return true;
        }
        Sleep(1);
    }
    return false;
}

class TProgressWindowTest : public TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        ShowForm();
        MainThread = GetCurrentThreadId();
        Window = CreateForm<TPbWindow>(Form.get());
    }

    void TearDown() override {
        // The window goes before its owner, the form. Errors is read last, so that errors raised
        // during the teardown count too.
        Window.reset();
        TWindowTest::TearDown();
        EXPECT_TRUE(Errors.empty());
    }

    // A job that notes what ran where; `work` adds to each item.
    TPbJob Job(std::size_t count, std::function<void(std::size_t, TPbThread&)> work = nullptr) {
        TPbJob job;
        job.Count = count;
        // `work` is captured by copy because the job outlives this function's parameters. The item
        // is noted before `work` runs, so an item that throws still appears in Ran.
        job.OnItem = [this, work](std::size_t item, TPbThread& worker) {
            WorkerThread = GetCurrentThreadId();
            Ran.push_back(item);
            if (work) {
                work(item, worker);
            }
        };
        job.OnName = [](std::size_t item) { return L"item " + std::to_wstring(item); };
        job.OnFinish = [this](const TPbResult&, HWND window) {
            ++Finished;
            FinishedOnMain = GetCurrentThreadId() == MainThread && window == Window->Handle();
        };
        return job;
    }

    // The window has closed and its worker has ended.
    void ExpectClosedAndJoined() const {
        EXPECT_FALSE(Window->Visible());
        EXPECT_EQ(Window->Worker(), nullptr);
        // Zero means that no item has run yet, as after an empty run, so there is no thread to
        // look for.
        if (WorkerThread != 0) {
            EXPECT_TRUE(ThreadEnded(WorkerThread));
        }
    }

    // Esc presses the Cancel button; typed from the worker, which serves no messages.
    void PressCancel() {
        TypeKeys({VK_ESCAPE});
        // Waiting here keeps the current item running until the request has been noted; otherwise
        // the item could end first and the question would come one item later.
        ASSERT_TRUE(WorkerWaitsFor([&] { return Window->Worker()->CancelRequested.load(); }));
    }

    TFormPtr<TPbWindow> Window;
    std::vector<std::size_t> Ran;
    DWORD MainThread = 0;
    std::atomic<DWORD> WorkerThread = 0;
    // Counts over all runs of a test, so two runs in one test give 2.
    int Finished = 0;
    bool FinishedOnMain = false;
};

TEST_F(TProgressWindowTest, RunsEveryItemOnItsWorkerAndShowsWhereItIs) {
    const DWORD mainThread = GetCurrentThreadId();
    std::vector<std::wstring> labels;
    std::vector<int> positions;
    // The values are taken while the item runs, which shows that label and bar are set before the
    // work: item 0 already stands at position 1.
    TPbJob job = Job(5, [&](std::size_t, TPbThread&) {
        Synchronize([&] {
            labels.push_back(Window->LabelInfo().Text());
            positions.push_back(Window->ProgressBar().Position());
            EXPECT_TRUE(Window->Visible());
            EXPECT_TRUE(Window->Modal());
            EXPECT_FALSE(IsWindowEnabled(Form->Handle())) << "the owner is held while the run goes";
        });
    });

    const TPbResult result = Window->RunWithProgress(L"Exporting", std::move(job));

    EXPECT_EQ(Ran, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
    EXPECT_NE(WorkerThread.load(), mainThread);
    EXPECT_EQ(labels, (std::vector<std::wstring>{L"Processing: item 0", L"Processing: item 1", L"Processing: item 2",
                                                 L"Processing: item 3", L"Processing: item 4"}));
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Window->ProgressBar().Max(), 5);
    EXPECT_EQ(Window->ProgressBar().Position(), 5);
    EXPECT_EQ(Window->Caption(), L"Exporting");
    EXPECT_EQ(result.Done, 5u);
    EXPECT_TRUE(result.Failed.empty());
    EXPECT_FALSE(result.Stopped);
    EXPECT_EQ(Finished, 1);
    EXPECT_TRUE(FinishedOnMain);
    EXPECT_TRUE(IsWindowEnabled(Form->Handle()));
    ExpectClosedAndJoined();
}

TEST_F(TProgressWindowTest, EveryRunOpensCentredOnTheOwnerWhereverItWent) {
    // The same window is used for both places, so a position kept from the first run would show up
    // in the second. The owner's centre moves from about (440, 330) to (660, 440); the tolerance
    // of 1 covers the halving of odd sums.
    for (const POINT place : {POINT{200, 150}, POINT{420, 260}}) {
        Form->SetBounds(place.x, place.y, 480, 360);
        RECT seen{};
        Window->RunWithProgress(L"Exporting", Job(1, [&](std::size_t, TPbThread&) {
                                    Synchronize([&] { GetWindowRect(Window->Handle(), &seen); });
                                }));
        RECT owner{};
        GetWindowRect(Form->Handle(), &owner);
        EXPECT_NEAR((seen.left + seen.right) / 2, (owner.left + owner.right) / 2, 1) << place.x;
        EXPECT_NEAR((seen.top + seen.bottom) / 2, (owner.top + owner.bottom) / 2, 1) << place.y;
    }
}

TEST_F(TProgressWindowTest, AnEmptyRunFinishesAtOnceAndWithoutNamesSaysProcessing) {
    const TPbResult empty = Window->RunWithProgress(L"Nothing", Job(0));
    EXPECT_EQ(Finished, 1);
    EXPECT_EQ(Window->ProgressBar().Max(), 0);
    EXPECT_EQ(empty.Done, 0u);
    ExpectClosedAndJoined();

    // The same window serves the next run.
    TPbJob job = Job(2, [&](std::size_t, TPbThread&) {
        Synchronize([&] { EXPECT_EQ(Window->LabelInfo().Text(), L"Processing..."); });
    });
    // Without a name function the label has no item to show and keeps to the general text.
    job.OnName = nullptr;
    EXPECT_EQ(Window->RunWithProgress(L"Unnamed", std::move(job)).Done, 2u);
    EXPECT_EQ(Finished, 2);
    ExpectClosedAndJoined();
}

// Cancel during item 3 of 10: the question comes after that item and, while the answer is "go on", after each
// further one.
TEST_F(TProgressWindowTest, CancelAsksAfterTheCurrentItemAndStopsOnYes) {
    struct TCase {
        std::vector<bool> Answers;
        std::size_t Done;
    };
    // Item 2 is the third one, so the first question comes with 3 items done. A single yes stops
    // there; no, no, yes asks after items 3, 4 and 5 and stops with 5 done. Cancel is pressed just
    // once, so the request must outlast each no.
    for (const TCase& test : {TCase{{true}, 3}, TCase{{false, false, true}, 5}}) {
        Ran.clear();
        std::vector<std::size_t> askedAfter;
        std::size_t answer = 0;
        TPbJob job = Job(10, [&](std::size_t item, TPbThread&) {
            if (item == 2) {
                PressCancel();
            }
        });
        job.OnConfirm = [&](HWND window) {
            EXPECT_EQ(window, Window->Handle());
            askedAfter.push_back(Ran.size());
            // at() throws if the question comes more often than the case has answers.
            return test.Answers.at(answer++);
        };

        const TPbResult result = Window->RunWithProgress(L"Cancel", std::move(job));

        EXPECT_EQ(result.Done, test.Done);
        EXPECT_EQ(Ran.size(), test.Done);
        EXPECT_TRUE(result.Stopped);
        EXPECT_EQ(askedAfter.size(), test.Answers.size());
        EXPECT_EQ(askedAfter.front(), 3u);
        EXPECT_EQ(Window->ProgressBar().Position(), static_cast<int>(test.Done));
        ExpectClosedAndJoined();
    }
    EXPECT_EQ(Finished, 2);
}

TEST_F(TProgressWindowTest, WithoutAQuestionCancelDoesNothingButClosingStopsAfterTheCurrentItem) {
    TPbJob job = Job(6, [&](std::size_t item, TPbThread& worker) {
        if (item == 1) {
            PressCancel();
        }
        if (item == 3) {
            // Posted, not sent, so the worker does not block on the main thread. Items 4 and 5
            // never start, while the Cancel during item 1 had no effect because the job has no
            // OnConfirm.
            PostMessageW(Window->Handle(), WM_CLOSE, 0, 0);
            ASSERT_TRUE(WorkerWaitsFor([&] { return worker.Terminated(); })) << "the close tells the worker to stop";
            Synchronize([&] { EXPECT_TRUE(Window->Visible()) << "the window waits for the worker"; });
        }
    });

    const TPbResult result = Window->RunWithProgress(L"Close", std::move(job));

    EXPECT_EQ(Ran, (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_TRUE(result.Stopped);
    EXPECT_EQ(Finished, 1);
    ExpectClosedAndJoined();
}

TEST_F(TProgressWindowTest, AClosingAnsweredNoLetsTheWorkGoOn) {
    int asked = 0;
    TPbJob job = Job(4, [&](std::size_t item, TPbThread& worker) {
        if (item == 1) {
            PostMessageW(Window->Handle(), WM_CLOSE, 0, 0);
            // Unlike Cancel, a close asks at once, while the item is still running: the item waits
            // here until the question has been answered. `asked` needs no lock, as both the
            // question and this condition run on the main thread.
            ASSERT_TRUE(WorkerWaitsFor([&] { return asked == 1; }));
            EXPECT_FALSE(worker.Terminated());
        }
    });
    job.OnConfirm = [&](HWND) {
        ++asked;
        return false;
    };

    const TPbResult result = Window->RunWithProgress(L"Close", std::move(job));

    EXPECT_EQ(result.Done, 4u);
    EXPECT_FALSE(result.Stopped);
    ExpectClosedAndJoined();
}

TEST_F(TProgressWindowTest, AThrowingItemOrNameFailsOnlyThatItem) {
    TPbJob job = Job(5, [](std::size_t item, TPbThread&) {
        if (item == 1) {
            throw std::runtime_error("cannot write");
        }
        if (item == 4) {
            // Not derived from std::exception, so a handler for that type alone would miss it.
            throw 42;
        }
    });
    // Keeps the original function, which the replacement calls for the other items.
    auto name = job.OnName;
    job.OnName = [name](std::size_t item) {
        if (item == 2) {
            throw std::runtime_error("no name");
        }
        return name(item);
    };

    const TPbResult result = Window->RunWithProgress(L"Failures", std::move(job));

    EXPECT_EQ(result.Failed, (std::vector<std::size_t>{1, 2, 4}));
    EXPECT_EQ(Ran, (std::vector<std::size_t>{0, 1, 3, 4})) << "an item without a name is not worked on";
    // Done counts failed items too. Item 2 is missing from Ran because its name is asked for
    // before its work starts, whereas 1 and 4 were noted before they threw.
    EXPECT_EQ(result.Done, 5u);
    EXPECT_EQ(Window->ProgressBar().Position(), 5);
    EXPECT_FALSE(result.Stopped);
    EXPECT_EQ(Finished, 1);
    ExpectClosedAndJoined();
}

TEST_F(TProgressWindowTest, AThrowingSummaryStillClosesTheWindowAndReachesTheCaller) {
    TPbJob job = Job(2);
    job.OnFinish = [](const TPbResult&, HWND) { throw std::runtime_error("summary failed"); };

    // The exception comes out of the call itself, yet the window is closed and the worker joined
    // by then. The further run shows that the window can still be used.
    EXPECT_THROW(Window->RunWithProgress(L"Summary", std::move(job)), std::runtime_error);
    ExpectClosedAndJoined();

    EXPECT_EQ(Window->RunWithProgress(L"Again", Job(1)).Done, 1u);
    ExpectClosedAndJoined();
}

} // namespace
