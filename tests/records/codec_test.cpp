#include "platform/bytes.h"
#include "platform/error.h"
#include "records/accounting.h"
#include "records/banner_settings.h"
#include "records/controller_handoff.h"
#include "records/controller_status.h"
#include "records/device_status_block.h"
#include "records/drawing_defaults.h"
#include "records/image.h"
#include "records/label_info.h"
#include "records/pen_set.h"
#include "records/printing_command.h"
#include "records/printing_set.h"
#include "records/scan.h"
#include "records/tarnix_plot_settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <random>

namespace records {
namespace {

using platform::ByteReader;
using platform::Bytes;
using testing::ElementsAre;

Bytes Noise(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes bytes(size);
    std::ranges::generate(bytes, [&] { return static_cast<std::uint8_t>(random()); });
    return bytes;
}

Bytes Slice(const Bytes& bytes, std::size_t at, std::size_t size)
{
    return platform::ToBytes(ByteReader(bytes, at).Take(size));
}

template <class T>
class EveryRecord : public testing::Test {};

using Records =
    testing::Types<StoredImage, ContainerDrawingInfo, CadProcessing, TextProcessing, PenRecord,
                   PenSetRecord, FillPatternTable, JobHeader, PrinterOptions, LABEL_INFO,
                   DrawingDefaults, BannerSettings, TarnixPlotSettings, JOB2, PRINTING_SET,
                   PRINTING_COMMAND, PRINTING_QUEUE, ODBC_COLLECT, ODBC_STOP, ODBC_SCAN, ODBC_START,
                   STF_UPDATE, DeviceStatusBlock, ZkpControllerStatus, ControllerPrintHeader,
                   FILE_ENTRY_STRUCT, SCAN_DISPLAY_TEXT, SCAN_DEVICE_STATUS>;
TYPED_TEST_SUITE(EveryRecord, Records);

TYPED_TEST(EveryRecord, SurvivesByteForByteAndRefusesAShortInput)
{
    // Noise has it all: spare bytes, flags other than 1, texts without an end or a valid encoding.
    Bytes stored = Noise(TypeParam::StoredSize, 1);
    EXPECT_EQ(Encode(Decode<TypeParam>(stored)), stored);

    stored.pop_back();
    EXPECT_THROW((void)Decode<TypeParam>(stored), platform::FormatError);
}

TYPED_TEST(EveryRecord, HasNoFieldsThatOverlap)
{
    // Written over other bytes, each field must read back whatever its neighbours hold. Short
    // ASCII texts fit their fields, and bytes below 0x7F make no NaN.
    Bytes stored = Noise(TypeParam::StoredSize, 2);
    for (std::size_t at = 0; at < stored.size(); ++at)
        stored[at] = at % 7 == 6 ? 0 : stored[at] % 0x7F;
    auto record = Decode<TypeParam>(stored);
    record.Spare = {};
    EXPECT_TRUE(Decode<TypeParam>(Encode(record)) == record);
}

TEST(Codec, AChangedFieldLeavesEveryOtherByteAlone)
{
    Bytes stored = Noise(StoredImage::StoredSize, 3);
    auto drawing = Decode<StoredImage>(stored);
    drawing.Mirror ^= 1;
    drawing.TimeStampMillis = 0x0102;
    drawing.LeadingStrip = -40000;

    stored[132] ^= 1;
    stored[1050] = 0x01;
    stored[1051] = 0x02;
    stored[1012] = 0x00;
    stored[1013] = 0x80;
    EXPECT_EQ(Encode(drawing), stored);
}

TEST(Codec, CutsTextsButRefusesPaths)
{
    JobHeader job;
    job.PhoneNumber1 = std::string(18, '1') + "é";
    job.PhoneNumber2 = "2";
    const auto read = Decode<JobHeader>(Encode(job));
    EXPECT_EQ(read.PhoneNumber1, std::string(18, '1'));
    EXPECT_EQ(read.PhoneNumber2, "2");

    StoredImage drawing;
    drawing.PlotControlFileName.assign(260, 'a');
    EXPECT_THROW((void)Encode(drawing), platform::Error);
    EXPECT_EQ(EncodeForJobFile(drawing), Bytes(1064));
}

TEST(Codec, NestedRecordsLieWhereTheEngineExpectsThem)
{
    PRINTING_SET set;
    set.JobInfo.DeliveryAddress.PostalCode = "12345";
    set.Options.NotifyItem = 77;
    const Bytes setBytes = Encode(set);
    EXPECT_EQ(ByteReader(setBytes, 296 + 5460).Field(10), "12345");
    EXPECT_EQ(ByteReader(setBytes, 6152 + 1780).U32(), 77U);

    set.JobInfo.AccountNumber = "A-1";
    ODBC_STOP stop;
    stop.Texts = AccountingTexts::Of("job", set.JobInfo);
    stop.Totals.SquareMetres[Media::Vellum] = 2.5;
    stop.Totals.LinearFeet[Media{12}] = 1.5;
    const Bytes stopBytes = Encode(stop);
    EXPECT_EQ(ByteReader(stopBytes, 1866).Field(10), "12345");
    EXPECT_EQ(ByteReader(stopBytes, 3156).Field(40), "A-1");
    EXPECT_EQ(ByteReader(stopBytes, 3432).F64(), 2.5);
    EXPECT_EQ(ByteReader(stopBytes, 3208).F64(), 1.5);

    JOB2 job;
    job.Finishing.JobNumber = 0x0102;
    job.Finishing.FoldWidth = 0x0304;
    job.Finishing.SheetOrientation = 2;
    EXPECT_THAT(Slice(Encode(job), 340, 5), ElementsAre(2, 1, 0, 3, 4));
    EXPECT_EQ(Encode(job)[381], 2);
    EXPECT_THAT(Slice(Encode(PenSetRecord{}), 0, 8),
                ElementsAre(0x8D, 0xFC, 0x34, 0xED, 100, 0, 0, 0));
}

TEST(Codec, OverlaidFieldsShareTheirBytes)
{
    JobHeader job;
    job.SetCoverColor("Blue");
    EXPECT_EQ(job.FirstSetMedia(), "lue");
    job.SetFirstSetMedia("Vellum");
    EXPECT_EQ(ByteReader(Encode(job), 4792).Field(40), "BVellum");

    TextProcessing text;
    text.CharacterSpacing = 0x123;
    text.LineSpacing = 0x456;
    text.FillText = true;
    text.FontSize = 0x41;
    StoredImage drawing;
    drawing.ProcessingSettings.Set(text);
    EXPECT_EQ(ByteReader(Encode(drawing), 152).U32(), 0x83456123U);
    EXPECT_EQ(drawing.ProcessingSettings.Cad().TileMode, 0x61);
}

TEST(PrintingCommand, APackedDrawingCarriesItsPenWidthInItsFlagBytes)
{
    Image drawing;
    drawing.MinPenWidth = 0x04030201;
    drawing.KeepFile = drawing.Rotate90 = drawing.PaperMarginFlag = true;

    const Bytes payload = PackImage(drawing);
    EXPECT_THAT(Slice(payload, 128, 7), ElementsAre(3, 2, 0b110010, 1, 0, 0, 4));

    const Image received = UnpackImage(payload);
    EXPECT_EQ(received.MinPenWidth, 0x04030201);
    EXPECT_TRUE(received.KeepFile);
    EXPECT_EQ(Encode(received.Stored()), Encode(drawing.Stored()));
    static_assert(PRINTING_QUEUE::BlockSize == 31'872'016);
}

TEST(ControllerHandoff, CountsItsFilesAndRefusesACountBeyondTheBlock)
{
    ControllerHandoffBlock handoff;
    handoff.Files.resize(2);
    handoff.Files[1].Length = 9600;
    Bytes block = handoff.Encode();
    EXPECT_EQ(ByteReader(block, 41404 + 80 + 68).I32(), 9600);

    ControllerHandoffBlock::SetPending(block, true);
    const auto read = ControllerHandoffBlock::Decode(block);
    EXPECT_TRUE(read.Header.Pending);
    EXPECT_EQ(read.Files, handoff.Files);

    block[55] = 0xFF;
    EXPECT_THROW((void)ControllerHandoffBlock::Decode(block), platform::FormatError);
}

} // namespace
} // namespace records
