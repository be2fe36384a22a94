// The order of a job through the real job-information object of the work-order library, made by
// its CLSID as the program makes it.
#include "platform/class_table.h"
#include "platform/files.h"
#include "platform/text.h"
#include "shopfloor/jobs/job.h"
#include "shopfloor/workorders/job_info_fields.h"
#include "shopfloor/workorders/order_bytes.h"
#include "support/folders.h"
#include "support/shell.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace shopfloor::workorders {
namespace {

using orderforms::IKzwVuJobInfo;
using platform::S_OK;
using platform::Variant;
using records::JobHeader;

platform::Ptr<IKzwVuJobInfo> NewJobInfo()
{
    platform::Ptr<IKzwVuJobInfo> jobInfo;
    EXPECT_EQ(platform::CreateInstance(orderforms::CLSID_KzwVuJobInfo, jobInfo), S_OK);
    return jobInfo;
}

std::string Get(IKzwVuJobInfo& jobInfo, HRESULT (IKzwVuJobInfo::*get)(Variant*))
{
    Variant value;
    EXPECT_EQ((jobInfo.*get)(&value), S_OK);
    std::string text;
    EXPECT_EQ(value.ConvertTo(text), S_OK);
    return text;
}

/// Every text of the order a text of its own, as long as its field holds; every choice set.
JobHeader DistinctOrder(int version)
{
    JobHeader header;
    int number = 0;
    const auto text = [&number](std::string& field, std::size_t width) {
        field = fmt::format("t{}-", ++number);
        field.resize(width - 1, 'x');
    };
    for (auto [field, width] : {std::pair{&header.Company, 80},
                                {&header.Contact, 80},
                                {&header.EmailAddress, 79},
                                {&header.PhoneNumber1, 20},
                                {&header.PhoneNumber2, 20},
                                {&header.FaxNumber, 20},
                                {&header.AccountNumber, 40},
                                {&header.Project, 80},
                                {&header.PONumber, 80},
                                {&header.DeliveryMethod, 40},
                                {&header.ReimbursableReason, 41},
                                {&header.FirstSetEdging, 41},
                                {&header.AdditionalSetEdging, 41},
                                {&header.AdditionalInstructions, 1024},
                                {&header.DryMountSpecs, 80},
                                {&header.DryMountTrim, 80},
                                {&header.DryMountEdging, 40},
                                {&header.LaminateSpecs, 80},
                                {&header.FinishingInstructions, 1024},
                                {&header.ContactInformation, 1024},
                                {&header.BillingAddressMerged, 256},
                                {&header.SplitAddressMerged, 256},
                                {&header.DeliveryAddressMerged, 256}})
        text(*field, static_cast<std::size_t>(width));
    for (records::PostalAddress* address :
         {&header.DeliveryAddress, &header.SplitAddress, &header.BillingAddress}) {
        for (std::string* line : {&address->Line1, &address->Line2, &address->Line3, &address->City,
                                  &address->State, &address->Country})
            text(*line, 41);
        text(address->PostalCode, 10);
    }
    header.SetFirstSetMedia("first medium");
    header.SetAdditionalSetMedia("further medium");
    header.DateDue = "March 14, 2027";
    header.TimeDue = "10 AM";
    header.AdditionalSetCount = 12;
    header.ArchiveJob = header.UseCopies = header.MediaFormat = header.HasBeenEdited = true;
    header.DryMountJob = header.LaminateBothSides = true;
    header.EmailNotices = records::EmailNotices::Received | records::EmailNotices::Error;
    header.Version = version;
    // What a confirmed order sets of its own accord.
    header.FirstMedia = records::Media::ByName;
    header.EdgingMark = JobHeader::EdgingByName;
    return header;
}

class EitherVersion : public testing::TestWithParam<int> {};

TEST_P(EitherVersion, EveryFieldOfTheOrderComesBackAsItWent)
{
    const JobHeader sent = DistinctOrder(GetParam());
    const auto jobInfo = NewJobInfo();
    FillJobInfoObject(sent, *jobInfo);
    EXPECT_EQ(Get(*jobInfo, &IKzwVuJobInfo::get_JobDueMonth), "March");
    EXPECT_EQ(Get(*jobInfo, &IKzwVuJobInfo::get_JobDueDay), "14");
    EXPECT_EQ(Get(*jobInfo, &IKzwVuJobInfo::get_JobDueYear), "2027");
    EXPECT_EQ(Get(*jobInfo, &IKzwVuJobInfo::get_JobDueAmPm), "AM");

    JobHeader back;
    ASSERT_EQ(ReadJobInfoObject(*jobInfo, back), S_OK);
    if (GetParam() == 0) {
        // The separate address fields neither go nor come.
        EXPECT_EQ(back.DeliveryAddress, records::PostalAddress());
        EXPECT_EQ(back.BillingAddress, records::PostalAddress());
        back.DeliveryAddress = sent.DeliveryAddress;
        back.SplitAddress = sent.SplitAddress;
        back.BillingAddress = sent.BillingAddress;
    }
    EXPECT_EQ(back, sent);
}

INSTANTIATE_TEST_SUITE_P(JobInfo, EitherVersion, testing::Values(0, 1));

TEST(JobInfo, ReimbursableSharesOneFieldWithItsReason)
{
    const auto jobInfo = NewJobInfo();
    const struct {
        std::string stored;
        std::string reimbursable;
        std::string reason;
    } cases[] = {
        {"", "No", ""}, {"No", "No", ""}, {"Yes", "Yes", ""}, {"site visit", "Yes", "site visit"}};
    for (const auto& each : cases) {
        JobHeader header;
        header.ReimbursableReason = each.stored;
        FillJobInfoObject(header, *jobInfo);
        EXPECT_EQ(Get(*jobInfo, &IKzwVuJobInfo::get_Reimbursable), each.reimbursable)
            << each.stored;
        EXPECT_EQ(Get(*jobInfo, &IKzwVuJobInfo::get_ReimbursableReason), each.reason);
        JobHeader back;
        ASSERT_EQ(ReadJobInfoObject(*jobInfo, back), S_OK);
        EXPECT_EQ(back.ReimbursableReason, each.stored == "No" ? "" : each.stored);
    }

    ASSERT_EQ(jobInfo->put_Reimbursable("Yes"), S_OK);
    ASSERT_EQ(jobInfo->put_ReimbursableReason(""), S_OK);
    JobHeader back;
    ASSERT_EQ(ReadJobInfoObject(*jobInfo, back), S_OK);
    EXPECT_EQ(back.ReimbursableReason, "Yes");
}

// Earlier builds merged an address without any line to its separators alone; with Version 0 the
// merged text counts, and they would show as the address's first line.
TEST(JobInfo, AnAddressOfSeparatorsAloneGoesAsNone)
{
    const auto jobInfo = NewJobInfo();
    JobHeader header;
    header.Version = 0;
    header.SplitAddressMerged = "\n \n,   ";
    header.BillingAddressMerged = "\r\n \r\n,   ";
    header.DeliveryAddressMerged = "1 Main Street\n \nSpringfield,   ";
    FillJobInfoObject(header, *jobInfo);
    EXPECT_EQ(Get(*jobInfo, &IKzwVuJobInfo::get_SplitAddressMerged), "");
    EXPECT_EQ(Get(*jobInfo, &IKzwVuJobInfo::get_BillingAddressMerged), "");
    EXPECT_EQ(Get(*jobInfo, &IKzwVuJobInfo::get_DeliveryAddressMerged),
              header.DeliveryAddressMerged);
    JobHeader back;
    ASSERT_EQ(ReadJobInfoObject(*jobInfo, back), S_OK);
    EXPECT_EQ(back.SplitAddressMerged, "");
}

TEST(JobInfo, ADueDateWithoutItsPartsHasNoneOfThem)
{
    const auto jobInfo = NewJobInfo();
    JobHeader header;
    header.DateDue = "tomorrow";
    FillJobInfoObject(header, *jobInfo);
    EXPECT_EQ(Get(*jobInfo, &IKzwVuJobInfo::get_JobDueMonth), "") << "a date without a blank";

    // An order without a due date comes back without one, not as its separators.
    header.DateDue = header.TimeDue = "";
    FillJobInfoObject(header, *jobInfo);
    header.DateDue = header.TimeDue = "stale";
    ASSERT_EQ(ReadJobInfoObject(*jobInfo, header), S_OK);
    EXPECT_EQ(header.DateDue, "");
    EXPECT_EQ(header.TimeDue, "");
}

TEST(JobInfo, AConfirmedOrderChangesOnlyItsOwnBytesOfTheJobFile)
{
    Configuration configuration = Configuration::Start();
    jobs::JobContext context{configuration};
    jobs::Job job(context);
    // Bytes that the order does not own: the container, the second status value, the last print
    // time, the values for other programs and everything that nobody describes.
    const std::vector<std::uint8_t> stored = FilledHeaderBytes();
    job.Header = records::Decode<JobHeader>(stored);
    job.Header.DateDue = "May 1, 2027";
    job.Header.TimeDue = "9 PM";
    job.Save(test::Scratch("before.job"));

    const auto jobInfo = NewJobInfo();
    FillJobInfoObject(job.Header, *jobInfo);
    // The operator changes one field of each kind.
    ASSERT_EQ(jobInfo->put_Company("New Company"), S_OK);
    ASSERT_EQ(jobInfo->put_JobDueDay("2"), S_OK);
    ASSERT_EQ(jobInfo->put_ArchiveJob("No"), S_OK);
    ASSERT_EQ(jobInfo->put_BillingCity("Leeds"), S_OK);
    ASSERT_EQ(ReadJobInfoObject(*jobInfo, job.Header), S_OK);
    job.Save(test::Scratch("after.job"));

    ExpectOnlyOrderBytesChanged("before.job", "after.job", stored);
}

} // namespace
} // namespace shopfloor::workorders
