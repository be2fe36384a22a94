#include "imaging/vectorcode/exports.h"

#include "imaging/vectorcode/decoder.h"
#include "imaging/vectorcode/encoder.h"
#include "platform/bytes.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/mapped_file.h"
#include "platform/messenger.h"

#include <functional>
#include <memory>

namespace {

using imaging::Encoder;
using imaging::JuvHeader;
using platform::Bytes;
using platform::ByteView;

enum OpenResult { Opened = 0, NoMemory = 1, CannotOpen = 2, CannotMap = 3 };

struct MemoryFile {
    std::string name;
    Bytes owned;
    /// The owned bytes or the caller's.
    ByteView content;

    void Own(Bytes bytes)
    {
        owned = std::move(bytes);
        content = owned;
    }
};

struct Library {
    std::optional<Encoder> encoder;
    Bytes finishedHeader;
    std::optional<MemoryFile> memoryFile;
    /// Buffers whose address a caller has. It may use them for as long as it likes.
    std::vector<Bytes> handedOut;

    ByteView HandOutMemoryFile()
    {
        if (!memoryFile->owned.empty())
            handedOut.push_back(std::move(memoryFile->owned));
        return memoryFile->content;
    }
} library;

struct OpenStream : JuvStream {
    platform::MappedFile file;
    std::optional<imaging::Decoder> decoder;
};

void Complain(const std::string& text)
{
    platform::Show({.message = text, .caption = "JUV"});
}

std::string_view TextOf(const char* text)
{
    return text != nullptr ? text : "";
}

/// A stream that has lost an element is given up, so that its end reports the failure.
template <typename Action, typename... Arguments>
void Encode(Action action, Arguments&&... arguments)
{
    const bool done = platform::Guarded(false, [&] {
        if (library.encoder)
            std::invoke(action, *library.encoder, arguments...);
        return true;
    });
    if (!done)
        JUVResetMemoryFile();
}

void EncodePolygon(Encoder& encoder, std::span<std::int32_t> coordinates)
{
    constexpr std::size_t UsualMostVertices = 32'000;
    constexpr std::int32_t PenUpMark = 1 << 30;
    if (coordinates.size() / 2 > UsualMostVertices)
        Complain("Too many polygons");
    std::vector<imaging::JuvVertex> vertices;
    for (std::size_t i = 0; i < coordinates.size(); i += 2) {
        std::int32_t& x = coordinates[i];
        const bool penUp = (x < 0) != ((x & PenUpMark) != 0);
        if (penUp)
            x ^= PenUpMark;
        vertices.push_back({{x, coordinates[i + 1]}, penUp});
    }
    encoder.Polygon(vertices);
}

class RoutineSink final : public imaging::VectorSink {
public:
    explicit RoutineSink(const JuvStream& stream) : to_(stream) {}

    void MoveBy(std::int32_t dx, std::int32_t dy) override { Call(to_.MoveToRoutine, dx, dy); }
    bool LineBy(std::int32_t dx, std::int32_t dy) override
    {
        return to_.LineToRoutine == nullptr || to_.LineToRoutine(dx, dy) == 0;
    }
    void ChangePen(std::uint16_t pen) override { Call(to_.ChangePenRoutine, pen); }
    void Polygon(std::int32_t count) override { Call(to_.PolygonRoutine, count); }
    void Pattern(std::uint16_t number, const imaging::JuvPattern& words) override
    {
        Call(to_.PatternRoutine, number, words.data());
    }
    void PenColor(std::uint16_t pen, std::uint32_t color) override
    {
        Call(to_.PenColorRoutine, pen, color);
    }
    void PenWidth(std::uint16_t pen, std::uint16_t width) override
    {
        Call(to_.PenWidthRoutine, pen, width);
    }
    void PenEffect(std::uint16_t pen, std::uint16_t effect) override
    {
        Call(to_.PenEffectRoutine, pen, effect);
    }
    void RasterInfo(ByteView block, std::size_t headSize) override
    {
        Call(to_.RasterInfoRoutine, std::uint32_t(headSize), block.data());
    }
    void RtlData(ByteView data) override
    {
        Call(to_.RtlDataRoutine, std::uint32_t(data.size()), data.data());
    }
    void Skipped(const std::string& complaint) override { Complain(complaint); }

private:
    template <typename Routine, typename... Arguments>
    static void Call(Routine routine, Arguments... arguments)
    {
        if (routine != nullptr)
            routine(arguments...);
    }

    const JuvStream& to_;
};

OpenResult Open(const std::string& name, OpenStream& stream)
{
    stream.memory = library.memoryFile && name == "MEMORY";
    if (!stream.memory) {
        try {
            stream.file = platform::MappedFile(name);
        } catch (const platform::Error&) {
            return platform::CanReadFile(name) ? CannotMap : CannotOpen;
        }
    }
    const ByteView content = stream.memory ? library.HandOutMemoryFile() : stream.file.Data();
    stream.data = content.data();
    stream.decoder = imaging::Decoder::Open(content);
    return stream.decoder ? Opened : CannotMap;
}

} // namespace

int qq107(int resolution, const char* name, const char* sourceName, int sourceFormat)
{
    JUVResetMemoryFile();
    library.finishedHeader.clear();
    return platform::Guarded(-1, [&] {
        Encoder encoder(resolution, TextOf(sourceName), sourceFormat);
        MemoryFile file{std::string(TextOf(name))};
        file.Own(StoreJuvHeader(encoder.Header()));
        library.memoryFile = std::move(file);
        library.encoder = std::move(encoder);
        return 0;
    });
}

const std::uint8_t* qq108()
{
    Encode([](Encoder& encoder) {
        library.memoryFile->Own(encoder.Finish());
        library.finishedHeader = platform::ToBytes(
            library.memoryFile->content.subspan(JuvHeader::SignatureSize, JuvHeader::BlockSize));
    });
    library.encoder.reset();
    return library.finishedHeader.empty() ? nullptr : library.finishedHeader.data();
}

int qq100(int x, int y)
{
    Encode(&Encoder::MoveTo, x, y);
    return x;
}

void qq101(int x, int y)
{
    Encode(&Encoder::DrawTo, x, y);
}

void qq102(int count, std::int32_t* points)
{
    const std::size_t vertices = points != nullptr ? count & INT32_MAX : 0;
    Encode(EncodePolygon, std::span(points, 2 * vertices));
}

void qq109(int pen)
{
    Encode(&Encoder::SelectPen, pen);
}

void qq114(int scaleFactor)
{
    Encode(&Encoder::SetScaleFactor, scaleFactor);
}

int qq115()
{
    return library.encoder && library.encoder->PenIsUp();
}

void qq116(int* x, int* y)
{
    const auto position = library.encoder ? library.encoder->Position() : imaging::JuvPoint{};
    *x = position.x;
    *y = position.y;
}

void qq117(int pen, int color)
{
    Encode(&Encoder::SetPenColor, pen, color);
}

void qq118(int effectMode)
{
    Encode(&Encoder::SetEffectMode, effectMode);
}

void qq119(int widthOfAllPens)
{
    Encode(&Encoder::SetAllPenWidths, widthOfAllPens);
}

void qq130(int pen, int width)
{
    Encode(&Encoder::SetPenWidth, pen, width);
}

void qq120(int pattern, const std::uint32_t* words128)
{
    imaging::JuvPattern words;
    std::copy_n(words128, words.size(), words.begin());
    Encode(&Encoder::DefinePattern, pattern, words);
}

void qq121(int linePattern, int pen)
{
    Encode(&Encoder::SetLinePattern, linePattern, pen);
}

void qq122(int fillPattern, int pen)
{
    Encode(&Encoder::SetFillPattern, fillPattern, pen);
}

void qq123(int linePercent)
{
    Encode(&Encoder::SetLineShade, linePercent);
}

void qq124(int fillPercent)
{
    Encode(&Encoder::SetFillShade, fillPercent);
}

void qq110(int) {}
void qq125(int) {}

int qq103(const char* fileName, JuvStream** stream)
{
    *stream = nullptr;
    return platform::Guarded(NoMemory, [&] {
        auto opened = std::make_unique<OpenStream>();
        const OpenResult result = Open(std::string(TextOf(fileName)), *opened);
        if (result == Opened)
            *stream = opened.release();
        return result;
    });
}

int qq106(const JuvStream* stream, const std::uint8_t** header)
{
    if (stream == nullptr)
        return 1;
    *header = stream->data + JuvHeader::SignatureSize;
    return 0;
}

int qq104(const JuvStream* stream)
{
    if (stream == nullptr)
        return 1;
    return platform::Guarded(1, [&] {
        RoutineSink sink(*stream);
        // Callers take 0 for "decoding has ended", however it did.
        static_cast<void>(static_cast<const OpenStream*>(stream)->decoder->Play(sink));
        return 0;
    });
}

int qq105(JuvStream* stream)
{
    if (stream == nullptr)
        return 1;
    delete static_cast<OpenStream*>(stream);
    return 0;
}

int JUVAttachBuffer(const char* name, const void* data, std::uint32_t size)
{
    JUVResetMemoryFile();
    return platform::Guarded(1, [&] {
        library.memoryFile = {
            std::string(TextOf(name)), {}, {static_cast<const std::uint8_t*>(data), size}};
        return 0;
    });
}

const std::uint8_t* JUVGetBuffer()
{
    return platform::Guarded<const std::uint8_t*>(
        nullptr, [] { return library.memoryFile ? library.HandOutMemoryFile().data() : nullptr; });
}

std::uint32_t JUVGetFileSize()
{
    return library.memoryFile ? std::uint32_t(library.memoryFile->content.size()) : 0;
}

std::uint32_t JUVGetFileName(char* name, std::uint32_t size)
{
    if (!library.memoryFile)
        return 0;
    std::fill_n(name, size, '\0');
    library.memoryFile->name.copy(name, size);
    return std::uint32_t(library.memoryFile->name.size());
}

void JUVResetMemoryFile()
{
    // A stream that is being written goes with its file.
    library.encoder.reset();
    library.memoryFile.reset();
}
