// Reading and writing the entries of the work-order XML through the project's XML tree. Texts are
// UTF-8 here and Windows-1252 in the file; scrambled and protected values are bytes as they stand.
#pragma once

#include "platform/hresult.h"
#include "xml/markupread/xml_memory_read.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace orderforms {

using platform::HRESULT;

class FormXml {
public:
    markupread::XMLMemoryRead& Tree() { return tree_; }

    // Reading: E_FAIL when the element or attribute is missing; the target stays.
    HRESULT ReadText(const std::string& path, std::string_view name, std::string& value);
    HRESULT ReadBytes(const std::string& path, std::string_view name, std::string& value);
    HRESULT ReadInt(const std::string& path, std::string_view name, std::int32_t& value);
    HRESULT ReadWord(const std::string& path, std::string_view name, std::uint16_t& value);
    HRESULT ReadLong(const std::string& path, std::string_view name, std::uint32_t& value);
    bool Exists(const std::string& path);
    /// The attribute `attribute` of each child named `child` of the element, in order.
    std::vector<std::string> ChildValues(const std::string& path, std::string_view child,
                                         std::string_view attribute);

    // Writing at an element that Recreate or Open made current.

    /// Deletes the element with all below it and makes it anew, as the current element.
    HRESULT Recreate(const std::string& path);
    /// Finds or makes the element, as the current element.
    HRESULT Open(const std::string& path);
    void WriteText(std::string_view name, std::string_view value);
    void WriteBytes(std::string_view name, std::string_view value);
    void WriteInt(std::string_view name, std::int32_t value);
    void WriteWord(std::string_view name, std::uint32_t value);
    /// One child per value, each with the attribute, below the current element, which stays.
    void WriteChildren(std::string_view child, std::string_view attribute,
                       const std::vector<std::string>& values);

    /// Makes the VAL child of the element at `path` anew as the current element and lets `write`
    /// fill it, and with `withDefaults` the DEF child as well. `write` gives nothing or a result.
    template <class Write>
    HRESULT WriteValueAndDefaults(const std::string& path, bool withDefaults, const Write& write)
    {
        for (const char* part : {"/VAL", "/DEF"}) {
            if (const HRESULT made = Recreate(path + part); platform::Failed(made))
                return made;
            if constexpr (std::is_void_v<std::invoke_result_t<const Write&>>)
                write();
            else if (const HRESULT written = write(); platform::Failed(written))
                return written;
            if (!withDefaults)
                break;
        }
        return platform::S_OK;
    }

private:
    markupread::XMLMemoryRead tree_;
};

} // namespace orderforms
