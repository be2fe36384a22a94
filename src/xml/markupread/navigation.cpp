// XMLMemoryRead: the cursor, paths, and reading values into variables.
#include "platform/paths.h"
#include "xml/markupread/xml_memory_read.h"
#include "xml/markupread/xml_values.h"

namespace markupread {

using namespace platform::results;

namespace {

constexpr std::string_view Separators = "/\\";

std::string_view FirstSegment(std::string_view path)
{
    return path.substr(0, path.find_first_of(Separators));
}

std::string_view AfterFirstSegment(std::string_view path)
{
    return path.substr(std::min(FirstSegment(path).size() + 1, path.size()));
}

XML_TAG* FindSibling(XML_TAG* tag, std::string_view name)
{
    while (tag && !SameName(tag->name, name))
        tag = tag->next;
    return tag;
}

} // namespace

/// Moves to the first element of a name from the current one on.
bool XMLMemoryRead::MatchSibling(std::string_view name, IfMissing ifMissing)
{
    XML_TAG* match = FindSibling(current_, name);
    if (!match && current_ && ifMissing == IfMissing::Create) {
        while (current_->next)
            current_ = current_->next;
        match = Named(AddSiblingTag(current_), name);
    }
    current_ = match;
    if (match)
        found_ = match;
    return match != nullptr;
}

/// Moves to the first child, if there is one.
bool XMLMemoryRead::Descend()
{
    if (!current_ || !current_->firstChild)
        return false;
    current_ = current_->firstChild;
    ++level_;
    return true;
}

XML_TAG* XMLMemoryRead::WalkPath(std::string_view path, std::uint32_t skip, IfMissing ifMissing)
{
    const bool create = ifMissing == IfMissing::Create;
    if (!path.empty() && platform::IsSeparator(path.front())) {
        path.remove_prefix(1);
        ResetConvert();
    }
    if (IsEmpty() && !create)
        return current_ = nullptr;

    for (;; --skip) {
        XML_TAG* first = nullptr;
        for (std::string_view rest = path; !first || !rest.empty();
             rest = AfterFirstSegment(rest)) {
            const std::string_view name = FirstSegment(rest);
            if (name.empty())
                return current_ = found_;
            if (first && create && !current_->firstChild)
                Named(AddChildTag(current_), name);
            if ((first && !Descend()) || !MatchSibling(name, ifMissing))
                return current_ = nullptr;
            if (!first)
                first = current_;
        }
        if (skip == 0)
            return found_;
        if (create && !first->next)
            Named(AddSiblingTag(first), FirstSegment(path));
        current_ = first->next;
    }
}

XML_TAG* XMLMemoryRead::FindTag(std::string_view path, std::uint32_t skip)
{
    return WalkPath(path, skip, IfMissing::Fail);
}

XML_TAG* XMLMemoryRead::CreateTag(std::string_view path, std::uint32_t index)
{
    return WalkPath(path, index, IfMissing::Create);
}

XML_TAG* XMLMemoryRead::FindChildTag(std::string_view path, std::uint32_t skip)
{
    if (current_ && current_ == root_ && root_->next)
        current_ = root_->next;
    else if (!Descend())
        return nullptr;
    return FindTag(path, skip);
}

XML_TAG* XMLMemoryRead::CreateChildTag(std::string_view path, std::uint32_t index)
{
    if (!current_)
        return nullptr;
    if (current_ == root_ && root_->next) {
        current_ = root_->next;
    } else if (!Descend()) {
        path.remove_prefix(std::min(path.find_first_not_of(Separators), path.size()));
        if (path.empty())
            return nullptr;
        XML_TAG* child = current_ == root_ ? AddSiblingTag(root_) : AddChildTag(current_);
        current_ = Named(child, FirstSegment(path));
        ++level_;
    }
    return CreateTag(path, index);
}

XML_TAG* XMLMemoryRead::CreateChildTagWithLen(const char* name, std::size_t length,
                                              std::uint32_t index)
{
    return CreateChildTag({name, length}, index);
}

XML_TAG* XMLMemoryRead::GotoNextTag()
{
    if (!current_ || !current_->next)
        return nullptr;
    return found_ = current_ = current_->next;
}

void XMLMemoryRead::MoveParentTag()
{
    if (!current_)
        return;
    current_ = current_->parent;
    if (level_ > 0)
        --level_;
}

void XMLMemoryRead::ResetConvert()
{
    current_ = root_;
    found_ = root_ ? root_->next : nullptr;
    level_ = 0;
}

XML_TAG* XMLMemoryRead::SetCurrentTag(XML_TAG* tag)
{
    if (tag) {
        found_ = tag;
        level_ = tag->level;
    }
    return std::exchange(current_, tag);
}

XML_ATTRIBUTE* XMLMemoryRead::FindAttribute(const XML_TAG* tag, std::string_view name)
{
    XML_ATTRIBUTE* attribute = tag ? tag->firstAttribute : nullptr;
    while (attribute && !SameName(attribute->name, name))
        attribute = attribute->next;
    return attribute;
}

HRESULT XMLMemoryRead::GetAttribute(const char* path, std::string_view name,
                                    const XmlTarget& target)
{
    return GetAttributeInternal(path, name, {name, XmlKind::Attribute, target});
}

HRESULT XMLMemoryRead::GetAttributeInternal(const char* path, std::string_view name,
                                            const XML_CONVERT& convert)
{
    const XML_ATTRIBUTE* attribute = FindAttribute(path ? FindTag(path) : current_, name);
    if (!attribute)
        return E_FAIL;
    ConvertData(convert, attribute->value);
    return S_OK;
}

void XMLMemoryRead::ConvertData(const XML_CONVERT& convert, const XML_DATA& data)
{
    ReadValue(data, convert.target);
}

/// Brings the cursor to a level: down through the last match, or up. False when the last match
/// has nothing below it.
bool XMLMemoryRead::SeekLevel(std::size_t wanted)
{
    for (; level_ < wanted; ++level_) {
        if (!found_)
            return false;
        if (!found_->firstChild) {
            found_ = current_;
            return false;
        }
        current_ = found_->firstChild;
    }
    while (level_ > wanted) {
        MoveParentTag();
        if (!current_) {
            current_ = root_;
            level_ = 0;
        }
    }
    return true;
}

HRESULT XMLMemoryRead::Convert(std::span<XML_CONVERT> table)
{
    HRESULT result = S_FALSE;
    const auto fill = [&](const XML_CONVERT& entry, const XML_DATA& data) {
        if (std::holds_alternative<std::monostate>(entry.target))
            return;
        ConvertData(entry, data);
        result = S_OK;
    };

    for (XML_CONVERT& entry : table) {
        if (IsEmpty() || !current_)
            break;
        const std::string_view name = WithoutDots(entry.name);
        if (entry.kind == XmlKind::Attribute) {
            if (XML_ATTRIBUTE* attribute = FindAttribute(found_, name)) {
                entry.foundAttribute = attribute;
                fill(entry, attribute->value);
            }
        } else if (entry.kind == XmlKind::Element && SeekLevel(entry.name.size() - name.size())) {
            found_ = FindSibling(current_, name);
            if (found_) {
                entry.foundTag = found_;
                fill(entry, found_->text);
            }
        }
    }
    return result;
}

} // namespace markupread
