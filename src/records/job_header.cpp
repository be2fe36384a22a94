#include "records/job_header.h"

#include "records/layout.h"

namespace records {

void PostalAddress::Describe(Layout& layout)
{
    layout.Text(0, 41, Line1);
    layout.Text(41, 41, Line2);
    layout.Text(82, 41, Line3);
    layout.Text(123, 41, City);
    layout.Text(164, 41, State);
    layout.Text(205, 41, Country);
    layout.Text(246, 10, PostalCode);
}

std::string OverlaidText::Read(std::size_t from) const
{
    std::string text;
    Layout::Reading(bytes_).Text(from, StoredSize - from, text);
    return text;
}

void OverlaidText::Write(std::size_t from, std::string_view text)
{
    std::string value(text);
    Layout::Writing(bytes_).Text(from, StoredSize - from, value);
}

void OverlaidText::Describe(Layout& layout)
{
    layout.Raw(0, bytes_);
}

void JobHeader::Describe(Layout& layout)
{
    layout.Text(0, 80, Contact);
    layout.Text(80, 80, Company);
    layout.Text(160, 80, Project);
    layout.Text(240, 80, PONumber);
    layout.Text(320, 256, DeliveryAddressMerged);
    layout.Text(576, 256, BillingAddressMerged);
    layout.Text(832, 256, SplitAddressMerged);
    layout.Text(1088, 1024, AdditionalInstructions);
    layout.I32(2112, FirstMedia);
    layout.I32(2116, AddlMedia);
    layout.I32(2120, AdditionalSetCount);
    layout.U8(2124, ArchiveJob);
    layout.U8(2125, UseCopies);
    layout.U8(2126, DryMountJob);
    layout.U8(2127, LaminateJob);
    layout.U32(2128, JobValueA);
    layout.Part(2132, PrintTime);
    layout.Text(2148, 40, DeliveryMethod);
    layout.Text(2188, 40, AccountNumber);
    layout.Text(2228, 20, DateDue);
    layout.Text(2248, 20, PhoneNumber1);
    layout.Text(2268, 20, PhoneNumber2);
    layout.Text(2288, 20, FaxNumber);
    layout.Text(2308, 79, EmailAddress);
    layout.U8(2387, EmailNotices);
    layout.Text(2388, 20, TimeDue);
    layout.Text(2408, 1024, ContactInformation);
    layout.U8(3432, MediaFormat);
    layout.Text(3433, 80, DryMountSpecs);
    layout.Text(3513, 80, DryMountTrim);
    layout.U32(3596, JobValueB);
    layout.Text(3600, 40, DryMountEdging);
    layout.U8(3640, LaminateBothSides);
    layout.Text(3641, 80, LaminateSpecs);
    layout.Text(3721, 1024, FinishingInstructions);
    layout.U8(4745, PrintBothSides);
    layout.I32(4748, Grid);
    layout.Part(4752, GridOrAdditionalMedia);
    layout.Part(4792, CoverOrFirstMedia);
    layout.U8(4832, EdgingMark);
    layout.Text(4833, 41, FirstSetEdging);
    layout.Text(4874, 41, AdditionalSetEdging);
    layout.Text(4915, 41, ReimbursableReason);
    layout.U8(4956, HasBeenEdited);
    layout.U8(4957, Version);
    layout.Part(4958, BillingAddress);
    layout.Part(5214, DeliveryAddress);
    layout.Part(5470, SplitAddress);
    layout.Text(5726, 130, ContainerId);
}

std::string ShownAddress(std::string_view merged)
{
    constexpr std::string_view separators = " ,\r\n";
    return std::string(merged.find_first_not_of(separators) == merged.npos ? "" : merged);
}

} // namespace records
