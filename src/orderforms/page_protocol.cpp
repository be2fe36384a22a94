#include "orderforms/page_protocol.h"

#include "orderforms/context.h"
#include "orderforms/data_file.h"
#include "orderforms/debug_log.h"
#include "orderforms/escapes.h"
#include "orderforms/form_model.h"
#include "orderforms/interfaces.h"
#include "platform/files.h"
#include "platform/mapped_file.h"
#include "platform/paths.h"
#include "platform/plot_header.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace orderforms {

using namespace platform::results;
using platform::Failed;

namespace {

constexpr std::string_view Scheme = "yzo:";
constexpr std::string_view OptionsPrefix = "OPTIONSFULLPATH=";

std::string MimeTypeOf(const std::string& path)
{
    if (platform::HasExtension(path, ".html") || platform::HasExtension(path, ".htm"))
        return "text/html; charset=windows-1252";
    if (platform::HasExtension(path, ".gif"))
        return "image/gif";
    if (platform::HasExtension(path, ".png"))
        return "image/png";
    if (platform::HasExtension(path, ".jpg") || platform::HasExtension(path, ".jpeg"))
        return "image/jpeg";
    return "application/octet-stream";
}

// A data file as the mapped file reader delivers it: after its plot-control headers, if any. A
// data file's header may be long, and one may follow another.
std::optional<std::string> ReadDataFile(const std::string& path)
{
    constexpr platform::PlotHeaderSearch dataFileHeaders{.endsBefore = 16000, .following = true};
    try {
        if (!platform::FileExists(path))
            return std::nullopt;
        const platform::MappedFile file(path);
        const std::size_t skip = platform::PlotControlHeaderLength(file.Data(), dataFileHeaders);
        return std::string(platform::AsText(file.Data()).substr(skip));
    } catch (...) {
        ORDERFORMS_TRACE(CurrentFailureCode());
        return std::nullopt;
    }
}

// Only "WO.DAT", which the shop writes and the library never fills from order data, may name an
// options file; in a page's own data file such a value is text like any other.
std::string FillFromWoDat(const std::string& page, const std::string& data)
{
    std::vector<std::pair<std::string, std::string>> blocks;
    for (const DataBlock& block : ParseBlocks(data)) {
        std::string value(block.value);
        if (value.starts_with(OptionsPrefix))
            value = OptionList(value.substr(OptionsPrefix.size()));
        blocks.emplace_back(block.name, std::move(value));
    }
    return MergeBlocks(page, blocks);
}

// Values from the host arrive as typed; a brace still becomes a square bracket, since it would
// end a data-file block.
std::string PostedValue(std::string value)
{
    for (char& c : value)
        c = c == '{' ? '[' : c == '}' ? ']' : c;
    return value;
}

} // namespace

bool IsWebAddress(std::string_view target)
{
    return platform::StartsWithNoCase(target, "http");
}

std::string OptionList(const std::string& optionsFile)
{
    std::string text;
    try {
        text = platform::ReadTextFile(optionsFile);
    } catch (...) {
        return "<option>Options File Not Found!</option>";
    }
    std::string list;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        std::string line = text.substr(start, std::min<std::size_t>(end - start, 39));
        start = end + 1;
        if (line.empty())
            continue;
        for (char& c : line)
            c = c == '"' ? '\'' : c == '<' ? '[' : c == '>' ? ']' : c;
        list += fmt::format("<option value=\"{0}\">{0}</option>\n", line);
    }
    return list;
}

PostKind PostKindOf(const std::string& address)
{
    if (platform::FindNoCase(address, "DCPREV.HTML") != std::string::npos)
        return PostKind::DiskettePreview;
    if (platform::FindNoCase(address, "ORDERRECEIPT.HTML") != std::string::npos)
        return PostKind::Receipt;
    if (platform::FindNoCase(address, "PREVIEW.HTML") != std::string::npos)
        return PostKind::Preview;
    return PostKind::None;
}

std::string PageProtocol::Resolve(const std::string& address)
{
    if (!platform::StartsWithNoCase(address, Scheme))
        return {};
    std::string target = DecodeAddress(address.substr(Scheme.size()));
    if (const std::size_t query = target.find('?'); query != std::string::npos)
        target.resize(query);
    if (target.empty())
        return {};
    // A path keeps its case and its root; only a relative name is taken from the last folder.
    if (IsWebAddress(target)) {
        base_ = target;
        if (!base_.ends_with('/') && !base_.ends_with('\\'))
            base_ += '/';
        return target;
    }
    if (!platform::IsAbsolutePath(target))
        target = base_ + target;
    base_ = platform::FolderOf(target) + "/";
    return target;
}

HRESULT PageProtocol::Fetch(const std::string& address, Page& page)
{
    const std::string target = Resolve(address);
    if (target.empty() || IsWebAddress(target))
        return ORDERFORMS_TRACE(E_FAIL);
    try {
        page.bytes = platform::ReadTextFile(target);
    } catch (...) {
        return ORDERFORMS_TRACE(CurrentFailureCode());
    }
    page.mimeType = MimeTypeOf(target);
    Fill(target, page);
    return S_OK;
}

void PageProtocol::Fill(const std::string& target, Page& page)
{
    if (!platform::StartsWithNoCase(page.mimeType, "text/html"))
        return;
    const std::string dataFolder = CurrentDataDirectory();
    if (!dataFolder.empty()) {
        if (const auto data = ReadDataFile(dataFolder + platform::StemOf(target) + ".DAT"))
            page.bytes = Merge(page.bytes, *data);
    }
    // A receipt that prints after its method returned lies in the working directory itself.
    std::string workingFolder = CurrentWorkingDirectory();
    if (workingFolder.empty() && !IsWebAddress(target) && !platform::FolderOf(target).empty())
        workingFolder = platform::FolderOf(target) + "/";
    if (workingFolder.empty())
        return;
    if (const auto data = ReadDataFile(workingFolder + "WO.DAT"))
        page.bytes = FillFromWoDat(page.bytes, *data);
}

bool PageProtocol::MayPost(const std::string& pageAddress)
{
    const std::string folder = CurrentWorkingDirectory();
    if (folder.empty() || !platform::StartsWithNoCase(pageAddress, Scheme))
        return false;
    PageProtocol resolver;
    const std::string target = resolver.Resolve(pageAddress);
    return !target.empty() && platform::SamePath(platform::FolderOf(target), folder);
}

HRESULT PageProtocol::Post(const std::string& address, const FormPairs& pairs)
{
    const MethodContext* context = CurrentContext();
    if (!context)
        return S_OK;
    const PostKind kind = PostKindOf(address);
    if (kind == PostKind::Receipt) {
        if (!context->jobInfo || !context->workOrder)
            return S_OK;
        IKzwVuJobInfo& job = *context->jobInfo;
        TRY(job.Clear());
        for (const auto& [name, value] : pairs)
            TRY(FieldValueToJobInfo(name, PostedValue(value), job));
        TRY(job.put_HasBeenEdited("TRUE"));
        TRY(job.put_Version(std::uint8_t(1)));
        TRY(job.WriteReceiptDatFile(CurrentDataDirectory() + "ORDERRECEIPT.DAT", context->drawings,
                                    false));
        return S_OK;
    }
    if (kind == PostKind::Preview || kind == PostKind::DiskettePreview) {
        if (!context->formModel)
            return ORDERFORMS_TRACE(E_UNEXPECTED);
        WODefaults& model = *context->formModel;
        const bool diskette = kind == PostKind::DiskettePreview;
        model.ClearPostedValues();
        for (const auto& [name, value] : pairs)
            TRY(model.StorePostedValue(name, DecodeEntities(PostedValue(value))));
        TRY(model.ApplyPostedValues());
        TRY(diskette ? model.WriteDisketteCustomizerPage() : model.WriteFormCustomizerPage());
        TRY(model.WriteOrderFormPage(true, diskette));
        TRY(model.WritePreviewData(diskette));
    }
    return S_OK;
}

HRESULT YzoPlugProt::Fetch(const std::string& address, Page* page)
{
    if (!page)
        return E_POINTER;
    return protocol_.Fetch(address, *page);
}

HRESULT YzoPlugProt::Resolve(const std::string& address, std::string* target)
{
    if (!target)
        return E_POINTER;
    *target = protocol_.Resolve(address);
    return target->empty() ? S_FALSE : S_OK;
}

HRESULT YzoPlugProt::Fill(const std::string& target, Page* page)
{
    if (!page)
        return E_POINTER;
    protocol_.Fill(target, *page);
    return S_OK;
}

HRESULT YzoPlugProt::Post(const std::string& pageAddress, const std::string& action,
                          const FormPairs& pairs)
{
    if (!protocol_.MayPost(pageAddress))
        return S_FALSE;
    return protocol_.Post(action, pairs);
}

} // namespace orderforms
