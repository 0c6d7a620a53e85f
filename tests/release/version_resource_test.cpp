// What Windows shows of each shipped program, read back from the programs
// the build put beside this test: every version in it is the build's one.

#include <gtest/gtest.h>

#include <windows.h>

#include <cwchar>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/platform/win32/module_path.h"
#include "core/platform/win32/unicode.h"
#include "core/platform/win32/unique_handle.h"

namespace quelltide::testing {
namespace {

// `name` becomes part of the test's name, so it may hold only letters, digits and underscores;
// `fileName` is what is looked up on disk.
struct Program {
    const char* name;
    const char* fileName;
};

const Program kWindowProgram{"Window", QUELLTIDE_WINDOW_FILE_NAME};
const Program kShippedPrograms[] = {kWindowProgram, {"CommandLine", QUELLTIDE_CLI_FILE_NAME}};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Program;
// without it a failure would print the raw bytes of the struct.
void PrintTo(const Program& program, std::ostream* out) {
    *out << program.fileName;
}

std::wstring wide(const std::string& text) {
    return win32::toUtf16(text);
}

std::wstring pathOf(const Program& program) {
    // Starts from the running module and not from the current folder, so the test may be launched
    // from anywhere. The name is appended directly, so folderOf has to leave the closing separator
    // in place.
    return win32::folderOf(win32::modulePath()) + wide(program.fileName);
}

// The four numbers of a Windows version: "1.2.3" is 1.2.3.0.
std::vector<WORD> versionNumbers(const std::string& version) {
    std::vector<WORD> numbers;
    std::istringstream parts(version);
    for (std::string part; std::getline(parts, part, '.');)
        numbers.push_back(static_cast<WORD>(std::stoi(part)));
    // Pads a short version with zeros and cuts off anything after the fourth number.
    numbers.resize(4, 0);
    return numbers;
}

// The four numbers of a VS_FIXEDFILEINFO version, held in two DWORDs.
std::vector<WORD> numbersOf(DWORD most, DWORD least) {
    return {HIWORD(most), LOWORD(most), HIWORD(least), LOWORD(least)};
}

// Owns a copy of a program's version resource and answers queries from it. The pointer from
// fixed() leads into that copy and is valid only as long as this object. A failed load leaves it
// empty, so check empty() before asking for values.
class VersionInfo {
public:
    explicit VersionInfo(const std::wstring& path) {
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
        if (size == 0) return;
        data_.resize(size);
        if (!GetFileVersionInfoW(path.c_str(), 0, size, data_.data())) data_.clear();
    }
    bool empty() const { return data_.empty(); }

    // A single backslash names the root block, which holds the fixed-size version data.
    const VS_FIXEDFILEINFO* fixed() const { return static_cast<const VS_FIXEDFILEINFO*>(value(L"\\")); }
    // The text under `name` in the block of the first language the resource lists.
    std::wstring text(const std::wstring& name) const {
        // The list holds pairs of words, a language and a code page. The pair 0x0409, 0x04B0 leads
        // to the block \StringFileInfo\040904b0\, which is 25 characters and fits the buffer with
        // its terminator.
        const auto* translation = static_cast<const WORD*>(value(L"\\VarFileInfo\\Translation"));
        if (!translation) return L"<no translation>";
        wchar_t block[32];
        std::swprintf(block, 32, L"\\StringFileInfo\\%04x%04x\\", translation[0], translation[1]);
        const auto* found = static_cast<const wchar_t*>(value(block + name));
        // A missing text comes back as a marker, so the comparison fails with readable words and
        // no null pointer is read.
        return found ? std::wstring(found) : L"<missing>";
    }

private:
    const void* value(const std::wstring& path) const {
        void* found = nullptr;
        UINT length = 0;
        // The result points into data_ and is not copied. A value of length 0 counts as missing.
        if (!VerQueryValueW(data_.data(), path.c_str(), &found, &length) || length == 0) return nullptr;
        return found;
    }
    std::vector<char> data_;
};

std::string manifestOf(const std::wstring& path) {
    // Loaded as data only, so none of the program's code runs.
    const win32::LibraryHandle module(
        LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    if (!module) return {};
    const HRSRC found = FindResourceW(module.get(), MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)); // RT_MANIFEST
    if (!found) return {};
    // Builds the string from pointer and size, since a resource has no terminator to rely on. The
    // bytes are copied before `module` goes out of scope.
    return {static_cast<const char*>(LockResource(LoadResource(module.get(), found))),
            SizeofResource(module.get(), found)};
}

class ShippedProgram : public ::testing::TestWithParam<Program> {};

TEST_P(ShippedProgram, CarriesTheBuildsVersionNameAndCopyright) {
    const VersionInfo info(pathOf(GetParam()));
    // Fatal, because every query below needs a loaded resource.
    ASSERT_FALSE(info.empty()) << "no version resource";

    const VS_FIXEDFILEINFO* fixed = info.fixed();
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->dwSignature, VS_FFI_SIGNATURE);
    // The fixed numbers are compared after padding to four, while the texts below must equal the
    // build's version string as written.
    const std::vector<WORD> expected = versionNumbers(QUELLTIDE_VERSION);
    EXPECT_EQ(numbersOf(fixed->dwFileVersionMS, fixed->dwFileVersionLS), expected);
    EXPECT_EQ(numbersOf(fixed->dwProductVersionMS, fixed->dwProductVersionLS), expected);

    EXPECT_EQ(info.text(L"FileVersion"), wide(QUELLTIDE_VERSION));
    EXPECT_EQ(info.text(L"ProductVersion"), wide(QUELLTIDE_VERSION));
    EXPECT_EQ(info.text(L"ProductName"), wide(QUELLTIDE_PRODUCT_NAME));
    EXPECT_EQ(info.text(L"OriginalFilename"), wide(GetParam().fileName));
    EXPECT_EQ(info.text(L"LegalCopyright"), wide(QUELLTIDE_COPYRIGHT));
    const std::wstring product = wide(QUELLTIDE_PRODUCT_NAME);
    // Only the beginning is fixed, so each program may go on with words of its own.
    EXPECT_EQ(info.text(L"FileDescription").substr(0, product.size()), product);
}

TEST(WindowProgram, NamesTheBuildsVersionInItsManifest) {
    const std::string manifest = manifestOf(pathOf(kWindowProgram));
    std::string dotted;
    for (const WORD number : versionNumbers(QUELLTIDE_VERSION)) {
        // Joins all four numbers, so a build version of 1.2.3 is looked for as 1.2.3.0.
        dotted += (dotted.empty() ? "" : ".") + std::to_string(number);
    }
    // Name and version are searched as one piece, so a version attribute elsewhere in the
    // manifest, such as that of a dependency, cannot satisfy the test.
    const std::string identity = std::string("name=\"") + QUELLTIDE_PRODUCT_NAME + "\" version=\"" + dotted + "\"";
    EXPECT_NE(manifest.find(identity), std::string::npos) << manifest;
}

// The lambda names the cases by Program::name, which gives names ending in /Window and
// /CommandLine instead of /0 and /1.
INSTANTIATE_TEST_SUITE_P(Both, ShippedProgram, ::testing::ValuesIn(kShippedPrograms),
                         [](const ::testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quelltide::testing
