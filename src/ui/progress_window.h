#pragma once

#include <windows.h>

#include "toolkit/form.h"
#include "toolkit/threads.h"

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TLabel;
class TProgressBar;
class TButton;
class TPbThread;

// What a run reports once the window has closed.
struct TPbResult {
    std::size_t Count = 0;
    // Items whose work ran, failed ones included.
    std::size_t Done = 0;
    // Items whose name or work threw, in order.
    std::vector<std::size_t> Failed;
    // The run ended before its last item: by the answer to OnConfirm or by closing the window.
    bool Stopped = false;
};

// One run over items 0 to Count - 1. The work data lives in the callbacks' captures; the caller keeps it until
// RunWithProgress returns, which happens only after the worker's last callback.
struct TPbJob {
    std::size_t Count = 0;
    // Does the work of one item; runs on the worker. What it throws fails that item only.
    std::function<void(std::size_t item, TPbThread& worker)> OnItem;
    // The item's name for the status line, or none; runs on the worker.
    std::function<std::wstring(std::size_t item)> OnName;
    // Asks on the main thread whether to stop; true stops. Without it Cancel does nothing.
    std::function<bool(HWND progressWindow)> OnConfirm;
    // Runs once on the main thread after the last item, before the window closes.
    std::function<void(const TPbResult& result, HWND progressWindow)> OnFinish;
};

// How the worker reaches its window; each runs on the main thread.
struct TPbHooks {
    HWND Window = nullptr;
    // Items have begun: the newest one's status line, and a step of the bar for each. The worker does not wait for
    // it, and items that begin before the window has caught up are shown together.
    std::function<void(const std::wstring& status, int steps)> ItemStarted;
    // Cancel was pressed: true when the run is to stop.
    std::function<bool()> AskStop;
    // The worker's last step, also when it failed.
    std::function<void()> Ended;
};

// The worker of one run. The progress window owns it, starts it when it shows and joins it before the run returns.
class TPbThread {
public:
    TPbThread(TPbJob job, TPbHooks hooks);
    TPbThread(const TPbThread&) = delete;
    TPbThread& operator=(const TPbThread&) = delete;

    // Set by the Cancel button: the worker asks OnConfirm after each further item.
    std::atomic<bool> CancelRequested = false;
    // The worker has been told to stop after its current item; an item's work may look at it too.
    bool Terminated() const { return thread_.Terminated(); }
    void Terminate() { thread_.Terminate(); }

    const TPbJob& Job() const { return job_; }
    // Complete once the worker has ended.
    const TPbResult& Result() const { return result_; }
    // What escaped a callback outside the items' work.
    std::exception_ptr FatalException() const { return thread_.FatalException(); }

    void Start() { thread_.Start(); }
    void WaitFor() { thread_.WaitFor(); }

private:
    void Execute();
    void ShowStarted(std::wstring status);

    TPbJob job_;
    TPbHooks hooks_;
    TPbResult result_;
    // The items begun and not yet shown, handed over under the lock.
    std::mutex startedLock_;
    std::wstring startedStatus_;
    int startedSteps_ = 0;
    bool startedQueued_ = false;
    // Last: made when everything that it reads exists, and joined first when the worker goes.
    TThread thread_;
};

// The small modal window that shows which item a run is at, a progress bar and a Cancel button. It is made once and
// serves one run at a time.
class TPbWindow : public TForm {
public:
    explicit TPbWindow(TForm* owner = nullptr);
    ~TPbWindow() override;

    // Shows the window modally while the worker runs the job, and returns when the worker has ended and the window
    // has closed. What escaped OnFinish or OnConfirm is thrown again here, after the window closed.
    TPbResult RunWithProgress(const std::wstring& caption, TPbJob job);

    TLabel& LabelInfo() const { return *labelInfo_; }
    TProgressBar& ProgressBar() const { return *progressBar_; }
    TButton& ButtonCancel() const { return *buttonCancel_; }
    // The running worker, or null.
    TPbThread* Worker() const { return worker_.get(); }

private:
    void FormShow();
    void FormCloseQuery(bool& canClose);
    void ButtonCancelClick();
    void WorkerEnded();
    bool AskStop();
    bool Ask();

    TLabel* labelInfo_ = nullptr;
    TProgressBar* progressBar_ = nullptr;
    TButton* buttonCancel_ = nullptr;
    std::unique_ptr<TPbThread> worker_;
    // Set on the main thread when the worker has run its last synchronised step; only then may the window close.
    bool workerEnded_ = false;
    // OnConfirm is showing its question; a second one waits for the next item.
    bool asking_ = false;
};
