#include "support/folders.h"

#include "support/time_limit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

namespace test {
namespace {

fs::path root;

class FreshFolders : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        auto pattern = (fs::temp_directory_path() / "sf-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("Cannot make a scratch folder");
        root = pattern;
        fs::create_directory(root / "scratch");
        fs::create_directory(root / "station");
        setenv("SHOPFLOOR_HOME", (root / "station").c_str(), 1);
    }

    void OnTestEnd(const testing::TestInfo&) override
    {
        std::error_code ignored;
        if (std::getenv("SHOPFLOOR_KEEP_SCRATCH"))
            std::cout << "Kept " << root << '\n';
        else
            fs::remove_all(root, ignored);
    }
};

} // namespace

fs::path Scratch(std::string_view name)
{
    return name.empty() ? root / "scratch" : root / "scratch" / name;
}

fs::path SourcePath(std::string_view name)
{
    return fs::path(SHOPFLOOR_SOURCE_DIR) / name;
}

fs::path BinaryPath(std::string_view name)
{
    return fs::path(SHOPFLOOR_BUILD_DIR) / "bin" / name;
}

fs::path WriteScratch(std::string_view name, std::string_view content)
{
    auto path = Scratch(name);
    fs::create_directories(path.parent_path());
    if (!(std::ofstream(path, std::ios::binary) << content << std::flush))
        throw std::runtime_error("Cannot write " + path.string());
    return path;
}

std::string Slurp(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("Cannot read " + path.string());
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

int RunAllTests()
{
    testing::UnitTest::GetInstance()->listeners().Append(new FreshFolders);
    testing::UnitTest::GetInstance()->listeners().Append(NewTimeLimit());
    return RUN_ALL_TESTS();
}

} // namespace test
