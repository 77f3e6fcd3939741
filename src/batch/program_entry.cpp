/*
 * Turns the command line into one of three starts and carries it through to an exit code.
 * RunProgram picks a handler by the parameter count, and the handler's TCommandOutcome either ends
 * the process or lets the start go on to the single-instance check and then to the desktop under
 * OLE. The handlers also leave state in the globals Console and TiesServer, so RunProgram looks at
 * TiesServer.ServerMode only after the handler has run.
 */
#include <windows.h>

#include <ole2.h>

#include "batch/program_entry.h"

#include "batch/batch_run.h"
#include "batch/command_line.h"
#include "batch/console.h"
#include "batch/leak_check.h"
#include "batch/single_instance.h"
#include "core/program_title.h"
#include "core/scope_guard.h"
#include "core/text_codes.h"
#include "core/value_parsers.h"
#include "core/win/file_system.h"
#include "core/win/processes.h"
#include "core/win/shared_state.h"
#include "core/win/system_messages.h"

#include <exception>

namespace {

std::wstring LowerCase(std::wstring text) {
    if (!text.empty()) {
        CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    }
    return text;
}

void ClearServerFlags() {
    TiesServer.ServerMode = false;
    TiesServer.Accepted = false;
    TiesServer.FirstTreeChange = false;
    TiesServer.FirstListChange = false;
    TiesServer.ReportConnected = false;
    TiesServer.CommandMode = 0;
}

bool IsHelpArgument(const std::wstring& argument) {
    return argument == L"/?" || argument == L"-?";
}

} // namespace

TCommandHandler ChooseCommandHandler(int parameterCount) {
    if (parameterCount <= 0) {
        return TCommandHandler::None;
    }
    return parameterCount == 1 ? TCommandHandler::SingleArgument : TCommandHandler::Batch;
}

TCommandOutcome HandleSingleArgument() {
    Console.NoConsole = HasNoConsoleFlag(SplitCommandLine(GetCommandLineW()));
    ClearServerFlags();
    // Lower case makes the comparisons below ignore case; a server id cut from this text is lower
    // case too.
    const std::wstring argument = LowerCase(CommandLineParamW(1));
    // The main window opens it when it first shows.
    if (PathExistsW(argument) || PathExistsW(ExtractFilePathW(argument))) {
        return {};
    }
    if (IsHelpArgument(argument)) {
        return ShowHelpInConsole();
    }
    constexpr std::wstring_view serverPrefix = L"/server:";
    // With "/server:42" the colon is at 7, so the first 8 characters match the prefix and ServerId
    // becomes "42". Without a colon the whole argument becomes the id and ServerMode stays false.
    const std::size_t colon = argument.find(L':');
    TiesServer.ServerMode =
        colon != std::wstring::npos && std::wstring_view(argument).substr(0, colon + 1) == serverPrefix;
    TiesServer.ServerId = colon == std::wstring::npos ? argument : argument.substr(colon + 1);
    TiesServer.FirstTreeChange = TiesServer.ServerMode;
    TiesServer.FirstListChange = TiesServer.ServerMode;
    if (TiesServer.ServerMode) {
        return {};
    }
    // A lone option, such as a flag, is a batch line without a command.
    return RunBatchCommandLine();
}

TCommandOutcome RunBatchCommandLine() {
    Console.NoConsole = HasNoConsoleFlag(SplitCommandLine(GetCommandLineW()));
    Console.Active = OpenBatchConsole();
    const TScopeExit close([] { CloseBatchConsole(); });
    // Exit code 1 stands when RunBatchJob throws, because the assignment is then never reached.
    // The guard above closes the console only after the catch block has written its message.
    TCommandOutcome outcome{true, 1};
    try {
        TcmdParser parser;
        outcome.ExitCode = RunBatchJob(parser);
    } catch (const std::exception& error) {
        WriteConsoleText(L"\r!Failed! Unexpected error: " + AnsiToWide(error.what()), 0, 0);
    }
    return outcome;
}

TCommandOutcome ShowHelpInConsole() {
    Console.Active = OpenBatchConsole();
    if (Console.Active) {
        PrintReadme();
        CloseBatchConsole();
    }
    return {true, 0};
}

std::string ReadmeText() {
    // Each call needs the handle from the one before, so a missing resource ends as an empty
    // string.
    const HRSRC found = FindResourceW(nullptr, L"README", MAKEINTRESOURCEW(10)); // RT_RCDATA
    const HGLOBAL loaded = found != nullptr ? LoadResource(nullptr, found) : nullptr;
    const void* const bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) {
        return {};
    }
    return std::string(static_cast<const char*>(bytes), SizeofResource(nullptr, found));
}

void PrintReadme() {
    WriteConsoleRaw(AnsiToWide(ReadmeText()) + L"\r\n\r\n");
    // A console of our own closes with the program, so the text waits to be read.
    if (!Console.Attached) {
        PromptForExit();
    }
}

bool ReadSingleInstanceOption() {
    return ReadSingleInstanceOption(ExtractFilePathW(GetExePathW()) + L"ies.ini");
}

bool ReadSingleInstanceOption(const std::wstring& settingsPath) {
    // A missing file or key yields the default "1", so the option is on. Only the low byte counts:
    // 256 turns it off, 257 leaves it on.
    wchar_t value[64] = {};
    GetPrivateProfileStringW(L"GroupBoxExOther", L"CheckBoxDenyMI", L"1", value, 64, settingsPath.c_str());
    std::int32_t number = 0;
    if (!TryStrToIntW(value, number)) {
        return true;
    }
    return (number & 0xFF) != 0;
}

// The limit of 1 lets the first start make the block; the next one finds a count of 1, which is
// not below the limit, and forwards its command line.
bool HandOverToRunningInstance() {
    TResultPair result;
    // The desktop's application window does not exist yet; the block then brings the running instance forward by
    // the main window that it registers.
    const bool taken = ForwardToRunningInstance(nullptr, TitleText, 1, result);
    // Without the block the start goes on alone, after saying why.
    if (result.SystemCode != 0) {
        ShowErrorBox(0, result.SystemCode, {}, MB_ICONERROR);
    }
    return taken;
}

int RunWithOle(const std::function<int()>& body) {
    const HRESULT ole = OleInitialize(nullptr);
    // S_FALSE also counts as success and needs its own OleUninitialize, while a failed call must
    // not be undone.
    const TScopeExit uninitialize([ole] {
        if (SUCCEEDED(ole)) {
            OleUninitialize();
        }
    });
    return body();
}

int RunProgram(int (*runDesktop)()) {
    EnableLeakCheck();
    TCommandOutcome outcome;
    switch (ChooseCommandHandler(CommandLineParamCountW())) {
    case TCommandHandler::None:
        break;
    case TCommandHandler::SingleArgument:
        outcome = HandleSingleArgument();
        break;
    case TCommandHandler::Batch:
        outcome = RunBatchCommandLine();
        break;
    }
    if (outcome.BatchDone) {
        return outcome.ExitCode;
    }
    // The order matters: a server start neither reads the setting nor touches the shared block,
    // and with the setting off no instance is registered, since HandOverToRunningInstance
    // registers as well as asks.
    if (!TiesServer.ServerMode && ReadSingleInstanceOption() && HandOverToRunningInstance()) {
        return 0;
    }
    return RunWithOle(runDesktop);
}
