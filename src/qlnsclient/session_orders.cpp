// Order submission: the service takes one order line at a time, so each line of the pad is a
// request of its own that carries the whole description of its order entry before the line. A
// line that was sent stays submitted when a later one fails; there is nothing to roll back.
#include "qlnsclient/document_interfaces.h"
#include "qlnsclient/order_interfaces.h"
#include "qlnsclient/properties.h"
#include "qlnsclient/session.h"

#include <array>
#include <bit>

namespace qlnsclient {

using namespace platform::results;

namespace {

/// The object that a value holds, as interface I; a value that holds none fails the submission.
template <class I>
Ptr<I> ObjectAs(const Variant& value)
{
    Ptr<platform::IDispatch> object;
    Check(PutObject(object, value));
    if (!object)
        ThrowComFailure(E_POINTER);
    auto converted = object.As<I>();
    if (!converted)
        ThrowComFailure(E_NOINTERFACE);
    return converted;
}

/// A property's value, read through its get member.
template <class I>
Variant Read(const Ptr<I>& object, HRESULT (I::*get)(Variant*))
{
    Variant value;
    Check(((*object).*get)(&value));
    return value;
}

template <class I>
Variant ReadAt(const Ptr<I>& object, const Variant& index)
{
    Variant value;
    Check(object->get_Items(index, &value));
    return value;
}

template <class I>
std::string TextAt(const Ptr<I>& object, HRESULT (I::*get)(Variant*))
{
    return TextOf(Read(object, get));
}

template <class I>
std::int32_t IntAt(const Ptr<I>& object, HRESULT (I::*get)(Variant*))
{
    return Int32Of(Read(object, get));
}

template <class I, class Owner>
Ptr<I> ObjectAt(const Ptr<Owner>& owner, HRESULT (Owner::*get)(Variant*))
{
    return ObjectAs<I>(Read(owner, get));
}

/// The array that a value holds; the value must outlive what this gives.
const Variant::Array& ArrayIn(const Variant& value)
{
    const auto* array = value.GetIf<Variant::Array>();
    if (!array)
        ThrowComFailure(DISP_E_TYPEMISMATCH);
    return *array;
}

void WriteAddress(QlnsValueStream& s, const Ptr<IOrderPadAddress>& address)
{
    using A = IOrderPadAddress;
    for (const auto get :
         {&A::get_Account, &A::get_Company, &A::get_Department, &A::get_Contact, &A::get_Address1,
          &A::get_Address2, &A::get_City, &A::get_State, &A::get_ZIP, &A::get_Country,
          &A::get_Phone, &A::get_Fax, &A::get_EMail, &A::get_Website})
        s.WriteString(TextAt(address, get));
}

void WriteContainer(QlnsValueStream& s, const Ptr<IQLNSContainer>& container)
{
    s.WriteString(TextAt(container, &IQLNSContainer::get_ID));
    s.WriteString(TextAt(container, &IQLNSContainer::get_UserDefinedID));
    s.WriteString(TextAt(container, &IQLNSContainer::get_Name));
}

void WriteDate(QlnsValueStream& s, const Variant& date)
{
    double days = 0;
    Check(date.ConvertTo(days));
    const auto bytes = std::bit_cast<std::array<std::uint8_t, 8>>(days);
    s.WriteBytes(platform::ByteView(bytes.data(), bytes.size()));
}

/// The fields of one order line: its entry, read as each field is written, then the line.
void WriteOrderLine(QlnsValueStream& s, const Ptr<IOrderPadInfo>& entry,
                    const Ptr<IOrderPadInfoItem>& line)
{
    using P = IOrderPadProject;
    const auto project = ObjectAt<P>(entry, &IOrderPadInfo::get_Project);
    s.WriteString(
        TextAt(ObjectAt<IQLNSContainer>(project, &P::get_Vault), &IQLNSContainer::get_ID));
    s.WriteString(TextAt(entry, &IOrderPadInfo::get_PONumber));
    WriteAddress(s, ObjectAt<IOrderPadAddress>(entry, &IOrderPadInfo::get_OrderedBy));
    s.WriteString(TextAt(project, &P::get_Name));
    s.WriteString(TextAt(project, &P::get_Number));
    for (const auto get :
         {&P::get_Vault, &P::get_Account, &P::get_Client, &P::get_Project, &P::get_Issue})
        WriteContainer(s, ObjectAt<IQLNSContainer>(project, get));
    WriteDate(s, Read(entry, &IOrderPadInfo::get_DueDate));
    WriteAddress(s, ObjectAt<IOrderPadAddress>(entry, &IOrderPadInfo::get_ChargeTo));
    WriteAddress(s, ObjectAt<IOrderPadAddress>(entry, &IOrderPadInfo::get_PrintsTo));

    using D = IOrderPadDelivery;
    const auto delivery = ObjectAt<D>(entry, &IOrderPadInfo::get_Delivery);
    bool customer = false;
    Check(Read(delivery, &D::get_Customer).ConvertTo(customer));
    s.WriteInt32(customer ? 1 : 0);
    if (customer) {
        // The service also takes the company and the method glued into one text.
        const std::string company = TextAt(delivery, &D::get_Company);
        s.WriteString(company + TextAt(delivery, &D::get_Method));
        s.WriteString(company);
        s.WriteString(TextAt(delivery, &D::get_Account));
        s.WriteString(TextAt(delivery, &D::get_Phone));
    }
    s.WriteString(TextAt(delivery, &D::get_Method));
    s.WriteInt32(IntAt(delivery, &D::get_ContactedBy));
    s.WriteString(TextAt(delivery, &D::get_Instructions));

    const Variant::Array documents = ArrayIn(Read(entry, &IOrderPadInfo::get_Documents));
    s.WriteInt32(static_cast<std::int32_t>(documents.size()));
    for (const Variant& element : documents) {
        const auto document = ObjectAs<IQLNSDocument>(element);
        s.WriteString(TextAt(document, &IQLNSDocument::get_ID));
        s.WriteString(TextAt(document, &IQLNSDocument::get_Name));
    }

    s.WriteInt32(1);
    s.WriteInt32(IntAt(line, &IOrderPadInfoItem::get_Sets));
    for (const auto get : {&IOrderPadInfoItem::get_Output, &IOrderPadInfoItem::get_Media,
                           &IOrderPadInfoItem::get_Edging, &IOrderPadInfoItem::get_Remarks})
        s.WriteString(TextAt(line, get));

    // The printed documents by their place in the line, which counts the unprinted ones too.
    const Variant::Array entries = ArrayIn(ReadAt(line, Variant::Missing()));
    std::vector<std::pair<Ptr<IOrderPadDocument>, std::int32_t>> printed;
    for (std::size_t at = 0; at < entries.size(); ++at) {
        const auto entryDocument = ObjectAs<IOrderPadDocument>(entries[at]);
        bool printIt = false;
        Check(Read(entryDocument, &IOrderPadDocument::get_PrintIt).ConvertTo(printIt));
        if (printIt)
            printed.emplace_back(entryDocument, static_cast<std::int32_t>(at));
    }
    s.WriteInt32(static_cast<std::int32_t>(printed.size()));
    for (const auto& [entryDocument, at] : printed) {
        const auto document =
            ObjectAt<IQLNSDocument>(entryDocument, &IOrderPadDocument::get_Document);
        s.WriteString(TextAt(document, &IQLNSDocument::get_Name));
        s.WriteInt32(at);
    }
}

} // namespace

HRESULT Session::SubmitOrder(const Variant& orderPad)
{
    return Member([&] {
        const auto pad = ObjectAs<IOrderPad>(orderPad);
        const auto state = State();
        const Variant names = ReadAt(pad, Variant::Missing());
        for (const Variant& name : ArrayIn(names)) {
            const auto entry = ObjectAs<IOrderPadInfo>(ReadAt(pad, name));
            const Variant lineNames = ReadAt(entry, Variant::Missing());
            for (const Variant& lineName : ArrayIn(lineNames)) {
                const auto line = ObjectAs<IOrderPadInfoItem>(ReadAt(entry, lineName));
                QlnsValueStream stream(state);
                WriteHead(stream, *state, "SubmitOrder");
                WriteOrderLine(stream, entry, line);
                // Sent once: a proxy challenge fails the line like any network failure.
                stream.Exchange();
                stream.ReadClosingInt32();
            }
        }
    });
}

} // namespace qlnsclient
