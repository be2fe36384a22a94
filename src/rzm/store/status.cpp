#include "rzm/store/status.h"

#include "basekit/error_records.h"
#include "platform/error_info.h"

#include <array>
#include <utility>

namespace rzm {

namespace {

constexpr std::string_view Source = "RZM3.DLL";

struct Entry {
    std::uint32_t code;
    std::string_view text;
};

// The library's message table; each text ends with a line break.
constexpr std::array Messages = {
    Entry{0x00020000, "Success.\r\n"},
    Entry{0xC0020001, "Out of memory performing RZM operation.\r\n"},
    Entry{0xC0020002, "The RZM \"%1!s!\" could not be opened.\r\n"},
    Entry{0xC0020003, "The RZM \"%1!s!\" could not be created.\r\n"},
    Entry{0xC0020004, "The RZM \"%1!s!\" already existed and could not be created.\r\n"},
    Entry{0xC0020005, "The RZM_TSS is invalid.\r\n"},
    Entry{0xC0020006, "The RZM GUID in the RZM_TSS did not match the GUID in the RZM.\r\n"},
    Entry{0xC0020007, "There was an error trying to load a page block from the RZM.\r\n"},
    Entry{0xC0020008, "There was an error trying to load a drawing header from the RZM.\r\n"},
    Entry{0xC0020009, "There was an error trying to get a drawing block from the RZM.\r\n"},
    Entry{0xC0020010, "There was an error trying to set a drawing into the RZM.\r\n"},
    Entry{0xC0020011, "There was an error trying to load a preview header from the RZM.\r\n"},
    Entry{0xC0020012, "There was an error trying to get a preview block from the RZM.\r\n"},
    Entry{0xC0020013, "There was an error trying to set a preview into the RZM.\r\n"},
    Entry{0xC0020014, "There was an error trying to load a thumbnail header from the RZM.\r\n"},
    Entry{0xC0020015, "There was an error trying to get a thumbnail block from the RZM.\r\n"},
    Entry{0xC0020016, "There was an error trying to set a thumbnail into the RZM.\r\n"},
    Entry{0xC0020017, "There was an error trying to load a title block header from the RZM.\r\n"},
    Entry{0xC0020018, "There was an error trying to get a title block from the RZM.\r\n"},
    Entry{0xC0020019, "There was an error trying to set a title block into the RZM.\r\n"},
    Entry{0xC0020020, "There was an error trying to load a stamp header from the RZM.\r\n"},
    Entry{0xC0020021, "There was an error trying to get a stamp header from the RZM.\r\n"},
    Entry{0xC0020022, "There was an error trying to set a stamp header into the RZM.\r\n"},
    Entry{0xC0020023, "There was an error trying to load a stamp preview from the RZM.\r\n"},
    Entry{0xC0020024, "There was an error trying to get a stamp preview from the RZM.\r\n"},
    Entry{0xC0020025, "There was an error trying to set a stamp preview into the RZM.\r\n"},
    Entry{0xC0020026, "There was an error trying to load the info block from the RZM.\r\n"},
    Entry{0xC0020027, "There was an error trying to set data into the info block in the RZM.\r\n"},
    Entry{0xC0020028, "There was an error trying to load a page user block from the RZM.\r\n"},
    Entry{0xC0020029, "There was an error trying to get a page user block from the RZM.\r\n"},
    Entry{0xC0020030, "There was an error trying to set a page user block into the RZM.\r\n"},
    Entry{0xC0020031, "There was an error trying to load a pen set from the RZM.\r\n"},
    Entry{0xC0020032, "There was an error trying to get a pen set from the RZM.\r\n"},
    Entry{0xC0020033, "There was an error trying to set a pen set into the RZM.\r\n"},
    Entry{0xC0020034, "There was an error trying to load a stamp from the RZM.\r\n"},
    Entry{0xC0020035, "There was an error trying to get a stamp from the RZM.\r\n"},
    Entry{0xC0020036, "There was an error trying to set a stamp into the RZM.\r\n"},
    Entry{0xC0020037, "There was an error trying to load the plovigrapher info from the RZM.\r\n"},
    Entry{0xC0020038,
          "There was an error trying to get the plovigraphers graphic from the RZM.\r\n"},
    Entry{0xC0020039,
          "There was an error trying to set the plovigraphers graphic into the RZM.\r\n"},
    Entry{0xC0020040, "There was an error trying to set the plovigraphers info into the RZM.\r\n"},
    Entry{0xC0020041, "There was an error trying to load the customer info from the RZM.\r\n"},
    Entry{0xC0020042, "There was an error trying to get the customers graphic from the RZM.\r\n"},
    Entry{0xC0020043, "There was an error trying to set the customers graphic into the RZM.\r\n"},
    Entry{0xC0020044, "There was an error trying to set the customers info into the RZM.\r\n"},
    Entry{0xC0020045, "There was an error trying to load a user block from the RZM.\r\n"},
    Entry{0xC0020046, "There was an error trying to get a user block from the RZM.\r\n"},
    Entry{0xC0020047, "There was an error trying to set a user block into the RZM.\r\n"},
    Entry{0xC0020048, "There was an error trying to create the RZM time snapshot.\r\n"},
    Entry{0xC0020049,
          "The operation could not be completed because there was insufficient disk space.\r\n"},
    Entry{0xC0020050, "IO Error performing the RZM operation.\r\n"},
};

} // namespace

std::string StatusText(platform::HRESULT code)
{
    for (const Entry& entry : Messages)
        if (entry.code == static_cast<std::uint32_t>(code))
            return std::string(entry.text);
    return "Message not available";
}

void ReportRZMError(platform::HRESULT code, const std::string& fileName)
{
    std::string text = StatusText(code);
    constexpr std::string_view insertion = "%1!s!";
    if (const auto at = text.find(insertion); at != std::string::npos)
        text.replace(at, insertion.size(), fileName);
    platform::SetErrorInfo(basekit::MakeRecord(code, Source, text, basekit::CauseLevel));
}

} // namespace rzm
