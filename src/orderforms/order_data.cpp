#include "orderforms/order_data.h"

#include "orderforms/context.h"
#include "orderforms/data_file.h"
#include "orderforms/debug_log.h"
#include "orderforms/escapes.h"
#include "orderforms/form_model.h"
#include "orderforms/variant_objects.h"
#include "platform/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace orderforms {
namespace {

using F = JobField;

struct PostedField {
    JobField field;
    std::string_view formField;
};

// The order-form field whose posted value ("NAME_VAL") a property takes.
// clang-format off
constexpr PostedField PostedFields[] = {
    {F::Company, "COMPANY"}, {F::Contact, "CONTACT"}, {F::EmailAddress, "EMAIL_ADD"},
    {F::PhoneNumber1, "PHN_NUM1"}, {F::PhoneNumber2, "PHN_NUM2"}, {F::FaxNumber, "FAX_NUM"},
    {F::AccountNumber, "ACCT_NUM"}, {F::Project, "PROJ"}, {F::PONumber, "PO_NUM"},
    {F::DeliveryMethod, "DEL_METHOD"}, {F::Reimbursable, "REIMBURSABLE"},
    {F::SetCount, "SET_CNT"}, {F::FirstSetMedia, "FST_SET_MED"},
    {F::FirstSetEdging, "FST_SET_EDG"}, {F::AdditionalSetMedia, "ADD_SET_MED"},
    {F::AdditionalSetEdging, "ADD_SET_EDG"}, {F::AdditionalSetCount, "ADD_SET_CNT"},
    {F::ArchiveJob, "ARCHIVE"}, {F::AdditionalInstructions, "JOB_ADD_INST"},
    {F::MediaFormat, "ELEC_MED_FMT"}, {F::DryMountJob, "DRYMNT_JOB"},
    {F::DryMountSpecs, "DRYMNT_SPECS"}, {F::DryMountTrim, "DRYMNT_TRIM"},
    {F::DryMountEdging, "DRYMNT_EDG"}, {F::LaminateJob, "LAM_JOB"},
    {F::LaminateBothSides, "LAM_BOTH"}, {F::LaminateSpecs, "LAM_SPECS"},
    {F::FinishingInstructions, "ADD_FIN_INST"}, {F::AutoEmailReceived, "EMAIL_QUEUED"},
    {F::AutoEmailPrinted, "EMAIL_PRINTED"}, {F::AutoEmailError, "EMAIL_ERROR"},
    {F::DeliveryAddress1, "DEL_ADD_1"}, {F::DeliveryAddress2, "DEL_ADD_2"},
    {F::DeliveryAddress3, "DEL_ADD_3"}, {F::DeliveryCity, "DEL_ADD_CITY"},
    {F::DeliveryState, "DEL_ADD_STATE"}, {F::DeliveryCountry, "DEL_ADD_COUNTRY"},
    {F::DeliveryPostalCode, "DEL_ADD_PCODE"}, {F::SplitAddress1, "SPLIT_ADD_1"},
    {F::SplitAddress2, "SPLIT_ADD_2"}, {F::SplitAddress3, "SPLIT_ADD_3"},
    {F::SplitCity, "SPLIT_ADD_CITY"}, {F::SplitState, "SPLIT_ADD_STATE"},
    {F::SplitCountry, "SPLIT_ADD_COUNTRY"}, {F::SplitPostalCode, "SPLIT_ADD_PCODE"},
    {F::BillingAddress1, "BILL_ADD_1"}, {F::BillingAddress2, "BILL_ADD_2"},
    {F::BillingAddress3, "BILL_ADD_3"}, {F::BillingCity, "BILL_ADD_CITY"},
    {F::BillingState, "BILL_ADD_STATE"}, {F::BillingCountry, "BILL_ADD_COUNTRY"},
    {F::BillingPostalCode, "BILL_ADD_PCODE"}, {F::JobDueMonth, "DUE_MONTH"},
    {F::JobDueDay, "DUE_DAY"}, {F::JobDueYear, "DUE_YEAR"}, {F::JobDueHour, "DUE_HOUR"},
    {F::JobDueAmPm, "DUE_AMPM"}, {F::ContactInformation, "ADD_CON_INFO"},
    {F::ReimbursableReason, "REIMBURSABLE_REASON"}};
// clang-format on

struct Address {
    JobField first; ///< Address1; Address2, Address3, City, State, Country, PostalCode follow.
    JobField merged;
};
constexpr Address Addresses[] = {{F::DeliveryAddress1, F::DeliveryAddressMerged},
                                 {F::SplitAddress1, F::SplitAddressMerged},
                                 {F::BillingAddress1, F::BillingAddressMerged}};

constexpr JobField Next(JobField field, int steps)
{
    return static_cast<JobField>(static_cast<int>(field) + steps);
}

// The seven fields of an address in the order of the data file.
constexpr std::array<int, 7> AddressLines = {0, 1, 2, 3, 4, 5, 6};
constexpr int City = 3, State = 4, Country = 5, PostalCode = 6;

// The full form's order data, as the order form's value list expects it.
// clang-format off
constexpr JobField FullOrderItems[] = {
    F::Company, F::Contact, F::EmailAddress, F::PhoneNumber1, F::PhoneNumber2, F::FaxNumber,
    F::AccountNumber, F::ContactInformation};
constexpr JobField FullOrderItemsAfterAddresses[] = {
    F::Project, F::PONumber, F::DeliveryMethod, F::Reimbursable, F::ReimbursableReason,
    F::JobDueMonth, F::JobDueDay, F::JobDueYear, F::JobDueHour, F::JobDueAmPm, F::SetCount,
    F::FirstSetMedia, F::FirstSetEdging, F::AdditionalSetMedia, F::AdditionalSetEdging,
    F::AdditionalSetCount, F::ArchiveJob, F::AdditionalInstructions, F::MediaFormat,
    F::DryMountJob, F::DryMountSpecs, F::DryMountTrim, F::DryMountEdging, F::LaminateJob,
    F::LaminateBothSides, F::LaminateSpecs, F::FinishingInstructions, F::AutoEmailReceived,
    F::AutoEmailPrinted, F::AutoEmailError};
// clang-format on

constexpr std::size_t AddressFieldLength = 41;
constexpr std::size_t PostalCodeLength = 10;

std::string DrawingText(IKzwVuDrawingInfo& drawing, HRESULT (IKzwVuDrawingInfo::*get)(Variant*))
{
    Variant value;
    if (platform::Failed((drawing.*get)(&value)))
        return {};
    return TextOf(value);
}

} // namespace

std::optional<JobField> JobFieldOfPostedName(std::string_view name)
{
    if (!name.ends_with("_VAL"))
        return std::nullopt;
    name.remove_suffix(4);
    for (const PostedField& posted : PostedFields) {
        if (posted.formField == name)
            return posted.field;
    }
    return std::nullopt;
}

HRESULT KzwVuJobInfo::get_Version(Variant* value)
{
    if (!value)
        return platform::E_POINTER;
    *value = version_;
    return platform::S_OK;
}

HRESULT KzwVuJobInfo::put_Version(const Variant& value)
{
    std::int32_t number = 0;
    if (platform::Succeeded(value.ConvertTo(number)))
        version_ = static_cast<std::uint8_t>(number & 0xFF);
    else if (const auto* unsignedNumber = value.GetIf<std::uint32_t>())
        version_ = static_cast<std::uint8_t>(*unsignedNumber & 0xFF);
    return platform::S_OK;
}

HRESULT KzwVuJobInfo::Clear()
{
    for (std::size_t i = 0; i < texts_.Count; ++i) {
        const auto field = static_cast<JobField>(i);
        if (field != F::ContactInformation && field != F::JobDestination)
            At(field).clear();
    }
    At(F::SetCount) = UseSetInfo;
    At(F::MediaFormat) = "PC";
    for (const JobField choice :
         {F::ArchiveJob, F::DryMountJob, F::LaminateJob, F::LaminateBothSides, F::AutoEmailReceived,
          F::AutoEmailPrinted, F::AutoEmailError})
        At(choice) = "No";
    version_ = 1;
    return platform::S_OK;
}

HRESULT KzwVuJobInfo::MergeAddressFields()
{
    if (version_ != 1)
        return platform::S_OK;
    for (const Address& address : Addresses) {
        const auto line = [&](int offset) -> const std::string& {
            return Text(Next(address.first, offset));
        };
        // An address without any line has no text: its separators alone would show as ",".
        if (std::ranges::all_of(AddressLines, [&](int offset) { return line(offset).empty(); })) {
            At(address.merged).clear();
            continue;
        }
        At(address.merged) = fmt::format("{}\n{} {}\n{}, {} {} {}", line(0), line(1), line(2),
                                         line(City), line(State), line(PostalCode), line(Country));
    }
    return platform::S_OK;
}

// With Version 0 the merged text counts: it is cut into pieces of 41 characters for Address1 to
// Country, and 10 for the postal code. The fields that the text does not reach are emptied, so
// that no line of an earlier order stays.
void KzwVuJobInfo::SplitMergedAddresses()
{
    constexpr int piecesBeforePostalCode = 6; // Address1, 2, 3, City, State, Country
    constexpr std::array<int, piecesBeforePostalCode> order = {0, 1, 2, City, State, Country};
    for (const Address& address : Addresses) {
        std::string text = platform::ReplaceAll(Text(address.merged), "\r\n", " ");
        text = platform::ReplaceAll(text, "\n", " ");
        for (const int line : AddressLines)
            At(Next(address.first, line)).clear();
        const std::size_t length = platform::ToCodePoints(text).size();
        for (int piece = 0; piece < piecesBeforePostalCode; ++piece) {
            const std::size_t start = piece * AddressFieldLength;
            if (start > 0 && length <= start)
                break;
            At(Next(address.first, order[piece])) =
                platform::Characters(text, start, AddressFieldLength);
        }
        const std::size_t postalStart = piecesBeforePostalCode * AddressFieldLength;
        if (length > postalStart)
            At(Next(address.first, PostalCode)) =
                platform::Characters(text, postalStart, PostalCodeLength);
    }
}

std::string KzwVuJobInfo::OrderDataText(bool shortForm)
{
    if (version_ == 0)
        SplitMergedAddresses();
    ItemList items;
    if (shortForm) {
        for (const JobField field : {F::Contact, F::Project, F::PONumber})
            items.Add(Text(field), LineFeeds::Blank);
        items.Add(Text(F::Reimbursable), LineFeeds::Escape);
        items.Add(Text(F::ReimbursableReason), LineFeeds::Escape);
        items.Add(Text(F::AdditionalInstructions), LineFeeds::Blank);
    } else {
        for (const JobField field : FullOrderItems)
            items.Add(Text(field), LineFeeds::Escape);
        for (const Address& address : Addresses) {
            for (const int line : AddressLines)
                items.Add(Text(Next(address.first, line)), LineFeeds::Escape);
        }
        for (const JobField field : FullOrderItemsAfterAddresses)
            items.Add(Text(field), LineFeeds::Escape);
    }
    DataFileWriter file;
    file.Block("WORK_ORDER_DATA", items.Text());
    file.Block("JOB_DESTINATION", HtmlEscape(Text(F::JobDestination)));
    file.Block("HAS_BEEN_EDITED", Text(F::HasBeenEdited) == "TRUE" ? "true" : "false");
    return platform::ToWindows1252(file.Text());
}

HRESULT KzwVuJobInfo::WriteDatFile(const Variant& fileName, const Variant& drawings)
{
    std::string path;
    if (const HRESULT result = fileName.ConvertTo(path); platform::Failed(result))
        return ORDERFORMS_TRACE(result);
    storedDrawings_ = drawings;
    if (const HRESULT result = WriteStringResult(path, OrderDataText(ShortFormInUse()));
        platform::Failed(result))
        return ORDERFORMS_TRACE(result);
    return platform::S_OK;
}

HRESULT KzwVuJobInfo::ReceiptDataText(const Variant& drawings, bool autoPrint, bool shortForm,
                                      std::string& text)
{
    const Variant* chosen = &drawings;
    if (const auto* name = drawings.GetIf<std::string>())
        chosen = platform::EqualsNoCase(*name, "USE_LAST") ? nullptr : &storedDrawings_;
    const Variant::Array* array = chosen ? chosen->GetIf<Variant::Array>() : nullptr;

    struct List {
        std::string_view block;
        HRESULT (IKzwVuDrawingInfo::*get)(Variant*);
        ItemList items;
    };
    std::array<List, 8> lists = {{{"DRAWING_LIST", &IKzwVuDrawingInfo::get_FileName, {}},
                                  {"COPIES_LIST", &IKzwVuDrawingInfo::get_Copies, {}},
                                  {"DRAWING_SIZE_LIST", &IKzwVuDrawingInfo::get_DrawingSize, {}},
                                  {"ZOOM_LIST", &IKzwVuDrawingInfo::get_Zoom, {}},
                                  {"PAPER_SIZE_LIST", &IKzwVuDrawingInfo::get_PaperSize, {}},
                                  {"MED_LIST", &IKzwVuDrawingInfo::get_Media, {}},
                                  {"FOLD_LIST", &IKzwVuDrawingInfo::get_Fold, {}},
                                  {"COLOR_LIST", &IKzwVuDrawingInfo::get_Color, {}}}};
    struct Summary {
        HRESULT (IKzwVuDrawingInfo::*get)(Variant*);
        JobField field;
        std::optional<std::string> common;
    };
    std::array<Summary, 3> summaries = {{{&IKzwVuDrawingInfo::get_Zoom, F::OutputPercent, {}},
                                         {&IKzwVuDrawingInfo::get_SizeString, F::SheetSize, {}},
                                         {&IKzwVuDrawingInfo::get_Media, F::SheetMedia, {}}}};
    constexpr std::string_view various = "Various";
    std::size_t count = 0;
    if (array) {
        for (const Variant& element : *array) {
            const auto drawing = ObjectOf<IKzwVuDrawingInfo>(element);
            if (!drawing)
                return ORDERFORMS_TRACE(platform::E_NOINTERFACE);
            for (List& list : lists) {
                // Raw line ends are written as \r and \n by the escape itself.
                list.items.AddRaw("'" + ScriptEscape(DrawingText(*drawing, list.get)) + "'");
            }
            for (Summary& summary : summaries) {
                if (summary.common == various)
                    continue;
                std::string value = DrawingText(*drawing, summary.get);
                if (!summary.common)
                    summary.common = std::move(value);
                else if (*summary.common != value)
                    summary.common = std::string(various);
            }
            ++count;
        }
    }
    for (const Summary& summary : summaries)
        At(summary.field) = summary.common.value_or("");
    At(F::Originals) = std::to_string(count);

    DataFileWriter file;
    for (const List& list : lists)
        file.Block(list.block, list.items.Text());
    if (const HRESULT result = MergeAddressFields(); platform::Failed(result))
        return ORDERFORMS_TRACE(result);

    ItemList items;
    const auto add = [&](JobField field) { items.Add(Text(field), LineFeeds::Blank); };
    const auto addReimbursement = [&] {
        add(Text(F::Reimbursable).empty() ? F::Reimbursable : F::ReimbursableReason);
    };
    if (shortForm) {
        add(F::Contact);
        add(F::Project);
        add(F::PONumber);
        addReimbursement();
        add(F::AdditionalInstructions);
    } else {
        for (const JobField field :
             {F::Company, F::Contact, F::AccountNumber, F::EmailAddress, F::PhoneNumber1,
              F::PhoneNumber2, F::FaxNumber, F::BillingAddressMerged, F::ContactInformation,
              F::DeliveryAddressMerged, F::SplitAddressMerged, F::Project, F::PONumber,
              F::DeliveryMethod})
            add(field);
        addReimbursement();
        const std::string due =
            fmt::format("{}-{}-{} {}{}", Text(F::JobDueDay), Text(F::JobDueMonth),
                        Text(F::JobDueYear), Text(F::JobDueHour), Text(F::JobDueAmPm));
        items.AddRaw("\"" + ScriptEscape(due) + "\"");
        for (const JobField field : {F::ArchiveJob,
                                     F::AdditionalInstructions,
                                     F::Originals,
                                     F::OutputPercent,
                                     F::SheetSize,
                                     F::SheetMedia,
                                     F::SetCount,
                                     F::AdditionalSetCount,
                                     F::FirstSetMedia,
                                     F::AdditionalSetMedia,
                                     F::FirstSetEdging,
                                     F::AdditionalSetEdging,
                                     F::FinishingInstructions,
                                     F::DryMountJob,
                                     F::LaminateJob,
                                     F::DryMountSpecs,
                                     F::LaminateSpecs,
                                     F::DryMountTrim,
                                     F::LaminateBothSides,
                                     F::DryMountEdging,
                                     F::MediaFormat})
            add(field);
    }
    file.Block("WORK_ORDER_DATA", items.Text());
    file.Block("JOB_DESTINATION", ScriptEscape(Text(F::JobDestination)));
    file.Block("AUTO_PRINT", autoPrint ? "true" : "false");
    text = platform::ToWindows1252(file.Text());
    return platform::S_OK;
}

HRESULT KzwVuJobInfo::WriteReceiptDatFile(const Variant& fileName, const Variant& drawings,
                                          const Variant& autoPrint)
{
    std::string path;
    if (const HRESULT result = fileName.ConvertTo(path); platform::Failed(result))
        return ORDERFORMS_TRACE(result);
    const auto* flag = autoPrint.GetIf<bool>();
    std::string text;
    if (const HRESULT result = ReceiptDataText(drawings, flag && *flag, ShortFormInUse(), text);
        platform::Failed(result))
        return result;
    return WriteStringResult(path, text);
}

} // namespace orderforms

namespace orderforms {

HRESULT FieldValueToJobInfo(const std::string& name, const std::string& value,
                            IKzwVuJobInfo& jobInfo)
{
    using Put = HRESULT (IKzwVuJobInfo::*)(const Variant&);
#define ORDERFORMS_PUT(Name) &IKzwVuJobInfo::put_##Name
    static constexpr std::array<Put, static_cast<std::size_t>(JobField::Count)> puts = {
        // clang-format off
        ORDERFORMS_PUT(Company), ORDERFORMS_PUT(Contact), ORDERFORMS_PUT(EmailAddress),
        ORDERFORMS_PUT(PhoneNumber1), ORDERFORMS_PUT(PhoneNumber2), ORDERFORMS_PUT(FaxNumber),
        ORDERFORMS_PUT(AccountNumber), ORDERFORMS_PUT(Project), ORDERFORMS_PUT(PONumber),
        ORDERFORMS_PUT(DeliveryMethod), ORDERFORMS_PUT(Reimbursable), ORDERFORMS_PUT(SetCount),
        ORDERFORMS_PUT(FirstSetMedia), ORDERFORMS_PUT(FirstSetEdging),
        ORDERFORMS_PUT(AdditionalSetMedia), ORDERFORMS_PUT(AdditionalSetEdging),
        ORDERFORMS_PUT(AdditionalSetCount), ORDERFORMS_PUT(ArchiveJob),
        ORDERFORMS_PUT(AdditionalInstructions), ORDERFORMS_PUT(MediaFormat),
        ORDERFORMS_PUT(DryMountJob), ORDERFORMS_PUT(DryMountSpecs), ORDERFORMS_PUT(DryMountTrim),
        ORDERFORMS_PUT(DryMountEdging), ORDERFORMS_PUT(LaminateJob),
        ORDERFORMS_PUT(LaminateBothSides), ORDERFORMS_PUT(LaminateSpecs),
        ORDERFORMS_PUT(FinishingInstructions), ORDERFORMS_PUT(AutoEmailReceived),
        ORDERFORMS_PUT(AutoEmailPrinted), ORDERFORMS_PUT(AutoEmailError),
        ORDERFORMS_PUT(DeliveryAddress1), ORDERFORMS_PUT(DeliveryAddress2),
        ORDERFORMS_PUT(DeliveryAddress3), ORDERFORMS_PUT(DeliveryCity),
        ORDERFORMS_PUT(DeliveryState), ORDERFORMS_PUT(DeliveryCountry),
        ORDERFORMS_PUT(DeliveryPostalCode), ORDERFORMS_PUT(SplitAddress1),
        ORDERFORMS_PUT(SplitAddress2), ORDERFORMS_PUT(SplitAddress3), ORDERFORMS_PUT(SplitCity),
        ORDERFORMS_PUT(SplitState), ORDERFORMS_PUT(SplitCountry), ORDERFORMS_PUT(SplitPostalCode),
        ORDERFORMS_PUT(BillingAddress1), ORDERFORMS_PUT(BillingAddress2),
        ORDERFORMS_PUT(BillingAddress3), ORDERFORMS_PUT(BillingCity),
        ORDERFORMS_PUT(BillingState), ORDERFORMS_PUT(BillingCountry),
        ORDERFORMS_PUT(BillingPostalCode), ORDERFORMS_PUT(DeliveryAddressMerged),
        ORDERFORMS_PUT(SplitAddressMerged), ORDERFORMS_PUT(BillingAddressMerged),
        ORDERFORMS_PUT(JobDueMonth), ORDERFORMS_PUT(JobDueDay), ORDERFORMS_PUT(JobDueYear),
        ORDERFORMS_PUT(JobDueHour), ORDERFORMS_PUT(JobDueAmPm),
        ORDERFORMS_PUT(ContactInformation), ORDERFORMS_PUT(JobDestination),
        ORDERFORMS_PUT(Originals), ORDERFORMS_PUT(SheetSize), ORDERFORMS_PUT(SheetMedia),
        ORDERFORMS_PUT(OutputPercent), ORDERFORMS_PUT(HasBeenEdited),
        // clang-format on
        ORDERFORMS_PUT(ReimbursableReason)};
#undef ORDERFORMS_PUT
    const auto field = JobFieldOfPostedName(name);
    if (!field)
        return platform::S_OK;
    return (jobInfo.*puts[static_cast<std::size_t>(*field)])(Variant(value));
}

} // namespace orderforms
