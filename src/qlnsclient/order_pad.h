// The order pad that a client fills to have prints made: named order entries with their
// addresses, project, delivery and documents, and under each entry named order lines. Entries and
// lines come into being when they are first read by name and go away only when Nothing or Empty
// is put under their name. Names are compared in the single-byte code page, ignoring the case of
// ASCII letters, and listed in that order.
#pragma once

#include "qlnsclient/errors.h"
#include "qlnsclient/order_interfaces.h"
#include "qlnsclient/property_accessors.h"

#include <map>
#include <mutex>
#include <vector>

namespace qlnsclient {

/// Objects by name, in the order pad's name order.
class NamedEntries {
public:
    /// The names as they were first given, in name order.
    Variant::Array Names() const;
    Ptr<platform::IDispatch> Find(const std::string& name) const;
    void Insert(const std::string& name, Ptr<platform::IDispatch> object);
    /// False when no entry has that name.
    bool Remove(const std::string& name);

private:
    struct Entry {
        std::string name;
        Ptr<platform::IDispatch> object;
    };
    /// By the single-byte form of the name with its ASCII letters in lower case.
    std::map<std::string, Entry> entries_;
};

using ObjectList = std::vector<Ptr<platform::IDispatch>>;

class OrderPad : public platform::Object<IOrderPad, platform::ISupportErrorInfo> {
public:
    HRESULT get_Items(const Variant& index, Variant* value) override;
    HRESULT put_Items(const Variant& index, const Variant& value) override;
    QLNS_ERROR_INFO(IOrderPad)

private:
    std::mutex mutex_;
    NamedEntries entries_;
};

class OrderPadInfo : public platform::Object<IOrderPadInfo, platform::ISupportErrorInfo> {
public:
    /// Makes the three addresses, the project and the delivery; throws when one cannot be made.
    void Construct();

    HRESULT get_ChargeTo(Variant* value) override { return GetObject(chargeTo_, value); }
    HRESULT get_PrintsTo(Variant* value) override { return GetObject(printsTo_, value); }
    HRESULT get_OrderedBy(Variant* value) override { return GetObject(orderedBy_, value); }
    QLNS_PLAIN(RequestNumber, Text, requestNumber_)
    QLNS_PLAIN(OrderDate, Date, orderDate_)
    QLNS_PLAIN(DueDate, Date, dueDate_)
    QLNS_PLAIN(ArchiveIt, Bool, archiveIt_)
    QLNS_PLAIN(PrintIt, Bool, printIt_)
    QLNS_PLAIN(PONumber, Text, poNumber_)
    QLNS_PLAIN(Project, Object, project_)
    QLNS_PLAIN(Delivery, Object, delivery_)
    HRESULT get_Items(const Variant& index, Variant* value) override;
    HRESULT put_Items(const Variant& index, const Variant& value) override;
    HRESULT get_Documents(Variant* value) override;
    HRESULT put_Documents(const Variant& value) override;
    QLNS_ERROR_INFO(IOrderPadInfo)

private:
    /// A new order line whose documents are those of this entry, each to be printed.
    Ptr<platform::IDispatch> NewLine();

    std::mutex mutex_;
    Ptr<platform::IDispatch> chargeTo_, printsTo_, orderedBy_;
    std::string requestNumber_;
    double orderDate_ = 0;
    double dueDate_ = 0;
    bool archiveIt_ = false;
    bool printIt_ = true;
    std::string poNumber_;
    Ptr<platform::IDispatch> project_, delivery_;
    NamedEntries lines_;
    ObjectList documents_;
};

class OrderPadInfoItem : public platform::Object<IOrderPadInfoItem, platform::ISupportErrorInfo> {
public:
    QLNS_PLAIN(Media, Text, media_)
    QLNS_PLAIN(Edging, Text, edging_)
    QLNS_PLAIN(Output, Text, output_)
    QLNS_PLAIN(Sets, Int32, sets_)
    QLNS_PLAIN(Remarks, Text, remarks_)
    HRESULT get_Items(const Variant& index, Variant* value) override;
    HRESULT put_Items(const Variant& index, const Variant& value) override;
    QLNS_ERROR_INFO(IOrderPadInfoItem)

private:
    std::mutex mutex_;
    std::string media_, edging_, output_;
    std::int32_t sets_ = 0;
    std::string remarks_;
    ObjectList documents_;
};

class OrderPadDocument : public platform::Object<IOrderPadDocument, platform::ISupportErrorInfo> {
public:
    QLNS_PLAIN(PrintIt, Bool, printIt_)
    QLNS_PLAIN(Document, Object, document_)
    QLNS_ERROR_INFO(IOrderPadDocument)

private:
    std::mutex mutex_;
    bool printIt_ = true;
    Ptr<platform::IDispatch> document_;
};

class OrderPadAddress : public platform::Object<IOrderPadAddress, platform::ISupportErrorInfo> {
public:
    QLNS_PLAIN(Contact, Text, contact_)
    QLNS_PLAIN(Address1, Text, address1_)
    QLNS_PLAIN(Address2, Text, address2_)
    QLNS_PLAIN(City, Text, city_)
    QLNS_PLAIN(State, Text, state_)
    QLNS_PLAIN(ZIP, Text, zip_)
    QLNS_PLAIN(Country, Text, country_)
    QLNS_PLAIN(Company, Text, company_)
    QLNS_PLAIN(Phone, Text, phone_)
    QLNS_PLAIN(Fax, Text, fax_)
    QLNS_PLAIN(EMail, Text, email_)
    QLNS_PLAIN(Website, Text, website_)
    QLNS_PLAIN(Account, Text, account_)
    QLNS_PLAIN(Department, Text, department_)
    QLNS_ERROR_INFO(IOrderPadAddress)

private:
    std::mutex mutex_;
    std::string contact_, address1_, address2_, city_, state_, zip_, country_, company_, phone_,
        fax_, email_, website_, account_, department_;
};

class OrderPadProject : public platform::Object<IOrderPadProject, platform::ISupportErrorInfo> {
public:
    /// Makes the five containers; throws when one cannot be made.
    void Construct();

    QLNS_PLAIN(Name, Text, name_)
    QLNS_PLAIN(Number, Text, number_)
    QLNS_PLAIN(Vault, Object, vault_)
    QLNS_PLAIN(Account, Object, account_)
    QLNS_PLAIN(Client, Object, client_)
    QLNS_PLAIN(Project, Object, project_)
    QLNS_PLAIN(Issue, Object, issue_)
    QLNS_ERROR_INFO(IOrderPadProject)

private:
    std::mutex mutex_;
    std::string name_, number_;
    Ptr<platform::IDispatch> vault_, account_, client_, project_, issue_;
};

class OrderPadDelivery : public platform::Object<IOrderPadDelivery, platform::ISupportErrorInfo> {
public:
    QLNS_PLAIN(Method, Text, method_)
    QLNS_PLAIN(Customer, Bool, customer_)
    QLNS_PLAIN(Company, Text, company_)
    QLNS_PLAIN(Phone, Text, phone_)
    QLNS_PLAIN(Account, Text, account_)
    QLNS_PLAIN(ContactedBy, Bool, contactedBy_)
    QLNS_PLAIN(Instructions, Text, instructions_)
    QLNS_ERROR_INFO(IOrderPadDelivery)

private:
    std::mutex mutex_;
    std::string method_;
    bool customer_ = false;
    std::string company_, phone_, account_;
    bool contactedBy_ = false;
    std::string instructions_;
};

/// Runs the Construct step of a new T; false, with the thread's error record, when it fails.
template <class T>
bool Constructed(T& object)
{
    return !Failed(RunMember(nullptr, [&] {
        object.Construct();
        return platform::S_OK;
    }));
}

/// The class table's makers for a class with a Construct step, alone and as a part of `outer`:
/// null when that step fails.
template <class T>
Ptr<platform::IUnknown> CreateConstructed()
{
    auto object = platform::MakeObject<T>();
    return Constructed(*object) ? object.template As<platform::IUnknown>() : nullptr;
}

template <class T>
Ptr<platform::IUnknown> MakeConstructedPartOf(platform::IUnknown* outer)
{
    T* made = nullptr;
    auto part = platform::PartOf<T>::Make(outer, &made);
    return Constructed(*made) ? part : nullptr;
}

} // namespace qlnsclient
