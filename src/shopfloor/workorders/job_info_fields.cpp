#include "shopfloor/workorders/job_info_fields.h"

#include "platform/class_table.h"
#include "platform/text.h"
#include "uistrings/settings_keys.h"
#include "uistrings/workorders.h"

#include <charconv>

namespace shopfloor::workorders {
namespace {

using orderforms::IKzwVuJobInfo;
using platform::Failed;
using platform::S_OK;
using platform::Variant;
using records::JobHeader;
using records::PostalAddress;

using Putter = HRESULT (IKzwVuJobInfo::*)(const Variant&);
using Getter = HRESULT (IKzwVuJobInfo::*)(Variant*);

struct Property {
    Putter put;
    Getter get;
};

#define PROPERTY(Name)                                                                             \
    Property                                                                                       \
    {                                                                                              \
        &IKzwVuJobInfo::put_##Name, &IKzwVuJobInfo::get_##Name                                     \
    }

/// What one row moves: the header's field to its properties, and back.
struct Exchange {
    const YesNoWords& words;
    IKzwVuJobInfo& jobInfo;

    void Put(Property property, Variant value) const { (jobInfo.*property.put)(value); }

    [[nodiscard]] HRESULT Get(Property property, std::string& text) const
    {
        Variant value;
        if (const HRESULT result = (jobInfo.*property.get)(&value); Failed(result))
            return result;
        if (value.IsEmpty()) {
            text.clear();
            return S_OK;
        }
        return value.ConvertTo(text);
    }
};

/// A text as its field in the job file holds it: cut on a character boundary, with room for the
/// terminating zero.
std::string Cut(std::string_view text, std::size_t width)
{
    return std::string(platform::CutUtf8(text, width - 1));
}

/// The leading number of a text, as a C integer conversion reads it; 0 for none.
int LeadingNumber(std::string_view text)
{
    text = platform::TrimLeft(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

struct FieldRow {
    /// The separate address fields travel only with a header of Version 1.
    bool separateAddress;
    void (*fill)(const JobHeader&, const Exchange&);
    HRESULT (*read)(const Exchange&, JobHeader&);
};

template <auto Member, std::size_t Width, Property (*Of)()>
constexpr FieldRow Text()
{
    return {false,
            [](const JobHeader& header, const Exchange& to) {
                to.Put(Of(), Cut(header.*Member, Width));
            },
            [](const Exchange& from, JobHeader& header) {
                std::string text;
                const HRESULT result = from.Get(Of(), text);
                if (!Failed(result))
                    header.*Member = Cut(text, Width);
                return result;
            }};
}

/// A merged address goes to the order as the job shows it: the separators alone that an earlier
/// build merged from empty lines are no address, and with Version 0 they would fill its first line.
template <auto Member, Property (*Of)()>
constexpr FieldRow MergedAddress()
{
    constexpr std::size_t width = 256;
    return {false,
            [](const JobHeader& header, const Exchange& to) {
                to.Put(Of(), Cut(records::ShownAddress(header.*Member), width));
            },
            Text<Member, width, Of>().read};
}

template <auto Address, auto Part, std::size_t Width, Property (*Of)()>
constexpr FieldRow AddressText()
{
    return {true,
            [](const JobHeader& header, const Exchange& to) {
                to.Put(Of(), Cut(header.*Address.*Part, Width));
            },
            [](const Exchange& from, JobHeader& header) {
                std::string text;
                const HRESULT result = from.Get(Of(), text);
                if (!Failed(result))
                    header.*Address.*Part = Cut(text, Width);
                return result;
            }};
}

/// A byte that the order shows as the yes-word or the no-word.
template <auto Member, Property (*Of)()>
constexpr FieldRow YesNo()
{
    return {false,
            [](const JobHeader& header, const Exchange& to) {
                to.Put(Of(), header.*Member ? to.words.yes : to.words.no);
            },
            [](const Exchange& from, JobHeader& header) {
                std::string text;
                const HRESULT result = from.Get(Of(), text);
                if (!Failed(result))
                    header.*Member = platform::EqualsNoCase(text, from.words.yes);
                return result;
            }};
}

template <records::EmailNotices Notice, Property (*Of)()>
constexpr FieldRow EmailNotice()
{
    return {false,
            [](const JobHeader& header, const Exchange& to) {
                to.Put(Of(), HasAny(header.EmailNotices, Notice) ? to.words.yes : to.words.no);
            },
            [](const Exchange& from, JobHeader& header) {
                std::string text;
                const HRESULT result = from.Get(Of(), text);
                if (Failed(result))
                    return result;
                if (platform::EqualsNoCase(text, from.words.yes))
                    header.EmailNotices |= Notice;
                else
                    header.EmailNotices &= ~Notice;
                return result;
            }};
}

// Rows whose properties are more than one text, or no plain text.

void FillReimbursable(const JobHeader& header, const Exchange& to)
{
    const std::string& reason = header.ReimbursableReason;
    const bool reimbursable = !reason.empty() && reason != to.words.no;
    to.Put(PROPERTY(Reimbursable), reimbursable ? to.words.yes : to.words.no);
    const bool isWord = reason == to.words.yes || reason == to.words.no;
    to.Put(PROPERTY(ReimbursableReason), isWord ? std::string() : Cut(reason, 41));
}

HRESULT ReadReimbursable(const Exchange& from, JobHeader& header)
{
    std::string reason, reimbursable;
    if (const HRESULT result = from.Get(PROPERTY(ReimbursableReason), reason); Failed(result))
        return result;
    if (const HRESULT result = from.Get(PROPERTY(Reimbursable), reimbursable); Failed(result))
        return result;
    header.ReimbursableReason = Cut(reason, 41);
    // One field holds both: a reimbursable order without a reason keeps the yes-word itself.
    if (reimbursable == from.words.yes && header.ReimbursableReason.empty())
        header.ReimbursableReason = Cut(from.words.yes, 41);
    return S_OK;
}

// The due date is stored as "month day, year", and the time as "hour mark".

void FillDueDate(const JobHeader& header, const Exchange& to)
{
    const std::string_view date = platform::TrimRight(header.DateDue, " ");
    const std::size_t blank = date.find(' ');
    std::string_view month, day, year;
    if (blank != std::string_view::npos) {
        month = date.substr(0, blank);
        const std::string_view rest = date.substr(blank + 1);
        const std::size_t comma = rest.find(',');
        day = rest.substr(0, comma);
        if (comma != std::string_view::npos && comma + 2 <= rest.size())
            year = rest.substr(comma + 2);
    }
    to.Put(PROPERTY(JobDueMonth), std::string(month));
    to.Put(PROPERTY(JobDueDay), std::string(day));
    to.Put(PROPERTY(JobDueYear), std::string(year));

    const std::string_view time = header.TimeDue;
    const std::size_t split = time.find(' ');
    to.Put(PROPERTY(JobDueHour), std::string(time.substr(0, split)));
    to.Put(PROPERTY(JobDueAmPm),
           std::string(split == std::string_view::npos ? "" : time.substr(split + 1)));
}

HRESULT ReadDueDate(const Exchange& from, JobHeader& header)
{
    std::string month, day, year, hour, mark;
    for (auto [property, text] : {std::pair{PROPERTY(JobDueMonth), &month},
                                  {PROPERTY(JobDueDay), &day},
                                  {PROPERTY(JobDueYear), &year},
                                  {PROPERTY(JobDueHour), &hour},
                                  {PROPERTY(JobDueAmPm), &mark}}) {
        if (const HRESULT result = from.Get(property, *text); Failed(result))
            return result;
    }
    // An order without a due date keeps none, rather than the bare separators.
    const bool noDate = month.empty() && day.empty() && year.empty();
    header.DateDue = noDate ? std::string() : Cut(month + " " + day + ", " + year, 20);
    header.TimeDue = hour.empty() && mark.empty() ? std::string() : Cut(hour + " " + mark, 20);
    return S_OK;
}

void FillSetCount(const JobHeader& header, const Exchange& to)
{
    to.Put(PROPERTY(SetCount), (header.UseCopies ? msg::UseSetInfo : msg::UseSetsBelow)().text);
}

HRESULT ReadSetCount(const Exchange& from, JobHeader& header)
{
    std::string text;
    const HRESULT result = from.Get(PROPERTY(SetCount), text);
    if (!Failed(result))
        header.UseCopies = platform::EqualsNoCase(text, msg::UseSetInfo().text);
    return result;
}

void FillFirstSetMedia(const JobHeader& header, const Exchange& to)
{
    to.Put(PROPERTY(FirstSetMedia), Cut(header.FirstSetMedia(), 39));
}

HRESULT ReadFirstSetMedia(const Exchange& from, JobHeader& header)
{
    std::string text;
    const HRESULT result = from.Get(PROPERTY(FirstSetMedia), text);
    if (!Failed(result)) {
        header.SetFirstSetMedia(Cut(text, 39));
        header.FirstMedia = records::Media::ByName;
    }
    return result;
}

void FillAdditionalSetMedia(const JobHeader& header, const Exchange& to)
{
    to.Put(PROPERTY(AdditionalSetMedia), Cut(header.AdditionalSetMedia(), 39));
}

HRESULT ReadAdditionalSetMedia(const Exchange& from, JobHeader& header)
{
    std::string text;
    const HRESULT result = from.Get(PROPERTY(AdditionalSetMedia), text);
    if (!Failed(result))
        header.SetAdditionalSetMedia(Cut(text, 39));
    return result;
}

void FillAdditionalSetCount(const JobHeader& header, const Exchange& to)
{
    to.Put(PROPERTY(AdditionalSetCount), std::to_string(header.AdditionalSetCount));
}

HRESULT ReadAdditionalSetCount(const Exchange& from, JobHeader& header)
{
    std::string text;
    const HRESULT result = from.Get(PROPERTY(AdditionalSetCount), text);
    if (!Failed(result))
        header.AdditionalSetCount = LeadingNumber(text);
    return result;
}

constexpr std::string_view PcFormat = "PC";

void FillMediaFormat(const JobHeader& header, const Exchange& to)
{
    to.Put(PROPERTY(MediaFormat), std::string(header.MediaFormat ? PcFormat : "Macintosh"));
}

HRESULT ReadMediaFormat(const Exchange& from, JobHeader& header)
{
    std::string text;
    const HRESULT result = from.Get(PROPERTY(MediaFormat), text);
    if (!Failed(result))
        header.MediaFormat = platform::EqualsNoCase(text, PcFormat);
    return result;
}

void FillHasBeenEdited(const JobHeader& header, const Exchange& to)
{
    to.Put(PROPERTY(HasBeenEdited), std::string(header.HasBeenEdited ? "TRUE" : "FALSE"));
}

HRESULT ReadHasBeenEdited(const Exchange& from, JobHeader& header)
{
    std::string text;
    const HRESULT result = from.Get(PROPERTY(HasBeenEdited), text);
    if (!Failed(result))
        header.HasBeenEdited = text == "TRUE";
    return result;
}

void FillVersion(const JobHeader& header, const Exchange& to)
{
    to.Put(PROPERTY(Version), static_cast<std::uint8_t>(header.Version));
}

HRESULT ReadVersion(const Exchange& from, JobHeader& header)
{
    Variant value;
    if (const HRESULT result = (from.jobInfo.*PROPERTY(Version).get)(&value); Failed(result))
        return result;
    std::uint32_t version = 0;
    if (const auto* byte = value.GetIf<std::uint8_t>())
        version = *byte;
    else if (const HRESULT result = value.ConvertTo(version); Failed(result))
        return result;
    header.Version = static_cast<std::uint8_t>(version);
    return S_OK;
}

// The property of each plain row, as a function that a template can name.
#define OF(Name) +[]() { return PROPERTY(Name); }

constexpr auto Delivery = &JobHeader::DeliveryAddress;
constexpr auto Split = &JobHeader::SplitAddress;
constexpr auto Billing = &JobHeader::BillingAddress;
using A = PostalAddress;

/// Every field of the order, in the order in which they go out; Version last.
const FieldRow Rows[] = {
    Text<&JobHeader::Company, 80, OF(Company)>(),
    Text<&JobHeader::Contact, 80, OF(Contact)>(),
    Text<&JobHeader::EmailAddress, 79, OF(EmailAddress)>(),
    Text<&JobHeader::PhoneNumber1, 20, OF(PhoneNumber1)>(),
    Text<&JobHeader::PhoneNumber2, 20, OF(PhoneNumber2)>(),
    Text<&JobHeader::FaxNumber, 20, OF(FaxNumber)>(),
    Text<&JobHeader::AccountNumber, 40, OF(AccountNumber)>(),
    Text<&JobHeader::Project, 80, OF(Project)>(),
    Text<&JobHeader::PONumber, 80, OF(PONumber)>(),
    Text<&JobHeader::DeliveryMethod, 40, OF(DeliveryMethod)>(),
    {false, &FillReimbursable, &ReadReimbursable},
    {false, &FillDueDate, &ReadDueDate},
    {false, &FillSetCount, &ReadSetCount},
    {false, &FillFirstSetMedia, &ReadFirstSetMedia},
    {false, &FillAdditionalSetMedia, &ReadAdditionalSetMedia},
    Text<&JobHeader::FirstSetEdging, 41, OF(FirstSetEdging)>(),
    Text<&JobHeader::AdditionalSetEdging, 41, OF(AdditionalSetEdging)>(),
    {false, &FillAdditionalSetCount, &ReadAdditionalSetCount},
    YesNo<&JobHeader::ArchiveJob, OF(ArchiveJob)>(),
    Text<&JobHeader::AdditionalInstructions, 1024, OF(AdditionalInstructions)>(),
    {false, &FillMediaFormat, &ReadMediaFormat},
    YesNo<&JobHeader::DryMountJob, OF(DryMountJob)>(),
    Text<&JobHeader::DryMountSpecs, 80, OF(DryMountSpecs)>(),
    Text<&JobHeader::DryMountTrim, 80, OF(DryMountTrim)>(),
    Text<&JobHeader::DryMountEdging, 40, OF(DryMountEdging)>(),
    YesNo<&JobHeader::LaminateJob, OF(LaminateJob)>(),
    YesNo<&JobHeader::LaminateBothSides, OF(LaminateBothSides)>(),
    Text<&JobHeader::LaminateSpecs, 80, OF(LaminateSpecs)>(),
    Text<&JobHeader::FinishingInstructions, 1024, OF(FinishingInstructions)>(),
    EmailNotice<records::EmailNotices::Received, OF(AutoEmailReceived)>(),
    EmailNotice<records::EmailNotices::Printed, OF(AutoEmailPrinted)>(),
    EmailNotice<records::EmailNotices::Error, OF(AutoEmailError)>(),
    Text<&JobHeader::ContactInformation, 1024, OF(ContactInformation)>(),
    {false, &FillHasBeenEdited, &ReadHasBeenEdited},
    MergedAddress<&JobHeader::BillingAddressMerged, OF(BillingAddressMerged)>(),
    MergedAddress<&JobHeader::SplitAddressMerged, OF(SplitAddressMerged)>(),
    MergedAddress<&JobHeader::DeliveryAddressMerged, OF(DeliveryAddressMerged)>(),

    AddressText<Delivery, &A::Line1, 41, OF(DeliveryAddress1)>(),
    AddressText<Delivery, &A::Line2, 41, OF(DeliveryAddress2)>(),
    AddressText<Delivery, &A::Line3, 41, OF(DeliveryAddress3)>(),
    AddressText<Delivery, &A::City, 41, OF(DeliveryCity)>(),
    AddressText<Delivery, &A::State, 41, OF(DeliveryState)>(),
    AddressText<Delivery, &A::Country, 41, OF(DeliveryCountry)>(),
    AddressText<Delivery, &A::PostalCode, 10, OF(DeliveryPostalCode)>(),
    AddressText<Split, &A::Line1, 41, OF(SplitAddress1)>(),
    AddressText<Split, &A::Line2, 41, OF(SplitAddress2)>(),
    AddressText<Split, &A::Line3, 41, OF(SplitAddress3)>(),
    AddressText<Split, &A::City, 41, OF(SplitCity)>(),
    AddressText<Split, &A::State, 41, OF(SplitState)>(),
    AddressText<Split, &A::Country, 41, OF(SplitCountry)>(),
    AddressText<Split, &A::PostalCode, 10, OF(SplitPostalCode)>(),
    AddressText<Billing, &A::Line1, 41, OF(BillingAddress1)>(),
    AddressText<Billing, &A::Line2, 41, OF(BillingAddress2)>(),
    AddressText<Billing, &A::Line3, 41, OF(BillingAddress3)>(),
    AddressText<Billing, &A::City, 41, OF(BillingCity)>(),
    AddressText<Billing, &A::State, 41, OF(BillingState)>(),
    AddressText<Billing, &A::Country, 41, OF(BillingCountry)>(),
    AddressText<Billing, &A::PostalCode, 10, OF(BillingPostalCode)>(),
};

constexpr FieldRow VersionRow{false, &FillVersion, &ReadVersion};

/// The properties that have a field on the order form, and so a default. The merged addresses
/// have none: the library composes them.
const Property DefaultedProperties[] = {
    PROPERTY(Company),
    PROPERTY(Contact),
    PROPERTY(EmailAddress),
    PROPERTY(PhoneNumber1),
    PROPERTY(PhoneNumber2),
    PROPERTY(FaxNumber),
    PROPERTY(AccountNumber),
    PROPERTY(Project),
    PROPERTY(PONumber),
    PROPERTY(DeliveryMethod),
    PROPERTY(Reimbursable),
    PROPERTY(ReimbursableReason),
    PROPERTY(JobDueMonth),
    PROPERTY(JobDueDay),
    PROPERTY(JobDueYear),
    PROPERTY(JobDueHour),
    PROPERTY(JobDueAmPm),
    PROPERTY(SetCount),
    PROPERTY(FirstSetMedia),
    PROPERTY(FirstSetEdging),
    PROPERTY(AdditionalSetMedia),
    PROPERTY(AdditionalSetEdging),
    PROPERTY(AdditionalSetCount),
    PROPERTY(ArchiveJob),
    PROPERTY(AdditionalInstructions),
    PROPERTY(MediaFormat),
    PROPERTY(DryMountJob),
    PROPERTY(DryMountSpecs),
    PROPERTY(DryMountTrim),
    PROPERTY(DryMountEdging),
    PROPERTY(LaminateJob),
    PROPERTY(LaminateBothSides),
    PROPERTY(LaminateSpecs),
    PROPERTY(FinishingInstructions),
    PROPERTY(AutoEmailReceived),
    PROPERTY(AutoEmailPrinted),
    PROPERTY(AutoEmailError),
    PROPERTY(ContactInformation),
    PROPERTY(DeliveryAddress1),
    PROPERTY(DeliveryAddress2),
    PROPERTY(DeliveryAddress3),
    PROPERTY(DeliveryCity),
    PROPERTY(DeliveryState),
    PROPERTY(DeliveryCountry),
    PROPERTY(DeliveryPostalCode),
    PROPERTY(SplitAddress1),
    PROPERTY(SplitAddress2),
    PROPERTY(SplitAddress3),
    PROPERTY(SplitCity),
    PROPERTY(SplitState),
    PROPERTY(SplitCountry),
    PROPERTY(SplitPostalCode),
    PROPERTY(BillingAddress1),
    PROPERTY(BillingAddress2),
    PROPERTY(BillingAddress3),
    PROPERTY(BillingCity),
    PROPERTY(BillingState),
    PROPERTY(BillingCountry),
    PROPERTY(BillingPostalCode),
};

#undef OF
#undef PROPERTY

} // namespace

YesNoWords LoadYesNoWords()
{
    return {msg::ChoiceYes().text, msg::ChoiceNo().text};
}

void FillJobInfoObject(const JobHeader& header, IKzwVuJobInfo& jobInfo)
{
    const YesNoWords words = LoadYesNoWords();
    const Exchange to{words, jobInfo};
    for (const FieldRow& row : Rows) {
        if (!row.separateAddress || header.Version != 0)
            row.fill(header, to);
    }
    VersionRow.fill(header, to);
}

HRESULT TakeJobDefaults(IKzwVuJobInfo& defaults, IKzwVuJobInfo& order)
{
    platform::Ptr<IKzwVuJobInfo> blank;
    if (const HRESULT made = platform::CreateInstance(orderforms::CLSID_KzwVuJobInfo, blank);
        Failed(made))
        return made;
    const YesNoWords words = LoadYesNoWords();
    for (const Property property : DefaultedProperties) {
        std::string value, newOrder;
        if (const HRESULT result = Exchange{words, defaults}.Get(property, value); Failed(result))
            return result;
        if (const HRESULT result = Exchange{words, *blank}.Get(property, newOrder); Failed(result))
            return result;
        if (!value.empty() && value != newOrder)
            Exchange{words, order}.Put(property, Variant(value));
    }
    return S_OK;
}

HRESULT ReadJobInfoObject(IKzwVuJobInfo& jobInfo, JobHeader& header)
{
    const YesNoWords words = LoadYesNoWords();
    const Exchange from{words, jobInfo};
    // The header's other fields (its status values, the last print time, the container, the bytes
    // that only other programs read) are the job's, not the order's: they stay.
    JobHeader read = header;
    if (const HRESULT result = VersionRow.read(from, read); Failed(result))
        return result;
    for (const FieldRow& row : Rows) {
        if (row.separateAddress && read.Version == 0)
            continue;
        if (const HRESULT result = row.read(from, read); Failed(result))
            return result;
    }
    read.EdgingMark = JobHeader::EdgingByName;
    header = std::move(read);
    return S_OK;
}

} // namespace shopfloor::workorders
