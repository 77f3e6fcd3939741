/*
 * Has a control paint into a memory surface whose pixels tests can read and count, and adds
 * helpers that count the process's threads and hold a test while someone looks at the desktop.
 */
#include "control_picture.h"

#include "toolkit/window_driver.h"

#include <tlhelp32.h>

#include <cstdlib>
#include <filesystem>

TControlPicture::TControlPicture(TWinControl& control)
    : surface_(TDibSurface::Create(control.Width(), control.Height())) {
    // SendMessageW returns after the control has handled the message, so the picture is complete
    // here and does not follow later changes.
    SendMessageW(control.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(surface_.Dc()), PRF_CLIENT);
}

COLORREF TControlPicture::At(int x, int y) const {
    const TPixelRows rows = surface_.Pixels();
    // A pixel takes 4 bytes in the order blue, green, red, hence the reversed indices below. The
    // point must lie on the surface.
    const std::uint8_t* pixel = rows.Row(y) + static_cast<std::ptrdiff_t>(x) * 4;
    return RGB(pixel[2], pixel[1], pixel[0]);
}

int TControlPicture::Count(const RECT& area, const std::function<bool(COLORREF)>& test) const {
    int count = 0;
    // Clips the area, since At checks no bounds; right and bottom are exclusive.
    for (int y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, surface_.Height()); ++y) {
        for (int x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, surface_.Width()); ++x) {
            count += test(At(x, y)) ? 1 : 0;
        }
    }
    return count;
}

bool IsDark(COLORREF color) {
    return GetRValue(color) + GetGValue(color) + GetBValue(color) < 200;
}

int ProcessThreadCount() {
    // The thread snapshot covers the whole system, so the loop compares owners.
    const TKernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry{sizeof(entry)};
    int count = 0;
    for (BOOL more = Thread32First(snapshot.Get(), &entry); more; more = Thread32Next(snapshot.Get(), &entry)) {
        count += entry.th32OwnerProcessID == GetCurrentProcessId() ? 1 : 0;
    }
    return count;
}

void HoldForLook() {
    const char* hold = std::getenv("CANDORIX_HOLD");
    if (hold == nullptr || *hold == 0) {
        return;
    }
    const std::filesystem::path flag(hold);
    PumpUntil([&] { return std::filesystem::exists(flag); }, 120000);
}
