#include "prefhost/settings_writer.h"

#include "prefhost/plain_value.h"
#include "prefhost/settings_format.h"
#include "prefhost/xml_line_writer.h"

#include <cmath>

namespace prefhost {
namespace {

/// Writes what follows TYPE inside the DATA of each kind of record.
class DataWriter {
public:
    explicit DataWriter(CXmlLineWriter& out) : out_(out) {}

    void operator()(std::monostate) {}
    void operator()(const CDateValue& record) { WriteFields(record, tag::DateFields); }
    void operator()(const CTimeValue& record) { WriteFields(record, tag::TimeFields); }

    void operator()(const CBoolValue& record)
    {
        WriteBoth(record,
                  [&](auto name, bool flag) { out_.Element(name, flag ? TrueText : FalseText); });
    }

    void operator()(const CIntValue& record)
    {
        WritePlain(record);
        if (record.hasLimits) {
            out_.OpenTag(tag::Limits);
            out_.Element(tag::Minimum, record.minimum);
            out_.Element(tag::Maximum, record.maximum);
            out_.CloseTag();
        }
    }

    void operator()(const CFloatValue& record)
    {
        const auto write = [&](auto name, double number) {
            out_.Element(name, record.Format(number));
        };
        out_.Element(tag::Digits, record.digits);
        WriteBoth(record, write);
        if (record.hasLimits) {
            out_.OpenTag(tag::Limits);
            write(tag::Minimum, record.minimum);
            if (std::isfinite(record.maximum))
                write(tag::Maximum, record.maximum);
            out_.CloseTag();
        }
    }

    void operator()(const CStringValue& record)
    {
        WritePlain(record);
        if (record.hasLimits)
            WriteMaximum(record.maximumLength);
    }

    void operator()(const CStringListValue& record)
    {
        WriteBoth(record, [&](auto name, const TextList& items) {
            if (items.empty())
                return;
            out_.OpenTag(name);
            WriteItems(tag::List, items);
            out_.CloseTag();
        });
        if (record.hasLimits)
            WriteMaximum(record.maximumCount);
    }

    void operator()(const COptionValue& record)
    {
        WritePlain(record);
        if (!record.options.empty())
            WriteItems(tag::Options, record.options);
    }

    void operator()(const CIpValue& record)
    {
        WriteBoth(record, [&](auto name, std::uint32_t address) {
            out_.OpenTag(name);
            for (const std::string_view field : tag::AddressFields) {
                out_.Element(field, static_cast<std::uint8_t>(address));
                address >>= 8;
            }
            out_.CloseTag();
        });
    }

    void operator()(const CPaperSizeValue& record)
    {
        if (record.entries.empty())
            return;
        out_.OpenTag(tag::List);
        for (const PaperSizeEntry& entry : record.entries) {
            out_.OpenTag(tag::Item);
            out_.Element(tag::Name, entry.name);
            out_.Element(tag::Width, entry.width);
            out_.Element(tag::Height, entry.height);
            out_.Element(tag::Units, static_cast<std::int32_t>(entry.units));
            out_.CloseTag();
        }
        out_.CloseTag();
    }

private:
    static void WriteBoth(const auto& record, const auto& write)
    {
        write(tag::Value, record.value);
        if (record.hasDefault)
            write(tag::Default, record.defaultValue);
    }

    template <typename T>
    void WritePlain(const ValueWithDefault<T>& record)
    {
        WriteBoth(record, [&](auto name, const T& value) { out_.Element(name, value); });
    }

    void WriteFields(const ValueWithDefault<TimeDateFields>& record, const tag::Fields& tags)
    {
        WriteBoth(record, [&](auto name, const TimeDateFields& fields) {
            out_.OpenTag(name);
            for (std::size_t i = 0; i < tags.size(); ++i)
                out_.Element(tags[i], fields[i]);
            out_.CloseTag();
        });
    }

    template <typename T>
    void WriteItems(std::string_view name, const std::vector<T>& items)
    {
        out_.OpenTag(name);
        for (const T& item : items)
            out_.Element(tag::Item, item);
        out_.CloseTag();
    }

    void WriteMaximum(std::int32_t maximum)
    {
        out_.OpenTag(tag::Limits);
        out_.Element(tag::Maximum, maximum);
        out_.CloseTag();
    }

    CXmlLineWriter& out_;
};

void WriteAttributes(CXmlLineWriter& out, const CKeyValue& key)
{
    const std::pair<std::string_view, std::int32_t> numbers[] = {
        {tag::Description, key.descriptionId},
        {tag::Name, key.nameId},
        {tag::Icon, key.iconId},
        {tag::View, key.view},
    };
    for (const auto& [name, number] : numbers) {
        if (number != 0)
            out.Element(name, number);
    }
    if (!key.resource.empty())
        out.Element(tag::Resource, key.resource);
}

void WriteKey(CXmlLineWriter& out, const CKeyNode& node)
{
    out.OpenTag(node.key.name);
    WriteAttributes(out, node.key);
    if (node.key.type != KeyType::Key) {
        out.OpenTag(tag::Data);
        out.Element(tag::Type, static_cast<std::int32_t>(node.key.type));
        std::visit(DataWriter(out), node.key.data);
        out.CloseTag();
    }
    for (const CKeyNode& child : node.children)
        WriteKey(out, child);
    out.CloseTag();
}

} // namespace

std::string WriteSettings(const CKeyNode& root)
{
    CXmlLineWriter out(SettingsHeader);
    WriteKey(out, root);
    return out.Document();
}

} // namespace prefhost
