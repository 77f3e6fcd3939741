/*
 * Checks the splash on two levels: its fade is stepped with plain calls and no window, and the
 * window itself is run on its real thread. The window tests show a splash, poll until its window
 * is there, close it and wait for its thread to end. That last wait matters, since these tests
 * find the window by its class name and count the threads of the whole process, so a splash left
 * over would disturb the next test.
 */
#include "ui/splash_window.h"

#include <gtest/gtest.h>

#include <tlhelp32.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

// The alphas that the splash shows for so many steps, closing after the first `closeAfter` of them.
std::vector<int> ShownAlphas(const TSplashAnimation& animation, int closeAfter, int steps = 40) {
    std::vector<int> shown;
    TSplashFade fade = StartSplashFade(animation);
    for (int i = 0; i < steps; ++i) {
        // The close begins before step number closeAfter, so exactly that many alphas have been
        // shown by then, unless the fade ended earlier.
        if (i == closeAfter) {
            BeginSplashClose(fade, animation);
        }
        const TSplashStep step = NextSplashStep(fade, animation);
        // Any answer but Show ends the list. The limit on steps ends a pulse that would go on for
        // ever.
        if (step != TSplashStep::Show) {
            break;
        }
        shown.push_back(fade.Alpha);
        // The alpha is moved here, and NextSplashStep corrects it when it has left the bounds.
        // After 30 is shown it stands at 15, and the next step turns it to 45.
        fade.Alpha += fade.Step;
    }
    return shown;
}

// Both ends are included: Range(180, 45, -15) gives 180, 165 and so on to 45, ten values. The sign
// of the step picks the direction, and a step of 0 is not allowed.
std::vector<int> Range(int from, int to, int step) {
    std::vector<int> values;
    for (int value = from; step > 0 ? value <= to : value >= to; value += step) {
        values.push_back(value);
    }
    return values;
}

std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> joined;
    for (const auto& part : parts) {
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

TEST(SplashFade, PulsesBetweenTheBoundsAndFadesOutAsTheModeSays) {
    TSplashAnimation noFade;
    noFade.FadeOnClose = false;
    TSplashAnimation repeated;
    repeated.Mode = 1;
    TSplashAnimation fadeIn;
    fadeIn.Mode = 3;
    TSplashAnimation still;
    still.Mode = 0;
    struct TCase {
        const char* Name;
        TSplashAnimation Animation;
        int CloseAfter;
        std::vector<int> Shown;
    };
    // Closed while falling, the fade passes its turning point 30 and runs on to 15. Closed while
    // rising, after 11 falling and 4 rising alphas, it first climbs to 180 and then falls. The
    // repeated mode jumps from 45 back to 180, and its close comes at the second 45. The fade-in
    // shows 11 alphas and then holds 180; the close after 16 lets one more 180 through. The still
    // mode never answers Show, so its list is empty.
    const TCase cases[] = {
        {"a pulse, closed while falling", {}, 5, Range(180, 15, -15)},
        {"a pulse, closed while rising", {}, 15, Join({Range(180, 30, -15), Range(45, 180, 15), Range(165, 15, -15)})},
        {"closing ends at the low bound without the fade", noFade, 5, Join({Range(180, 45, -15)})},
        {"a repeated fade-down", repeated, 20, Join({Range(180, 45, -15), {180}, Range(165, 15, -15)})},
        {"a fade-in held at the top", fadeIn, 16,
         Join({Range(30, 180, 15), std::vector<int>(6, 180), Range(165, 15, -15)})},
        {"still", still, 3, {}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ShownAlphas(c.Animation, c.CloseAfter), c.Shown) << c.Name;
    }
}

TEST(SplashPicture, TheProgramsPictureHasAlphaAndIsPremultipliedExactly) {
    const TDecodedPng picture = LoadPngResource(L"SPLASHPNG");
    ASSERT_TRUE(picture) << picture.Error;
    EXPECT_TRUE(picture.HasAlpha);
    EXPECT_EQ(picture.Width, 480);
    EXPECT_EQ(picture.Height, 300);
    // Pixels are 4 bytes with the alpha last, in rows without padding: (240, 150) is at (150 * 480
    // + 240) * 4 + 3 = 288963.
    const auto alphaAt = [&](int x, int y) { return picture.Pixels[(y * picture.Width + x) * 4 + 3]; };
    EXPECT_EQ(alphaAt(0, 0), 0) << "the card's rounded corner";
    EXPECT_EQ(alphaAt(240, 150), 255) << "the card";

    struct TCase {
        std::uint8_t Value, Alpha, Stored;
    };
    // Alpha 0 clears a channel and 255 leaves it alone. 255 at alpha 128 must give 127, although
    // 255 * 128 / 255 is 128 in whole numbers, so a plain integer formula would fail here.
    const TCase cases[] = {{255, 0, 0}, {200, 255, 200}, {255, 128, 127}, {0, 128, 0}, {100, 51, 20}};
    for (const TCase& c : cases) {
        EXPECT_EQ(PremultiplyChannel(c.Value, c.Alpha), c.Stored) << int(c.Value) << " at alpha " << int(c.Alpha);
    }
}

// The snapshot covers the threads of the whole system, so they are filtered by their owner.
// Thread32First fails unless dwSize is set beforehand.
int ThreadsOfThisProcess() {
    const TKernelHandle snapshot = OwnFileHandle(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Thread32First(snapshot.Get(), &entry); more; more = Thread32Next(snapshot.Get(), &entry)) {
        count += entry.th32OwnerProcessID == GetCurrentProcessId() ? 1 : 0;
    }
    return count;
}

// Tests the condition at least once and gives up after 20 seconds. It handles no messages, so it
// suits conditions that another thread brings about.
bool WaitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

// A thread still running would give STILL_ACTIVE, so callers wait on the handle first.
DWORD ExitCode(HANDLE thread) {
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    return code;
}

TEST(SplashWindow, ShowsTheLayeredPictureAndClosesFromAnotherThreadLeavingNoThread) {
    // Counted before the splash exists, as the number to return to at the end.
    const int threadsBefore = ThreadsOfThisProcess();
    TSplashWindow splash;
    splash.Show();
    ASSERT_NE(splash.Thread(), nullptr);
    // The window is made on the splash's own thread, some time after Show returns.
    ASSERT_TRUE(WaitUntil([&] { return splash.Window() != nullptr && IsWindowVisible(splash.Window()); }));

    const HWND window = splash.Window();
    EXPECT_EQ(FindWindowW(L"VovuradSplashClass", nullptr), window);
    EXPECT_EQ(GetAncestor(window, GA_ROOT), window);
    EXPECT_EQ(GetWindowThreadProcessId(window, nullptr), splash.ThreadId());
    EXPECT_NE(splash.ThreadId(), GetCurrentThreadId());
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    // Masked, because the system may add extended style bits of its own.
    EXPECT_EQ(exStyle & (WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_TOOLWINDOW),
              DWORD{WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_TOOLWINDOW});
    RECT bounds{};
    GetWindowRect(window, &bounds);
    EXPECT_EQ(bounds.right - bounds.left, 480);
    EXPECT_EQ(bounds.bottom - bounds.top, 300);
    EXPECT_EQ(bounds.left, (GetSystemMetrics(SM_CXSCREEN) - 480) / 2);

    std::thread closer([&] { splash.Close(30); });
    closer.join();
    // Window() is already null when Close returns, while the thread may still run out its linger
    // time; hence the wait on its handle.
    EXPECT_EQ(splash.Window(), nullptr);
    ASSERT_EQ(WaitForSingleObject(splash.Thread(), 20000), WAIT_OBJECT_0);
    EXPECT_EQ(ExitCode(splash.Thread()), 30u) << "the linger time is the thread's code";
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(WaitUntil([&] { return ThreadsOfThisProcess() == threadsBefore; }))
        << ThreadsOfThisProcess() << " threads, " << threadsBefore << " before";
}

TEST(SplashWindow, ClosingRightAfterShowingWaitsForTheWindowAndTheThreadOutlivesTheObject) {
    HANDLE thread = nullptr;
    {
        TSplashWindow splash;
        splash.Show();
        // The test has to wait on the thread after the splash object is gone, so it takes a handle
        // of its own. SYNCHRONIZE is all that a wait needs.
        DuplicateHandle(GetCurrentProcess(), splash.Thread(), GetCurrentProcess(), &thread, SYNCHRONIZE, FALSE, 0);
        splash.Close(0);
        // Even a window made after the close began got the message, so nothing of it stays.
    }
    const TKernelHandle owned(thread);
    ASSERT_EQ(WaitForSingleObject(thread, 20000), WAIT_OBJECT_0);
    EXPECT_EQ(FindWindowW(L"VovuradSplashClass", nullptr), nullptr);
}

TEST(SplashWindow, GivesWayToABoxOfTheShowingThreadAndComesBackAfterIt) {
    TSplashWindow splash;
    splash.Show();
    ASSERT_TRUE(WaitUntil([&] { return splash.Window() != nullptr && IsWindowVisible(splash.Window()); }));
    const HWND window = splash.Window();
    bool gaveWay = false;
    // Answered once the splash is out of its way, or when it never goes.
    std::thread user([&] {
        HWND box = nullptr;
        if (WaitUntil([&] { return (box = FindWindowW(L"#32770", L"Splash test")) != nullptr; })) {
            gaveWay = WaitUntil([&] { return IsWindowVisible(window) == FALSE; });
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
    });
    // As an error box of the start, shown by the thread that showed the splash.
    MessageBoxW(nullptr, L"Unable to read configuration", L"Splash test", MB_OK);
    user.join();
    EXPECT_TRUE(gaveWay);
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(window) != FALSE; }));
    splash.Close(0);
    ASSERT_EQ(WaitForSingleObject(splash.Thread(), 20000), WAIT_OBJECT_0);
}

// Without a picture the thread ends at once with code -1 and no window is made. Close must still
// return then, though it otherwise waits for the window.
TEST(SplashWindow, APictureThatDidNotDecodeShowsNothingAndNeverBlocks) {
    TSplashWindow first{TDecodedPng{}};
    first.Show();
    ASSERT_EQ(WaitForSingleObject(first.Thread(), 20000), WAIT_OBJECT_0);
    EXPECT_EQ(ExitCode(first.Thread()), static_cast<DWORD>(-1));
    first.Close(0);
    EXPECT_EQ(first.Window(), nullptr);

    // The event is set again, so the next splash shows.
    TSplashAnimation quick;
    quick.Delay = 1;
    TSplashWindow second(LoadPngResource(L"SPLASHPNG"), quick);
    second.Show();
    EXPECT_TRUE(WaitUntil([&] { return second.Window() != nullptr; }));
    second.Close(0);
    ASSERT_EQ(WaitForSingleObject(second.Thread(), 20000), WAIT_OBJECT_0);
}

} // namespace
