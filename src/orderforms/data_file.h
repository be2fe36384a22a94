// Order data files and the merge of their values into page templates.
//
// A data file is a sequence of blocks "{$$NAME$$}\n{value}\n\n", stored with CR LF line ends. The
// placeholder "$$NAME$$" of a page template is replaced by the value. Values are written through
// the escapes of escapes.h, so that no value holds a brace.
#pragma once

#include "platform/files.h"
#include "platform/hresult.h"

#include <string>
#include <string_view>
#include <vector>

namespace orderforms {

/// Builds the text of a data file.
class DataFileWriter {
public:
    /// The block of "$$name$$" with its value as it stands.
    void Block(std::string_view name, std::string_view value);
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

/// How a field item treats the line feeds of its text.
enum class LineFeeds { Blank, Escape };

/// Builds the value of a block from field items: 'text', comma separated.
class ItemList {
public:
    /// A text of two double quotes, "\r\n" or "\n" counts as empty. Carriage returns go, a line
    /// feed becomes a blank or \n.
    void Add(std::string_view text, LineFeeds lineFeeds);
    /// An item as it stands, with a comma before it unless it is the first.
    void AddRaw(std::string_view item);
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

struct DataBlock {
    std::string_view name;
    std::string_view value;
};

/// The complete blocks of a data file's text, in order; one cut short ends the list.
[[nodiscard]] std::vector<DataBlock> ParseBlocks(std::string_view dataFile);

/// The template with every block's name replaced by its value, block after block. The search for
/// a name goes on after each inserted value, so a value that holds its own name is not expanded
/// again.
[[nodiscard]] std::string Merge(std::string_view pageTemplate, std::string_view dataFile);

/// The same with blocks that the caller has, as (name, value) pairs.
[[nodiscard]] std::string
MergeBlocks(std::string_view pageTemplate,
            const std::vector<std::pair<std::string, std::string>>& blocks);

/// Reads both files and writes the merged page to `output`, which appears whole or not at all.
[[nodiscard]] platform::HRESULT MergeTemplate(const std::string& dataFile,
                                              const std::string& templateFile,
                                              const std::string& output);

/// Writes a file durably, readable by all unless `access` keeps it to its owner; a failure gives
/// its code and leaves the old file.
[[nodiscard]] platform::HRESULT
WriteStringResult(const std::string& path, std::string_view text,
                  platform::FileAccess access = platform::FileAccess::Default);

/// Copies a file, which appears whole or not at all; a failure gives its code.
[[nodiscard]] platform::HRESULT CopyFileResult(const std::string& source, const std::string& target,
                                               platform::IfExists ifExists = {});

} // namespace orderforms
