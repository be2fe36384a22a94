#include "rzm/store/block_data.h"

#include "platform/files.h"
#include "rzm/format/block_head.h"

#include <zlib.h>

#include <memory>

namespace rzm {

namespace {

[[noreturn]] void Damaged(const std::string& path)
{
    throw StoreError(Status::IoError, "A block of the layered document " + path +
                                          " does not hold the data its head announces.");
}

struct Deflater {
    z_stream stream{};
    Deflater()
    {
        if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK)
            throw StoreError(Status::OutOfMemory, "The compressor cannot be started.");
    }
    ~Deflater() { deflateEnd(&stream); }
};

struct Inflater {
    z_stream stream{};
    Inflater()
    {
        if (inflateInit(&stream) != Z_OK)
            throw StoreError(Status::OutOfMemory, "The decompressor cannot be started.");
    }
    ~Inflater() { inflateEnd(&stream); }
};

// Deflates `input` chunks from `next` until it gives none, handing each output chunk to `sink`.
// Stops and gives false as soon as the output reaches `limit`: the data is then stored raw.
template <class Next, class Sink>
bool Deflate(Next next, std::uint64_t limit, Sink sink)
{
    Deflater deflater;
    std::vector<std::uint8_t> out(ChunkSize);
    std::uint64_t total = 0;
    int flush = Z_NO_FLUSH;
    while (true) {
        platform::ByteView input;
        if (flush == Z_NO_FLUSH) {
            input = next();
            if (input.empty())
                flush = Z_FINISH;
        }
        deflater.stream.next_in = const_cast<Bytef*>(input.data());
        deflater.stream.avail_in = static_cast<uInt>(input.size());
        int result = Z_OK;
        do {
            deflater.stream.next_out = out.data();
            deflater.stream.avail_out = static_cast<uInt>(out.size());
            result = deflate(&deflater.stream, flush);
            const std::size_t produced = out.size() - deflater.stream.avail_out;
            total += produced;
            if (total >= limit)
                return false;
            sink(platform::ByteView(out.data(), produced));
        } while (deflater.stream.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
        if (result == Z_STREAM_END)
            return true;
    }
}

std::uint32_t CheckedSize(std::uint64_t size, const std::string& name)
{
    if (size > LargestOffset)
        throw StoreError(Status::DiskFull, name + " is larger than a layered document can hold.");
    return static_cast<std::uint32_t>(size);
}

} // namespace

StagedData StagedData::Prepare(const DataSource& source, bool compress,
                               const std::string& scratchFolder)
{
    StagedData staged;
    if (!source.IsFile()) {
        staged.dataSize_ = CheckedSize(source.bytes.size(), "The data");
        staged.view_ = source.bytes;
        staged.storedSize_ = staged.dataSize_;
        if (compress && !source.bytes.empty()) {
            platform::Bytes deflated;
            bool given = false;
            const bool shorter = Deflate(
                [&]() -> platform::ByteView {
                    if (given)
                        return {};
                    given = true;
                    return source.bytes;
                },
                source.bytes.size(),
                [&](platform::ByteView part) {
                    deflated.insert(deflated.end(), part.begin(), part.end());
                });
            if (shorter) {
                staged.memory_ = std::move(deflated);
                staged.view_ = staged.memory_;
                staged.storedSize_ = static_cast<std::uint32_t>(staged.memory_.size());
            }
        }
        return staged;
    }

    try {
        platform::File input(source.path, platform::OpenMode::Read);
        staged.dataSize_ = CheckedSize(input.Size(), source.path);
        if (staged.dataSize_ == 0)
            throw StoreError(Status::IoError, source.path + " is empty.");
        staged.storedSize_ = staged.dataSize_;
        if (compress && staged.dataSize_ > 0) {
            auto scratch = platform::TemporaryPath::NewFile(".tmp", scratchFolder);
            platform::File out(scratch.Path(), platform::OpenMode::Update);
            std::vector<std::uint8_t> chunk(ChunkSize);
            std::uint64_t written = 0;
            const bool shorter = Deflate(
                [&]() -> platform::ByteView {
                    const std::size_t got = input.Read(chunk);
                    return platform::ByteView(chunk.data(), got);
                },
                staged.dataSize_,
                [&](platform::ByteView part) {
                    out.Write(part);
                    written += part.size();
                });
            if (shorter) {
                out.Close();
                staged.storedSize_ = static_cast<std::uint32_t>(written);
                staged.file_ = platform::File(scratch.Path(), platform::OpenMode::Read);
                staged.scratch_ = std::move(scratch);
                return staged;
            }
            input.Seek(0);
        }
        staged.file_ = std::move(input);
    } catch (const StoreError&) {
        throw;
    } catch (const platform::Error& error) {
        throw StoreError(Status::IoError, error.what());
    }
    return staged;
}

void StagedData::WriteTo(BlockFile& file, std::uint64_t offset, Rc4* cipher) const
{
    std::vector<std::uint8_t> chunk(ChunkSize);
    for (std::uint64_t done = 0; done < storedSize_;) {
        const std::size_t count =
            static_cast<std::size_t>(std::min<std::uint64_t>(ChunkSize, storedSize_ - done));
        const platform::ByteSpan part(chunk.data(), count);
        if (file_) {
            std::size_t got = 0;
            try {
                got = file_->ReadAt(done, part);
            } catch (const platform::Error& error) {
                throw StoreError(Status::IoError, error.what());
            }
            if (got != count)
                throw StoreError(Status::IoError,
                                 "The source of a block changed while it was stored.");
        } else {
            std::copy_n(view_.begin() + static_cast<std::ptrdiff_t>(done), count, part.begin());
        }
        if (cipher)
            cipher->Apply(part);
        file.WriteAt(offset + done, part);
        done += count;
    }
    if (cipher)
        cipher->Reset();
}

namespace {

// Gives the stored bytes chunk by chunk, deciphered.
template <class Sink>
void ReadChunks(const BlockFile& file, std::uint64_t offset, std::uint32_t size, Rc4* cipher,
                Sink sink)
{
    std::vector<std::uint8_t> chunk(ChunkSize);
    for (std::uint64_t done = 0; done < size;) {
        const std::size_t count =
            static_cast<std::size_t>(std::min<std::uint64_t>(ChunkSize, size - done));
        const platform::ByteSpan part(chunk.data(), count);
        file.ReadAt(offset + done, part);
        if (cipher)
            cipher->Apply(part);
        sink(platform::ByteView(part));
        done += count;
    }
    if (cipher)
        cipher->Reset();
}

// Inflates the stored stream, handing out the data chunk by chunk; exactly `dataSize` bytes and
// the end of the stream must come out.
template <class Sink>
void InflateChunks(const BlockFile& file, std::uint64_t offset, std::uint32_t storedSize,
                   std::uint32_t dataSize, Rc4* cipher, Sink sink)
{
    Inflater inflater;
    std::vector<std::uint8_t> out(ChunkSize);
    std::uint64_t produced = 0;
    bool ended = false;
    ReadChunks(file, offset, storedSize, cipher, [&](platform::ByteView part) {
        if (ended)
            Damaged(file.Path());
        inflater.stream.next_in = const_cast<Bytef*>(part.data());
        inflater.stream.avail_in = static_cast<uInt>(part.size());
        while (inflater.stream.avail_in > 0 && !ended) {
            inflater.stream.next_out = out.data();
            inflater.stream.avail_out = static_cast<uInt>(out.size());
            const int result = inflate(&inflater.stream, Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END)
                Damaged(file.Path());
            const std::size_t count = out.size() - inflater.stream.avail_out;
            produced += count;
            if (produced > dataSize)
                Damaged(file.Path());
            sink(platform::ByteView(out.data(), count));
            ended = result == Z_STREAM_END;
            if (!ended && count == 0 && inflater.stream.avail_in > 0)
                Damaged(file.Path());
        }
    });
    if (!ended || produced != dataSize)
        Damaged(file.Path());
}

} // namespace

platform::Bytes ExtractChunkToMemory(const BlockFile& file, std::uint64_t offset,
                                     std::uint32_t size, Rc4* cipher)
{
    platform::Bytes bytes;
    bytes.reserve(size);
    ReadChunks(file, offset, size, cipher, [&](platform::ByteView part) {
        bytes.insert(bytes.end(), part.begin(), part.end());
    });
    return bytes;
}

platform::Bytes UncompressChunkToMemory(const BlockFile& file, std::uint64_t offset,
                                        std::uint32_t storedSize, std::uint32_t dataSize,
                                        Rc4* cipher)
{
    if (storedSize == dataSize)
        return ExtractChunkToMemory(file, offset, storedSize, cipher);
    platform::Bytes bytes;
    bytes.reserve(dataSize);
    InflateChunks(file, offset, storedSize, dataSize, cipher, [&](platform::ByteView part) {
        bytes.insert(bytes.end(), part.begin(), part.end());
    });
    return bytes;
}

void UncompressChunkToFile(const BlockFile& file, std::uint64_t offset, std::uint32_t storedSize,
                           std::uint32_t dataSize, Rc4* cipher, const std::string& path)
{
    try {
        platform::AtomicFileWriter out(path);
        const auto write = [&](platform::ByteView part) { out.Write(part); };
        if (storedSize == dataSize)
            ReadChunks(file, offset, storedSize, cipher, write);
        else
            InflateChunks(file, offset, storedSize, dataSize, cipher, write);
        out.Commit();
    } catch (const StoreError&) {
        throw;
    } catch (const platform::Error& error) {
        throw StoreError(Status::IoError, error.what());
    }
}

} // namespace rzm
