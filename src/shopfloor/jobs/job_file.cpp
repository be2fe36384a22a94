#include "shopfloor/jobs/job_file.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "uistrings/jobs.h"

namespace shopfloor::jobs {
namespace {

using platform::ByteReader;
using platform::ByteView;
using platform::ByteWriter;
using records::ContainerDrawingInfo;
using records::JobHeader;
using records::PrinterOptions;
using records::StoredImage;
using records::TarnixPlotSettings;

constexpr int LastVersionWithoutHeader = 100;
constexpr int FreeLengthVersion = 103;
constexpr int NewestFileVersion = 105;
/// Versions that are not known are read as the first one with a header was.
constexpr int FallbackVersion = LastVersionWithoutHeader + 1;

constexpr std::size_t Word = 4;
constexpr std::size_t HeaderOffset = 3 * Word;
constexpr std::size_t HeaderWithLegacyFlags = JobHeader::StoredSize + 4 * Word;
constexpr std::size_t HeaderWithOptions = JobHeader::StoredSize + PrinterOptions::StoredSize;
constexpr std::size_t ImplausibleSettingsLength = 10'000;
constexpr std::size_t ExtensionSize = 4096;

constexpr std::size_t OldDrawingSize = 976;
// A record of version 103 lacks the layout's name, which lies between these two offsets.
constexpr std::size_t LayoutNameOffset = 192;
constexpr std::size_t FileNameOffset = 452;

[[noreturn]] void ThrowDamaged()
{
    throw platform::FormatError(msg::JobFileDamaged);
}

/// A version above the largest signed number is among the negative ones.
bool IsKnownVersion(int version)
{
    return (version >= 0 && version <= NewestFileVersion) || version == ContainerFileVersion ||
           version == NewestContainerFileVersion;
}

/// The version whose layout a file of `version` is read by.
int LayoutOf(int version)
{
    return IsKnownVersion(version) ? version : FallbackVersion;
}

/// The bytes of a drawing record in files of `version`; version 103 may have others.
std::size_t DrawingRecordSize(int version)
{
    // The layered documents' versions lie above the current one.
    return LayoutOf(version) >= CurrentFileVersion ? StoredImage::JobFileSize : OldDrawingSize;
}

/// The versions with a header that counted the media from 0.
bool CountsMediaFromZero(int version)
{
    const int layout = LayoutOf(version);
    return layout > LastVersionWithoutHeader && layout < CurrentFileVersion;
}

records::Media Shifted(records::Media media, int by)
{
    return static_cast<records::Media>(static_cast<std::uint32_t>(media) + by);
}

class Reader {
public:
    Reader(ByteView bytes, JobFile& file) : in_(bytes, Word), file_(file), blocks_(file.Blocks) {}

    void Read()
    {
        ReadVersion();
        if (layout_ > LastVersionWithoutHeader) {
            ReadHeader();
            ReadSettings();
        }
        if (blocks_.IsContainerJob)
            blocks_.JobExtension = platform::ToBytes(in_.Take(ExtensionSize));
        for (int& width : blocks_.ColumnWidths)
            width = in_.I32();

        const std::uint64_t topLevel = file_.TopLevelCount = in_.U32();
        const std::uint64_t members = in_.U32();
        for (std::uint64_t i = 0; i < topLevel + members; ++i)
            ReadDrawing();
    }

private:
    void ReadVersion()
    {
        const std::uint32_t version = in_.U32();
        file_.FileVersion = static_cast<int>(version);
        layout_ = LayoutOf(file_.FileVersion);
        if (!IsKnownVersion(file_.FileVersion))
            file_.Warnings.push_back(msg::UnknownJobLayout(msg::CheckJobDrawings.wording));
        blocks_.IsContainerJob =
            layout_ == ContainerFileVersion || layout_ == NewestContainerFileVersion;
        drawingSize_ = DrawingRecordSize(layout_);
    }

    void ReadHeader()
    {
        const std::size_t length = file_.HeaderLength = in_.U32();
        if (length < JobHeader::StoredSize && length != JobHeader::OldSize) {
            file_.Warnings.push_back(msg::OddHeaderLength(length));
            in_.Skip(length);
            return;
        }

        JobHeader& header = blocks_.Header;
        header =
            records::DecodePadded<JobHeader>(in_.Take(std::min(length, JobHeader::StoredSize)));
        file_.HasHeader = true;
        if (CountsMediaFromZero(file_.FileVersion)) {
            header.FirstMedia = Shifted(header.FirstMedia, 1);
            header.AddlMedia = Shifted(header.AddlMedia, 1);
        }

        if (length == HeaderWithLegacyFlags) {
            LegacyPrintFlags flags;
            for (std::uint32_t& word : flags.Words)
                word = in_.U32();
            blocks_.LegacyPrintFlags = flags;
        } else if (length >= HeaderWithOptions) {
            blocks_.PrinterOptions = Take<PrinterOptions>();
            blocks_.PrinterOptions->ClearNotification();
            in_.Skip(length - HeaderWithOptions);
        } else if (length > JobHeader::StoredSize) {
            file_.Warnings.push_back(msg::OddHeaderLength(length));
            ThrowDamaged();
        }
    }

    void ReadSettings()
    {
        const std::size_t length = in_.U32();
        if (length == TarnixPlotSettings::StoredSize) {
            blocks_.FileProcessingSettings = Take<TarnixPlotSettings>();
            return;
        }
        file_.Warnings.push_back(msg::OddSettingsLength(length));
        if (length >= ImplausibleSettingsLength)
            ThrowDamaged();
        in_.Skip(length);
    }

    void ReadDrawing()
    {
        const std::size_t length = in_.U32();
        const bool freeLength = layout_ == FreeLengthVersion;
        if (freeLength ? length < Word + LayoutNameOffset : length != Word + drawingSize_)
            ThrowDamaged();

        DrawingRecord record;
        record.IsMember = in_.U32() != 0;
        file_.OddSizeRecords += length != Word + drawingSize_ ? 1 : 0;
        platform::Bytes stored = platform::ToBytes(in_.Take(length - Word));
        if (freeLength) {
            stored.insert(stored.begin() + LayoutNameOffset, FileNameOffset - LayoutNameOffset, 0);
            stored.resize(StoredImage::JobFileSize);
        }
        record.Drawing = records::DecodePadded<StoredImage>(stored);
        file_.Drawings.push_back(std::move(record));
        if (blocks_.IsContainerJob)
            file_.Drawings.back().ContainerInfo = Take<ContainerDrawingInfo>();
    }

    template <class Record>
    Record Take()
    {
        return records::Decode<Record>(in_.Take(Record::StoredSize));
    }

    ByteReader in_;
    JobFile& file_;
    JobBlocks& blocks_;
    int layout_ = FallbackVersion;
    std::size_t drawingSize_ = 0;
};

void WriteBlocks(ByteWriter& out, const JobBlocks& blocks)
{
    out.I32(blocks.IsContainerJob ? ContainerFileVersion : CurrentFileVersion);
    out.U32(blocks.PrinterOptions ? HeaderWithOptions : JobHeader::StoredSize);
    out.Put(records::Encode(blocks.Header));
    if (blocks.PrinterOptions)
        out.Put(records::Encode(*blocks.PrinterOptions));

    out.U32(TarnixPlotSettings::StoredSize).Put(records::Encode(blocks.FileProcessingSettings));
    if (blocks.IsContainerJob) {
        platform::Bytes extension = blocks.JobExtension;
        extension.resize(ExtensionSize);
        out.Put(extension);
    }
    for (const int width : blocks.ColumnWidths)
        out.I32(width);
}

void WriteDrawingRecord(ByteWriter& out, const DrawingRecord& record, bool withContainerInfo)
{
    out.U32(Word + StoredImage::JobFileSize).U32(record.IsMember);
    out.Put(records::EncodeForJobFile(record.Drawing));
    if (withContainerInfo)
        out.Put(records::Encode(record.ContainerInfo.value_or(ContainerDrawingInfo{})));
}

} // namespace

void LegacyPrintFlags::ApplyTo(PrinterOptions& options) const
{
    options.DigitalCollation = static_cast<std::uint8_t>(Words[1]) != 0;
    options.ReverseCollation = static_cast<std::uint8_t>(Words[2]) != 0;
    options.Sets = static_cast<int>(Words[3]);
}

bool IsJobFile(ByteView bytes)
{
    return bytes.size() >= Word && ByteReader(bytes).U32() == JobFileMarker;
}

JobFile ReadJobBody(ByteView bytes, JobBlocks defaults)
{
    if (!IsJobFile(bytes))
        throw platform::FormatError(msg::NotAJobFile);

    JobFile file{.Blocks = std::move(defaults)};
    try {
        Reader(bytes, file).Read();
    } catch (const platform::FormatError&) {
        file.Complete = false;
        file.Warnings.push_back(msg::JobFileDamaged);
    }
    return file;
}

JobFile ReadJobFile(const std::string& path, JobBlocks defaults)
{
    return ReadJobBody(platform::ReadFile(path), std::move(defaults));
}

platform::Bytes WriteJobBody(const JobBlocks& blocks, const std::vector<DrawingRecord>& drawings)
{
    ByteWriter out;
    out.U32(JobFileMarker);
    WriteBlocks(out, blocks);

    const auto members = std::ranges::count(drawings, true, &DrawingRecord::IsMember);
    out.U32(static_cast<std::uint32_t>(std::ssize(drawings) - members));
    out.U32(static_cast<std::uint32_t>(members));
    for (const DrawingRecord& record : drawings)
        WriteDrawingRecord(out, record, blocks.IsContainerJob);
    return out.Release();
}

bool ReplaceJobHeader(const std::string& path, const JobHeader& header)
{
    platform::Bytes bytes = platform::ReadFile(path);
    const JobFile file = ReadJobBody(bytes);
    if (!file.HasHeader)
        return false;

    JobHeader stored = header;
    if (CountsMediaFromZero(file.FileVersion)) {
        stored.FirstMedia = Shifted(stored.FirstMedia, -1);
        stored.AddlMedia = Shifted(stored.AddlMedia, -1);
    }
    platform::Bytes encoded = records::Encode(stored);
    encoded.resize(std::min(file.HeaderLength, JobHeader::StoredSize));
    platform::ReplaceFile(path,
                          ByteWriter(std::move(bytes)).Seek(HeaderOffset).Put(encoded).View());
    return true;
}

std::string ResolveRelativePath(const std::string& path, const std::string& baseFile)
{
    if (path.empty() || path.front() == '.' || platform::IsAbsolutePath(path))
        return path;
    const std::string folder = platform::FolderOf(baseFile);
    return folder.empty() ? path : platform::JoinPath(folder, path);
}

} // namespace shopfloor::jobs
