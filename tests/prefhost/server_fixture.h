// The settings server as its callers get it: from the built library, on a scratch file.
#pragma once

#include "platform/class_table.h"
#include "prefhost/config_man.h"
#include "support/folders.h"

#include <gmock/gmock.h>

namespace prefhost {

class ServerTest : public testing::Test {
protected:
    void SetUp() override { Reopen(); }

    static platform::Ptr<IConfigMan> NewServer()
    {
        platform::Ptr<IConfigMan> server;
        if (platform::CreateInstance(ConfigManProgId, server) != platform::S_OK)
            throw std::runtime_error("the settings server cannot be created");
        return server;
    }

    /// Releasing the former server saves its tree.
    void Reopen()
    {
        config = NewServer();
        ASSERT_EQ(config->Create(file, ""), platform::S_OK);
    }

    /// The value text of a key, which is created when missing.
    std::string Define(std::string_view path, std::string_view definition)
    {
        std::string value;
        EXPECT_EQ(config->GetValues(path, 0, 0, 0, definition, value), CFG_OK) << path;
        return value;
    }

    std::string Text(std::string_view path) { return Define(path, "STRING"); }
    std::string Number(std::string_view path) { return Define(path, "INT"); }
    std::string Flag(std::string_view path) { return Define(path, "BOOL"); }

    const std::string file = test::Scratch("job.xml");
    platform::Ptr<IConfigMan> config;
};

} // namespace prefhost
