#include <windows.h>

#include "batch/leak_check.h"

#include "core/win/file_system.h"
#include "core/win/handle.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>

namespace {

struct alignas(64) TWide {
    char Bytes[64];
};

TEST(LeakCheck, EveryFormOfNewCountsUntilItsDelete) {
    const std::int64_t before = LiveAllocations();
    int* single = new int(1);
    int* array = new int[3];
    int* quiet = new (std::nothrow) int(2);
    TWide* wide = new TWide;
    TWide* wideArray = new TWide[2];
    EXPECT_EQ(LiveAllocations(), before + 5);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide) % alignof(TWide), 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wideArray) % alignof(TWide), 0u);
    delete single;
    delete[] array;
    delete quiet;
    delete wide;
    delete[] wideArray;
    EXPECT_EQ(LiveAllocations(), before);
}

TEST(LeakCheck, AFailedAllocationIsNotCounted) {
    const std::int64_t before = LiveAllocations();
    const volatile std::size_t huge = PTRDIFF_MAX;
    EXPECT_EQ(::operator new(huge, std::nothrow), nullptr);
    EXPECT_EQ(::operator new (huge, std::align_val_t{64}, std::nothrow), nullptr);
    EXPECT_THROW(static_cast<void>(::operator new(huge)), std::bad_alloc);
    EXPECT_EQ(LiveAllocations(), before);
}

enum class TErrorOutput { Pipe, File, Device };

// The probe program beside this one, with its standard error where the test asks.
class TProbe {
public:
    TProbe(int leaks, TErrorOutput output) : output_(output) {
        SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
        TKernelHandle errors;
        if (output == TErrorOutput::Pipe) {
            CreatePipe(pipe_.Receive(), errors.Receive(), &inherited, 0);
            SetHandleInformation(pipe_.Get(), HANDLE_FLAG_INHERIT, 0);
        } else {
            const std::wstring path = output == TErrorOutput::File ? folder_.Path(L"errors.txt") : L"NUL";
            errors = OwnFileHandle(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                               &inherited, CREATE_ALWAYS, 0, nullptr));
        }
        const TKernelHandle nothing =
            OwnFileHandle(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, 0, &inherited, OPEN_EXISTING, 0, nullptr));
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = nothing.Get();
        startup.hStdOutput = nothing.Get();
        startup.hStdError = errors.Get();
        std::wstring commandLine =
            L'"' + ExtractFilePathW(GetExePathW()) + L"leak_probe.exe\" " + std::to_wstring(leaks);
        PROCESS_INFORMATION started{};
        if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                           &startup, &started)) {
            process_.Reset(started.hProcess);
            CloseHandle(started.hThread);
        }
    }
    ~TProbe() {
        if (process_ && WaitForSingleObject(process_.Get(), 0) != WAIT_OBJECT_0) {
            TerminateProcess(process_.Get(), 1);
        }
    }
    TProbe(const TProbe&) = delete;
    TProbe& operator=(const TProbe&) = delete;

    bool Started() const { return static_cast<bool>(process_); }

    // What the probe wrote to standard error by its end; its exit code must be 0.
    std::string Errors() {
        std::string errors;
        if (output_ == TErrorOutput::Pipe) {
            char buffer[256];
            DWORD read = 0;
            while (ReadFile(pipe_.Get(), buffer, sizeof(buffer), &read, nullptr) && read > 0) {
                errors.append(buffer, read);
            }
        }
        DWORD exitCode = 1;
        if (WaitForSingleObject(process_.Get(), 60000) != WAIT_OBJECT_0 ||
            !GetExitCodeProcess(process_.Get(), &exitCode) || exitCode != 0) {
            ADD_FAILURE() << "The probe did not end well: " << exitCode;
        }
        return output_ == TErrorOutput::File ? FileBytes(folder_.Path(L"errors.txt")) : errors;
    }

    bool Ended(DWORD milliseconds) const { return WaitForSingleObject(process_.Get(), milliseconds) == WAIT_OBJECT_0; }

private:
    TErrorOutput output_;
    TScratchFolder folder_;
    TKernelHandle pipe_;
    TKernelHandle process_;
};

TEST(LeakCheck, AtTheEndOfAProcessOnlyARealLeakIsReported) {
    struct TCase {
        int Leaks;
        TErrorOutput Output;
        const char* Expected;
    };
    const TCase cases[] = {
        {0, TErrorOutput::Pipe, ""},
        {0, TErrorOutput::File, ""},
        {3, TErrorOutput::Pipe, "An unexpected memory leak has occurred. Live allocations: 3\r\n"},
        {1, TErrorOutput::File, "An unexpected memory leak has occurred. Live allocations: 1\r\n"},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(testing::Message() << test.Leaks << " leaked, to a "
                                        << (test.Output == TErrorOutput::Pipe ? "pipe" : "file"));
        TProbe probe(test.Leaks, test.Output);
        ASSERT_TRUE(probe.Started());
        EXPECT_EQ(probe.Errors(), test.Expected);
    }
}

TEST(LeakCheck, OnAnyOtherStandardErrorALeakShowsABox) {
    TProbe probe(1, TErrorOutput::Device);
    ASSERT_TRUE(probe.Started());
    HWND box = nullptr;
    for (int tries = 0; tries < 600 && box == nullptr && !probe.Ended(0); ++tries) {
        box = FindWindowW(L"#32770", L"Unexpected Memory Leak");
        Sleep(50);
    }
    ASSERT_NE(box, nullptr);
    wchar_t text[128] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 128);
    EXPECT_STREQ(text, L"An unexpected memory leak has occurred.");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(probe.Ended(30000));
}

} // namespace
