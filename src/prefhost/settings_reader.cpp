#include "prefhost/settings_reader.h"

#include "platform/error.h"
#include "platform/text.h"
#include "prefhost/plain_value.h"
#include "prefhost/settings_format.h"

namespace prefhost {
namespace {

/// Far deeper than any real tree, and far too shallow to exhaust the stack.
constexpr int MaxDepth = 200;

/// The document's cursor, with steps that return to where they started.
class Cursor {
public:
    explicit Cursor(domhelper::IXMLHelper& document) : document_(document) {}

    void MoveToMain()
    {
        if (!Moved(document_.MoveRoot()))
            return;
        while (!platform::EqualsNoCase(Name(), tag::Main) && Moved(document_.MoveNextSib())) {
        }
    }

    std::string Name()
    {
        std::string name;
        Moved(document_.GetNodeName(name));
        return name;
    }

    /// Empty for an element without text.
    std::string Text()
    {
        std::string text;
        Moved(document_.GetNodeText(text));
        return text;
    }

    /// Runs `read` on the first child of a name; false when there is none.
    bool Inside(std::string_view name, const auto& read)
    {
        if (!Moved(document_.FindChildNode(name)))
            return false;
        read();
        Moved(document_.MoveParent());
        return true;
    }

    void ForEachElement(const auto& read)
    {
        if (!Moved(document_.MoveFirstChild()))
            return;
        std::vector<std::string> attributes;
        do {
            // Only an element has a list of attributes.
            if (document_.GetAttributeList(attributes) == platform::S_OK)
                read();
        } while (Moved(document_.MoveNextSib()));
        Moved(document_.MoveParent());
    }

    /// Sets `field` from the child of a name, if there is one.
    bool Read(std::string_view name, auto& field)
    {
        return Inside(name, [&] { Take(field); });
    }

    void Take(std::string& text) { text = Text(); }
    void Take(bool& flag) { flag = Text() == TrueText; }
    void Take(std::int32_t& number) { number = platform::LeadingInteger(Text()); }
    void Take(double& number) { number = platform::LeadingReal(Text()); }

    template <typename T>
    void Take(std::vector<T>& items)
    {
        ForEachElement([&] { Take(items.emplace_back()); });
    }

private:
    static bool Moved(platform::HRESULT result)
    {
        if (platform::Failed(result))
            throw platform::Error("Its content cannot be read.", result);
        return result == platform::S_OK;
    }

    domhelper::IXMLHelper& document_;
};

/// Reads what follows TYPE inside the DATA of each kind of record.
class DataReader {
public:
    explicit DataReader(Cursor& cursor) : in_(cursor) {}

    void operator()(std::monostate) {}
    void operator()(CBoolValue& record) { ReadPlain(record); }

    void operator()(CDateValue& record)
    {
        ReadBoth(record, [&](TimeDateFields& date) {
            if (const auto fields = ReadFields(tag::DateFields, date); record.Accepts(fields))
                date = CDateValue::Normalised(fields);
        });
    }

    void operator()(CTimeValue& record)
    {
        ReadBoth(record, [&](TimeDateFields& time) {
            if (const auto fields = ReadFields(tag::TimeFields, time); record.Accepts(fields))
                time = fields;
        });
    }

    void operator()(CIntValue& record) { ReadNumber(record); }

    void operator()(CFloatValue& record)
    {
        in_.Read(tag::Digits, record.digits);
        ReadNumber(record);
    }

    void operator()(CStringValue& record)
    {
        ReadPlain(record);
        record.hasLimits = ReadMaximum(record.maximumLength);
    }

    void operator()(CStringListValue& record)
    {
        ReadBoth(record, [&](TextList& items) { in_.Read(tag::List, items); });
        record.hasLimits = ReadMaximum(record.maximumCount);
    }

    void operator()(COptionValue& record)
    {
        ReadPlain(record);
        in_.Read(tag::Options, record.options);
    }

    void operator()(CIpValue& record)
    {
        ReadBoth(record, [&](std::uint32_t& address) {
            int shift = 0;
            for (const std::string_view name : tag::AddressFields) {
                std::int32_t field = 0;
                in_.Read(name, field);
                address |= std::uint32_t{static_cast<std::uint8_t>(field)} << shift;
                shift += 8;
            }
        });
    }

    void operator()(CPaperSizeValue& record)
    {
        in_.Inside(tag::List, [&] { in_.ForEachElement([&] { record.Append(ReadPaperSize()); }); });
    }

private:
    void ReadBoth(auto& record, const auto& read)
    {
        in_.Inside(tag::Value, [&] { read(record.value); });
        record.hasDefault = in_.Inside(tag::Default, [&] { read(record.defaultValue); });
    }

    void ReadPlain(auto& record)
    {
        ReadBoth(record, [&](auto& field) { in_.Take(field); });
    }

    void ReadNumber(auto& record)
    {
        ReadPlain(record);
        record.hasLimits = in_.Inside(tag::Limits, [&] {
            in_.Read(tag::Minimum, record.minimum);
            in_.Read(tag::Maximum, record.maximum);
        });
    }

    bool ReadMaximum(std::int32_t& maximum)
    {
        return in_.Inside(tag::Limits, [&] { in_.Read(tag::Maximum, maximum); });
    }

    TimeDateFields ReadFields(const tag::Fields& names, TimeDateFields fields)
    {
        for (std::size_t i = 0; i < names.size(); ++i)
            in_.Read(names[i], fields[i]);
        return fields;
    }

    PaperSizeEntry ReadPaperSize()
    {
        PaperSizeEntry entry;
        std::int32_t units = 0;
        in_.Read(tag::Name, entry.name);
        in_.Read(tag::Width, entry.width);
        in_.Read(tag::Height, entry.height);
        in_.Read(tag::Units, units);
        entry.units = static_cast<PaperUnits>(units);
        return entry;
    }

    Cursor& in_;
};

CKeyValue ReadKey(Cursor& in, const std::string& name)
{
    CKeyValue key = NewKeyValue(KeyType::Key, name);
    in.Inside(tag::Data, [&] {
        std::int32_t type = 0;
        in.Read(tag::Type, type);
        key = NewKeyValue(static_cast<KeyType>(type), name);
        std::visit(DataReader(in), key.data);
    });
    in.Read(tag::Resource, key.resource);
    in.Read(tag::Name, key.nameId);
    in.Read(tag::Icon, key.iconId);
    in.Read(tag::Description, key.descriptionId);
    in.Read(tag::View, key.view);
    return key;
}

void ReadChildren(Cursor& in, CKeyNode& parent, int depth)
{
    if (depth > MaxDepth)
        throw platform::FormatError("Its keys are nested too deeply.");
    in.ForEachElement([&] {
        if (const std::string name = in.Name(); IsStorableKeyName(name))
            ReadChildren(in, parent.Append(ReadKey(in, name)), depth + 1);
    });
}

} // namespace

CKeyNode ReadSettings(domhelper::IXMLHelper& document)
{
    Cursor in(document);
    in.MoveToMain();
    CKeyNode root{ReadKey(in, std::string(tag::Main))};
    ReadChildren(in, root, 0);
    return root;
}

} // namespace prefhost
