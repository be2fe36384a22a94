// XMLMemoryRead: setting attributes, deleting, detaching and copying.
#include "xml/markupread/xml_memory_read.h"
#include "xml/markupread/xml_values.h"

#include <fmt/format.h>

namespace markupread {

using namespace platform::results;

namespace {

/// How many elements from `tag` on bear a name.
std::uint32_t CountNamed(const XML_TAG* tag, std::string_view name)
{
    std::uint32_t count = 0;
    for (; tag; tag = tag->next)
        count += SameName(tag->name, name) ? 1 : 0;
    return count;
}

} // namespace

/// A zero-ended copy that lives as long as the tree.
std::string_view XMLMemoryRead::Keep(std::string_view text)
{
    char* copy = texts_.GetArrayElement(text.size() + 1).data();
    return {copy, text.copy(copy, text.size())};
}

XML_TAG* XMLMemoryRead::Named(XML_TAG* tag, std::string_view name)
{
    tag->name = {Keep(name)};
    return tag;
}

const char* XMLMemoryRead::MakeValue(XML_DATA& data, std::string_view text, std::size_t maximum)
{
    const std::string escaped = EscapeText(text.substr(0, maximum));
    data = {Keep(escaped), escaped.find('&') != escaped.npos};
    return data.bytes.data();
}

XML_ATTRIBUTE* XMLMemoryRead::PutAttribute(std::string_view name, std::string_view text,
                                           XML_ATTRIBUTE* attribute)
{
    if (!attribute) {
        if (!current_)
            return nullptr;
        XML_ATTRIBUTE** link = &current_->firstAttribute;
        while (*link && !SameName((*link)->name, name))
            link = &(*link)->next;
        if (!*link)
            *link = attributes_.GetElement();
        attribute = *link;
    }
    attribute->name = {Keep(name)};
    MakeValue(attribute->value, text, text.size());
    return attribute;
}

XML_ATTRIBUTE* XMLMemoryRead::CreateAttribute(std::string_view name, std::string_view text,
                                              XML_ATTRIBUTE* attribute)
{
    return PutAttribute(name, text.substr(0, MaxValueLength), attribute);
}

XML_ATTRIBUTE* XMLMemoryRead::CreateAttribute(std::string_view name, std::int32_t value,
                                              XML_ATTRIBUTE* attribute)
{
    return CreateAttribute(name, FormatValue(&value), attribute);
}

XML_ATTRIBUTE* XMLMemoryRead::CreateAttribute(std::string_view name, std::uint32_t value,
                                              XML_ATTRIBUTE* attribute)
{
    return CreateAttribute(name, static_cast<std::int32_t>(value), attribute);
}

XML_ATTRIBUTE* XMLMemoryRead::CreateAttribute(std::string_view name, unsigned long value,
                                              XML_ATTRIBUTE* attribute)
{
    return CreateAttribute(name, fmt::to_string(value), attribute);
}

XML_ATTRIBUTE* XMLMemoryRead::CreateAttribute(std::string_view name, double value,
                                              XML_ATTRIBUTE* attribute)
{
    return CreateAttribute(name, FormatValue(&value), attribute);
}

XML_ATTRIBUTE* XMLMemoryRead::CreateAttribute(std::string_view name, platform::FileTime value,
                                              XML_ATTRIBUTE* attribute)
{
    return CreateAttribute(name, FormatValue(&value), attribute);
}

XML_ATTRIBUTE* XMLMemoryRead::CreateAttribute(const XML_CONVERT& convert, XML_ATTRIBUTE* attribute)
{
    return CreateAttribute(WithoutDots(convert.name), FormatValue(convert.target),
                           attribute ? attribute : convert.foundAttribute);
}

XML_ATTRIBUTE* XMLMemoryRead::CreateAttributeWithLen(const char* name, std::size_t length,
                                                     const XML_DATA& data, XML_ATTRIBUTE* attribute)
{
    return PutAttribute({name, length}, DecodeText(data), attribute);
}

HRESULT XMLMemoryRead::SetAttribute(std::string_view path, std::string_view name,
                                    std::string_view value, std::uint32_t index)
{
    return CreateTag(path, index) && CreateAttribute(name, value) ? S_OK : E_FAIL;
}

HRESULT XMLMemoryRead::DeleteTag(std::string_view path, std::uint32_t index)
{
    XML_TAG* tag = FindTag(path, index);
    if (!tag)
        return E_FAIL;
    DeleteTag(tag);
    return S_OK;
}

void XMLMemoryRead::DeleteTag(XML_TAG* tag)
{
    if (tag->parent && tag->parent->firstChild == tag)
        tag->parent->firstChild = tag->next;
    if (tag->backLink)
        *tag->backLink = tag->next;
    if (tag->next)
        tag->next->backLink = tag->backLink;
}

HRESULT XMLMemoryRead::DeleteAttribute(std::string_view path, std::string_view name,
                                       std::uint32_t index)
{
    XML_TAG* tag = FindTag(path, index);
    const XML_ATTRIBUTE* doomed = FindAttribute(tag, name);
    if (!doomed)
        return E_FAIL;
    XML_ATTRIBUTE** link = &tag->firstAttribute;
    while (*link != doomed)
        link = &(*link)->next;
    *link = doomed->next;
    return S_OK;
}

void XMLMemoryRead::DetachTag(XML_TAG* tag)
{
    const auto detach = [this](XML_DATA& data) { data.bytes = Keep(data.bytes); };
    for (std::vector<XML_TAG*> waiting{tag}; !waiting.empty();) {
        tag = waiting.back();
        waiting.pop_back();
        for (; tag; tag = tag->next) {
            detach(tag->name);
            detach(tag->text);
            for (XML_ATTRIBUTE* each = tag->firstAttribute; each; each = each->next) {
                detach(each->name);
                detach(each->value);
            }
            waiting.push_back(tag->firstChild);
        }
    }
}

void XMLMemoryRead::InsertTag(XMLMemoryRead& destination, XMLMemoryRead& source,
                              XML_TAG* destinationParent, XML_TAG* sourceTag, std::uint32_t index)
{
    if (!sourceTag)
        return;
    destination.SetCurrentTag(destinationParent);
    source.SetCurrentTag(sourceTag);
    XML_TAG* copy = destination.CreateChildTag(sourceTag->name.bytes, index);
    while (copy) {
        for (const XML_ATTRIBUTE* each = sourceTag->firstAttribute; each; each = each->next)
            destination.PutAttribute(each->name.bytes, DecodeText(each->value), nullptr);
        InsertTag(destination, source, copy, sourceTag->firstChild, 0);
        destination.SetCurrentTag(copy);

        sourceTag = sourceTag->next;
        if (!sourceTag)
            break;
        const std::string_view name = sourceTag->name.bytes;
        copy = destination.CreateTag(name, CountNamed(copy, name));
    }
}

} // namespace markupread
