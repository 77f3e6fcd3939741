/*
 * Sets the stage for benches that use the main window: a COM apartment, a folder of numbered
 * sample files and a window that is already shown.
 */
#include <windows.h>

#include <objbase.h>

#include "window_bench_setup.h"

#include "core/win/handle.h"
#include "shell/item_id_lists.h"
#include "toolkit/application.h"

TBenchApartment::TBenchApartment() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

TBenchApartment::~TBenchApartment() {
    ReleaseDesktopFolder();
    CoUninitialize();
}

std::wstring LampFolder(const TScratchFolder& scratch, const std::wstring& name, int count, std::string_view bytes) {
    const std::wstring folder = scratch.MakeFolder(name);
    for (int i = 0; i < count; ++i) {
        const std::wstring path = folder + L"\\lamp " + std::to_wstring(i) + L".ies";
        // CREATE_NEW refuses a name that exists, and the handle closes at the end of each round,
        // so files do not stay open.
        const TKernelHandle file = OwnFileHandle(
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }
    return folder;
}

TFormPtr<TMainWindow> ShownMainWindow(std::optional<SIZE> size) {
    TFormPtr<TMainWindow> window = CreateForm<TMainWindow>();
    // The size is set before Show, so the window first appears with it.
    if (size) {
        window->SetBounds(0, 0, size->cx, size->cy);
    }
    window->Show();
    Application().ProcessMessages();
    return window;
}
