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

# Registers a GoogleTest program with CTest, one CTest test per test case.
# Discovery runs when the tests run, so that a cross build lists its tests
# through the emulator (Wine) then, not at build time.
function(quelltide_add_gtest target)
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 120
        PROPERTIES TIMEOUT 120 ${ARGN})
endfunction()
