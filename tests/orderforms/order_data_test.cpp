#include "orderforms/data_file.h"
#include "orderforms/form_model.h"
#include "orderforms/order_data.h"
#include "support/folders.h"

#include <gtest/gtest.h>

namespace orderforms {
namespace {

using platform::S_OK;

std::string Text(const platform::Ptr<KzwVuJobInfo>& job, HRESULT (IKzwVuJobInfo::*get)(Variant*))
{
    Variant value;
    EXPECT_EQ(((*job).*get)(&value), S_OK);
    return *value.GetIf<std::string>();
}

std::string BlockValue(std::string_view data, std::string_view name)
{
    for (const DataBlock& block : ParseBlocks(data)) {
        if (block.name == name)
            return std::string(block.value);
    }
    ADD_FAILURE() << "no block " << name;
    return {};
}

TEST(KzwVuJobInfo, ClearSparesContactInformationAndDestination)
{
    const auto job = platform::MakeObject<KzwVuJobInfo>();
    job->put_ContactInformation("call first");
    job->put_JobDestination("Plotter 2");
    job->put_Company("Acme");
    job->put_Version(std::uint8_t(0));
    job->Clear();
    EXPECT_EQ(Text(job, &IKzwVuJobInfo::get_Company), "");
    EXPECT_EQ(Text(job, &IKzwVuJobInfo::get_SetCount), "Use Set Info");
    EXPECT_EQ(Text(job, &IKzwVuJobInfo::get_MediaFormat), "PC");
    EXPECT_EQ(Text(job, &IKzwVuJobInfo::get_ArchiveJob), "No");
    EXPECT_EQ(Text(job, &IKzwVuJobInfo::get_ContactInformation), "call first");
    EXPECT_EQ(Text(job, &IKzwVuJobInfo::get_JobDestination), "Plotter 2");
    Variant version;
    job->get_Version(&version);
    EXPECT_EQ(version, Variant(std::uint8_t(1)));
    job->MergeAddressFields();
    EXPECT_EQ(Text(job, &IKzwVuJobInfo::get_DeliveryAddressMerged), "")
        << "an address without lines reads empty, not as its separators";
    job->put_SplitCity("Springfield");
    job->MergeAddressFields();
    EXPECT_EQ(Text(job, &IKzwVuJobInfo::get_SplitAddressMerged), "\n \nSpringfield,   ");
    EXPECT_EQ(Text(job, &IKzwVuJobInfo::get_DeliveryAddressMerged), "");
}

// With Version 0 the merged text counts; lines it does not reach are emptied, so that an address
// line of the previous customer never stays.
TEST(KzwVuJobInfo, AMergedAddressIsCutIntoItsLinesAndEmptiesTheRest)
{
    const auto job = platform::MakeObject<KzwVuJobInfo>();
    for (auto put : {&IKzwVuJobInfo::put_DeliveryCity, &IKzwVuJobInfo::put_DeliveryPostalCode})
        ((*job).*put)("old customer");
    const std::string merged(100, 'x');
    job->put_DeliveryAddressMerged(merged.substr(0, 41) + "\r\n" + merged.substr(0, 58));
    job->put_Version(std::uint8_t(0));
    (void)job->OrderDataText(false);
    EXPECT_EQ(Text(job, &IKzwVuJobInfo::get_DeliveryAddress1), std::string(41, 'x'));
    EXPECT_EQ(Text(job, &IKzwVuJobInfo::get_DeliveryAddress2), " " + std::string(40, 'x'));
    EXPECT_EQ(Text(job, &IKzwVuJobInfo::get_DeliveryAddress3), std::string(18, 'x'));
    EXPECT_EQ(Text(job, &IKzwVuJobInfo::get_DeliveryCity), "");
    EXPECT_EQ(Text(job, &IKzwVuJobInfo::get_DeliveryPostalCode), "");
}

// A customer's text can neither end its block, nor form a placeholder, nor close the script.
TEST(KzwVuJobInfo, DataFileValuesHoldNoBraceDollarOrMarkup)
{
    const auto job = platform::MakeObject<KzwVuJobInfo>();
    const std::string hostile = "It's \"{x}\" </script>$$AUTO_PRINT$$\r\nZ\u00fcrich";
    job->put_Contact(hostile);
    job->put_Company(hostile);
    job->put_JobDestination(hostile);
    const std::string data = job->OrderDataText(false);
    const auto blocks = ParseBlocks(data);
    ASSERT_EQ(blocks.size(), 3u);
    const std::string items = BlockValue(data, "$$WORK_ORDER_DATA$$");
    EXPECT_EQ(items.find_first_of("{}\r\n$<"), std::string::npos) << items;
    EXPECT_NE(
        items.find("'It\\'s \\\"\\x7Bx\\x7D\\\" \\x3C/script>\\x24\\x24AUTO_PRINT\\x24\\x24\\n"
                   "Z\xfcrich'"),
        std::string::npos)
        << items;
    EXPECT_EQ(BlockValue(data, "$$JOB_DESTINATION$$").find_first_of("{}<$"), std::string::npos);

    std::string receipt;
    const auto drawing = platform::MakeObject<KzwVuDrawingInfo>();
    drawing->put_FileName("a}{b$$ZOOM_LIST$$.plt");
    ASSERT_EQ(job->ReceiptDataText(Variant::Array{Variant(drawing.As<platform::IUnknown>())}, true,
                                   false, receipt),
              S_OK);
    ASSERT_EQ(ParseBlocks(receipt).size(), 11u);
    EXPECT_EQ(BlockValue(receipt, "$$DRAWING_LIST$$"),
              "'a\\x7D\\x7Bb\\x24\\x24ZOOM_LIST\\x24\\x24.plt'");
    EXPECT_EQ(BlockValue(receipt, "$$AUTO_PRINT$$"), "true");
}

TEST(KzwVuJobInfo, TheReceiptSumsUpItsDrawings)
{
    const auto job = platform::MakeObject<KzwVuJobInfo>();
    const auto first = platform::MakeObject<KzwVuDrawingInfo>();
    const auto second = platform::MakeObject<KzwVuDrawingInfo>();
    first->put_Zoom("100");
    second->put_Zoom("50");
    first->put_Media("Bond");
    second->put_Media("Bond");
    std::string text;
    ASSERT_EQ(job->ReceiptDataText(Variant::Array{Variant(first.As<platform::IUnknown>()),
                                                  Variant(second.As<platform::IUnknown>())},
                                   false, false, text),
              S_OK);
    EXPECT_EQ(Text(job, &IKzwVuJobInfo::get_OutputPercent), "Various");
    EXPECT_EQ(Text(job, &IKzwVuJobInfo::get_SheetMedia), "Bond");
    EXPECT_EQ(Text(job, &IKzwVuJobInfo::get_Originals), "2");
    ASSERT_EQ(job->ReceiptDataText(Variant(), false, false, text), S_OK);
    EXPECT_EQ(Text(job, &IKzwVuJobInfo::get_Originals), "0");
    EXPECT_EQ(job->ReceiptDataText(Variant::Array{Variant("not a drawing")}, false, false, text),
              platform::E_NOINTERFACE);
}

TEST(KzwVuJobInfo, PostedNamesMatchExactly)
{
    const auto job = platform::MakeObject<KzwVuJobInfo>();
    EXPECT_EQ(FieldValueToJobInfo("COMPANY_VAL", "Acme", *job), S_OK);
    EXPECT_EQ(FieldValueToJobInfo("company_VAL", "Other", *job), S_OK);
    EXPECT_EQ(FieldValueToJobInfo("COMPANY", "Other", *job), S_OK);
    EXPECT_EQ(FieldValueToJobInfo("DUE_AMPM_VAL", "PM", *job), S_OK);
    EXPECT_EQ(Text(job, &IKzwVuJobInfo::get_Company), "Acme");
    EXPECT_EQ(Text(job, &IKzwVuJobInfo::get_JobDueAmPm), "PM");
}

TEST(KzwVuJobInfo, AFileThatCannotBeWrittenFails)
{
    const auto job = platform::MakeObject<KzwVuJobInfo>();
    EXPECT_LT(job->WriteDatFile(test::Scratch("missing/folder/ORDERFORM.DAT").string(), Variant()),
              0);
    EXPECT_EQ(job->WriteDatFile(test::Scratch("ORDERFORM.DAT").string(), Variant()), S_OK);
}

} // namespace
} // namespace orderforms
