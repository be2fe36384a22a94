// The interface of the DomHelper library: an XML document that is loaded, walked, changed and
// saved through a single cursor.
#pragma once

#include "platform/object.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Variant;
}

namespace domhelper {

using platform::HRESULT;

inline constexpr auto CLSID_XMLHelper =
    platform::Guid::Of("{218F7521-4E9D-11D4-93D0-00B0D03F81D6}");

// Both are success codes: compare with S_OK.
inline constexpr HRESULT NoSuchNode = 0x40001; ///< the cursor has not moved
inline constexpr HRESULT NoSuchAttribute = 0x40002;

/// Nodes are named as in the DOM: "#document", "#text", "#cdata-section", "#comment", and "xml"
/// for the declaration. Without a current node the cursor methods give E_FAIL. An output is
/// written only with S_OK.
struct IXMLHelper : platform::IDispatch {
    static constexpr auto Iid = platform::Guid::Of("{218F7520-4E9D-11D4-93D0-00B0D03F81D6}");
    using Base = platform::IDispatch;

    /// Sets no cursor: call MoveRoot next. A failure is explained on the standard output.
    virtual HRESULT LoadDoc(const std::string& fileName) = 0;
    /// Moves to the first child with exactly that name.
    virtual HRESULT FindChildNode(std::string_view name) = 0;
    virtual HRESULT GetAttribute(const std::string& name, std::string& value) = 0;
    virtual HRESULT SetAttribute(const std::string& name, const platform::Variant& value) = 0;
    /// Starts a document of one element, Root, whose ID is the file name, and moves there.
    virtual HRESULT NewDoc(const std::string& fileName) = 0;
    virtual HRESULT GetNodeName(std::string& name) = 0;
    /// Moves to the document's first node, which is the declaration if there is one.
    virtual HRESULT MoveRoot() = 0;
    virtual HRESULT MoveFirstChild() = 0;
    virtual HRESULT MoveNextSib() = 0;
    /// The first text among the children; S_FALSE when there is none.
    virtual HRESULT GetNodeText(std::string& text) = 0;
    virtual HRESULT MoveParent() = 0;
    /// The names of the attributes; E_FAIL on a node that is no element.
    virtual HRESULT GetAttributeList(std::vector<std::string>& names) = 0;
    /// The former file is kept under its name with "bak" for the last three characters.
    virtual HRESULT Save() = 0;
    /// Appends an element to the current node and moves there.
    virtual HRESULT CreateNewChildNode(const std::string& name) = 0;
    /// Sets an attribute to the empty text.
    virtual HRESULT CreateNewAttribute(const std::string& name) = 0;
};

} // namespace domhelper
