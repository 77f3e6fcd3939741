#pragma once

// Finding and working the windows of the real program from the test's own process, as a user or another program
// could: by their classes and texts, by posted keys and clicks, and by memory written into the program's process
// for the messages whose parameters point at memory.

#include <windows.h>

#include <commctrl.h>

#include "core/win/handle.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

inline constexpr wchar_t Title[] = L"Candorix 3.6   ";

// A text for a failure's message, with anything outside ASCII garbled.
std::string Narrow(const std::wstring& text);
std::wstring WindowText(HWND window);
// The program's main window: the visible top-level window whose text starts with the title.
HWND FindMainWindow();
// The first child anywhere below the parent of a class, or null.
HWND FindChildOfClass(HWND parent, const wchar_t* className);
// A child anywhere below the window of a class with a given text, or null.
HWND FindChild(HWND window, const wchar_t* className, const std::wstring& text);
// The innermost child window under a point of the main window's client area.
HWND ChildAt(HWND window, POINT client);

void PressKey(HWND window, WORD key);
void Click(HWND window, POINT client);
// Presses a button of another program as its parent hears of it.
void PressButton(HWND button);

// A block of memory in the process of a window, which a message to that window may point at.
class TRemoteMemory {
public:
    TRemoteMemory(HWND window, std::size_t size);
    ~TRemoteMemory();
    TRemoteMemory(const TRemoteMemory&) = delete;
    TRemoteMemory& operator=(const TRemoteMemory&) = delete;

    explicit operator bool() const { return address_ != nullptr; }
    LPARAM Address(std::size_t offset = 0) const { return reinterpret_cast<LPARAM>(address_) + offset; }
    void Write(const void* data, std::size_t size, std::size_t offset = 0) const;
    void Read(void* data, std::size_t size, std::size_t offset = 0) const;

private:
    TKernelHandle process_;
    void* address_ = nullptr;
};

// The rectangle of a tree node's text in the tree's client area.
RECT NodeRect(HWND tree, HTREEITEM item);
std::wstring NodeText(HWND tree, HTREEITEM item);
// Gives the tree the focus by a click on its selected node, which keeps the selection.
void FocusTree(HWND tree);
// Selects rows of a list view, from the first to the last.
void SelectRows(HWND list, int first, int last);

// A visible top-level dialog of the system's class that holds a child of this class, or null.
HWND FindSystemDialog(const wchar_t* childClass);
// The text of the first visible message box, or empty while there is none.
std::wstring MessageBoxText();
// Answers the first visible message box or question of the system other than the main window with its default
// button; false while there is none.
bool AcceptShellQuestion(HWND mainWindow);
// The system's save dialog, once it is up.
HWND FindSaveDialog();
// A visible top-level window of this title, or null.
HWND FindTopWindow(const std::wstring& title);

// Selects a folder in the system's folder dialog by walking its tree from the drive down, the way a user opens one
// node after the other; false when a part of the path is not in the tree.
bool SelectFolderInDialog(HWND dialog, const std::wstring& path);

// A script of steps that the run's polling goes through: each waits for its condition, then acts.
class TScript {
public:
    void Then(std::function<bool()> ready, std::function<void()> act = {}, std::string what = {});
    void Poll();
    bool Done() const { return next_ == steps_.size(); }
    std::string Waiting() const { return Done() ? std::string() : steps_[next_].What; }

private:
    struct TStep {
        std::function<bool()> Ready;
        std::function<void()> Act;
        std::string What;
    };
    std::vector<TStep> steps_;
    std::size_t next_ = 0;
};
