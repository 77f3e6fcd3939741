/*
 * Checks the command-line and process queries against this test program and a suspended copy of
 * it. TSuspendedChild supplies a live process with a known parent and image name, while NoProcess
 * supplies an id for which the queries must fail. Tests that start a child first assert that its
 * id is not 0, since its constructor reports failure in no other way.
 */
#include <windows.h>

#include "core/win/processes.h"

#include "core/paths.h"
#include "core/win/file_system.h"
#include "core/win/handle.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// No process has this id: ids are multiples of 4.
constexpr DWORD NoProcess = 0xFFFFFFF1;

// This test program, started suspended so that it does nothing; ended when the object goes.
class TSuspendedChild {
public:
    TSuspendedChild() {
        // CreateProcessW may write into the command line, so it needs a string of its own. The
        // quotes keep a path with blanks in one piece.
        std::wstring commandLine = L"\"" + GetExePathW() + L"\" --gtest_list_tests";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION information{};
        if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                           &startup, &information)) {
            process_.Reset(information.hProcess);
            thread_.Reset(information.hThread);
            id_ = information.dwProcessId;
        }
    }
    ~TSuspendedChild() {
        if (process_) {
            // A suspended process does not end by itself and would outlive the test run. The wait
            // gives it up to 10 seconds to be gone.
            TerminateProcess(process_.Get(), 0);
            WaitForSingleObject(process_.Get(), 10000);
        }
    }
    TSuspendedChild(const TSuspendedChild&) = delete;
    TSuspendedChild& operator=(const TSuspendedChild&) = delete;

    DWORD Id() const { return id_; }

private:
    TKernelHandle process_;
    TKernelHandle thread_;
    DWORD id_ = 0;
};

TEST(Processes, ParamStrW) {
    const std::wstring line = L"\"C:\\old place\\Candorix.exe\" \"C:\\my lamps\\lamp.ies\" -png";
    // Index 0 is the module's path, whatever the command line says.
    EXPECT_EQ(ParamStrW(line, 0), GetExePathW());
    EXPECT_EQ(ParamStrW(line, 1), L"C:\\my lamps\\lamp.ies");
    EXPECT_EQ(ParamStrW(line, 2), L"-png");
    EXPECT_EQ(ParamStrW(line, 3), L"");
}

TEST(Processes, CommandLineParamW) {
    EXPECT_EQ(CommandLineParamW(0), GetExePathW());
    // Both sides read the real command line, so the test holds whatever arguments the program was
    // started with.
    EXPECT_EQ(CommandLineParamCountW(), ParamCountW(GetCommandLineW()));
    EXPECT_EQ(CommandLineParamW(1), ParamTextW(GetCommandLineW(), 1));
}

TEST(Processes, ParentProcessIdOfAChildIsThisProcess) {
    const TSuspendedChild child;
    ASSERT_NE(child.Id(), 0u);
    EXPECT_EQ(ParentProcessId(child.Id()), GetCurrentProcessId());
    EXPECT_EQ(ParentProcessId(NoProcess), 0u);
}

TEST(Processes, ProcessImageName) {
    EXPECT_EQ(ProcessImageName(GetCurrentProcessId()), ExtractFileNameW(GetExePathW()));
    const TSuspendedChild child;
    ASSERT_NE(child.Id(), 0u);
    // This is the file name of the test program itself; renaming the executable means changing it
    // here.
    EXPECT_EQ(ProcessImageName(child.Id()), L"core_tests.exe");
    EXPECT_EQ(ProcessImageName(NoProcess), L"");
}

TEST(Processes, DynAttachConsoleCallsTheSystem) {
    // No such process has a console to attach to.
    EXPECT_FALSE(DynAttachConsole(NoProcess));
    // The second call must answer like the first, so nothing kept from one call may change the
    // result.
    EXPECT_FALSE(DynAttachConsole(NoProcess));
}

} // namespace
