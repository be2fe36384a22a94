// XMLMemoryRead: its lifetime, loading, and the builder functions that the parser uses.
#include "platform/bytes.h"
#include "xml/markupread/file_result.h"
#include "xml/markupread/xml_memory_read.h"
#include "xml/markupread/xml_parser.h"

namespace markupread {

using namespace platform::results;

namespace {

void LinkNext(XML_TAG& tag, XML_TAG* next)
{
    tag.next = next;
    if (next)
        next->backLink = &tag.next;
}

} // namespace

void XMLMemoryRead::Attach()
{
    root_ = insertion_ = tags_.GetElement();
    attributeSlot_ = &root_->firstAttribute;
    lastAttribute_ = nullptr;
    ResetConvert();
    ReleaseFile();
}

void XMLMemoryRead::Reset()
{
    Release();
    Attach();
    output_.DiscardBuffer();
}

void XMLMemoryRead::Release()
{
    attributes_.Release();
    tags_.Release();
    texts_.Release();
    root_ = insertion_ = current_ = found_ = nullptr;
    attributeSlot_ = nullptr;
    lastAttribute_ = nullptr;
}

HRESULT XMLMemoryRead::ProcessXml(const char* buffer, std::size_t length)
{
    Reset();
    return ProcessXmlInternal(buffer, length);
}

HRESULT XMLMemoryRead::ProcessXml(const std::string& path)
{
    Reset();
    fileName_ = path;
    if (const HRESULT mapped = FileResultOf([&] { view_ = platform::MappedFile(path); });
        mapped != S_OK)
        return mapped;
    loadedPath_ = path;
    const std::string_view document = platform::AsText(view_.Data());
    const HRESULT parsed = ProcessXmlInternal(document.data(), document.size());
    if (parsed != S_OK)
        Reset();
    return parsed;
}

HRESULT XMLMemoryRead::ProcessXmlInternal(const char* buffer, std::size_t length)
{
    if (!root_)
        return E_FAIL;
    insertion_ = root_;
    const bool parsed = ParseInto(*this, {buffer, length});
    ResetConvert();
    return parsed ? S_OK : E_FAIL;
}

HRESULT XMLMemoryRead::ReleaseFile()
{
    view_ = {};
    loadedPath_.clear();
    return S_OK;
}

HRESULT XMLMemoryRead::DetachFile()
{
    DetachTag(root_);
    return ReleaseFile();
}

XML_TAG* XMLMemoryRead::MakeTag(std::string_view name, std::uint32_t level)
{
    insertion_ = level == insertion_->level ? AddSiblingTag(insertion_) : AddChildTag(insertion_);
    insertion_->level = level;
    insertion_->name = {name};
    attributeSlot_ = &insertion_->firstAttribute;
    return insertion_;
}

void XMLMemoryRead::MakeAttributeName(std::string_view name)
{
    lastAttribute_ = *attributeSlot_ = attributes_.GetElement();
    lastAttribute_->name = {name};
    attributeSlot_ = &lastAttribute_->next;
}

void XMLMemoryRead::MakeAttributeValue(std::string_view value, bool hasEntities)
{
    if (lastAttribute_)
        lastAttribute_->value = {value, hasEntities};
}

void XMLMemoryRead::MakeCharacterData(std::string_view text, bool hasEntities)
{
    insertion_->text = {text, hasEntities};
}

XML_TAG* XMLMemoryRead::GoParentTag()
{
    if (insertion_->parent)
        insertion_ = insertion_->parent;
    return insertion_;
}

XML_TAG* XMLMemoryRead::AddChildTag(XML_TAG* parent)
{
    XML_TAG* child = tags_.GetElement();
    child->parent = parent;
    child->level = parent->level + 1;
    LinkNext(*child, parent->firstChild);
    parent->firstChild = child;
    attributeSlot_ = &child->firstAttribute;
    return child;
}

XML_TAG* XMLMemoryRead::AddSiblingTag(XML_TAG* tag)
{
    XML_TAG* sibling = tags_.GetElement();
    sibling->parent = tag->parent;
    sibling->level = tag->level;
    LinkNext(*sibling, tag->next);
    LinkNext(*tag, sibling);
    return sibling;
}

XML_ATTRIBUTE* XMLMemoryRead::ChainAttribute(XML_ATTRIBUTE* attribute)
{
    attributeSlot_ = &attribute->next;
    MakeAttributeName({});
    return lastAttribute_;
}

} // namespace markupread
