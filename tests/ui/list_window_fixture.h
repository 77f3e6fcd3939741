#pragma once

#include <windows.h>

#include "main_window_fixture.h"
#include "shell/item_id_lists.h"
#include "support/scratch_folder.h"
#include "toolkit/application.h"
#include "toolkit/list_view.h"
#include "toolkit/window_driver.h"
#include "ui/main/context_menu.h"
#include "ui/main/list_passes.h"
#include "ui/main/main_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// An IES file of three vertical angles on each plane, of a photometric type, with header lines.
inline std::string MenuIesFile(int photType, const std::vector<int>& planes, const std::string& header) {
    std::string text = "IESNA:LM-63-2002\r\n" + header + "TILT=NONE\r\n1 -1 1 3 " + std::to_string(planes.size()) +
                       " " + std::to_string(photType) + " 2 0.1 0.1 0\r\n1 1 10\r\n0 45 90\r\n";
    for (const int plane : planes) {
        text += std::to_string(plane) + " ";
    }
    text += "\r\n";
    for (std::size_t plane = 0; plane < planes.size(); ++plane) {
        text += "100 80 10\r\n";
    }
    return text;
}

// A shown main window whose list holds a folder row and a few files of a scratch folder.
class TListWindowTest : public TMainWindowTest {
protected:
    void AfterShow() override {
        Scratch.MakeFolder(L"sub");
        Scratch.Write(L"typeb.ies", MenuIesFile(2, {0, 90}, "[MANUFAC]Maker\r\n"));
        Scratch.Write(L"turned.ies", MenuIesFile(1, {90, 180}, "[MANUFAC]Maker\r\n"));
        Scratch.Write(L"zero.ies",
                      MenuIesFile(1, {0, 90}, "[TEST]T-1\r\n[MANUFAC]Maker\r\n[LUMINAIRE]Spot\r\n[LAMPCAT]-\r\n"));
        State().List.AddFolder(L"sub", 0, PidlFromPath(Scratch.Path(L"sub")));
        ASSERT_NO_FATAL_FAILURE(ListScratchFiles());
        View().Tag = State().List.FileRowStart();
    }

    TListMenu& Menu() { return *Window->Parts().Menu; }

    // The rows become the selected ones, the first of them current.
    void Select(const std::vector<std::wstring>& names) {
        View().SelectAll(false);
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (i == 0) {
                View().SetItemIndex(RowOf(names[i]));
            } else {
                View().SetSelected(RowOf(names[i]), true);
            }
        }
    }

    void FocusList() {
        View().SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return View().Focused(); }));
    }
};
