// Writes the tests' synthetic gta3.exe to a file, for checks that run a
// quelltide-cli from outside the build tree, such as the release's, and the
// same file with field texts put into it as Save writes them: what that
// quelltide-cli must leave after setting those fields.
//
//   write_synthetic_executable PATH BUILD [KEY=TEXT...]
//
// BUILD is a build's id (1.0 or 1.1), KEY a field's key, TEXT UTF-8 as the
// command line takes it. Exit status: 0 written, 1 the file could not be
// written, 2 a usage error.

#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/executable/conversions.h"
#include "core/executable/failures.h"
#include "core/executable/field_table.h"
#include "core/executable/game_builds.h"
#include "core/text/windows1251.h"
#include "tests/support/game_file.h"
#include "tests/support/synthetic_executable.h"

namespace {

using namespace quelltide;

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

const GameBuild& buildWithId(std::string_view id) {
    for (const GameBuild& build : kGameBuilds)
        if (build.id == id) return build;
    throw UsageError("no build " + std::string(id));
}

// `file` with the field that `assignment` (KEY=TEXT) names saved with its text.
void saveAssignment(testing::GameFile& file, Layout layout, std::string_view assignment) {
    const std::size_t equals = assignment.find('=');
    const Field* field = equals == std::string_view::npos ? nullptr : fieldByKey(assignment.substr(0, equals));
    if (!field) throw UsageError("not KEY=TEXT with a field's key: " + std::string(assignment));
    const std::optional<std::string> text = utf8ToWindows1251(assignment.substr(equals + 1));
    if (!text) throw UsageError("not Windows-1251 text: " + std::string(assignment));
    try {
        testing::saveFieldText(file, layout, *field, *text);
    } catch (const ConvertError& error) {
        throw UsageError(error.what());
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: write_synthetic_executable PATH BUILD [KEY=TEXT...]\n", stderr);
        return 2;
    }
    try {
        const GameBuild& build = buildWithId(argv[2]);
        testing::GameFile file = testing::makeSyntheticExecutable(build);
        for (int i = 3; i < argc; ++i)
            saveAssignment(file, build.layout, argv[i]);
        testing::writeFile(argv[1], file);
        return 0;
    } catch (const UsageError& error) {
        std::fprintf(stderr, "write_synthetic_executable: %s\n", error.what());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "write_synthetic_executable: %s\n", error.what());
        return 1;
    }
}
