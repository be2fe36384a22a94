#include "prefhost/definition.h"

#include "platform/text.h"
#include "prefhost/plain_value.h"

namespace prefhost {
namespace {

using platform::LeadingInteger;

constexpr std::pair<std::string_view, KeyType> TypeNames[] = {
    {"KEY", KeyType::Key},
    {"DATE", KeyType::Date},
    {"TIME", KeyType::Time},
    {"BOOL", KeyType::Bool},
    {"INT", KeyType::Int},
    {"FLOAT", KeyType::Float},
    {"PAPERSIZE", KeyType::PaperSize},
    {"PERCENT", KeyType::Percent},
    {"STRING", KeyType::String},
    {"LIST", KeyType::List},
    {"COMBO", KeyType::Combo},
    {"RADIO", KeyType::Radio},
    {"FILE", KeyType::File},
    {"FILELIST", KeyType::FileList},
    {"CHECK", KeyType::Check},
    {"IP", KeyType::Ip},
    {"PAPERHEIGHT", KeyType::PaperHeight},
    {"PAPERWIDTH", KeyType::PaperWidth},
    {"DIR", KeyType::Dir},
    {"DIRLIST", KeyType::DirList},
};

enum TokenNumber {
    TypeToken = 1,
    ResourceToken,
    ViewToken,
    DefaultToken,
    MaximumToken,
    MinimumToken,
    DigitsToken,
    FirstItemToken = MaximumToken,
};

std::string_view Token(std::string_view definition, int number)
{
    return GetToken(definition, number, '|');
}

KeyView ViewCodeOf(std::string_view token)
{
    if (token == "VIEW_NEVER")
        return VIEW_NEVER;
    if (token == "VIEW_READONLY")
        return VIEW_READONLY;
    return token == "VIEW_ADMIN" ? VIEW_ADMIN : VIEW_ALWAYS;
}

/// Fills in what the tokens after the default say.
struct ExtrasReader {
    std::string_view definition;

    /// Even the limits of a FLOAT are whole numbers.
    template <typename Number>
    bool Read(TokenNumber number, Number& field) const
    {
        const std::string_view token = Token(definition, number);
        if (IsGiven(token))
            field = LeadingInteger(token);
        return IsGiven(token);
    }

    void ReadRange(auto& record) const
    {
        record.hasLimits |= Read(MaximumToken, record.maximum);
        record.hasLimits |= Read(MinimumToken, record.minimum);
    }

    void operator()(CIntValue& record) const { ReadRange(record); }

    void operator()(CFloatValue& record) const
    {
        ReadRange(record);
        Read(DigitsToken, record.digits);
    }

    void operator()(CStringValue& record) const
    {
        record.hasLimits = Read(MaximumToken, record.maximumLength);
    }

    void operator()(CStringListValue& record) const
    {
        const int count =
            std::min(LeadingInteger(Token(definition, DefaultToken)), record.maximumCount);
        record.value.clear();
        for (int item = 0; item < count; ++item)
            record.value.emplace_back(Token(definition, FirstItemToken + item));
    }

    void operator()(COptionValue& record) const
    {
        for (int number = FirstItemToken; !Token(definition, number).empty(); ++number)
            record.options.push_back(LeadingInteger(Token(definition, number)));
    }

    void operator()(auto&) const {}
};

} // namespace

std::optional<KeyType> TypeCodeOf(std::string_view definition)
{
    const std::string_view token = Token(definition, TypeToken);
    for (const auto& [name, type] : TypeNames) {
        if (platform::EqualsNoCase(name, token))
            return type;
    }
    return std::nullopt;
}

void ApplyRowInfo(CKeyValue& key, const DefStruct& row)
{
    if (const auto resource = Token(row.defaultString, ResourceToken); IsGiven(resource))
        key.resource = resource;
    key.view = ViewCodeOf(Token(row.defaultString, ViewToken));
    key.iconId = static_cast<std::int32_t>(row.icon);
    key.nameId = static_cast<std::int32_t>(row.name);
    key.descriptionId = static_cast<std::int32_t>(row.description);
}

CKeyValue KeyFromRow(KeyType type, std::string name, const DefStruct& row)
{
    CKeyValue key = NewKeyValue(type, std::move(name));
    StoreValue(key, ParseValue(key, Token(row.defaultString, DefaultToken)));
    std::visit(
        [&](auto& record) {
            ExtrasReader{row.defaultString}(record);
            if constexpr (requires { record.value; })
                record.SetDefault(record.value);
        },
        key.data);
    ApplyRowInfo(key, row);
    return key;
}

} // namespace prefhost
