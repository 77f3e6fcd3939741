#include <windows.h>

#include "program_run.h"

#include "core/win/handle.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The program file's resources, read without running it.
class ProgramFile : public testing::Test {
protected:
    void SetUp() override {
        program_.Reset(
            LoadLibraryExW(CandorixPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
        module_ = program_.Get();
        ASSERT_NE(module_, nullptr);
    }

    std::string Resource(LPCWSTR name, LPCWSTR type) const {
        const HRSRC found = FindResourceW(module_, name, type);
        const HGLOBAL loaded = found != nullptr ? LoadResource(module_, found) : nullptr;
        const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
        return bytes != nullptr ? std::string(static_cast<const char*>(bytes), SizeofResource(module_, found)) : "";
    }

    TModuleHandle program_;
    HMODULE module_ = nullptr;
};

TEST_F(ProgramFile, Manifest) {
    const std::string manifest = Resource(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_FALSE(manifest.empty());
    for (const char* part : {"level=\"asInvoker\"", ">PerMonitorV2, PerMonitor<", ">true/pm<", "<gdiScaling",
                             ">true</gdiScaling>", "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""}) {
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
    }
}

TEST_F(ProgramFile, HelpText) {
    std::wstring readme = L"" CANDORIX_SOURCE_DIR L"/resources/readme.txt";
    EXPECT_EQ(Resource(L"README", MAKEINTRESOURCEW(10)), FileBytes(L"Z:" + readme));
}

// The associations name an icon by its position among the icon groups, so the order is part of the interface.
TEST_F(ProgramFile, IconGroupsInTheirOrder) {
    std::vector<std::wstring> names;
    EnumResourceNamesW(
        module_, MAKEINTRESOURCEW(14),
        [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
            reinterpret_cast<std::vector<std::wstring>*>(found)->push_back(IS_INTRESOURCE(name) ? L"#" : name);
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&names));
    const std::vector<std::wstring> expected{
        L"MAINICON",        L"Z0EXE1",          L"Z0EXE2",          L"Z1IES", L"Z1LDT",
        L"Z2IES",           L"Z2LDT",           L"Z3IES",           L"Z3LDT", L"Z7IES_FLATWHITE",
        L"Z7LDT_FLATWHITE", L"Z8IES_LIGTHGREY", L"Z8LDT_LIGTHGREY",
    };
    EXPECT_EQ(names, expected);
}

} // namespace
