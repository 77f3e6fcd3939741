#include "core/win/shared_state.h"

#include <utility>

TThreadHelper ThreadHelper;
TiesServerState TiesServer;
TExtendedParams ExtendedParams;
tIES CurrentIes;

TThreadHelper::~TThreadHelper() {
    FreeAll();
}

void TThreadHelper::Add(std::unique_ptr<TRegisteredWorker> worker) {
    // The function holds the worker until it runs, or until Remove drops it unrun and so gives up ownership.
    std::function<void()> free = [object = worker.get()] { delete object; };
    Add(worker.release(), std::move(free));
}

void TThreadHelper::Add(const void* object, std::function<void()> free) {
    const std::lock_guard locked(lock_);
    entries_.push_back({object, std::move(free)});
}

bool TThreadHelper::Remove(const void* object) {
    if (object == nullptr) {
        return false;
    }
    const std::lock_guard locked(lock_);
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
        if (entry->Object == object) {
            entries_.erase(entry);
            return true;
        }
    }
    return false;
}

void TThreadHelper::FreeAll() {
    // Entries before `next` are empty, so a Remove during a free can only delete entries after it.
    for (std::size_t next = 0;; ++next) {
        std::function<void()> free;
        {
            const std::lock_guard locked(lock_);
            if (next >= entries_.size()) {
                entries_.clear();
                return;
            }
            entries_[next].Object = nullptr;
            free = std::exchange(entries_[next].Free, nullptr);
        }
        if (free) {
            free();
        }
    }
}

std::size_t TThreadHelper::Count() const {
    const std::lock_guard locked(lock_);
    return entries_.size();
}
