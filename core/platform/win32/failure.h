#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <utility>

#include "core/platform/errors.h"

namespace quelltide::win32 {

// A Win32 call that failed, with the code that GetLastError() gave for it.
class Win32Error : public Error {
public:
    // `what` says what could not be done, such as "Cannot create the window".
    Win32Error(std::string_view what, int code)
        : Error(std::string(what) + " (error " + std::to_string(code) + ")"), code_(code) {}
    int code() const noexcept { return code_; }

private:
    int code_;
};

// Throws Failure(context..., code) with the calling thread's last error code.
// Call it right after the call that failed, before anything else can change it.
template <class Failure = Win32Error, class... Context> [[noreturn]] void throwLastError(Context&&... context) {
    const auto code = static_cast<int>(GetLastError());
    throw Failure(std::forward<Context>(context)..., code);
}

// `result` when it stands for success (true, non-null), else throwLastError.
template <class Failure = Win32Error, class Result, class... Context>
Result check(Result result, Context&&... context) {
    if (!result) throwLastError<Failure>(std::forward<Context>(context)...);
    return result;
}

} // namespace quelltide::win32
