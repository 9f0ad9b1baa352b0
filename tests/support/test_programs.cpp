/*
 * Picks one of the tests linked into a program and hands it the command line. The name the program
 * was started by is tried first, then the first argument, so a link named after a test wins over
 * an argument.
 */
#include "test_programs.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace TestSupport {

namespace {

std::string_view baseName(const char *path)
{
    const std::string_view whole(path);
    const auto slash = whole.rfind('/');
    // Without a slash the whole path is the name: both "tst_x" and "./bin/tst_x" give "tst_x".
    return slash == std::string_view::npos ? whole : whole.substr(slash + 1);
}

const TestProgram *find(const TestProgram *programs, int count, std::string_view name)
{
    for (int i = 0; i < count; ++i) {
        if (name == programs[i].name)
            return &programs[i];
    }
    return nullptr;
}

} // namespace

int runTestProgram(int argc, char *argv[], const TestProgram *programs, int count)
{
    if (argc > 0) {
        if (const TestProgram *program = find(programs, count, baseName(argv[0])))
            return program->main(argc, argv);
    }
    if (argc > 1) {
        // "<program> tst_x -v2": the test sees "tst_x -v2".
        if (const TestProgram *program = find(programs, count, argv[1]))
            return program->main(argc - 1, argv + 1);
    }
    std::fprintf(stderr, "Usage: %s <test> [Qt Test options]\nTests:\n", argc > 0 ? argv[0] : "tests");
    for (int i = 0; i < count; ++i)
        std::fprintf(stderr, "  %s\n", programs[i].name);
    return 2;
}

} // namespace TestSupport
