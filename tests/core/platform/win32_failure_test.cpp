#include "core/platform/win32/failure.h"

#include <gtest/gtest.h>

#include "core/platform/errors.h"
#include "core/platform/win32/unique_handle.h"

namespace quelltide::win32 {
namespace {

TEST(Win32Failure, CarriesTheLastErrorCodeInTheErrorAndItsMessage) {
    SetLastError(ERROR_ACCESS_DENIED);
    try {
        check(FALSE, "Cannot arrange the controls");
        FAIL() << "no error";
    } catch (const Win32Error& error) {
        EXPECT_EQ(error.code(), 5);
        EXPECT_STREQ(error.what(), "Cannot arrange the controls (error 5)");
    }
    // The file backend's errors carry the code the same way, with the I/O messages.
    SetLastError(ERROR_SHARING_VIOLATION);
    try {
        throwLastError<IoError>();
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), 32);
    }
    EXPECT_EQ(check(42, "never thrown"), 42);
}

TEST(Win32UniqueHandle, ReleasesOnceAndAnEmptyOwnerHasNothingToRelease) {
    KernelHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(event);
    const HANDLE raw = event.get();
    EXPECT_TRUE(event.close());
    EXPECT_FALSE(event);
    // Again, and an owner of INVALID_HANDLE_VALUE, which is also the pseudo-handle of this process: no call at all.
    SetLastError(0);
    EXPECT_TRUE(event.close());
    EXPECT_TRUE(KernelHandle(INVALID_HANDLE_VALUE).close());
    EXPECT_EQ(GetLastError(), 0u);
    EXPECT_EQ(WaitForSingleObject(raw, 0), WAIT_FAILED) << "the event is gone";
}

} // namespace
} // namespace quelltide::win32
