#include "plotengine/queue/set_printing.h"

#include "basekit/checksums.h"
#include "platform/bytes.h"
#include "records/accounting.h"
#include "records/image.h"
#include "records/printing_set.h"
#include "records/scan.h"

#include <mutex>

namespace plotengine {
namespace {

using records::PRINTING_COMMAND;
using Code = records::PRINTING_COMMANDS;

// Drawings leave slots free, so that their members and the end of their set still find room.
constexpr std::uint32_t SpareAfterDrawing = 4;
constexpr std::uint32_t SpareAfterMember = 1;

PRINTING_COMMAND Command(Code code, platform::ByteView payload, SetId id)
{
    return {.Code = code, .Id = id, .Payload = platform::ToBytes(payload), .Spare = {}};
}

/// Behind the packed drawing: a mark, the CRC-32 of the drawing's bytes and the field, and the
/// document's path in its field.
struct SourceField {
    static constexpr std::size_t DrawingSize = records::StoredImage::StoredSize;
    static constexpr std::uint32_t Mark = 0x434F4453; // "SDOC"
    static constexpr std::size_t At = DrawingSize + 8;
    static constexpr std::size_t Width = 4096;

    static std::uint32_t CheckOf(platform::ByteView payload)
    {
        return basekit::AdvanceCrc32(basekit::Crc32(payload.first(DrawingSize)),
                                     payload.subspan(At, Width));
    }
};

} // namespace

std::vector<std::uint8_t> PackQueuedImage(const records::Image& drawing)
{
    std::vector<std::uint8_t> payload = records::PackImage(drawing);
    if (drawing.SourceDocument.empty())
        return payload;
    platform::ByteWriter writer(std::move(payload));
    writer.Seek(SourceField::At).PathField(drawing.SourceDocument, SourceField::Width);
    const std::uint32_t check = SourceField::CheckOf(writer.View());
    writer.Seek(SourceField::DrawingSize).U32(SourceField::Mark).U32(check);
    return writer.Release();
}

records::Image UnpackQueuedImage(std::span<const std::uint8_t> payload)
{
    records::Image drawing = records::UnpackImage(payload);
    if (payload.size() < SourceField::At + SourceField::Width)
        return drawing;
    platform::ByteReader reader(payload, SourceField::DrawingSize);
    if (reader.U32() == SourceField::Mark && reader.U32() == SourceField::CheckOf(payload))
        drawing.SourceDocument = reader.Field(SourceField::Width);
    return drawing;
}

SetId CSetPrinting::StartSet(const records::PRINTING_SET& set)
{
    const SetId id = NextId();
    return AddCommand(Code::StartSet, Encode(set), id) ? id : NoSet;
}

bool CSetPrinting::AddImage(const records::Image& drawing, SetId set)
{
    std::vector commands{Command(Code::AddImage, PackQueuedImage(drawing), set)};
    for (const auto& member : drawing.Members())
        commands.push_back(Command(Code::AttachImage, Encode(member->Stored()), set));
    const auto members = static_cast<std::uint32_t>(drawing.Members().size());
    return queue_.Post(commands, patience_.drawing,
                       members < SpareAfterDrawing ? SpareAfterDrawing - members
                                                   : SpareAfterMember);
}

bool CSetPrinting::EndSet(SetId set)
{
    return AddCommand(Code::EndSet, {}, set);
}

bool CSetPrinting::CancelSet(SetId set)
{
    return AddCommand(Code::CancelSet, {}, set);
}

bool CSetPrinting::DestroyPrintingSet(SetId set)
{
    return AddCommand(Code::DestroySet, {}, set);
}

bool CSetPrinting::STFUpdate(const records::STF_UPDATE& settings)
{
    return AddCommand(Code::STFUpdate, Encode(settings), NextId());
}

bool CSetPrinting::ODBCScanAdd(const records::ODBC_SCAN& scan)
{
    return AddCommand(Code::ODBCScanAdd, Encode(scan), NextId());
}

bool CSetPrinting::ODBCStartPrint(const records::ODBC_START& start)
{
    return AddCommand(Code::ODBCStartPrint, Encode(start), NextId());
}

bool CSetPrinting::ODBCCollectPrint(const records::ODBC_COLLECT& sheet)
{
    return AddCommand(Code::ODBCCollectPrint, Encode(sheet), NextId());
}

bool CSetPrinting::ODBCStopPrint(const records::ODBC_STOP& set)
{
    return AddCommand(Code::ODBCStopPrint, Encode(set), NextId());
}

bool CSetPrinting::AddCommand(Code code, platform::ByteView payload, SetId id)
{
    return queue_.Post(std::array{Command(code, payload, id)}, patience_.command);
}

bool CSetPrinting::AddCommandImage(Code code, platform::ByteView payload, SetId set)
{
    return queue_.Post(std::array{Command(code, payload, set)}, {},
                       code == Code::AttachImage ? SpareAfterMember : SpareAfterDrawing);
}

SetId CSetPrinting::NextId()
{
    const std::scoped_lock lock(queue_.Mutex());
    return lastId_ = lastId_ >= EngineIds ? lastId_ + 1 : queue_.IssueId(lastId_);
}

} // namespace plotengine
