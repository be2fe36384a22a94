// The class of the MarkupRead library: a forgiving XML reader whose tree points into its input,
// with a cursor, editing and a writer. It is meant for documents that the system writes itself.
//
// A path is element names between "/" or "\"; case does not count. With a separator in front it
// starts at the top, else at the current element itself and its following siblings.
#pragma once

#include "platform/mapped_file.h"
#include "xml/markupread/pools.h"
#include "xml/markupread/xml_output.h"
#include "xml/markupread/xml_records.h"

namespace markupread {

class SHOPFLOOR_API XMLMemoryRead {
public:
    /// CreateAttribute keeps no more of a text.
    static constexpr std::size_t MaxValueLength = 1000;

    XMLMemoryRead() { Attach(); }

    /// Starts an empty tree beside whatever the pools hold.
    void Attach();
    /// Empties the tree and lets go of a loaded file.
    void Reset();
    /// Frees the tree. Nothing can be added until Attach, Reset or a load.
    void Release();

    // Loading. A truncated document succeeds with what it has, and end tags are not compared.

    /// The buffer must outlive the tree, or DetachTag. A failure leaves the partial tree.
    HRESULT ProcessXml(const char* buffer, std::size_t length);
    /// Keeps the file loaded, and makes it the output file. A failure leaves an empty tree.
    HRESULT ProcessXml(const std::string& path);
    /// Adds to the present tree.
    HRESULT ProcessXmlInternal(const char* buffer, std::size_t length);
    /// The tree must not be used afterwards, unless it was detached.
    HRESULT ReleaseFile();
    /// Makes the tree independent of the loaded file, and lets go of that.
    HRESULT DetachFile();

    // The cursor. A search that fails leaves no current element.

    /// `skip` passes over matches of the path's first name.
    XML_TAG* FindTag(std::string_view path, std::uint32_t skip = 0);
    XML_TAG* FindChildTag(std::string_view path, std::uint32_t skip = 0);
    /// Null, and the cursor stays, at the last sibling.
    XML_TAG* GotoNextTag();
    void MoveParentTag();
    /// Puts the cursor back on the root record.
    void ResetConvert();
    XML_TAG* GetCurrentTag() const { return current_; }
    std::uint32_t GetCurrentLevel() const { return level_; }
    /// Both give what they replace.
    XML_TAG* SetCurrentTag(XML_TAG* tag);
    std::uint32_t SetCurrentLevel(std::uint32_t level) { return std::exchange(level_, level); }

    // Typed reading. E_FAIL leaves the target alone.

    static XML_ATTRIBUTE* FindAttribute(const XML_TAG* tag, std::string_view name);
    /// A null path means the current element; any other moves the cursor.
    HRESULT GetAttribute(const char* path, std::string_view name, const XmlTarget& target);
    HRESULT GetAttributeInternal(const char* path, std::string_view name,
                                 const XML_CONVERT& convert);
    static void ConvertData(const XML_CONVERT& convert, const XML_DATA& data);
    /// Fills the targets of a table that outlines the document in its order: "DOC", ".ITEM",
    /// "..SUB", and after an element its attributes. S_FALSE when no target was filled.
    HRESULT Convert(std::span<XML_CONVERT> table);

    // Building from slices that the caller keeps, at an insertion point apart from the cursor.

    /// Adds a sibling of the last element when the level is the same, else its first child.
    XML_TAG* MakeTag(std::string_view name, std::uint32_t level);
    void MakeAttributeName(std::string_view name);
    void MakeAttributeValue(std::string_view value, bool hasEntities);
    void MakeCharacterData(std::string_view text, bool hasEntities);
    XML_TAG* GoParentTag();
    /// The new element goes in front of the other children.
    XML_TAG* AddChildTag(XML_TAG* parent);
    XML_TAG* AddSiblingTag(XML_TAG* tag);
    XML_ATTRIBUTE* ChainAttribute(XML_ATTRIBUTE* attribute);

    // Editing at the cursor. Texts are copied. Without a current element the result is null.

    /// Like FindTag, but appends every element that is missing, so that index + 1 matches exist.
    XML_TAG* CreateTag(std::string_view path, std::uint32_t index = 0);
    XML_TAG* CreateChildTag(std::string_view path, std::uint32_t index = 0);
    XML_TAG* CreateChildTagWithLen(const char* name, std::size_t length, std::uint32_t index);

    /// Each rewrites `attribute` or, without one, sets the current element's attribute of the name.
    XML_ATTRIBUTE* CreateAttribute(std::string_view name, std::string_view text,
                                   XML_ATTRIBUTE* attribute = nullptr);
    XML_ATTRIBUTE* CreateAttribute(std::string_view name, std::int32_t value,
                                   XML_ATTRIBUTE* attribute = nullptr);
    /// Written as a signed number, which reads back unchanged.
    XML_ATTRIBUTE* CreateAttribute(std::string_view name, std::uint32_t value,
                                   XML_ATTRIBUTE* attribute = nullptr);
    XML_ATTRIBUTE* CreateAttribute(std::string_view name, unsigned long value,
                                   XML_ATTRIBUTE* attribute = nullptr);
    XML_ATTRIBUTE* CreateAttribute(std::string_view name, double value,
                                   XML_ATTRIBUTE* attribute = nullptr);
    XML_ATTRIBUTE* CreateAttribute(std::string_view name, platform::FileTime value,
                                   XML_ATTRIBUTE* attribute = nullptr);
    /// Without `attribute`, it is the one that Convert found, if any.
    XML_ATTRIBUTE* CreateAttribute(const XML_CONVERT& convert, XML_ATTRIBUTE* attribute = nullptr);
    /// Takes the whole value of a slice.
    XML_ATTRIBUTE* CreateAttributeWithLen(const char* name, std::size_t length,
                                          const XML_DATA& data, XML_ATTRIBUTE* attribute = nullptr);
    HRESULT SetAttribute(std::string_view path, std::string_view name, std::string_view value,
                         std::uint32_t index = 0);
    /// Points `data` to an escaped copy of at most `maximum` bytes of the text.
    const char* MakeValue(XML_DATA& data, std::string_view text, std::size_t maximum);

    HRESULT DeleteTag(std::string_view path, std::uint32_t index = 0);
    static void DeleteTag(XML_TAG* tag);
    HRESULT DeleteAttribute(std::string_view path, std::string_view name, std::uint32_t index = 0);

    /// Copies every text of an element, of its following siblings and of all below them.
    void DetachTag(XML_TAG* tag);
    /// Copies `sourceTag` and its following siblings, with their attributes and children but not
    /// their texts, below `destinationParent`. The first merges with the index-th of its name.
    static void InsertTag(XMLMemoryRead& destination, XMLMemoryRead& source,
                          XML_TAG* destinationParent, XML_TAG* sourceTag, std::uint32_t index);

    // Writing. A failure leaves an existing file as it was.

    void SetFileName(const std::string& name) { fileName_ = name; }
    /// Names and opens the output of the next save.
    HRESULT CreateFileA(const std::string& name);
    /// With a file loaded, this replaces that file and then empties the reader; it fails when the
    /// output has been given another name or leads elsewhere.
    HRESULT Save();
    HRESULT SaveAs(const std::string& name);
    HRESULT SaveInternal();

    /// Writes an element, its following siblings and all below them.
    void DumpTag(const XML_TAG* tag);
    void OutputTagStart(const XML_TAG& tag);
    void OutputAttribute(const XML_ATTRIBUTE& attribute);
    void OutputTagEnd(const XML_TAG& tag);
    void OutputData(const XML_DATA& data) { output_.Put(data.bytes); }

    void AllocateWriteBuffer() { output_.AllocateBuffer(); }
    void SetWriteCallback(WriteCallback callback, void* handle)
    {
        output_.OpenCallback(std::move(callback), handle);
    }
    void SetCloseHandle(CloseCallback callback) { output_.SetCloseCallback(std::move(callback)); }
    void SetWriteBufferSize(std::size_t size, std::size_t margin)
    {
        output_.SetBufferSize(size, margin);
    }
    HRESULT WriteFlush() { return output_.Flush(); }
    HRESULT WriteClose() { return output_.Close(); }

private:
    enum class IfMissing { Fail, Create };

    bool IsEmpty() const { return !root_ || (!root_->next && !root_->firstChild); }
    XML_TAG* WalkPath(std::string_view path, std::uint32_t skip, IfMissing ifMissing);
    bool MatchSibling(std::string_view name, IfMissing ifMissing);
    bool Descend();
    bool SeekLevel(std::size_t wanted);

    std::string_view Keep(std::string_view text);
    XML_TAG* Named(XML_TAG* tag, std::string_view name);
    XML_ATTRIBUTE* PutAttribute(std::string_view name, std::string_view text,
                                XML_ATTRIBUTE* attribute);

    void OutputOpening(const XML_TAG& tag, bool indented);
    void OutputIndent(const XML_TAG& tag);
    void OutputEndTag(const XML_TAG& tag);

    ElementPool<XML_ATTRIBUTE> attributes_;
    ElementPool<XML_TAG> tags_;
    ArrayElementPool<char> texts_;
    XML_TAG* root_ = nullptr;

    XML_TAG* insertion_ = nullptr;
    XML_ATTRIBUTE** attributeSlot_ = nullptr; ///< where MakeAttributeName links its record
    XML_ATTRIBUTE* lastAttribute_ = nullptr;

    XML_TAG* current_ = nullptr;
    XML_TAG* found_ = nullptr; ///< the last match
    std::uint32_t level_ = 0;

    platform::MappedFile view_;
    std::string loadedPath_;
    std::string fileName_ = R"(C:\TEST.XML)";
    XmlOutput output_;
};

} // namespace markupread
