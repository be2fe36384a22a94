#include "graphics/rolls/band_file.h"
#include "graphics/rolls/band_layout.h"
#include "platform/error.h"
#include "platform/files.h"

#include <gmock/gmock.h>

#include <random>

namespace graphics {
namespace {

using platform::Bytes;

TEST(BandFile, PacksALongRunAsOneItem)
{
    const records::BandBitmap band(800, 3);
    EXPECT_EQ(PackBand(band.Head()),
              (Bytes{3, 0, 0, 0, 100, 0, 0, 0, 10, 0, 0, 0, 1, 0, 0, 0, 0xFF, 43, 1, 0, 0, 0xFF}));
    EXPECT_EQ(PackBand(band.Head(), BandUnit::Word),
              (Bytes{3, 0, 0, 0, 100, 0, 0, 0, 3,    0,    0,    0,
                     1, 0, 0, 0, 74,  0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(BandFile, SpoolsKeepTheirBandsApartAndLeaveNothingBehind)
{
    const records::BandBitmap band(4000, 30), white(4000, 30), room(4000, 40);
    std::mt19937 random(1);
    auto rest = band.Head().Bytes();
    for (const std::size_t run : {255, 256, 257}) {
        std::ranges::fill(rest.first(run), static_cast<std::uint8_t>(run));
        rest = rest.subspan(run);
    }
    std::ranges::generate(rest, [&] { return static_cast<std::uint8_t>(random() % 2); });

    for (const BandUnit unit : {BandUnit::Byte, BandUnit::Word}) {
        const BandSpool spool, other;
        spool.WriteBandToDisk(band.Head(), 0, unit);
        other.WriteBandToDisk(white.Head(), 0, unit);
        EXPECT_TRUE(std::ranges::equal(spool.ReadBandFromDisk(room.Head(), 0, unit).Bytes(),
                                       band.Head().Bytes()));
        EXPECT_FALSE(platform::FileExists(spool.PathOf(0)));
    }
}

TEST(BandFile, RefusesWhatDoesNotFitTheBand)
{
    const records::BandBitmap band(800, 3);
    // More rows, other rows, a shorter and a longer length, a shorter and a longer run.
    for (const auto& [offset, value] :
         {std::pair{0, 4}, {4, 96}, {8, 9}, {8, 11}, {17, 42}, {17, 44}}) {
        Bytes file = PackBand(band.Head());
        file[offset] = static_cast<std::uint8_t>(value);
        EXPECT_THROW(UnpackBand(file, band.Head()), platform::FormatError) << offset;
    }
}

TEST(BandLayout, WeavesAndInvertsRowsOnlyForTheDeviceThatWantsIt)
{
    Bytes rows{0, 1, 2, 3, 4, 5, 6, 7};
    const records::BitmapHead band{32, 2, 4, rows.data()};
    PrepareBandForDevice(band, records::Destination::Qyv, 128);
    PrepareBandForDevice(band, records::Destination::Qyv, 16);
    EXPECT_EQ(rows, (Bytes{255, 254, 251, 250, 253, 252, 249, 248}));
    PrepareBandForDevice(band, records::Destination::Marjel, 128);
    EXPECT_EQ(rows, (Bytes{0, 1, 4, 5, 2, 3, 6, 7}));
}

} // namespace
} // namespace graphics
