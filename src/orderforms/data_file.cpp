#include "orderforms/data_file.h"

#include "orderforms/debug_log.h"
#include "orderforms/escapes.h"
#include "platform/files.h"

namespace orderforms {

void DataFileWriter::Block(std::string_view name, std::string_view value)
{
    text_ += "{$$";
    text_ += name;
    text_ += "$$}\r\n{";
    text_ += value;
    text_ += "}\r\n\r\n";
}

void ItemList::Add(std::string_view text, LineFeeds lineFeeds)
{
    if (text == "\"\"" || text == "\r\n" || text == "\n")
        text = {};
    std::string plain;
    plain.reserve(text.size());
    for (const char c : text) {
        if (c == '\r')
            continue;
        plain += c == '\n' && lineFeeds == LineFeeds::Blank ? ' ' : c;
    }
    AppendQuoted(text_, ScriptEscape(plain));
}

void ItemList::AddRaw(std::string_view item)
{
    AppendItem(text_, item);
}

std::vector<DataBlock> ParseBlocks(std::string_view dataFile)
{
    std::vector<DataBlock> blocks;
    std::size_t position = 0;
    while (true) {
        const std::size_t nameStart = dataFile.find('{', position);
        const std::size_t nameEnd =
            nameStart == std::string_view::npos ? nameStart : dataFile.find('}', nameStart + 1);
        const std::size_t valueStart =
            nameEnd == std::string_view::npos ? nameEnd : dataFile.find('{', nameEnd + 1);
        const std::size_t valueEnd =
            valueStart == std::string_view::npos ? valueStart : dataFile.find('}', valueStart + 1);
        if (valueEnd == std::string_view::npos)
            return blocks;
        blocks.push_back({dataFile.substr(nameStart + 1, nameEnd - nameStart - 1),
                          dataFile.substr(valueStart + 1, valueEnd - valueStart - 1)});
        position = valueEnd + 1;
    }
}

namespace {

// One pass over the text for one name: each occurrence is replaced and the search goes on after
// the inserted value, so the time grows with the length of the text.
std::string ReplaceName(std::string_view text, std::string_view name, std::string_view value)
{
    if (name.empty())
        return std::string(text);
    std::string result;
    std::size_t position = 0;
    for (std::size_t found = text.find(name); found != std::string_view::npos;
         found = text.find(name, position)) {
        if (result.empty())
            result.reserve(text.size() + value.size());
        result.append(text.substr(position, found - position));
        result.append(value);
        position = found + name.size();
    }
    if (position == 0)
        return std::string(text);
    result.append(text.substr(position));
    return result;
}

} // namespace

std::string Merge(std::string_view pageTemplate, std::string_view dataFile)
{
    std::string page(pageTemplate);
    for (const DataBlock& block : ParseBlocks(dataFile))
        page = ReplaceName(page, block.name, block.value);
    return page;
}

std::string MergeBlocks(std::string_view pageTemplate,
                        const std::vector<std::pair<std::string, std::string>>& blocks)
{
    std::string page(pageTemplate);
    for (const auto& [name, value] : blocks)
        page = ReplaceName(page, name, value);
    return page;
}

platform::HRESULT MergeTemplate(const std::string& dataFile, const std::string& templateFile,
                                const std::string& output)
{
    try {
        const std::string data = platform::ReadTextFile(dataFile);
        const std::string page = platform::ReadTextFile(templateFile);
        platform::ReplaceFile(output, Merge(page, data));
        return platform::S_OK;
    } catch (...) {
        return ORDERFORMS_TRACE(CurrentFailureCode());
    }
}

platform::HRESULT WriteStringResult(const std::string& path, std::string_view text,
                                    platform::FileAccess access)
{
    try {
        platform::ReplaceFile(path, text, access);
        return platform::S_OK;
    } catch (...) {
        return ORDERFORMS_TRACE(CurrentFailureCode());
    }
}

platform::HRESULT CopyFileResult(const std::string& source, const std::string& target,
                                 platform::IfExists ifExists)
{
    try {
        platform::CopyFile(source, target, ifExists);
        return platform::S_OK;
    } catch (...) {
        return ORDERFORMS_TRACE(CurrentFailureCode());
    }
}

} // namespace orderforms
