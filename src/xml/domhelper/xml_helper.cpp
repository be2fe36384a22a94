#include "xml/domhelper/xml_helper.h"

#include "platform/error.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/variant.h"
#include "xml/domhelper/xml_document.h"

#include <fmt/format.h>

namespace domhelper {
namespace {

using namespace platform::results;

std::string_view NameOf(pugi::xml_node node)
{
    switch (node.type()) {
    case pugi::node_document: return "#document";
    case pugi::node_pcdata: return "#text";
    case pugi::node_cdata: return "#cdata-section";
    case pugi::node_comment: return "#comment";
    case pugi::node_doctype: {
        const std::string_view declaration = node.value();
        return declaration.substr(0, declaration.find_first_of(" \t\r\n["));
    }
    default: return node.name();
    }
}

std::optional<ParseFailure> ParseFile(const std::string& fileName, pugi::xml_document& document)
{
    try {
        return ParseDocument(platform::ReadTextFile(fileName), document);
    } catch (const std::exception& error) {
        return ParseFailure{error.what()};
    }
}

void Explain(const ParseFailure& failure, const std::string& fileName)
{
    std::string text = failure.reason + "\n";
    if (failure.line > 0)
        text += fmt::format("Error on line {}, position {} in \"{}\".\n", failure.line,
                            failure.position, fileName);
    std::fputs(text.c_str(), stdout);
}

std::string BackupNameOf(const std::string& fileName)
{
    constexpr std::string_view Ending = "bak";
    const std::string name = platform::FileNameOf(fileName);
    const std::size_t replaced = std::min(name.size(), Ending.size());
    return fileName.substr(0, fileName.size() - replaced).append(Ending);
}

} // namespace

void XMLHelper::Discard()
{
    current_ = {};
    document_.reset();
}

HRESULT XMLHelper::LoadDoc(const std::string& fileName)
{
    Discard();
    fileName_ = fileName;
    const auto failure = ParseFile(fileName, document_);
    if (!failure)
        return S_OK;
    Discard();
    Explain(*failure, fileName);
    return E_FAIL;
}

HRESULT XMLHelper::NewDoc(const std::string& fileName)
{
    Discard();
    fileName_ = fileName;
    current_ = document_.append_child("Root");
    return SetAttribute("ID", fileName);
}

HRESULT XMLHelper::Save()
{
    if (!document_.document_element())
        return E_FAIL;
    return platform::Guarded(E_FAIL, [this] {
        // The file keeps its name and its content until both the new one and the backup are whole.
        platform::AtomicFileWriter file(fileName_);
        file.Write(SerialiseDocument(document_));
        file.Temporary().Sync();
        const std::string backup = BackupNameOf(fileName_);
        if (platform::FileExists(fileName_) && !platform::SamePath(backup, fileName_))
            platform::CopyFile(fileName_, backup);
        file.Commit();
        return S_OK;
    });
}

HRESULT XMLHelper::MoveTo(pugi::xml_node node)
{
    if (!current_)
        return E_FAIL;
    if (!node)
        return NoSuchNode;
    current_ = node;
    return S_OK;
}

HRESULT XMLHelper::MoveRoot()
{
    current_ = document_.first_child();
    return current_ ? S_OK : NoSuchNode;
}

HRESULT XMLHelper::MoveFirstChild()
{
    return MoveTo(current_.first_child());
}

HRESULT XMLHelper::MoveNextSib()
{
    return MoveTo(current_.next_sibling());
}

HRESULT XMLHelper::MoveParent()
{
    return MoveTo(current_.parent());
}

HRESULT XMLHelper::FindChildNode(std::string_view name)
{
    return MoveTo(
        current_.find_child([name](pugi::xml_node node) { return NameOf(node) == name; }));
}

HRESULT XMLHelper::GetNodeName(std::string& name)
{
    if (!current_)
        return E_FAIL;
    name = NameOf(current_);
    return S_OK;
}

HRESULT XMLHelper::GetNodeText(std::string& text)
{
    if (!current_)
        return E_FAIL;
    const pugi::xml_node child =
        current_.find_child([](pugi::xml_node node) { return node.type() == pugi::node_pcdata; });
    if (!child)
        return S_FALSE;
    text = child.value();
    return S_OK;
}

HRESULT XMLHelper::GetAttribute(const std::string& name, std::string& value)
{
    if (!current_)
        return E_FAIL;
    const pugi::xml_attribute attribute = current_.attribute(name.c_str());
    if (!attribute)
        return NoSuchAttribute;
    value = attribute.value();
    return S_OK;
}

HRESULT XMLHelper::GetAttributeList(std::vector<std::string>& names)
{
    if (current_.type() != pugi::node_element)
        return E_FAIL;
    names.clear();
    for (const pugi::xml_attribute attribute : current_.attributes())
        names.emplace_back(attribute.name());
    return S_OK;
}

HRESULT XMLHelper::SetAttribute(const std::string& name, const platform::Variant& value)
{
    std::string text;
    if (current_.type() != pugi::node_element || !IsXmlName(name) || value.ConvertTo(text) != S_OK)
        return E_FAIL;
    pugi::xml_attribute attribute = current_.attribute(name.c_str());
    if (!attribute)
        attribute = current_.append_attribute(name.c_str());
    return attribute.set_value(text.c_str()) ? S_OK : E_FAIL;
}

HRESULT XMLHelper::CreateNewAttribute(const std::string& name)
{
    return SetAttribute(name, "");
}

HRESULT XMLHelper::CreateNewChildNode(const std::string& name)
{
    if (current_.type() != pugi::node_element || !IsXmlName(name))
        return E_FAIL;
    return MoveTo(current_.append_child(name.c_str())) == S_OK ? S_OK : E_FAIL;
}

} // namespace domhelper
