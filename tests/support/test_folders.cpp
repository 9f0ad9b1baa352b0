// Every test runs on folders of its own. ctest gives each test its program
// folder and settings folders (cmake/MarentixTest.cmake); a test program run
// by hand has none, and the program would fall back to the build folder or
// to the user's own data and settings, which tests empty. Before main(),
// every such folder that is not given is made in a new temporary folder,
// removed again when the program ends: a test never deletes anything it
// did not create.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

struct TestFolders
{
    std::string made;

    TestFolders()
    {
        const char *const variables[] = {"MARENTIX_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"};
        for (const char *name : variables) {
            const char *value = std::getenv(name);
            if (value && *value)
                continue;
            if (made.empty()) {
                std::error_code error;
                std::string pattern = (std::filesystem::temp_directory_path(error) / "marentix-test-XXXXXX").string();
                if (error || !::mkdtemp(pattern.data()))
                    std::abort(); // never run on the user's own folders
                made = pattern;
            }
            const std::filesystem::path folder = std::filesystem::path(made) / name;
            std::filesystem::create_directories(folder);
            ::setenv(name, folder.c_str(), 1);
        }
    }

    ~TestFolders()
    {
        if (!made.empty()) {
            std::error_code error;
            std::filesystem::remove_all(made, error);
        }
    }
};

const TestFolders folders;

} // namespace
