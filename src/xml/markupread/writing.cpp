// XMLMemoryRead: the written form of a tree, and saving.
#include "platform/text.h"
#include "xml/markupread/xml_memory_read.h"

namespace markupread {

using namespace platform::results;

namespace {

constexpr std::string_view Declaration = "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n";
constexpr std::size_t IndentWidth = 3;

} // namespace

HRESULT XMLMemoryRead::CreateFileA(const std::string& name)
{
    fileName_ = name;
    return output_.OpenFile(name);
}

HRESULT XMLMemoryRead::SaveInternal()
{
    if (!output_.IsOpen()) {
        if (const HRESULT opened = output_.OpenFile(fileName_); opened != S_OK)
            return opened;
    }
    output_.Put(Declaration);
    DumpTag(root_ ? root_->next : nullptr);
    return output_.Finish();
}

HRESULT XMLMemoryRead::SaveAs(const std::string& name)
{
    const HRESULT opened = CreateFileA(name);
    return opened != S_OK ? opened : SaveInternal();
}

HRESULT XMLMemoryRead::Save()
{
    if (loadedPath_.empty())
        return SaveInternal();
    if (!platform::EqualsNoCase(fileName_, loadedPath_) || output_.LeadsElsewhere(loadedPath_))
        return E_FAIL;
    fileName_ = loadedPath_;
    const HRESULT result = SaveInternal();
    Reset();
    return result;
}

void XMLMemoryRead::DumpTag(const XML_TAG* tag)
{
    std::vector<const XML_TAG*> open;
    bool atLineStart = true;
    while (tag || !open.empty()) {
        if (!tag) {
            OutputIndent(*open.back());
            OutputEndTag(*open.back());
            tag = open.back()->next;
            open.pop_back();
            continue;
        }

        OutputOpening(*tag, std::exchange(atLineStart, true));
        if (tag->firstChild) {
            // The reader takes text only before the children, and with the white space behind it.
            atLineStart = tag->text.bytes.empty();
            output_.Put(atLineStart ? ">\r\n" : ">");
            OutputData(tag->text);
            open.push_back(tag);
            tag = tag->firstChild;
            continue;
        }
        if (tag->text.bytes.empty()) {
            output_.Put("/>\r\n");
        } else {
            output_.Put(">");
            OutputTagEnd(*tag);
        }
        tag = tag->next;
    }
}

void XMLMemoryRead::OutputOpening(const XML_TAG& tag, bool indented)
{
    if (indented) {
        OutputTagStart(tag);
    } else {
        output_.Put("<");
        OutputData(tag.name);
    }
    for (const XML_ATTRIBUTE* each = tag.firstAttribute; each; each = each->next)
        OutputAttribute(*each);
}

void XMLMemoryRead::OutputIndent(const XML_TAG& tag)
{
    output_.Put(std::string(tag.level * IndentWidth, ' '));
}

void XMLMemoryRead::OutputTagStart(const XML_TAG& tag)
{
    OutputIndent(tag);
    output_.Put("<");
    OutputData(tag.name);
}

void XMLMemoryRead::OutputAttribute(const XML_ATTRIBUTE& attribute)
{
    output_.Put(" ");
    OutputData(attribute.name);
    output_.Put("=\"");
    // A value that was read between single quotes may hold double ones.
    output_.Put(platform::ReplaceAll(attribute.value.bytes, "\"", XML_ENTITY_TABLE['"']));
    output_.Put("\"");
}

void XMLMemoryRead::OutputTagEnd(const XML_TAG& tag)
{
    OutputData(tag.text);
    OutputEndTag(tag);
}

void XMLMemoryRead::OutputEndTag(const XML_TAG& tag)
{
    output_.Put("</");
    OutputData(tag.name);
    output_.Put(">\r\n");
}

} // namespace markupread
