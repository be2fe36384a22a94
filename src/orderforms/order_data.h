// The order data object (KzwVuJobInfo) and the drawing-information object (KzwVuDrawingInfo), and
// the two data files that the order writes for its pages.
#pragma once

#include "orderforms/interfaces.h"
#include "orderforms/variant_objects.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace orderforms {

/// The texts of an order, in the order of its interface.
// clang-format off
enum class JobField {
    Company, Contact, EmailAddress, PhoneNumber1, PhoneNumber2, FaxNumber, AccountNumber, Project,
    PONumber, DeliveryMethod, Reimbursable, SetCount, FirstSetMedia, FirstSetEdging,
    AdditionalSetMedia, AdditionalSetEdging, AdditionalSetCount, ArchiveJob,
    AdditionalInstructions, MediaFormat, DryMountJob, DryMountSpecs, DryMountTrim, DryMountEdging,
    LaminateJob, LaminateBothSides, LaminateSpecs, FinishingInstructions, AutoEmailReceived,
    AutoEmailPrinted, AutoEmailError, DeliveryAddress1, DeliveryAddress2, DeliveryAddress3,
    DeliveryCity, DeliveryState, DeliveryCountry, DeliveryPostalCode, SplitAddress1,
    SplitAddress2, SplitAddress3, SplitCity, SplitState, SplitCountry, SplitPostalCode,
    BillingAddress1, BillingAddress2, BillingAddress3, BillingCity, BillingState, BillingCountry,
    BillingPostalCode, DeliveryAddressMerged, SplitAddressMerged, BillingAddressMerged,
    JobDueMonth, JobDueDay, JobDueYear, JobDueHour, JobDueAmPm, ContactInformation,
    JobDestination, Originals, SheetSize, SheetMedia, OutputPercent, HasBeenEdited,
    // clang-format on
    ReimbursableReason,
    Count
};

/// The name under which the order form posts a field's value ("COMPANY_VAL"), or none.
std::optional<JobField> JobFieldOfPostedName(std::string_view name);

/// What the sample check-box value and the yes/no words are; from the language library.
inline constexpr std::string_view UseSetInfo = "Use Set Info";

// clang-format off
enum class DrawingField { FileName, Copies, PaperSize, Media, Zoom, SizeString, DrawingSize, Fold,
                          Color, Count };
// clang-format on

/// The text properties of an object, one for each value of `Field` up to its Count.
template <class Field>
class PropertyTexts {
public:
    static constexpr std::size_t Count = static_cast<std::size_t>(Field::Count);

    const std::string& operator[](Field field) const { return texts_[Index(field)]; }
    std::string& operator[](Field field) { return texts_[Index(field)]; }

    HRESULT Get(Field field, Variant* value) const
    {
        return GetTextProperty((*this)[field], value);
    }
    HRESULT Put(Field field, const Variant& value)
    {
        return PutTextProperty((*this)[field], value);
    }

private:
    static constexpr std::size_t Index(Field field) { return static_cast<std::size_t>(field); }

    std::array<std::string, Count> texts_;
};

#define ORDERFORMS_TEXT_PROPERTY(Name, Field)                                                      \
    HRESULT get_##Name(Variant* value) override                                                    \
    {                                                                                              \
        return texts_.Get(Field::Name, value);                                                     \
    }                                                                                              \
    HRESULT put_##Name(const Variant& value) override                                              \
    {                                                                                              \
        return texts_.Put(Field::Name, value);                                                     \
    }

class KzwVuDrawingInfo final : public platform::Object<IKzwVuDrawingInfo> {
public:
    using Field = DrawingField;
    ORDERFORMS_TEXT_PROPERTY(FileName, Field)
    ORDERFORMS_TEXT_PROPERTY(Copies, Field)
    ORDERFORMS_TEXT_PROPERTY(PaperSize, Field)
    ORDERFORMS_TEXT_PROPERTY(Media, Field)
    ORDERFORMS_TEXT_PROPERTY(Zoom, Field)
    ORDERFORMS_TEXT_PROPERTY(SizeString, Field)
    ORDERFORMS_TEXT_PROPERTY(DrawingSize, Field)
    ORDERFORMS_TEXT_PROPERTY(Fold, Field)
    ORDERFORMS_TEXT_PROPERTY(Color, Field)

    const std::string& Text(DrawingField field) const { return texts_[field]; }

private:
    PropertyTexts<DrawingField> texts_;
};

class KzwVuJobInfo final : public platform::Object<IKzwVuJobInfo> {
public:
    using Field = JobField;
    KzwVuJobInfo() { Clear(); }

    ORDERFORMS_TEXT_PROPERTY(Company, Field)
    ORDERFORMS_TEXT_PROPERTY(Contact, Field)
    ORDERFORMS_TEXT_PROPERTY(EmailAddress, Field)
    ORDERFORMS_TEXT_PROPERTY(PhoneNumber1, Field)
    ORDERFORMS_TEXT_PROPERTY(PhoneNumber2, Field)
    ORDERFORMS_TEXT_PROPERTY(FaxNumber, Field)
    ORDERFORMS_TEXT_PROPERTY(AccountNumber, Field)
    ORDERFORMS_TEXT_PROPERTY(Project, Field)
    ORDERFORMS_TEXT_PROPERTY(PONumber, Field)
    ORDERFORMS_TEXT_PROPERTY(DeliveryMethod, Field)
    ORDERFORMS_TEXT_PROPERTY(Reimbursable, Field)
    ORDERFORMS_TEXT_PROPERTY(SetCount, Field)
    ORDERFORMS_TEXT_PROPERTY(FirstSetMedia, Field)
    ORDERFORMS_TEXT_PROPERTY(FirstSetEdging, Field)
    ORDERFORMS_TEXT_PROPERTY(AdditionalSetMedia, Field)
    ORDERFORMS_TEXT_PROPERTY(AdditionalSetEdging, Field)
    ORDERFORMS_TEXT_PROPERTY(AdditionalSetCount, Field)
    ORDERFORMS_TEXT_PROPERTY(ArchiveJob, Field)
    ORDERFORMS_TEXT_PROPERTY(AdditionalInstructions, Field)
    ORDERFORMS_TEXT_PROPERTY(MediaFormat, Field)
    ORDERFORMS_TEXT_PROPERTY(DryMountJob, Field)
    ORDERFORMS_TEXT_PROPERTY(DryMountSpecs, Field)
    ORDERFORMS_TEXT_PROPERTY(DryMountTrim, Field)
    ORDERFORMS_TEXT_PROPERTY(DryMountEdging, Field)
    ORDERFORMS_TEXT_PROPERTY(LaminateJob, Field)
    ORDERFORMS_TEXT_PROPERTY(LaminateBothSides, Field)
    ORDERFORMS_TEXT_PROPERTY(LaminateSpecs, Field)
    ORDERFORMS_TEXT_PROPERTY(FinishingInstructions, Field)
    ORDERFORMS_TEXT_PROPERTY(AutoEmailReceived, Field)
    ORDERFORMS_TEXT_PROPERTY(AutoEmailPrinted, Field)
    ORDERFORMS_TEXT_PROPERTY(AutoEmailError, Field)
    HRESULT WriteDatFile(const Variant& fileName, const Variant& drawings) override;
    ORDERFORMS_TEXT_PROPERTY(DeliveryAddress1, Field)
    ORDERFORMS_TEXT_PROPERTY(DeliveryAddress2, Field)
    ORDERFORMS_TEXT_PROPERTY(DeliveryAddress3, Field)
    ORDERFORMS_TEXT_PROPERTY(DeliveryCity, Field)
    ORDERFORMS_TEXT_PROPERTY(DeliveryState, Field)
    ORDERFORMS_TEXT_PROPERTY(DeliveryCountry, Field)
    ORDERFORMS_TEXT_PROPERTY(DeliveryPostalCode, Field)
    ORDERFORMS_TEXT_PROPERTY(SplitAddress1, Field)
    ORDERFORMS_TEXT_PROPERTY(SplitAddress2, Field)
    ORDERFORMS_TEXT_PROPERTY(SplitAddress3, Field)
    ORDERFORMS_TEXT_PROPERTY(SplitCity, Field)
    ORDERFORMS_TEXT_PROPERTY(SplitState, Field)
    ORDERFORMS_TEXT_PROPERTY(SplitCountry, Field)
    ORDERFORMS_TEXT_PROPERTY(SplitPostalCode, Field)
    ORDERFORMS_TEXT_PROPERTY(BillingAddress1, Field)
    ORDERFORMS_TEXT_PROPERTY(BillingAddress2, Field)
    ORDERFORMS_TEXT_PROPERTY(BillingAddress3, Field)
    ORDERFORMS_TEXT_PROPERTY(BillingCity, Field)
    ORDERFORMS_TEXT_PROPERTY(BillingState, Field)
    ORDERFORMS_TEXT_PROPERTY(BillingCountry, Field)
    ORDERFORMS_TEXT_PROPERTY(BillingPostalCode, Field)
    ORDERFORMS_TEXT_PROPERTY(DeliveryAddressMerged, Field)
    ORDERFORMS_TEXT_PROPERTY(SplitAddressMerged, Field)
    ORDERFORMS_TEXT_PROPERTY(BillingAddressMerged, Field)
    HRESULT get_Version(Variant* value) override;
    HRESULT put_Version(const Variant& value) override;
    ORDERFORMS_TEXT_PROPERTY(JobDueMonth, Field)
    ORDERFORMS_TEXT_PROPERTY(JobDueDay, Field)
    ORDERFORMS_TEXT_PROPERTY(JobDueYear, Field)
    ORDERFORMS_TEXT_PROPERTY(JobDueHour, Field)
    ORDERFORMS_TEXT_PROPERTY(JobDueAmPm, Field)
    ORDERFORMS_TEXT_PROPERTY(ContactInformation, Field)
    ORDERFORMS_TEXT_PROPERTY(JobDestination, Field)
    HRESULT WriteReceiptDatFile(const Variant& fileName, const Variant& drawings,
                                const Variant& autoPrint) override;
    ORDERFORMS_TEXT_PROPERTY(Originals, Field)
    ORDERFORMS_TEXT_PROPERTY(SheetSize, Field)
    ORDERFORMS_TEXT_PROPERTY(SheetMedia, Field)
    ORDERFORMS_TEXT_PROPERTY(OutputPercent, Field)
    ORDERFORMS_TEXT_PROPERTY(HasBeenEdited, Field)
    HRESULT Clear() override;
    ORDERFORMS_TEXT_PROPERTY(ReimbursableReason, Field)
    HRESULT MergeAddressFields() override;

    const std::string& Text(JobField field) const { return texts_[field]; }

    /// The text of the order data file, as its page's form mode wants it. Splits merged addresses
    /// when Version is 0.
    std::string OrderDataText(bool shortForm);
    /// The text of the receipt data file; fails when a drawing does not answer.
    HRESULT ReceiptDataText(const Variant& drawings, bool autoPrint, bool shortForm,
                            std::string& text);

private:
    std::string& At(JobField field) { return texts_[field]; }
    void SplitMergedAddresses();

    PropertyTexts<JobField> texts_;
    std::uint8_t version_ = 1;
    Variant storedDrawings_;
};

#undef ORDERFORMS_TEXT_PROPERTY

} // namespace orderforms
