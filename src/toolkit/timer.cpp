#include "toolkit/timer.h"

#include "toolkit/application.h"

#include <map>

namespace {

std::map<UINT_PTR, TTimer*>& Running() {
    static std::map<UINT_PTR, TTimer*> running;
    return running;
}

} // namespace

TTimer::TTimer() = default;

TTimer::~TTimer() {
    enabled_ = false;
    Restart();
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled != enabled_) {
        enabled_ = enabled;
        Restart();
    }
}

void TTimer::SetInterval(int interval) {
    if (interval != interval_) {
        interval_ = interval;
        Restart();
    }
}

void TTimer::Restart() {
    if (id_ != 0) {
        KillTimer(nullptr, id_);
        Running().erase(id_);
        id_ = 0;
    }
    if (enabled_ && interval_ > 0) {
        id_ = SetTimer(nullptr, 0, static_cast<UINT>(interval_), Tick);
        Running()[id_] = this;
    }
}

void CALLBACK TTimer::Tick(HWND, UINT, UINT_PTR id, DWORD) {
    const auto found = Running().find(id);
    if (found == Running().end()) {
        return;
    }
    TTimer& timer = *found->second;
    try {
        if (timer.OnTimer) {
            timer.OnTimer(timer);
        }
    } catch (...) {
        Application().HandleException();
    }
}
