#include "qlnsclient/zip_writer.h"

#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/win32_codes.h"
#include "qlnsclient/file_transfer.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <new>

namespace qlnsclient {

using namespace platform::results;

namespace {

constexpr std::uint32_t LocalHeaderSignature = 0x04034B50;
constexpr std::uint32_t CentralHeaderSignature = 0x02014B50;
constexpr std::uint32_t EndSignature = 0x06054B50;
constexpr std::uint16_t Version = 20;
constexpr std::uint16_t MethodStored = 0;
constexpr std::uint16_t MethodDeflated = 8;
constexpr std::uint16_t UnicodeNameField = 0x0008;
constexpr std::size_t LocalHeaderSize = 30;
constexpr std::size_t CentralHeaderSize = 46;
/// Where CRC-32 and the two sizes lie in a local header.
constexpr std::uint64_t CrcOffset = 14;
constexpr std::size_t PieceSize = 1024;
constexpr std::uint64_t FieldLimit16 = 0xFFFF;

/// A failure with its result; the writer reports it once and deletes the archive.
struct ZipFailure {
    HRESULT result;
};

[[noreturn]] void FailWith(HRESULT result)
{
    throw ZipFailure{result};
}
[[noreturn]] void TooLarge()
{
    FailWith(platform::HResultFromWin32(platform::win32::FileTooLarge));
}

/// Runs one step on a file; a system error fails the archive with its own code.
template <class Step>
auto FileStep(Step&& step)
{
    try {
        return step();
    } catch (const platform::SystemError& error) {
        FailWith(platform::HResultFromWin32(platform::Win32CodeFromErrno(error.Code())));
    }
}

struct Entry {
    /// The name in the single-byte code page, which the service reads beside the UTF-16 one.
    std::string name;
    platform::Bytes extra;
    std::uint16_t method = MethodDeflated;
    std::uint16_t time = 0;
    std::uint16_t date = 0;
    std::uint32_t crc = 0;
    std::uint64_t compressed = 0;
    std::uint64_t uncompressed = 0;
    std::uint64_t offset = 0;
};

/// The MS-DOS date and time of a moment, read as it stands (no zone applied); before 1980 the
/// form has no room, and the earliest date it holds is given.
void DosDateTime(platform::TimePoint moment, std::uint16_t& date, std::uint16_t& time)
{
    const platform::SystemTime t = platform::ToUtc(moment);
    if (t.year < 1980) {
        date = (1 << 5) | 1;
        time = 0;
        return;
    }
    date = static_cast<std::uint16_t>(((std::min<int>(t.year, 2107) - 1980) << 9) | (t.month << 5) |
                                      t.day);
    time = static_cast<std::uint16_t>((t.hour << 11) | (t.minute << 5) | (t.second / 2));
}

platform::Bytes UnicodeNameExtra(const std::string& name)
{
    const std::u16string wide = platform::ToUtf16(name);
    if (4 + 2 * wide.size() > FieldLimit16)
        TooLarge();
    platform::ByteWriter out;
    out.Write(UnicodeNameField);
    out.Write(static_cast<std::uint16_t>(2 * wide.size()));
    for (const char16_t unit : wide)
        out.Write(static_cast<std::uint16_t>(unit));
    return out.Release();
}

class ArchiveWriter {
public:
    ArchiveWriter(const std::string& path, const std::vector<ZipSource>& sources,
                  const ZipProgress& progress, const ZipLimits& limits)
        : sources_(sources), progress_(progress), limits_(limits)
    {
        if (sources.size() > std::min<std::uint64_t>(limits.entries, FieldLimit16))
            TooLarge();
        for (const ZipSource& source : sources)
            if (const auto info = platform::GetFileInfo(source.path); info && !info->isFolder)
                total_ += info->size;
        archive_ = Open(path, platform::OpenMode::CreateAlways, platform::Share::None);
    }

    void Write()
    {
        for (const ZipSource& source : sources_)
            WriteEntry(source);
        WriteDirectory();
        archive_.Close();
    }

    const std::string& Current() const { return current_; }

private:
    static platform::File Open(const std::string& path, platform::OpenMode mode,
                               platform::Share share)
    {
        return FileStep([&] { return platform::File(path, mode, share); });
    }

    void Put(platform::ByteView bytes)
    {
        FileStep([&] { archive_.Write(bytes); });
        offset_ += bytes.size();
    }

    void Report(int filePercent, int overallPercent)
    {
        if (progress_ && progress_(current_, filePercent, overallPercent))
            FailWith(E_ABORT);
    }

    void WriteEntry(const ZipSource& source)
    {
        Entry entry;
        current_ = ZipEntryName(source);
        entry.name = platform::ToWindows1252(current_);
        if (entry.name.size() > FieldLimit16)
            TooLarge();
        entry.extra = UnicodeNameExtra(current_);
        platform::File file = Open(source.path, platform::OpenMode::Read, platform::Share::Read);
        const auto info = platform::GetFileInfo(source.path);
        const std::uint64_t size = info ? info->size : 0;
        if (info)
            DosDateTime(info->created, entry.date, entry.time);
        if (size == 0)
            entry.method = MethodStored;
        if (offset_ > limits_.bytes)
            TooLarge();
        entry.offset = offset_;
        Put(LocalHeader(entry));
        Compress(file, size, entry);
        platform::ByteWriter patch;
        patch.Write(entry.crc);
        patch.Write(static_cast<std::uint32_t>(entry.compressed));
        patch.Write(static_cast<std::uint32_t>(entry.uncompressed));
        FileStep([&] { archive_.WriteAt(entry.offset + CrcOffset, patch.View()); });
        done_ += size;
        entries_.push_back(std::move(entry));
    }

    void Compress(platform::File& file, std::uint64_t size, Entry& entry)
    {
        Report(0, Overall(0, size));
        if (entry.method == MethodStored)
            return;
        z_stream z{};
        if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                         Z_DEFAULT_STRATEGY) != Z_OK)
            FailWith(E_FAIL);
        struct End {
            z_stream& z;
            ~End() { deflateEnd(&z); }
        } end{z};
        std::array<std::uint8_t, PieceSize> in{};
        std::array<std::uint8_t, PieceSize> out{};
        const auto drain = [&](int flush) {
            int result = Z_OK;
            do {
                z.next_out = out.data();
                z.avail_out = out.size();
                result = deflate(&z, flush);
                if (result == Z_STREAM_ERROR)
                    FailWith(E_FAIL);
                const std::size_t produced = out.size() - z.avail_out;
                entry.compressed += produced;
                if (entry.compressed > limits_.bytes)
                    TooLarge();
                if (produced > 0)
                    Put(platform::ByteView(out.data(), produced));
            } while (flush == Z_FINISH ? result != Z_STREAM_END : z.avail_out == 0);
        };
        int percent = 0;
        for (;;) {
            const std::size_t got = FileStep([&] { return file.Read(in); });
            if (got == 0)
                break;
            entry.crc = static_cast<std::uint32_t>(crc32(entry.crc, in.data(), got));
            entry.uncompressed += got;
            if (entry.uncompressed > limits_.bytes)
                TooLarge();
            const int now = static_cast<int>(
                std::min<std::uint64_t>(size ? entry.uncompressed * 100 / size : 100, 100));
            if (now != percent) {
                percent = now;
                Report(percent, Overall(percent, size));
            }
            z.next_in = in.data();
            z.avail_in = static_cast<uInt>(got);
            drain(Z_NO_FLUSH);
        }
        drain(Z_FINISH);
    }

    int Overall(int filePercent, std::uint64_t size) const
    {
        if (total_ == 0)
            return 100;
        const std::uint64_t bytes = done_ + static_cast<std::uint64_t>(filePercent) * size / 100;
        return static_cast<int>(std::min<std::uint64_t>(bytes * 100 / total_, 100));
    }

    static platform::Bytes LocalHeader(const Entry& entry)
    {
        platform::ByteWriter out;
        out.Write(LocalHeaderSignature);
        out.Write(Version);
        out.Write(std::uint16_t{0}); // flags
        out.Write(entry.method);
        out.Write(entry.time);
        out.Write(entry.date);
        out.Fill(12); // CRC-32 and sizes, filled in after the data
        out.Write(static_cast<std::uint16_t>(entry.name.size()));
        out.Write(static_cast<std::uint16_t>(entry.extra.size()));
        out.Put(entry.name);
        out.Put(entry.extra);
        return out.Release();
    }

    void WriteDirectory()
    {
        const std::uint64_t start = offset_;
        platform::ByteWriter out;
        for (const Entry& entry : entries_) {
            out.Write(CentralHeaderSignature);
            out.Write(Version); // made by
            out.Write(Version); // needed
            out.Write(std::uint16_t{0});
            out.Write(entry.method);
            out.Write(entry.time);
            out.Write(entry.date);
            out.Write(entry.crc);
            out.Write(static_cast<std::uint32_t>(entry.compressed));
            out.Write(static_cast<std::uint32_t>(entry.uncompressed));
            out.Write(static_cast<std::uint16_t>(entry.name.size()));
            out.Write(static_cast<std::uint16_t>(entry.extra.size()));
            out.Fill(10); // comment length, disk, internal and external attributes
            out.Write(static_cast<std::uint32_t>(entry.offset));
            out.Put(entry.name);
            out.Put(entry.extra);
        }
        const std::uint64_t directorySize = out.Size();
        if (start > limits_.bytes || directorySize > limits_.bytes)
            TooLarge();
        out.Write(EndSignature);
        out.Fill(4); // this disk, disk of the directory
        out.Write(static_cast<std::uint16_t>(entries_.size()));
        out.Write(static_cast<std::uint16_t>(entries_.size()));
        out.Write(static_cast<std::uint32_t>(directorySize));
        out.Write(static_cast<std::uint32_t>(start));
        out.Write(std::uint16_t{0}); // comment length
        Put(out.View());
    }

    const std::vector<ZipSource>& sources_;
    const ZipProgress& progress_;
    ZipLimits limits_;
    platform::File archive_;
    std::vector<Entry> entries_;
    std::string current_;
    std::uint64_t total_ = 0;
    std::uint64_t done_ = 0;
    std::uint64_t offset_ = 0;
};

} // namespace

std::string ZipEntryName(const ZipSource& source)
{
    std::string name = source.folder;
    std::replace(name.begin(), name.end(), '\\', '/');
    if (!name.empty() && name.back() != '/')
        name += '/';
    return name + BaseNameOf(source.path);
}

HRESULT CreateZipArchive(const std::string& archivePath, const std::vector<ZipSource>& sources,
                         const ZipProgress& progress, const ZipLimits& limits)
{
    HRESULT result = S_OK;
    std::string current;
    bool created = false;
    try {
        ArchiveWriter writer(archivePath, sources, progress, limits);
        created = true;
        try {
            writer.Write();
            return S_OK;
        } catch (...) {
            current = writer.Current();
            throw;
        }
    } catch (const ZipFailure& failure) {
        result = failure.result;
    } catch (const std::bad_alloc&) {
        result = E_OUTOFMEMORY;
    } catch (...) {
        result = E_FAIL;
    }
    // The writer has closed the archive by now; a partial one must not be taken for whole.
    if (created)
        platform::RemoveFile(archivePath);
    if (progress)
        static_cast<void>(progress(current, result, result));
    return result;
}

} // namespace qlnsclient
