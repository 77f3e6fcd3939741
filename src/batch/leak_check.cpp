#include "batch/leak_check.h"

#include <windows.h>

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <iterator>
#include <malloc.h>
#include <new>
#include <string_view>

namespace {

// Blocks that the C++ runtime keeps beyond the last static destructor. Measured after clean runs with streams,
// locales, threads, futures and exceptions: none, as its own buffers come from malloc. The leak probe holds it to that.
constexpr std::int64_t RuntimeAllocations = 0;

constinit std::atomic<std::int64_t> live{0};
constinit std::atomic<bool> armed{false};

void* Counted(void* block) {
    live.fetch_add(1, std::memory_order_relaxed);
    return block;
}

template <typename TAllocate>
void* AllocateOrThrow(TAllocate allocate) {
    for (;;) {
        if (void* block = allocate()) {
            return Counted(block);
        }
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        handler();
    }
}

void* Allocate(std::size_t size) {
    return AllocateOrThrow([size] { return std::malloc(size == 0 ? 1 : size); });
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    return AllocateOrThrow(
        [size, alignment] { return _aligned_malloc(size == 0 ? 1 : size, static_cast<std::size_t>(alignment)); });
}

void Free(void* block) {
    if (block != nullptr) {
        live.fetch_sub(1, std::memory_order_relaxed);
        std::free(block);
    }
}

void FreeAligned(void* block) {
    if (block != nullptr) {
        live.fetch_sub(1, std::memory_order_relaxed);
        _aligned_free(block);
    }
}

constexpr char LeakText[] = "An unexpected memory leak has occurred.";

// Nothing here may allocate: the heap's own count is what is being looked at.
void ReportLeak(std::int64_t count) {
    const HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
    const DWORD type = errors != nullptr && errors != INVALID_HANDLE_VALUE ? GetFileType(errors) : FILE_TYPE_UNKNOWN;
    // A test or a script that started the program reads it there, and nothing waits for a click.
    if (type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE) {
        constexpr std::string_view prefix = " Live allocations: ";
        char line[128];
        char* end = std::copy(std::begin(LeakText), std::end(LeakText) - 1, line);
        end = std::copy(prefix.begin(), prefix.end(), end);
        end = std::to_chars(end, line + sizeof(line) - 2, count).ptr;
        *end++ = '\r';
        *end++ = '\n';
        DWORD written = 0;
        WriteFile(errors, line, static_cast<DWORD>(end - line), &written, nullptr);
        return;
    }
    MessageBoxA(nullptr, LeakText, "Unexpected Memory Leak", MB_ICONERROR | MB_TASKMODAL);
}

void CheckMemoryLeak() {
    if (const std::int64_t count = live.load(); armed.load() && count > RuntimeAllocations) {
        ReportLeak(count);
    }
}

struct TLeakCheck {
    ~TLeakCheck() { CheckMemoryLeak(); }
};

// Made before every other static object, so destroyed after all of them.
__attribute__((init_priority(101))) TLeakCheck leakCheck;

} // namespace

void EnableLeakCheck() {
    armed.store(true);
}

std::int64_t LiveAllocations() {
    return live.load();
}

void* operator new(std::size_t size) {
    return Allocate(size);
}

void* operator new[](std::size_t size) {
    return Allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}

void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}

void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

void operator delete(void* block) noexcept {
    Free(block);
}

void operator delete[](void* block) noexcept {
    Free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    Free(block);
}

void operator delete[](void* block, std::size_t) noexcept {
    Free(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept {
    Free(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept {
    Free(block);
}

void operator delete(void* block, std::align_val_t) noexcept {
    FreeAligned(block);
}

void operator delete[](void* block, std::align_val_t) noexcept {
    FreeAligned(block);
}

void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    FreeAligned(block);
}

void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    FreeAligned(block);
}

void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    FreeAligned(block);
}

void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    FreeAligned(block);
}
