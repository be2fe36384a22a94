// Sending a work request: its XML file and data files go up packed in one ZIP archive, which
// exists only while the member runs.
#include "platform/error.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/win32_codes.h"
#include "qlnsclient/file_transfer.h"
#include "qlnsclient/messages.h"
#include "qlnsclient/properties.h"
#include "qlnsclient/reply_stream.h"
#include "qlnsclient/session.h"
#include "qlnsclient/zip_writer.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <random>
#include <set>

namespace qlnsclient {

using namespace platform::results;

namespace {

constexpr std::string_view Operation = "SendWorkRequest";
constexpr std::string_view RootElement = "work-request";
constexpr const char* GuidAttribute = "guid";

/// The code that a parse failure reports: the file's own system error where it could not be
/// read, else the parser's status.
std::uint32_t ParseErrorCode(const pugi::xml_parse_result& result)
{
    switch (result.status) {
    case pugi::status_file_not_found:
        return static_cast<std::uint32_t>(
            platform::HResultFromWin32(platform::win32::FileNotFound));
    case pugi::status_io_error:
        return static_cast<std::uint32_t>(platform::HResultFromWin32(platform::win32::ReadFault));
    case pugi::status_out_of_memory: return static_cast<std::uint32_t>(E_OUTOFMEMORY);
    default: return static_cast<std::uint32_t>(result.status);
    }
}

/// The paths that Files holds: an array of values that convert to text. Anything else is
/// DISP_E_TYPEMISMATCH.
std::vector<std::string> FilePaths(const Variant& files)
{
    const auto* array = files.GetIf<Variant::Array>();
    if (!array)
        ThrowComFailure(DISP_E_TYPEMISMATCH);
    std::vector<std::string> paths;
    paths.reserve(array->size());
    for (const Variant& element : *array)
        paths.push_back(TextOf(element));
    return paths;
}

/// A new empty file in the temporary folder, named as the system names its temporary files.
std::string NewArchivePath()
{
    std::random_device seed;
    std::mt19937 generator(seed());
    const std::string folder = platform::TempFolder();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = fmt::format("{}/~wr{:04X}.tmp", folder, generator() & 0xFFFF);
        try {
            platform::File(path, platform::OpenMode::CreateNew);
            return path;
        } catch (const platform::SystemError& error) {
            if (error.Code() != EEXIST)
                ThrowComFailure(
                    platform::HResultFromWin32(platform::Win32CodeFromErrno(error.Code())));
        }
    }
    ThrowComFailure(platform::HResultFromWin32(platform::win32::FileExists));
}

/// Deletes the archive however the member ends.
struct ArchiveFile {
    std::string path;
    ~ArchiveFile() { platform::RemoveFile(path); }
};

} // namespace

HRESULT Session::SendWorkRequest(const Variant& id, const Variant& workRequest,
                                 const Variant& files)
{
    Variant dropped;
    return SendWorkRequest2(id, workRequest, files, &dropped);
}

HRESULT Session::SendWorkRequest2(const Variant& id, const Variant& workRequest,
                                  const Variant& files, Variant* stream)
{
    if (!stream)
        return E_POINTER;
    return Member([&] {
        const std::string requestId = TextOf(id);
        const std::string requestPath = TextOf(workRequest);

        pugi::xml_document document;
        const pugi::xml_parse_result parsed =
            document.load_file(platform::ResolvePath(requestPath).c_str());
        if (!parsed)
            ThrowMessage(msg::XmlParseError,
                         {std::to_string(ParseErrorCode(parsed)), requestPath,
                          fmt::format("{} (at byte {})", parsed.description(), parsed.offset)});
        const pugi::xml_node root = document.document_element();
        if (root.name() != RootElement)
            ThrowComFailure(DISP_E_TYPEMISMATCH);
        const pugi::xml_attribute guid = root.attribute(GuidAttribute);

        std::vector<ZipSource> sources{{requestPath, {}}};
        for (std::string& path : FilePaths(files))
            sources.push_back({std::move(path), {}});
        // Every file lies at the archive's root: two of one base name would make two entries
        // of one name, and the service would keep only one of them.
        std::set<std::string> names;
        for (const ZipSource& source : sources)
            if (!names.insert(BaseNameOf(source.path)).second)
                ThrowComFailure(E_INVALIDARG);
        const auto dataFiles = static_cast<std::int32_t>(sources.size() - 1);

        const auto state = State();
        const ArchiveFile archive{NewArchivePath()};
        SessionEvents& events = Events();
        const HRESULT packed = CreateZipArchive(
            archive.path, sources, [&](std::string_view, int filePercent, int overall) {
                // A failure is told with its result in place of the percentages; the member
                // reports it itself.
                return filePercent >= 0 && events.NotifyProgress(overall, 100) != S_OK;
            });
        Check(packed);
        const auto info = platform::GetFileInfo(archive.path);
        const std::uint64_t size = info ? info->size : 0;

        TwoPhaseUpload(archive.path,
                       {.op = Operation,
                        .shared = {requestId},
                        .first =
                            [&](QlnsValueStream& s) {
                                platform::ByteWriter raw;
                                raw.Write(size);
                                s.WriteBytes(raw.View());
                                s.WriteInt32(dataFiles);
                            },
                        .second =
                            [&](QlnsValueStream& s) {
                                // A work request without an identifier is refused here, after
                                // its upload, which is then aborted.
                                if (!guid)
                                    ThrowComFailure(DISP_E_TYPEMISMATCH);
                                s.WriteString(guid.value());
                            },
                        .takeRest =
                            [&](QlnsValueStream& s) {
                                auto reply = platform::MakeObject<QlnsReplyStream>(s.TakeRequest());
                                *stream = Variant(reply.As<IUnknown>());
                            }});
    });
}

} // namespace qlnsclient
