#include "orderforms/form_xml.h"

#include "platform/text.h"
#include "xml/markupread/xml_values.h"

#include <charconv>

namespace orderforms {

using namespace platform::results;
using platform::Failed;
using platform::Succeeded;

HRESULT FormXml::ReadBytes(const std::string& path, std::string_view name, std::string& value)
{
    markupread::XML_TAG* tag = tree_.FindTag(path);
    if (!tag)
        return E_FAIL;
    const markupread::XML_ATTRIBUTE* attribute =
        markupread::XMLMemoryRead::FindAttribute(tag, name);
    if (!attribute)
        return E_FAIL;
    value = markupread::DecodeText(attribute->value);
    return S_OK;
}

HRESULT FormXml::ReadText(const std::string& path, std::string_view name, std::string& value)
{
    std::string bytes;
    if (const HRESULT result = ReadBytes(path, name, bytes); Failed(result))
        return result;
    value = platform::DecodeStoredText(bytes);
    return S_OK;
}

namespace {

template <class Number>
HRESULT ReadNumber(FormXml& xml, const std::string& path, std::string_view name, Number& value)
{
    std::string text;
    if (const HRESULT result = xml.ReadBytes(path, name, text); Failed(result))
        return result;
    const auto number = platform::ParseInteger(text);
    // Numbers wrap at their width, as the writer of the file meant them.
    value = static_cast<Number>(number.value_or(platform::LeadingInteger(text)));
    return S_OK;
}

} // namespace

HRESULT FormXml::ReadInt(const std::string& path, std::string_view name, std::int32_t& value)
{
    return ReadNumber(*this, path, name, value);
}

HRESULT FormXml::ReadWord(const std::string& path, std::string_view name, std::uint16_t& value)
{
    return ReadNumber(*this, path, name, value);
}

HRESULT FormXml::ReadLong(const std::string& path, std::string_view name, std::uint32_t& value)
{
    return ReadNumber(*this, path, name, value);
}

bool FormXml::Exists(const std::string& path)
{
    return tree_.FindTag(path) != nullptr;
}

std::vector<std::string> FormXml::ChildValues(const std::string& path, std::string_view child,
                                              std::string_view attribute)
{
    std::vector<std::string> values;
    markupread::XML_TAG* tag = tree_.FindTag(path);
    if (!tag)
        return values;
    for (const markupread::XML_TAG* each = tag->firstChild; each; each = each->next) {
        if (!markupread::SameName(each->name, child))
            continue;
        if (const auto* found = markupread::XMLMemoryRead::FindAttribute(each, attribute))
            values.push_back(platform::DecodeStoredText(markupread::DecodeText(found->value)));
    }
    return values;
}

HRESULT FormXml::Recreate(const std::string& path)
{
    (void)tree_.DeleteTag(path);
    return Open(path);
}

HRESULT FormXml::Open(const std::string& path)
{
    if (!tree_.GetCurrentTag())
        tree_.ResetConvert();
    return tree_.CreateTag(path) ? S_OK : E_POINTER;
}

void FormXml::WriteText(std::string_view name, std::string_view value)
{
    tree_.CreateAttribute(name, platform::ToWindows1252(value));
}

void FormXml::WriteBytes(std::string_view name, std::string_view value)
{
    tree_.CreateAttribute(name, value);
}

void FormXml::WriteInt(std::string_view name, std::int32_t value)
{
    tree_.CreateAttribute(name, std::to_string(value));
}

void FormXml::WriteWord(std::string_view name, std::uint32_t value)
{
    tree_.CreateAttribute(name, std::to_string(value));
}

void FormXml::WriteChildren(std::string_view child, std::string_view attribute,
                            const std::vector<std::string>& values)
{
    markupread::XML_TAG* parent = tree_.GetCurrentTag();
    for (std::size_t i = 0; i < values.size(); ++i) {
        tree_.SetCurrentTag(parent);
        if (tree_.CreateChildTag(child, static_cast<std::uint32_t>(i)))
            WriteText(attribute, values[i]);
    }
    tree_.SetCurrentTag(parent);
}

} // namespace orderforms
