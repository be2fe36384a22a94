// The interfaces of the work-order library, OrderForms. The main program creates the three classes
// by CLSID through platform::CreateInstance and calls them directly:
//
//     platform::Ptr<orderforms::IKzwVuWorkOrder> workOrder;
//     platform::CreateInstance(orderforms::CLSID_KzwVuWorkOrder, workOrder);
//     workOrder->put_WorkingDirectory(folder);
//     workOrder->put_ParentHWND(std::uint32_t(windowId));
//     workOrder->put_DataDirectory(platform::ProgramFolder());
//     workOrder->put_FM("FALSE");
//     workOrder->Validate();
//
// The pages are shown in Qt WebEngine under the scheme "yzo:", which Qt takes only before the
// application object exists: loading the library registers it, so load it (make an order object)
// before making the QApplication.
//
// Every member takes and gives platform::Variant values. An object answers the calls of the thread
// that made it (the interface thread); none of them blocks while a receipt prints.
#pragma once

#include "platform/object.h"
#include "platform/variant.h"

#include <string_view>

namespace orderforms {

using platform::HRESULT;
using platform::Variant;

inline constexpr auto CLSID_KzwVuWorkOrder =
    platform::Guid::Of("{E9938034-9EEE-11D4-B8D2-00B0D0235AEF}");
inline constexpr auto CLSID_KzwVuJobInfo =
    platform::Guid::Of("{521028F9-B97B-11D4-B8D7-00B0D0235AEF}");
inline constexpr auto CLSID_KzwVuDrawingInfo =
    platform::Guid::Of("{E8D97C0A-BFBB-11D4-B8D7-00B0D0235AEF}");
/// The handler of "yzo:" page addresses.
inline constexpr auto CLSID_YzoPlugProt =
    platform::Guid::Of("{A479F961-CC9E-11D0-A220-000000000000}");
inline constexpr auto LIBID_ORDERFORMSLib =
    platform::Guid::Of("{003CF1FD-D758-11D4-B8D9-00B0D0235AEF}");

inline constexpr std::string_view WorkOrderProgId = "OrderForms.WorkOrder.1";
inline constexpr std::string_view JobInfoProgId = "OrderForms.WorkOrderData.1";
inline constexpr std::string_view DrawingInfoProgId = "OrderForms.KzwVuDrawingInfo.1";
inline constexpr std::string_view ProtocolProgId = "Yzo.PluggableProtocol.1";

/// Results of the work-order methods beside the standard codes.
inline constexpr HRESULT E_PRINT_THREAD_NOT_STARTED = platform::MakeHResult(0x80040001);
inline constexpr HRESULT E_NO_DEFAULT_PRINTER = platform::MakeHResult(0x80040002);
inline constexpr HRESULT E_NEWER_FORM_FILE = platform::MakeHResult(0x80040003);

#define ORDERFORMS_PROPERTY(Name)                                                                  \
    virtual HRESULT get_##Name(Variant* value) = 0;                                                \
    virtual HRESULT put_##Name(const Variant& value) = 0;

/// One drawing of a job, for the receipt. Each property is a text, "" when new.
struct IKzwVuDrawingInfo : platform::IDispatch {
    static constexpr auto Iid = platform::Guid::Of("{E8D97C09-BFBB-11D4-B8D7-00B0D0235AEF}");
    using Base = platform::IDispatch;

    ORDERFORMS_PROPERTY(FileName)
    ORDERFORMS_PROPERTY(Copies)
    ORDERFORMS_PROPERTY(PaperSize)
    ORDERFORMS_PROPERTY(Media)
    ORDERFORMS_PROPERTY(Zoom)
    ORDERFORMS_PROPERTY(SizeString)
    ORDERFORMS_PROPERTY(DrawingSize)
    ORDERFORMS_PROPERTY(Fold)
    ORDERFORMS_PROPERTY(Color)
};

/// One customer order. A put takes any value that converts to text; a get gives a text, except
/// Version, which is one byte (1: the seven fields of each address count, 0: the merged text).
struct IKzwVuJobInfo : platform::IDispatch {
    static constexpr auto Iid = platform::Guid::Of("{521028F8-B97B-11D4-B8D7-00B0D0235AEF}");
    using Base = platform::IDispatch;

    ORDERFORMS_PROPERTY(Company)
    ORDERFORMS_PROPERTY(Contact)
    ORDERFORMS_PROPERTY(EmailAddress)
    ORDERFORMS_PROPERTY(PhoneNumber1)
    ORDERFORMS_PROPERTY(PhoneNumber2)
    ORDERFORMS_PROPERTY(FaxNumber)
    ORDERFORMS_PROPERTY(AccountNumber)
    ORDERFORMS_PROPERTY(Project)
    ORDERFORMS_PROPERTY(PONumber)
    ORDERFORMS_PROPERTY(DeliveryMethod)
    ORDERFORMS_PROPERTY(Reimbursable)
    ORDERFORMS_PROPERTY(SetCount)
    ORDERFORMS_PROPERTY(FirstSetMedia)
    ORDERFORMS_PROPERTY(FirstSetEdging)
    ORDERFORMS_PROPERTY(AdditionalSetMedia)
    ORDERFORMS_PROPERTY(AdditionalSetEdging)
    ORDERFORMS_PROPERTY(AdditionalSetCount)
    ORDERFORMS_PROPERTY(ArchiveJob)
    ORDERFORMS_PROPERTY(AdditionalInstructions)
    ORDERFORMS_PROPERTY(MediaFormat)
    ORDERFORMS_PROPERTY(DryMountJob)
    ORDERFORMS_PROPERTY(DryMountSpecs)
    ORDERFORMS_PROPERTY(DryMountTrim)
    ORDERFORMS_PROPERTY(DryMountEdging)
    ORDERFORMS_PROPERTY(LaminateJob)
    ORDERFORMS_PROPERTY(LaminateBothSides)
    ORDERFORMS_PROPERTY(LaminateSpecs)
    ORDERFORMS_PROPERTY(FinishingInstructions)
    ORDERFORMS_PROPERTY(AutoEmailReceived)
    ORDERFORMS_PROPERTY(AutoEmailPrinted)
    ORDERFORMS_PROPERTY(AutoEmailError)
    /// Writes the order data file from which the order-form page is filled, and keeps the
    /// drawings for a later WriteReceiptDatFile.
    virtual HRESULT WriteDatFile(const Variant& fileName, const Variant& drawings) = 0;
    ORDERFORMS_PROPERTY(DeliveryAddress1)
    ORDERFORMS_PROPERTY(DeliveryAddress2)
    ORDERFORMS_PROPERTY(DeliveryAddress3)
    ORDERFORMS_PROPERTY(DeliveryCity)
    ORDERFORMS_PROPERTY(DeliveryState)
    ORDERFORMS_PROPERTY(DeliveryCountry)
    ORDERFORMS_PROPERTY(DeliveryPostalCode)
    ORDERFORMS_PROPERTY(SplitAddress1)
    ORDERFORMS_PROPERTY(SplitAddress2)
    ORDERFORMS_PROPERTY(SplitAddress3)
    ORDERFORMS_PROPERTY(SplitCity)
    ORDERFORMS_PROPERTY(SplitState)
    ORDERFORMS_PROPERTY(SplitCountry)
    ORDERFORMS_PROPERTY(SplitPostalCode)
    ORDERFORMS_PROPERTY(BillingAddress1)
    ORDERFORMS_PROPERTY(BillingAddress2)
    ORDERFORMS_PROPERTY(BillingAddress3)
    ORDERFORMS_PROPERTY(BillingCity)
    ORDERFORMS_PROPERTY(BillingState)
    ORDERFORMS_PROPERTY(BillingCountry)
    ORDERFORMS_PROPERTY(BillingPostalCode)
    ORDERFORMS_PROPERTY(DeliveryAddressMerged)
    ORDERFORMS_PROPERTY(SplitAddressMerged)
    ORDERFORMS_PROPERTY(BillingAddressMerged)
    ORDERFORMS_PROPERTY(Version)
    ORDERFORMS_PROPERTY(JobDueMonth)
    ORDERFORMS_PROPERTY(JobDueDay)
    ORDERFORMS_PROPERTY(JobDueYear)
    ORDERFORMS_PROPERTY(JobDueHour)
    ORDERFORMS_PROPERTY(JobDueAmPm)
    ORDERFORMS_PROPERTY(ContactInformation)
    ORDERFORMS_PROPERTY(JobDestination)
    /// Writes the receipt data file. `drawings` is an array of drawing objects; `autoPrint` true
    /// makes the receipt print itself.
    virtual HRESULT WriteReceiptDatFile(const Variant& fileName, const Variant& drawings,
                                        const Variant& autoPrint) = 0;
    ORDERFORMS_PROPERTY(Originals)
    ORDERFORMS_PROPERTY(SheetSize)
    ORDERFORMS_PROPERTY(SheetMedia)
    ORDERFORMS_PROPERTY(OutputPercent)
    ORDERFORMS_PROPERTY(HasBeenEdited)
    /// Back to a new order; ContactInformation and JobDestination stay.
    virtual HRESULT Clear() = 0;
    ORDERFORMS_PROPERTY(ReimbursableReason)
    /// With Version 1, composes the three merged addresses from their fields.
    virtual HRESULT MergeAddressFields() = 0;
};

/// The order form of one working directory: shows it, its receipt and its two customizers in the
/// work-order dialog, writes and prints receipts. A job-information argument is a Variant holding
/// a KzwVuJobInfo (as dispatch or unknown); a drawing argument an array of KzwVuDrawingInfo, or
/// empty for none. Dialog methods give S_OK for OK, S_FALSE for Cancel, E_FAIL otherwise.
struct IKzwVuWorkOrder : platform::IDispatch {
    static constexpr auto Iid = platform::Guid::Of("{E9938033-9EEE-11D4-B8D2-00B0D0235AEF}");
    using Base = platform::IDispatch;

    ORDERFORMS_PROPERTY(WorkingDirectory)
    /// The owner window of the dialogs, a 32-bit window id: a put takes only an unsigned 32-bit
    /// value.
    ORDERFORMS_PROPERTY(ParentHWND)
    virtual HRESULT CustomizeOrderForm() = 0;
    virtual HRESULT CustomizeToDisk() = 0;
    virtual HRESULT ViewOrderReceipt(const Variant& jobInfo, const Variant& drawings) = 0;
    ORDERFORMS_PROPERTY(DataDirectory)
    /// Queues the receipt for printing on the default printer and returns at once.
    virtual HRESULT AutoPrintOrderReceipt(const Variant& jobInfo, const Variant& drawings) = 0;
    /// The page stores what the customer enters into the object that `jobInfo` holds.
    virtual HRESULT FillOutOrderForm(Variant* jobInfo, const Variant& drawings) = 0;
    virtual HRESULT WriteOrderReceiptToFile(const Variant& jobInfo, const Variant& drawings,
                                            const Variant& fileName) = 0;
    /// The title of field 0 to 72; E_INVALIDARG outside, E_UNEXPECTED before Validate.
    virtual HRESULT GetFieldName(const Variant& fieldId, Variant* fieldName) = 0;
    /// "TRUE" for the short form.
    ORDERFORMS_PROPERTY(FM)
    virtual HRESULT GetJobDefaults(Variant* jobInfo) = 0;
    /// Prepares the working directory: the form file, its pages and images.
    virtual HRESULT Validate() = 0;
};

#undef ORDERFORMS_PROPERTY

/// The library's one other export: prepares a working directory without the main program.
/// `shortForm` nonzero makes the short form.
using WorkOrderInitFunction = HRESULT(const char* workingDirectory, std::int32_t shortForm);
inline constexpr const char* WorkOrderInitName = "WorkOrderInit";

} // namespace orderforms
