/*
 * Lets several TSingleInstance objects in one process play separate starts of the program that
 * meet in a named shared block. On the usual path the first makes the block and registers a
 * message window, a later one writes its command line into the block and posts a request to that
 * window, and the first reads the line back. TRawBlock reads and writes the same bytes at fixed
 * offsets through a mapping of its own, so the layout is tested along with the behaviour. The
 * block lives as long as something holds it open, so the order in which objects and raw views come
 * and go matters.
 */
#include <windows.h>

#include "batch/single_instance.h"

#include "core/paths.h"
#include "core/win/handle.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A block name of this test alone, so that a running program or another test is never met.
std::string BlockName() {
    // The process id separates test programs that run at the same time, and the counter separates
    // the calls within one of them.
    static int number = 0;
    return "Candorix test block " + std::to_string(GetCurrentProcessId()) + " " + std::to_string(++number);
}

// Adapts DestroyWindow, whose result is dropped, to the closing function that THandle takes.
// Windows lets a window be destroyed just by the thread that created it, so these handles must end
// on the test's own thread.
inline void DestroyTestWindow(HWND window) {
    DestroyWindow(window);
}

using TTestWindow = THandle<HWND, DestroyTestWindow>;

// Uses a system class, so that none has to be registered. The window starts hidden; the tests that
// check whether it is brought forward minimise it first.
TTestWindow MakeWindow() {
    return TTestWindow(CreateWindowExW(0, L"STATIC", L"Candorix test", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                       nullptr, nullptr, nullptr));
}

// Windows keeps 32 significant bits in a window handle even in a 64-bit process, so the cut loses
// nothing.
std::uint32_t Low32(const TTestWindow& window) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(window.Get()));
}

// Takes the request out of the queue, so a second call tells whether another one was posted.
bool TakeOpenRequest(HWND window) {
    MSG message;
    return PeekMessageW(&message, window, OpenRequestMessage, OpenRequestMessage, PM_REMOVE) != FALSE;
}

// The block's bytes as another process sees them, opened by the 8-bit name and read without the program's layout.
class TRawBlock {
public:
    explicit TRawBlock(const std::string& name)
        : mapping_(OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name.c_str())),
          view_(mapping_ ? MapViewOfFile(mapping_.Get(), FILE_MAP_ALL_ACCESS, 0, 0, 0) : nullptr) {}

    // The reading and writing methods do not check the view, so ask here first when the block may
    // be absent.
    bool Exists() const { return static_cast<bool>(view_); }

    std::uint32_t Word(std::size_t offset) const {
        std::uint32_t value = 0;
        std::memcpy(&value, Bytes() + offset, sizeof(value));
        return value;
    }

    // The offset is in bytes but the count is in units. Zeros are copied like other units, so the
    // result can contain terminators.
    std::wstring Units(std::size_t offset, std::size_t count) const {
        std::wstring units(count, L'\0');
        std::memcpy(units.data(), Bytes() + offset, count * sizeof(wchar_t));
        return units;
    }

    // Adds no terminator; the caller's text must contain one if the field is to end early.
    void WriteUnits(std::size_t offset, std::wstring_view units) {
        std::memcpy(Bytes() + offset, units.data(), units.size() * sizeof(wchar_t));
    }

private:
    unsigned char* Bytes() const { return static_cast<unsigned char*>(view_.Get()); }

    // The order matters: the view is made from the mapping, and on destruction it is unmapped
    // before the mapping's handle is closed. Until then the two keep the block in existence.
    TKernelHandle mapping_;
    TMappedView view_;
};

// The current folder while the object lives.
class TCurrentFolder {
public:
    // The current folder belongs to the whole process, so keep such an object short-lived and let
    // nested ones end in reverse order.
    explicit TCurrentFolder(const std::wstring& folder) {
        wchar_t earlier[MAX_PATH];
        GetCurrentDirectoryW(MAX_PATH, earlier);
        earlier_ = earlier;
        SetCurrentDirectoryW(folder.c_str());
    }
    ~TCurrentFolder() { SetCurrentDirectoryW(earlier_.c_str()); }
    TCurrentFolder(const TCurrentFolder&) = delete;
    TCurrentFolder& operator=(const TCurrentFolder&) = delete;

private:
    std::wstring earlier_;
};

// The block in bytes: the application window at 0, the message window at 4, the count at 8, and
// from 12 on the command line's field, whose 261 units of 2 bytes end at 12 + 522 = 534.
constexpr std::size_t CountOffset = 8;
constexpr std::size_t MessageWindowOffset = 4;
constexpr std::size_t FieldOffset = 12;
constexpr std::size_t FieldUnits = 261;

TEST(SingleInstance, ASecondStartHandsTheAbsolutePathToTheFirst) {
    const std::string name = BlockName();
    const TTestWindow application = MakeWindow();
    const TTestWindow messages = MakeWindow();
    TSingleInstance first;
    // Nonzero at first, so that the check of SystemCode shows Forward clearing it.
    TResultPair result{1, 1};
    EXPECT_FALSE(first.Forward(application.Get(), name, 1, L"Candorix.exe", result));
    EXPECT_EQ(result.SystemCode, 0u);

    const TRawBlock block(name);
    ASSERT_TRUE(block.Exists());
    EXPECT_EQ(block.Word(0), Low32(application));
    EXPECT_EQ(block.Word(MessageWindowOffset), 0u);
    EXPECT_EQ(block.Word(CountOffset), 1u);
    ASSERT_TRUE(first.RegisterMessageWindow(messages.Get()));
    EXPECT_EQ(block.Word(MessageWindowOffset), Low32(messages));

    // Minimised so that the hand-over can be seen to restore it.
    ShowWindow(application.Get(), SW_MINIMIZE);
    const TScratchFolder folder;
    {
        // The second start names the file without a folder, so the name has to be resolved here,
        // before the line reaches an instance whose current folder may differ. The scope ends
        // before the scratch folder does, as Windows does not remove a folder that is some
        // process's current one.
        const TCurrentFolder inside(folder.Path());
        TSingleInstance second;
        EXPECT_TRUE(
            second.Forward(nullptr, name, 1, L"\"C:\\Program Files\\Candorix\\Candorix.exe\" lamp.ies", result));
        // A start that has handed over has no place in the block and must not replace the first
        // instance's window.
        EXPECT_FALSE(second.RegisterMessageWindow(messages.Get()));
    }
    EXPECT_FALSE(IsIconic(application.Get()));
    EXPECT_TRUE(TakeOpenRequest(messages.Get()));

    const std::wstring path = folder.Path(L"lamp.ies");
    // The program's own path is replaced by a bare word, and the file is made absolute and quoted,
    // so that it stays one parameter even with blanks in its folder.
    const std::wstring expected = L"Candorix \"" + path + L'"';
    const std::wstring forwarded = first.ReadForwardedCommandLine();
    EXPECT_EQ(forwarded, expected);
    EXPECT_EQ(ParamCountW(forwarded), 1);
    EXPECT_EQ(ParamTextW(forwarded, 1), path);
    EXPECT_EQ(block.Units(FieldOffset, expected.size() + 1), expected + L'\0');
    EXPECT_EQ(block.Word(CountOffset), 1u);
}

TEST(SingleInstance, AStartThatCannotHandOverGoesOnUnregistered) {
    struct TCase {
        const char* What;
        std::size_t LineLength; // of the line that would be forwarded
        bool Registered;
        bool WindowGone;
        bool HandsOver;
    };
    const TCase cases[] = {
        {"a line of the limit", ForwardedLineLimit, true, false, true},
        {"a line one unit too long", ForwardedLineLimit + 1, true, false, false},
        {"a message window that is gone", 40, true, true, false},
        {"no message window yet", 40, false, false, false},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.What);
        const std::string name = BlockName();
        TTestWindow messages = MakeWindow();
        const HWND gone = messages.Get();
        TSingleInstance first;
        TResultPair result;
        first.Forward(nullptr, name, 1, L"Candorix.exe", result);
        if (test.Registered) {
            first.RegisterMessageWindow(messages.Get());
        }
        if (test.WindowGone) {
            // Destroys the window while the block still holds its handle.
            messages.Reset();
        } else {
            ShowWindow(messages.Get(), SW_MINIMIZE);
        }

        // "Candorix", a blank and the quotes take 11 units.
        const std::wstring path = L"C:\\" + std::wstring(test.LineLength - 11 - 7, L'a') + L".ies";
        TSingleInstance second;
        // With no window registered the start would wait for one; 0 makes it give up at once.
        second.WindowWaitMs = 0;
        EXPECT_EQ(second.Forward(nullptr, name, 1, L"Candorix.exe \"" + path + L'"', result), test.HandsOver);
        EXPECT_EQ(result.SystemCode, 0u);
        EXPECT_FALSE(second.RegisterMessageWindow(gone));

        const TRawBlock block(name);
        EXPECT_EQ(block.Word(CountOffset), 1u);
        if (test.HandsOver) {
            // The first instance has no other window to bring forward.
            EXPECT_FALSE(IsIconic(messages.Get()));
            EXPECT_TRUE(TakeOpenRequest(messages.Get()));
            EXPECT_EQ(first.ReadForwardedCommandLine().size(), ForwardedLineLimit);
        } else {
            // The null check has to come first: with a null window PeekMessageW would look at the
            // messages of the whole thread.
            EXPECT_TRUE(messages.Get() == nullptr || (IsIconic(messages.Get()) && !TakeOpenRequest(messages.Get())));
            // A line that is not handed over leaves no part of itself in the field.
            EXPECT_EQ(block.Units(FieldOffset, FieldUnits), std::wstring(FieldUnits, L'\0'));
        }
    }
}

TEST(SingleInstance, AStartMadeBeforeTheFirstWindowShowsWaitsForItAndHandsOver) {
    const std::string name = BlockName();
    const TTestWindow messages = MakeWindow();
    TSingleInstance first;
    TResultPair result;
    first.Forward(nullptr, name, 1, L"Candorix.exe", result);
    TSingleInstance second;
    int waits = 0;
    // The first instance's main window shows while the second start waits.
    second.OnWaitingForWindow = [&] {
        // The callback runs during second.Forward, so one test can play both instances. The window
        // is registered at the second wait and no third one follows.
        if (++waits == 2) {
            first.RegisterMessageWindow(messages.Get());
        }
    };
    EXPECT_TRUE(second.Forward(nullptr, name, 1, L"Candorix.exe C:\\lamp.ies", result));
    EXPECT_EQ(waits, 2);
    EXPECT_TRUE(TakeOpenRequest(messages.Get()));
    EXPECT_EQ(first.ReadForwardedCommandLine(), L"Candorix \"C:\\lamp.ies\"");

    // A wait that ends without a window lets the start go on alone; so does the first instance's end.
    const std::string later = BlockName();
    TSingleInstance running;
    running.Forward(nullptr, later, 1, L"Candorix.exe", result);
    TSingleInstance third;
    // No window is registered for this block, so the wait runs out after 100 ms.
    third.WindowWaitMs = 100;
    EXPECT_FALSE(third.Forward(nullptr, later, 1, L"Candorix.exe C:\\lamp.ies", result));
    TSingleInstance fourth;
    // The instance that made the block gives it up during the wait, which leaves no window to wait
    // for.
    fourth.OnWaitingForWindow = [&] { running.Release(); };
    EXPECT_FALSE(fourth.Forward(nullptr, later, 1, L"Candorix.exe C:\\lamp.ies", result));
    EXPECT_EQ(result.SystemCode, 0u);
}

TEST(SingleInstance, TheReaderStopsAtTheFirstZeroOrAtTheFieldsEnd) {
    const std::string name = BlockName();
    TSingleInstance first;
    TResultPair result;
    first.Forward(nullptr, name, 1, L"Candorix.exe", result);
    TRawBlock block(name);
    // Past the block the page goes on, so a reader that trusts no terminator finds these units too.
    block.WriteUnits(FieldOffset, std::wstring(FieldUnits + 20, L'x'));
    // 281 units without a zero were written and 261 come back. The surplus ends at byte 574, well
    // within the page.
    EXPECT_EQ(first.ReadForwardedCommandLine(), std::wstring(FieldUnits, L'x'));
    // The length of 5 is needed to keep the zero inside; from the bare literal the string would
    // end after ab. Behind these units the field still holds x from the write above.
    block.WriteUnits(FieldOffset, std::wstring(L"ab\0cd", 5));
    EXPECT_EQ(first.ReadForwardedCommandLine(), L"ab");
}

TEST(SingleInstance, ABlockThatCannotBeMadeIsReportedAndTheStartGoesOn) {
    const std::string name = BlockName();
    // Another kind of object already has the name.
    const TKernelHandle event(CreateEventA(nullptr, TRUE, FALSE, name.c_str()));
    // Events and file mappings share one set of names, so a mapping cannot be made under an
    // event's name, and Windows answers with ERROR_INVALID_HANDLE.
    ASSERT_TRUE(event);
    TSingleInstance start;
    TResultPair result;
    EXPECT_FALSE(start.Forward(nullptr, name, 1, L"Candorix.exe lamp.ies", result));
    // The failure does not stop the start, so it appears in SystemCode while ErrorCode stays 0.
    EXPECT_EQ(result.ErrorCode, 0);
    EXPECT_EQ(result.SystemCode, static_cast<std::uint32_t>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(start.RegisterMessageWindow(nullptr));
    EXPECT_EQ(start.ReadForwardedCommandLine(), L"");
}

TEST(SingleInstance, BelowTheLimitAStartJoinsAndOnlyTheMakerLowersTheCount) {
    const std::string name = BlockName();
    const TTestWindow application = MakeWindow();
    const TTestWindow messages = MakeWindow();
    TSingleInstance first;
    TSingleInstance second;
    TResultPair result;
    first.Forward(nullptr, name, 2, L"Candorix.exe", result);
    first.RegisterMessageWindow(messages.Get());
    // One start is counted and the limit is 2, so this one joins rather than hands over, although
    // a message window is registered.
    EXPECT_FALSE(second.Forward(application.Get(), name, 2, L"Candorix.exe", result));
    const TRawBlock block(name);
    // The joiner puts its own application window into the block and clears the message window,
    // which stays 0 until the joiner registers one.
    EXPECT_EQ(block.Word(0), Low32(application));
    EXPECT_EQ(block.Word(MessageWindowOffset), 0u);
    EXPECT_EQ(block.Word(CountOffset), 2u);
    EXPECT_TRUE(second.RegisterMessageWindow(messages.Get()));
    // This object did not make the block, so its release leaves the count at 2; the maker's
    // release then takes it to 1.
    second.Release();
    EXPECT_EQ(block.Word(CountOffset), 2u);
    first.Release();
    EXPECT_EQ(block.Word(CountOffset), 1u);
}

TEST(SingleInstance, AfterTheMakerEndsTheNextStartMakesANewBlock) {
    const std::string name = BlockName();
    const TTestWindow application = MakeWindow();
    const TTestWindow messages = MakeWindow();
    TResultPair result;
    {
        TSingleInstance first;
        first.Forward(application.Get(), name, 1, L"Candorix.exe", result);
        first.RegisterMessageWindow(messages.Get());
        const TRawBlock held(name);
        first.Release();
        // Held by another process, the block stays, but points at no window that is going away.
        EXPECT_EQ(held.Word(0), 0u);
        EXPECT_EQ(held.Word(MessageWindowOffset), 0u);
        EXPECT_EQ(held.Word(CountOffset), 0u);
    }
    // The raw view and the maker ended with the scope above, so the last handle is closed and
    // Windows has dropped the block.
    EXPECT_FALSE(TRawBlock(name).Exists());
    TSingleInstance next;
    EXPECT_FALSE(next.Forward(application.Get(), name, 1, L"Candorix.exe lamp.ies", result));
    EXPECT_TRUE(next.RegisterMessageWindow(messages.Get()));
    const TRawBlock block(name);
    EXPECT_EQ(block.Word(CountOffset), 1u);
    // The window served the first instance too. The new start keeps its lamp.ies for itself, so no
    // request may arrive.
    EXPECT_FALSE(TakeOpenRequest(messages.Get()));
}

} // namespace
