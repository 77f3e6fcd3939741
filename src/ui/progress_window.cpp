#include "ui/progress_window.h"

#include "toolkit/button.h"
#include "toolkit/label.h"
#include "toolkit/progress_bar.h"

#include <mutex>
#include <stdexcept>
#include <utility>

TPbThread::TPbThread(TPbJob job, TPbHooks hooks)
    : job_(std::move(job)), hooks_(std::move(hooks)), thread_([this](TThread&) { Execute(); }) {
    result_.Count = job_.Count;
    thread_.OnTerminate = [this](TThread&) {
        if (hooks_.Ended) {
            hooks_.Ended();
        }
    };
}

void TPbThread::Execute() {
    for (std::size_t item = 0; item < job_.Count; ++item) {
        bool failed = false;
        std::wstring status = L"Processing...";
        if (job_.OnName) {
            try {
                status = L"Processing: " + job_.OnName(item);
            } catch (...) {
                failed = true;
            }
        }
        if (hooks_.ItemStarted) {
            ShowStarted(std::move(status));
        }
        if (!failed && job_.OnItem) {
            try {
                job_.OnItem(item, *this);
            } catch (...) {
                failed = true;
            }
        }
        ++result_.Done;
        if (failed) {
            result_.Failed.push_back(item);
        }
        // The flag stays set, so that a "go on" brings the question again after the next item.
        if (CancelRequested && hooks_.AskStop) {
            bool stop = false;
            Synchronize([&] { stop = hooks_.AskStop(); });
            if (stop) {
                Terminate();
            }
        }
        if (Terminated()) {
            result_.Stopped = item + 1 < job_.Count;
            break;
        }
    }
    Terminate();
    if (job_.OnFinish) {
        Synchronize([&] { job_.OnFinish(result_, hooks_.Window); });
    }
}

// A repaint of the bar costs the worker nothing: the window shows the items when it gets to them. The queued call
// keeps its place before every later synchronised one, so the window is up to date whenever an item's work, a
// question or the finish runs on the main thread.
void TPbThread::ShowStarted(std::wstring status) {
    {
        const std::lock_guard lock(startedLock_);
        startedStatus_ = std::move(status);
        ++startedSteps_;
        if (std::exchange(startedQueued_, true)) {
            return;
        }
    }
    Queue([this] {
        std::wstring shown;
        int steps = 0;
        {
            const std::lock_guard lock(startedLock_);
            shown = std::move(startedStatus_);
            steps = std::exchange(startedSteps_, 0);
            startedQueued_ = false;
        }
        hooks_.ItemStarted(shown, steps);
    });
}

TPbWindow::TPbWindow(TForm* owner) : TForm(owner) {
    Name = L"PbWindow";
    SetBorderStyle(TBorderStyle::Dialog);
    SetClientSize(300, 90);
    SetStayOnTop(true);
    Position = TFormPosition::OwnerFormCenter;
    SetFont({L"Tahoma", PointsHeight(8)});

    labelInfo_ = &Make<TLabel>();
    labelInfo_->Name = L"LabelInfo";
    labelInfo_->SetAutoSize(false);
    labelInfo_->SetShowAccelChar(false);
    labelInfo_->SetBounds(16, 8, 273, 13);
    labelInfo_->SetAnchors({true, true, true, false});

    progressBar_ = &Make<TProgressBar>();
    progressBar_->Name = L"ProgressBar";
    progressBar_->SetSmooth(true);
    progressBar_->SetBounds(16, 32, 273, 16);

    buttonCancel_ = &Make<TButton>(L"Cancel");
    buttonCancel_->Name = L"ButtonCancel";
    buttonCancel_->SetBounds(112, 56, 75, 25);
    buttonCancel_->SetCancel(true);
    buttonCancel_->TabStop = true;
    buttonCancel_->OnClick = [this](TControl&) { ButtonCancelClick(); };

    OnShow = [this](TControl&) { FormShow(); };
    OnCloseQuery = [this](TForm&, bool& canClose) { FormCloseQuery(canClose); };
}

TPbWindow::~TPbWindow() {
    // Only a run cut short by the application's end leaves a worker; it is joined while the controls exist.
    if (worker_) {
        worker_->Terminate();
        worker_.reset();
    }
}

TPbResult TPbWindow::RunWithProgress(const std::wstring& caption, TPbJob job) {
    if (worker_) {
        throw std::logic_error("The progress window already runs a job");
    }
    const std::size_t count = job.Count;
    workerEnded_ = false;
    TPbHooks hooks;
    hooks.Window = Handle();
    hooks.ItemStarted = [this](const std::wstring& status, int steps) {
        labelInfo_->SetText(status);
        progressBar_->StepBy(steps);
    };
    hooks.AskStop = [this] { return AskStop(); };
    hooks.Ended = [this] { WorkerEnded(); };
    worker_ = std::make_unique<TPbThread>(std::move(job), std::move(hooks));

    SetCaption(caption);
    labelInfo_->SetText({});
    progressBar_->SetRange(0, static_cast<int>(count));
    progressBar_->SetPosition(0);

    // Centred on the owner at every run, not only the first: the owner may have moved since.
    if (const TForm* owner = Owner(); owner != nullptr && owner->Handle() != nullptr) {
        RECT area{};
        GetWindowRect(owner->Handle(), &area);
        SetBounds(area.left + (area.right - area.left - Width()) / 2,
                  area.top + (area.bottom - area.top - Height()) / 2, Width(), Height());
    }

    std::exception_ptr error;
    try {
        ShowModal();
    } catch (...) {
        error = std::current_exception();
    }
    // The window has closed, normally because the worker ended; in any other case it is stopped here.
    worker_->Terminate();
    worker_->WaitFor();
    TPbResult result = worker_->Result();
    if (!error) {
        error = worker_->FatalException();
    }
    worker_.reset();
    if (error) {
        std::rethrow_exception(error);
    }
    return result;
}

void TPbWindow::FormShow() {
    if (worker_) {
        worker_->Start();
    }
}

void TPbWindow::ButtonCancelClick() {
    if (worker_) {
        worker_->CancelRequested = true;
    }
}

bool TPbWindow::AskStop() {
    if (asking_ || !worker_ || !worker_->Job().OnConfirm) {
        return false;
    }
    return Ask();
}

bool TPbWindow::Ask() {
    struct TAsking {
        bool& Flag;
        explicit TAsking(bool& flag) : Flag(flag) { Flag = true; }
        ~TAsking() { Flag = false; }
    } asking(asking_);
    return worker_->Job().OnConfirm(Handle());
}

// The window goes only when the worker closes it; a close asked for earlier tells the worker to stop, and the worker
// then closes the window after its current item and the summary.
void TPbWindow::FormCloseQuery(bool& canClose) {
    if (workerEnded_ || !worker_) {
        return;
    }
    canClose = false;
    if (worker_->Terminated() || asking_) {
        return;
    }
    const bool stop = !worker_->Job().OnConfirm || Ask();
    // The worker may have ended while the question was open; its closing was then turned into this one.
    if (workerEnded_) {
        canClose = true;
    } else if (stop) {
        worker_->Terminate();
    }
}

void TPbWindow::WorkerEnded() {
    workerEnded_ = true;
    SetModalResult(TModalResult::Ok);
}
