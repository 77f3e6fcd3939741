#include <windows.h>

#include "core/file_io.h"

#include "core/scope_guard.h"
#include "core/win/file_system.h"
#include "core/win/handle.h"

#include <atomic>
#include <cstring>
#include <exception>
#include <string>

namespace {

constexpr DWORD WriteTimeLimit = 4000; // ms

// The last error, or a stand-in when a call failed without setting one.
DWORD LastErrorOr(DWORD fallback) {
    const DWORD error = GetLastError();
    return error != 0 ? error : fallback;
}

// Closes a handle and reports the close's own failure.
DWORD CloseReporting(TKernelHandle& handle) {
    return handle && !CloseHandle(handle.Release()) ? LastErrorOr(ERROR_INVALID_HANDLE) : 0;
}

// Waits until an overlapped operation has finished, so that the buffer and the structure may go. After `limit` ms the
// operation is cancelled and still waited for; it then counts only when it completed in full anyway. A transfer of
// fewer bytes than asked for gives `shortError`.
DWORD FinishOverlapped(HANDLE file, OVERLAPPED& overlapped, DWORD expected, DWORD limit, DWORD shortError) {
    DWORD error = 0;
    if (limit != INFINITE) {
        const DWORD waited = WaitForSingleObject(overlapped.hEvent, limit);
        if (waited != WAIT_OBJECT_0) {
            error = waited == WAIT_TIMEOUT ? ERROR_TIMEOUT : LastErrorOr(ERROR_INVALID_HANDLE);
            CancelIoEx(file, &overlapped);
        }
    }
    DWORD transferred = 0;
    if (!GetOverlappedResult(file, &overlapped, &transferred, TRUE)) {
        return error != 0 ? error : LastErrorOr(ERROR_GEN_FAILURE);
    }
    if (transferred == expected) {
        return 0;
    }
    return error != 0 ? error : shortError;
}

// Starts one read or write of the whole count at offset 0 and sees it finished.
template <typename TStart>
DWORD TransferWhole(HANDLE file, HANDLE event, DWORD count, DWORD limit, DWORD shortError, TStart start) {
    OVERLAPPED overlapped{};
    overlapped.hEvent = event;
    if (!start(&overlapped) && GetLastError() != ERROR_IO_PENDING) {
        return LastErrorOr(ERROR_GEN_FAILURE);
    }
    return FinishOverlapped(file, overlapped, count, limit, shortError);
}

// A name for a temporary file in the target's folder, new for each call of this process.
std::wstring TemporaryName(const std::wstring& folder) {
    static std::atomic<unsigned> counter{0};
    return folder + L"~candorix-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter++) +
           L".tmp";
}

// An existing target that could not be replaced by a plain create (a folder, a read-only file, a file that another
// handle holds without sharing) is refused before anything is written, with the error that the create would give.
DWORD CheckReplaceable(const std::wstring& target) {
    // Asked first: a process with the right to bypass file permissions may open a read-only file for writing.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND) {
        return 0; // nothing to replace, and no second opening needed to learn it
    }
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
        return ERROR_ACCESS_DENIED;
    }
    const TKernelHandle existing = OwnFileHandle(
        CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (existing) {
        return 0;
    }
    const DWORD error = LastErrorOr(ERROR_ACCESS_DENIED);
    return error == ERROR_FILE_NOT_FOUND ? 0 : error;
}

DWORD WriteWhole(HANDLE file, const void* data, DWORD count) {
    TKernelHandle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    if (!event) {
        return LastErrorOr(ERROR_NOT_ENOUGH_MEMORY);
    }
    DWORD error = 0;
    if (count > 0) {
        error = TransferWhole(file, event.Get(), count, WriteTimeLimit, ERROR_WRITE_FAULT, [&](OVERLAPPED* overlapped) {
            return WriteFile(file, data, count, nullptr, overlapped);
        });
    }
    if (error == 0 && !FlushFileBuffers(file)) {
        error = LastErrorOr(ERROR_WRITE_FAULT);
    }
    const DWORD closeError = CloseReporting(event);
    return error != 0 ? error : closeError;
}

} // namespace

std::uint32_t ReadFileOverlapped(const std::wstring& path, std::vector<char>& buffer) {
    buffer.clear();
    const std::wstring fullPath = LongPathW(path);
    if (fullPath.empty()) {
        return LastErrorOr(ERROR_INVALID_NAME);
    }
    const TKernelHandle file =
        OwnFileHandle(CreateFileW(fullPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OVERLAPPED | FILE_FLAG_RANDOM_ACCESS | FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return LastErrorOr(ERROR_OPEN_FAILED);
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size)) {
        return LastErrorOr(ERROR_READ_FAULT);
    }
    // One read takes at most a DWORD's count, and the zero after it must fit too.
    if (size.QuadPart >= MAXDWORD) {
        return ERROR_FILE_TOO_LARGE;
    }
    const auto count = static_cast<DWORD>(size.QuadPart);
    try {
        buffer.assign(static_cast<std::size_t>(count) + 1, '\0');
    } catch (const std::exception&) { // bad_alloc, or length_error in a 32-bit process
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    DWORD error = 0;
    if (count > 0) {
        const TKernelHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        if (!event) {
            error = LastErrorOr(ERROR_NOT_ENOUGH_MEMORY);
        } else {
            error =
                TransferWhole(file.Get(), event.Get(), count, INFINITE, ERROR_HANDLE_EOF, [&](OVERLAPPED* overlapped) {
                    return ReadFile(file.Get(), buffer.data(), count, nullptr, overlapped);
                });
        }
    }
    if (error != 0) {
        buffer.clear();
    }
    return error;
}

std::uint32_t ReadFileToString(const std::wstring& path, std::string& text) {
    text.clear();
    std::vector<char> buffer;
    const std::uint32_t error = ReadFileOverlapped(path, buffer);
    if (error == 0) {
        text.assign(buffer.data(), std::strlen(buffer.data()));
    }
    return error;
}

std::string ReadFileText(const std::wstring& path) {
    std::string text;
    ReadFileToString(path, text);
    return text;
}

std::uint32_t WriteFileOverlapped(const std::wstring& path, const void* data, std::size_t count) {
    if (count > 0 && data == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    if (count > MAXDWORD) {
        return ERROR_FILE_TOO_LARGE;
    }
    const std::wstring target = LongPathW(path);
    if (target.empty()) {
        return LastErrorOr(ERROR_INVALID_NAME);
    }
    const std::size_t nameStart = target.rfind(L'\\') + 1;
    if (nameStart >= target.size()) {
        return ERROR_INVALID_NAME; // a folder's path
    }
    if (const DWORD error = CheckReplaceable(target)) {
        return error;
    }

    // The bytes go to a new file beside the target, which replaces the target only once all of them are on disk.
    const std::wstring folder = target.substr(0, nameStart);
    std::wstring temporary;
    TKernelHandle file;
    for (unsigned attempt = 0; !file; ++attempt) {
        temporary = TemporaryName(folder);
        file = OwnFileHandle(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                         FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file && (GetLastError() != ERROR_FILE_EXISTS || attempt >= 100)) {
            return LastErrorOr(ERROR_CANNOT_MAKE);
        }
    }
    bool moved = false;
    const TScopeExit removeTemporary([&] {
        if (!moved) {
            file.Reset();
            DeleteFileW(temporary.c_str());
        }
    });

    DWORD error = WriteWhole(file.Get(), data, static_cast<DWORD>(count));
    const DWORD closeError = CloseReporting(file);
    if (error == 0) {
        error = closeError;
    }
    if (error != 0) {
        return error;
    }
    if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return LastErrorOr(ERROR_ACCESS_DENIED);
    }
    moved = true;
    return 0;
}
