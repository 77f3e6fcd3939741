/*
 * Turns a finished job's outcome into log text and stores it, replacing the old log or adding to
 * it. SaveBatchLog chooses between the two by the job's flag, and a missing file makes the
 * appending path write a new one. Failures come back as system error codes.
 */
#include <windows.h>

#include "batch/batch_log.h"

#include "core/file_io.h"
#include "core/win/file_system.h"
#include "core/win/handle.h"

namespace {

// A failed call can leave the last error at 0, which callers would take for success; the fallback
// keeps the result nonzero.
DWORD LastErrorOr(DWORD fallback) {
    const DWORD error = GetLastError();
    return error != 0 ? error : fallback;
}

// Writes all bytes at the file's end; on any failure cuts the file back to where it ended.
DWORD AppendBytes(HANDLE file, const void* data, std::size_t count) {
    LARGE_INTEGER end{};
    if (!SetFilePointerEx(file, {}, &end, FILE_END)) {
        return LastErrorOr(ERROR_SEEK);
    }
    const auto* bytes = static_cast<const char*>(data);
    DWORD error = 0;
    while (count > 0 && error == 0) {
        // The text goes out in pieces of at most 1 MiB, so the length fits a DWORD.
        const DWORD part = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 20));
        DWORD written = 0;
        // A write that succeeds with 0 bytes counts as a failure, or the loop would not end.
        if (!WriteFile(file, bytes, part, &written, nullptr) || written == 0) {
            error = LastErrorOr(ERROR_WRITE_FAULT);
            break;
        }
        bytes += written;
        count -= written;
    }
    // Flushing here lets a late write error still lead to the cut below.
    if (error == 0 && !FlushFileBuffers(file)) {
        error = LastErrorOr(ERROR_WRITE_FAULT);
    }
    if (error != 0 && SetFilePointerEx(file, end, nullptr, FILE_BEGIN)) {
        SetEndOfFile(file);
    }
    return error;
}

} // namespace

std::wstring LogFileText(const TbatchDbg& outcome) {
    // The parts break lines with a bare CR, so the result gets one on both sides.
    const std::wstring joined = outcome.Intro + outcome.ErrorText + outcome.Log + L"\r" + outcome.Result + L"\r";
    std::wstring text;
    text.reserve(joined.size() + joined.size() / 16);
    for (std::size_t at = 0; at < joined.size(); ++at) {
        if (joined[at] == L'\r') {
            text += L"\r\n";
            // An existing CR LF counts as one break: "a\r\nb" stays as it is, while "a\rb" gains
            // the LF.
            if (at + 1 < joined.size() && joined[at + 1] == L'\n') {
                ++at;
            }
        } else {
            text += joined[at];
        }
    }
    return text;
}

std::uint32_t SaveBatchLog(const Tbatchfile& job) {
    const std::wstring text = LogFileText(job.Outcome);
    if (job.Has(RowNoClearLog)) {
        return AppendLogFile(job.LogFile, text);
    }
    return WriteFileOverlapped(job.LogFile, text.data(), text.size() * sizeof(wchar_t));
}

std::uint32_t AppendLogFile(const std::wstring& path, std::wstring_view text) {
    if (!FileExistsLongW(path)) {
        return WriteFileOverlapped(path, text.data(), text.size() * sizeof(wchar_t));
    }
    const std::wstring fullPath = LongPathW(path);
    // Others may read the log meanwhile but not write to it, so the end that AppendBytes notes
    // stays the end.
    const TKernelHandle file = OwnFileHandle(CreateFileW(fullPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return LastErrorOr(ERROR_OPEN_FAILED);
    }
    // Separator and text go in one call, so a failure takes back both.
    std::wstring added;
    added.reserve(LogSeparator.size() + text.size());
    added.append(LogSeparator).append(text);
    return AppendBytes(file.Get(), added.data(), added.size() * sizeof(wchar_t));
}
