// A band file holds its rows, its bytes per row and the length of its data in units. The data is
// groups of 32 items, each group behind a word whose bit k says that item k is a run. A run is a
// count, one less than its length, and a unit; any other item is one unit.
#include "graphics/rolls/band_file.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <fmt/format.h>

namespace graphics {
namespace {

using platform::ByteReader;
using platform::ByteWriter;

constexpr int GroupItems = 32;
/// In place of a count byte: a 32-bit count follows.
constexpr std::uint8_t LongCount = 0xFF;

template <class Unit>
void PutCount(ByteWriter& out, std::uint32_t count)
{
    if (sizeof(Unit) > 1)
        out.U32(count);
    else if (count < LongCount)
        out.U8(static_cast<std::uint8_t>(count));
    else
        out.U8(LongCount).U32(count);
}

template <class Unit>
std::uint32_t ReadCount(ByteReader& in)
{
    const std::uint8_t count = sizeof(Unit) > 1 ? LongCount : in.U8();
    return count == LongCount ? in.U32() : count;
}

template <class Unit>
platform::Bytes Pack(const records::BitmapHead& band)
{
    ByteWriter data;
    for (ByteReader in(band.Bytes()); !in.AtEnd();) {
        const std::size_t flagsAt = data.Position();
        std::uint32_t flags = 0;
        data.U32(flags);
        for (int item = 0; item < GroupItems && !in.AtEnd(); ++item) {
            const Unit value = in.Read<Unit>();
            std::uint32_t repeats = 0;
            for (; !in.AtEnd() && ByteReader(in).Read<Unit>() == value; in.Skip(sizeof value))
                ++repeats;
            if (repeats > 0) {
                flags |= 1u << item;
                PutCount<Unit>(data, repeats);
            }
            data.Write(value);
        }
        data.Seek(flagsAt).U32(flags).Seek(data.Size());
    }
    ByteWriter file;
    file.I32(band.height)
        .I32(band.rowBytes)
        .U32(static_cast<std::uint32_t>(data.Size() / sizeof(Unit)));
    return file.Put(data.View()).Release();
}

void Require(bool sound)
{
    if (!sound)
        throw platform::FormatError("A band file is damaged, or belongs to another band.");
}

template <class Unit>
records::BitmapHead Unpack(ByteReader file, const records::BitmapHead& room)
{
    const std::int32_t rows = file.I32();
    const std::int32_t rowBytes = file.I32();
    Require(rows >= 0 && rows <= room.height && rowBytes == room.rowBytes);
    const records::BitmapHead band = room.Rows(0, rows);

    platform::ByteSpan left = band.Bytes();
    for (ByteReader in(file.Take(std::size_t{file.U32()} * sizeof(Unit))); !in.AtEnd();) {
        const std::uint32_t flags = in.U32();
        for (int item = 0; item < GroupItems && !in.AtEnd(); ++item) {
            const std::size_t units = flags >> item & 1 ? std::size_t{ReadCount<Unit>(in)} + 1 : 1;
            const Unit value = in.Read<Unit>();
            Require(units <= left.size() / sizeof value);
            for (std::size_t unit = 0; unit < units; ++unit)
                std::memcpy(&left[unit * sizeof value], &value, sizeof value);
            left = left.subspan(units * sizeof value);
        }
    }
    Require(left.empty());
    return band;
}

} // namespace

platform::Bytes PackBand(const records::BitmapHead& band, BandUnit unit)
{
    return unit == BandUnit::Byte ? Pack<std::uint8_t>(band) : Pack<std::uint32_t>(band);
}

records::BitmapHead UnpackBand(platform::ByteView file, const records::BitmapHead& room,
                               BandUnit unit)
{
    return unit == BandUnit::Byte ? Unpack<std::uint8_t>(ByteReader(file), room)
                                  : Unpack<std::uint32_t>(ByteReader(file), room);
}

BandSpool::BandSpool(const std::string& parent)
    : folder_(platform::TemporaryPath::NewFolder(parent))
{}

std::string BandSpool::PathOf(int number) const
{
    return platform::JoinPath(folder_.Path(), fmt::format("~BAND{}.JUV", number));
}

void BandSpool::WriteBandToDisk(const records::BitmapHead& band, int number, BandUnit unit) const
{
    const std::string path = PathOf(number);
    platform::File file(path, platform::OpenMode::CreateAlways);
    try {
        file.Write(PackBand(band, unit));
        file.Close();
    } catch (...) {
        platform::RemoveFile(path);
        throw;
    }
}

records::BitmapHead BandSpool::ReadBandFromDisk(const records::BitmapHead& room, int number,
                                                BandUnit unit) const
{
    const std::string path = PathOf(number);
    const records::BitmapHead band = UnpackBand(platform::ReadFile(path), room, unit);
    platform::RemoveFile(path);
    return band;
}

} // namespace graphics
