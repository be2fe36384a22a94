#include "records/station_record.h"

#include "records/layout.h"

#include <algorithm>

namespace records {
namespace {

struct TextField {
    std::size_t at;
    std::size_t width;
};

constexpr TextField StationTexts[] = {{12, 33},  {45, 260}, {324, 30},
                                      {354, 10}, {364, 10}, {374, 10}};

} // namespace

TravellingPassword ComplementPassword(std::string_view plain)
{
    TravellingPassword stored{};
    const std::size_t length = std::min(plain.size(), stored.size() - 1);
    for (std::size_t i = 0; i < length && plain[i] != '\0'; ++i)
        stored[i] = static_cast<std::uint8_t>(~static_cast<std::uint8_t>(plain[i]));
    return stored;
}

bool PasswordMatches(const TravellingPassword& stored, std::string_view plain)
{
    const auto end = std::ranges::find(stored, 0);
    const auto length = static_cast<std::size_t>(end - stored.begin());
    if (plain.size() != length)
        return false;
    return std::ranges::equal(plain, std::span(stored).first(length), [](char c, std::uint8_t s) {
        return static_cast<std::uint8_t>(~static_cast<std::uint8_t>(c)) == s;
    });
}

void StationRecord::TerminateTexts(std::span<std::uint8_t> stored)
{
    for (const TextField field : StationTexts) {
        if (field.at + field.width <= stored.size())
            stored[field.at + field.width - 1] = 0;
    }
}

void StationRecord::Describe(Layout& layout)
{
    layout.U32(0, KindWord);
    layout.I32(4, QueueFlag);
    layout.U32(8, Address);
    layout.Text(12, 33, StationName);
    layout.Path(45, Folder);
    layout.U32(308, Flags);
    layout.U32(312, ReceiveTime);
    layout.U32(316, Reserved316);
    layout.I32(320, ServingFlag);
    layout.Text(324, 30, QueueName);
    layout.Raw(354, Level1Password);
    layout.Raw(364, Level2Password);
    layout.Raw(374, Level3Password);
    layout.Raw(384, StatusArea);
}

void QueueShareRecord::Describe(Layout& layout)
{
    layout.Path(0, Folder);
    layout.Text(260, 30, Name);
    layout.U32(292, Flags);
    layout.I32(296, Enabled);
    layout.Text(300, PasswordWidth, Level1Password);
    layout.Text(310, PasswordWidth, Level2Password);
    layout.Text(320, PasswordWidth, Level3Password);
}

} // namespace records
