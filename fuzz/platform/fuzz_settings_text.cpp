// Ini and registry files: any text can be read, and what is written reads back.
#include "platform/bytes.h"
#include "platform/error.h"
#include "platform/ini_file.h"
#include "platform/registry_file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace platform;
    const std::string_view text = AsText({data, size});

    IniFile ini = IniFile::Parse(text);
    for (const std::string& section : ini.Sections()) {
        for (const IniFile::Entry& entry : ini.Entries(section))
            ini.GetInt(section, entry.key);
    }
    ini.SetInt("Queue", "Count", 7);
    if (IniFile::Parse(ini.Text()).GetInt("Queue", "Count") != 7)
        std::abort();

    RegistryContent content;
    try {
        content = ParseRegistry(text);
    } catch (const FormatError&) {
        return 0;
    }
    if (ParseRegistry(FormatRegistry(content)) != content)
        std::abort();
    return 0;
}
