/*
 * Starts another program with a quoted command line and, on request, with its standard streams
 * redirected, then keeps its process handle for waiting or ending it. The constructor opens
 * inheritable handles for the streams, hands them to the child and lets its own copies go. Unless
 * detached first, a child still running at destruction is terminated.
 */
#include "driving/child_process.h"

#include "core/platform/win32/failure.h"
#include "core/platform/win32/unicode.h"

namespace quelltide::driving {

namespace {

std::wstring quoted(const std::wstring& argument) {
    // An empty argument needs quotes too, or it would vanish from the command line.
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
    // Backslashes double only before a quote, the closing one included.
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // A quote in the text takes its backslashes doubled plus one to escape itself: one
        // backslash and a quote become three backslashes and a quote. Before other characters the
        // held-back backslashes go out unchanged.
        out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    // Backslashes at the end stand before the closing quote; undoubled, the last would escape it
    // and the argument would run on into the next.
    out.append(2 * backslashes, L'\\');
    return out + L"\"";
}

win32::KernelHandle inheritableFile(const std::wstring& path, DWORD access, DWORD disposition) {
    // TRUE marks the handle inheritable; without it the child could not use the handle as a
    // stream.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    win32::KernelHandle file(CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                         disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) win32::throwLastError("Cannot open " + win32::toUtf8(path) + " for a child program");
    return file;
}

// The writing end of a pipe whose reading end is already closed.
win32::KernelHandle inheritablePipeWithoutReader() {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE reader = nullptr;
    HANDLE writer = nullptr;
    win32::check(CreatePipe(&reader, &writer, &inherit, 0), "Cannot make a pipe for a child program");
    win32::KernelHandle readingEnd(reader);
    win32::KernelHandle writingEnd(writer);
    // Closed before the child starts: the reading end is inheritable as well, and a copy in the
    // child would keep the pipe alive, so writes would not fail.
    readingEnd.reset();
    return writingEnd;
}

} // namespace

std::wstring commandLine(const std::wstring& program, const std::vector<std::wstring>& arguments) {
    std::wstring line = quoted(program);
    for (const std::wstring& argument : arguments)
        line += L" " + quoted(argument);
    return line;
}

ChildProcess::ChildProcess(const std::wstring& program, const std::vector<std::wstring>& arguments,
                           const std::optional<StandardFiles>& files) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // Declared outside the block so that they stay open until CreateProcessW has given the child
    // its copies.
    win32::KernelHandle in, out, err;
    if (files) {
        in = inheritableFile(files->in, GENERIC_READ, OPEN_EXISTING);
        out = files->out.empty() ? inheritablePipeWithoutReader()
                                 : inheritableFile(files->out, GENERIC_WRITE, CREATE_ALWAYS);
        err = inheritableFile(files->err, GENERIC_WRITE, CREATE_ALWAYS);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = in.get();
        startup.hStdOutput = out.get();
        startup.hStdError = err.get();
    }
    // A named, writable string, because CreateProcessW may modify the command line buffer.
    std::wstring line = commandLine(program, arguments);
    const std::string failure = "Cannot start " + win32::toUtf8(program);
    PROCESS_INFORMATION started{};
    const wchar_t* workingFolder = files && !files->workingFolder.empty() ? files->workingFolder.c_str() : nullptr;
    // Handles are inherited only when streams are redirected; otherwise the child gets none of
    // this program's inheritable handles.
    win32::check(CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, files ? TRUE : FALSE, 0, nullptr,
                                workingFolder, &startup, &started),
                 failure);
    // The thread handle is not needed, but it is ours to close, which its owner does at the end of
    // the constructor.
    const win32::KernelHandle thread(started.hThread);
    process_.reset(started.hProcess);
    id_ = started.dwProcessId;
}

ChildProcess::~ChildProcess() {
    // Empty after detach(), and then the program is left alone.
    if (!process_) return;
    // A timeout of 0 only asks whether the child still runs.
    if (WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.get(), 1);
        // TerminateProcess returns before the process has ended, so its end is awaited for up to 5
        // seconds.
        WaitForSingleObject(process_.get(), 5000);
    }
}

std::optional<DWORD> ChildProcess::waitForExit(std::chrono::milliseconds timeout) const {
    // The wait comes first because GetExitCodeProcess also succeeds for a running process, with
    // STILL_ACTIVE as the code.
    if (WaitForSingleObject(process_.get(), static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    win32::check(GetExitCodeProcess(process_.get(), &code), "Cannot read a child's exit code");
    return code;
}

} // namespace quelltide::driving
