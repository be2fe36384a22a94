// Feeds a reply body to the readers of every field kind, plain and through the gzip inflater.
// The first byte picks the reader and the encoding; the rest is the body. The object readers
// must end every tree they began, whole or failed.
#include "qlnsclient/errors.h"
#include "qlnsclient/file_transfer.h"
#include "qlnsclient/gzip_reader.h"
#include "qlnsclient/records.h"
#include "qlnsclient/reply_reader.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

/// The scratch tree of the files that replies carry, which are received three levels down; it
/// goes when the fuzzer ends.
const fs::path& Tree()
{
    struct Scratch {
        fs::path path;
        ~Scratch()
        {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    };
    static const Scratch tree = [] {
        std::string base = (fs::temp_directory_path() / "fuzz_qlns_reply-XXXXXX").string();
        if (!mkdtemp(base.data()))
            std::abort();
        return Scratch{fs::path(base)};
    }();
    return tree.path;
}

/// Whatever name the reply gives, the file lands in the folder it was given or nowhere.
void ReceiveIntoFolder(qlnsclient::QlnsReplyReader& reply)
{
    const fs::path inside = Tree() / "a" / "b" / "inside";
    fs::create_directories(inside);
    const auto check = [&] {
        for (const auto& entry : fs::recursive_directory_iterator(Tree()))
            if (!entry.is_directory() && entry.path().parent_path() != inside)
                std::abort();
        fs::remove_all(inside);
    };
    try {
        qlnsclient::ReceiveWholeFile(reply, inside.string(), {}, {}).Commit();
    } catch (...) {
        check();
        throw;
    }
    check();
}

enum class RecordKind { Container, Document, SfDocument };

platform::Ptr<platform::IDispatch> ReadRecord(qlnsclient::QlnsReplyReader& reply, RecordKind kind)
{
    switch (kind) {
    case RecordKind::Document:
        return qlnsclient::ReadDocumentRecord(reply, nullptr, "P").As<platform::IDispatch>();
    case RecordKind::SfDocument:
        return qlnsclient::ReadSfDocumentRecord(reply, nullptr, "P").As<platform::IDispatch>();
    case RecordKind::Container: break;
    }
    return qlnsclient::ReadContainerRecord(reply, nullptr, "P").As<platform::IDispatch>();
}

/// A list of records of one kind, which leaves no object behind once it is let go.
void ReadRecords(qlnsclient::QlnsReplyReader& reply, RecordKind kind)
{
    const int before = platform::liveObjectsOfModule.load();
    {
        platform::Variant::Array objects;
        try {
            qlnsclient::ReadList(reply, {}, [&] { objects.emplace_back(ReadRecord(reply, kind)); });
        } catch (...) {
            objects.clear();
            if (platform::liveObjectsOfModule.load() != before)
                std::abort();
            throw;
        }
    }
    if (platform::liveObjectsOfModule.load() != before)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0];
    qlnsclient::MemorySource body({data + 1, size - 1});
    std::unique_ptr<qlnsclient::QlnsGzipReader> gzip;
    qlnsclient::ByteSource* source = &body;
    try {
        if (mode & 0x80) {
            gzip = std::make_unique<qlnsclient::QlnsGzipReader>(body);
            source = gzip.get();
        }
        qlnsclient::QlnsReplyReader reply(source);
        if (mode & 0x08) {
            ReadRecords(reply, (mode & 0x01)   ? RecordKind::Document
                               : (mode & 0x02) ? RecordKind::SfDocument
                                               : RecordKind::Container);
            if (gzip)
                gzip->Finish();
            return 0;
        }
        switch (mode & 0x07) {
        case 0:
            for (int i = 0; i < 64; ++i)
                static_cast<void>(reply.ReadInt32());
            break;
        case 1:
            for (int i = 0; i < 16; ++i)
                static_cast<void>(reply.ReadString());
            break;
        case 2:
            for (int i = 0; i < 16; ++i)
                static_cast<void>(reply.ReadBlob());
            break;
        case 3:
            static_cast<void>(reply.ReadDouble());
            static_cast<void>(reply.ReadBytes(8));
            break;
        case 4: { // a file stream as the Test call and GetFile read it
            const std::int32_t total = reply.ReadInt32();
            const std::int32_t chunk = reply.ReadInt32();
            qlnsclient::ReceiveFileData(reply, chunk, total, [](platform::ByteView) {}, {});
            break;
        }
        case 5: ReceiveIntoFolder(reply); break;
        default: reply.ReadErrorBlock();
        }
        if (gzip)
            gzip->Finish();
    } catch (const qlnsclient::cmnlib::exception&) {
    } catch (const qlnsclient::_com_error&) {
    }
    return 0;
}
