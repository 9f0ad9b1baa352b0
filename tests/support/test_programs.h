#pragma once
// A program holding several tests (cmake/MarentixTest.cmake): it runs the
// test named by the name it was started with (the build folder has a link
// named after each test), or by its first argument.

namespace TestSupport {

struct TestProgram
{
    const char *name;
    int (*main)(int argc, char *argv[]);
};

// Runs the chosen test with the remaining arguments, as its own program
// would; without a known test name, lists the tests and returns 2.
int runTestProgram(int argc, char *argv[], const TestProgram *programs, int count);

} // namespace TestSupport
