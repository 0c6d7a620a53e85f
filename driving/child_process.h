#pragma once

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/win32/unique_handle.h"

namespace quelltide::driving {

// Where a child's standard streams go: files it writes as its own, or for
// standard output a pipe that nobody reads (every write to it fails, as when
// the reader of a shell's pipe has gone); its standard input is a file it
// reads, or NUL, so that it never waits for a person. And the folder it
// starts in.
struct StandardFiles {
    std::wstring out; // empty: the pipe that nobody reads
    std::wstring err;
    std::wstring in = L"NUL";
    // The folder the child starts in; empty: this program's.
    std::wstring workingFolder;
};

// Another program run from this one, ended if it still runs when this goes.
class ChildProcess {
public:
    // `arguments` are quoted so that the child's CommandLineToArgvW reads them back as given.
    explicit ChildProcess(const std::wstring& program, const std::vector<std::wstring>& arguments = {},
                          const std::optional<StandardFiles>& files = std::nullopt);
    ChildProcess(ChildProcess&&) = default;
    ChildProcess& operator=(ChildProcess&&) = default;
    ~ChildProcess();

    DWORD id() const noexcept { return id_; }
    HANDLE handle() const noexcept { return process_.get(); }
    // The exit code, or none while it still runs after `timeout`.
    std::optional<DWORD> waitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
    // Leaves the program running when this object goes.
    void detach() noexcept { process_.reset(); }

private:
    win32::KernelHandle process_;
    DWORD id_ = 0;
};

// The command line that CommandLineToArgvW reads back as these arguments.
std::wstring commandLine(const std::wstring& program, const std::vector<std::wstring>& arguments);

} // namespace quelltide::driving
