// The one class that the DomHelper library serves.
#pragma once

#include "xml/domhelper/dom_helper.h"

#include <pugixml.hpp>

namespace domhelper {

class XMLHelper final : public platform::Object<IXMLHelper> {
public:
    HRESULT LoadDoc(const std::string& fileName) override;
    HRESULT FindChildNode(std::string_view name) override;
    HRESULT GetAttribute(const std::string& name, std::string& value) override;
    HRESULT SetAttribute(const std::string& name, const platform::Variant& value) override;
    HRESULT NewDoc(const std::string& fileName) override;
    HRESULT GetNodeName(std::string& name) override;
    HRESULT MoveRoot() override;
    HRESULT MoveFirstChild() override;
    HRESULT MoveNextSib() override;
    HRESULT GetNodeText(std::string& text) override;
    HRESULT MoveParent() override;
    HRESULT GetAttributeList(std::vector<std::string>& names) override;
    HRESULT Save() override;
    HRESULT CreateNewChildNode(const std::string& name) override;
    HRESULT CreateNewAttribute(const std::string& name) override;

private:
    void Discard();
    HRESULT MoveTo(pugi::xml_node node);

    std::string fileName_;
    pugi::xml_document document_; ///< empty until a load has succeeded
    pugi::xml_node current_;
};

} // namespace domhelper
