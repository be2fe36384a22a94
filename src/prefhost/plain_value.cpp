#include "prefhost/plain_value.h"

#include "platform/error.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace prefhost {
namespace {

using platform::ByteReader;
using platform::ByteWriter;
using platform::LeadingInteger;

TimeDateFields ParseFields(std::string_view text, char delimiter)
{
    return {LeadingInteger(GetToken(text, 1, delimiter)),
            LeadingInteger(GetToken(text, 2, delimiter)),
            LeadingInteger(GetToken(text, 3, delimiter))};
}

std::uint32_t ParseAddress(std::string_view text)
{
    std::uint32_t address = 0;
    for (int field = 1; field <= 4; ++field)
        address = address << 8 | std::uint8_t(LeadingInteger(GetToken(text, field, '.')));
    return address;
}

TextList ParseList(std::string_view text)
{
    TextList items;
    for (const std::string& piece : platform::Split(text, '|')) {
        if (platform::Trim(piece).empty())
            break;
        items.emplace_back(platform::Trim(piece));
    }
    return items;
}

std::string ReadSlot(ByteReader& reader)
{
    // The last text of a structure may have less room than a slot.
    return reader.Field(std::clamp<std::size_t>(reader.Remaining(), 1, TextSlotSize));
}

TextList ReadList(ByteReader& reader)
{
    TextList items;
    while (!reader.AtEnd()) {
        std::string item = ReadSlot(reader);
        if (item.empty())
            break;
        items.push_back(std::move(item));
    }
    return items;
}

bool WriteSlot(ByteWriter& writer, const std::string& text)
{
    writer.ZeroEnded(text);
    return text.size() < TextSlotSize;
}

bool WriteList(ByteWriter& writer, const TextList& items)
{
    for (const std::string& item : items) {
        const std::size_t nextSlot = writer.Position() + TextSlotSize;
        if (!WriteSlot(writer, item))
            return false;
        writer.Seek(nextSlot);
    }
    return WriteSlot(writer, {});
}

} // namespace

std::string_view GetToken(std::string_view text, int number, char delimiter)
{
    for (; number > 1; --number) {
        const auto end = text.find(delimiter);
        if (end == text.npos)
            return {};
        text.remove_prefix(end + 1);
    }
    return platform::Trim(text.substr(0, text.find(delimiter)));
}

PlainValue ValueOf(const CKeyValue& key)
{
    return std::visit(
        [](const auto& record) -> PlainValue {
            if constexpr (requires { record.value; })
                return record.value;
            else
                return {};
        },
        key.data);
}

void StoreValue(CKeyValue& key, const PlainValue& value)
{
    std::visit(Overloaded{
                   [](std::monostate) {},
                   [](CPaperSizeValue&) {},
                   [&](CDateValue& record) {
                       if (const auto& date = std::get<TimeDateFields>(value); record.Accepts(date))
                           record.value = CDateValue::Normalised(date);
                   },
                   [&](CTimeValue& record) {
                       if (const auto& time = std::get<TimeDateFields>(value); record.Accepts(time))
                           record.value = time;
                   },
                   [&](auto& record) { record.value = std::get<decltype(record.value)>(value); },
               },
               key.data);
}

std::string FormatAddress(std::uint32_t address)
{
    return fmt::format("{}.{}.{}.{}", address >> 24, address >> 16 & 0xFF, address >> 8 & 0xFF,
                       address & 0xFF);
}

std::string FormatValue(const CKeyValue& key)
{
    return std::visit(
        Overloaded{
            [](std::monostate) { return std::string(); },
            [&](const TimeDateFields& f) {
                return key.type == KeyType::Date ? fmt::format("{}-{}-{}", f[0], f[1], f[2])
                                                 : fmt::format("{:2}:{:2}:{:2}", f[0], f[1], f[2]);
            },
            [](bool flag) { return std::string(flag ? TrueText : FalseText); },
            [](std::int32_t number) { return fmt::to_string(number); },
            [&](double number) { return std::get<CFloatValue>(key.data).Format(number); },
            [](const std::string& text) { return text; },
            [](const TextList& items) { return platform::Join(items, " | "); },
            [](std::uint32_t address) { return FormatAddress(address); },
        },
        ValueOf(key));
}

PlainValue ParseValue(const CKeyValue& key, std::string_view text)
{
    PlainValue value = ValueOf(key);
    std::visit(Overloaded{
                   [](std::monostate) {},
                   [&](TimeDateFields& fields) {
                       fields = ParseFields(text, key.type == KeyType::Date ? '-' : ':');
                   },
                   [&](bool& flag) { flag = text == TrueText; },
                   [&](std::int32_t& number) { number = LeadingInteger(text); },
                   [&](double& number) { number = platform::LeadingReal(text); },
                   [&](std::string& whole) { whole = text; },
                   [&](TextList& items) { items = ParseList(text); },
                   [&](std::uint32_t& address) { address = ParseAddress(text); },
               },
               value);
    return value;
}

std::optional<PlainValue> DecodeValue(const CKeyValue& key, platform::ByteView field)
try {
    ByteReader reader(field);
    PlainValue value = ValueOf(key);
    std::visit(Overloaded{
                   [](std::monostate) {},
                   [&](TimeDateFields& fields) {
                       fields = {reader.I32(), reader.I32(), reader.I32()};
                   },
                   [&](bool& flag) { flag = reader.U8() != 0; },
                   [&](std::string& text) { text = ReadSlot(reader); },
                   [&](TextList& items) { items = ReadList(reader); },
                   [&]<typename Number>(Number& number) { number = reader.Read<Number>(); },
               },
               value);
    return value;
} catch (const platform::FormatError&) {
    return std::nullopt;
}

bool EncodeValue(const CKeyValue& key, platform::ByteSpan field)
{
    ByteWriter writer;
    bool fits = true;
    std::visit(Overloaded{
                   [](std::monostate) {},
                   [&](const TimeDateFields& f) { writer.I32(f[0]).I32(f[1]).I32(f[2]); },
                   [&](bool flag) { writer.U8(flag); },
                   [&](const std::string& text) { fits = WriteSlot(writer, text); },
                   [&](const TextList& items) { fits = WriteList(writer, items); },
                   [&](platform::StoredNumber auto number) { writer.Write(number); },
               },
               ValueOf(key));
    if (!fits || writer.Size() > field.size())
        return false;
    std::ranges::copy(writer.View(), field.begin());
    return true;
}

} // namespace prefhost
