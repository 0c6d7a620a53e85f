# GoogleTest: the installed package on the build machine, or built from its
# sources (Debian's googletest package puts them in /usr/src/googletest) when
# cross-compiling or when QUELLTIDE_GTEST_SOURCE_DIR names a source tree.
set(QUELLTIDE_GTEST_SOURCE_DIR "" CACHE PATH "GoogleTest sources to build with the project")
if(NOT QUELLTIDE_GTEST_SOURCE_DIR AND CMAKE_CROSSCOMPILING AND EXISTS /usr/src/googletest/CMakeLists.txt)
    set(QUELLTIDE_GTEST_SOURCE_DIR /usr/src/googletest)
endif()

if(QUELLTIDE_GTEST_SOURCE_DIR)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    # Defines GTest::gtest, GTest::gtest_main, GTest::gmock as the package does.
    add_subdirectory(${QUELLTIDE_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
    find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# The cases that only a user who may not write read-only files can check: not
# root under Wine, which writes anything. Under Wine they run in a test of
# their own, as another user when the tests run as root.
set(QUELLTIDE_UNPRIVILEGED_CASES
    "Win32FileOnDisk.AReadOnlyFileIsFileAccessDenied:*CliOnDisk.AReadOnlyCopyIsNeverPatched/*")

# Registers a GoogleTest program with CTest.
#
#   quelltide_add_gtest(<target> [WINE_FILTER <filter>] [WINE_SHARDS <n>])
#
# Natively every case is a CTest test of its own, found when the tests run.
# Under Wine, where starting a process costs a good part of a second, the
# cases that WINE_FILTER selects (default: all) run in one Wine process, or
# split among WINE_SHARDS processes that run side by side; GoogleTest prints
# only the failing cases and names them again at the end. A skipped case fails
# the test: every check must run.
function(quelltide_add_gtest target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "WINE_FILTER;WINE_SHARDS" "")
    if(NOT CMAKE_CROSSCOMPILING)
        gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 120)
        return()
    endif()
    if(NOT arg_WINE_FILTER)
        set(arg_WINE_FILTER "*")
    endif()
    if(NOT arg_WINE_SHARDS)
        set(arg_WINE_SHARDS 1)
    endif()
    math(EXPR last "${arg_WINE_SHARDS} - 1")
    foreach(shard RANGE ${last})
        set(name ${target})
        if(arg_WINE_SHARDS GREATER 1)
            set(name "${target}.${shard}")
        endif()
        add_test(NAME ${name} COMMAND ${target} --gtest_brief=1
                 "--gtest_filter=${arg_WINE_FILTER}-${QUELLTIDE_UNPRIVILEGED_CASES}")
        set_tests_properties(${name} PROPERTIES
            ENVIRONMENT "GTEST_TOTAL_SHARDS=${arg_WINE_SHARDS};GTEST_SHARD_INDEX=${shard}"
            FAIL_REGULAR_EXPRESSION "\\[  SKIPPED \\]"
            TIMEOUT 600)
    endforeach()
endfunction()
