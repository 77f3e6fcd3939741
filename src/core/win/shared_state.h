#pragma once

#include <windows.h>

#include "core/photometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// An object that the registry may free: its destructor stops whatever work it does.
class TRegisteredWorker {
public:
    virtual ~TRegisteredWorker() = default;
};

// The registry of worker objects that must be gone before the file list's items change.
class TThreadHelper {
public:
    TThreadHelper() = default;
    TThreadHelper(const TThreadHelper&) = delete;
    TThreadHelper& operator=(const TThreadHelper&) = delete;
    ~TThreadHelper();

    // The registry owns the worker while it is listed.
    void Add(std::unique_ptr<TRegisteredWorker> worker);
    // For objects of another kind: `free` is what freeing the object means, and `object` names it for Remove.
    void Add(const void* object, std::function<void()> free);
    // Deletes the object's first entry without freeing it; an owned worker goes back to its caller, who holds a
    // pointer to it. False when the object is not listed, as while FreeAll is freeing it.
    bool Remove(const void* object);
    // Frees every object from the first, each entry emptied before its object is freed, then clears the list.
    void FreeAll();

    std::size_t Count() const;

private:
    struct TEntry {
        const void* Object = nullptr;
        std::function<void()> Free;
    };

    // Workers add and remove themselves from their own threads, so the list is locked; never while freeing, so that
    // a worker may remove itself then.
    mutable std::mutex lock_;
    std::vector<TEntry> entries_;
};

// The one registry, from start-up to shut-down.
extern TThreadHelper ThreadHelper;

// The state of the link to the 3ds Max helper script.
struct TiesServerState {
    bool ServerMode = false;     // the program runs as the helper's server
    bool HelperUnicode = false;  // the helper's edit box takes UTF-16 messages
    std::wstring ReceivedPath;   // the last file path received from the helper
    std::wstring ServerId;       // given after "/server:"
    bool LastVisible = false;    // the main window's visibility as last reported to the helper
    HWND HelperEdit = nullptr;   // the helper's edit box, null when not found
    HWND HelperDialog = nullptr; // the helper's dialog window
    bool Accepted = false;       // the helper's connection has been accepted
    bool FirstTreeChange = false;
    bool FirstListChange = false;
    bool ReportConnected = false; // a report of the accepted connection is due
    // How a command typed into the helper's edit box ends: 1 no key, 2 an added character and a backspace key, 3 the
    // command's own last character as the key, any other value the Enter key.
    std::uint8_t CommandMode = 0;
};

extern TiesServerState TiesServer;

// The command line that a second instance forwarded.
struct TExtendedParams {
    bool Ready = false; // the main window can open a forwarded path now
    std::wstring CommandLine;
    bool Pending = false; // a forwarded command line waits to be opened
};

extern TExtendedParams ExtendedParams;

// The record of the file that the main window shows.
extern tIES CurrentIes;
