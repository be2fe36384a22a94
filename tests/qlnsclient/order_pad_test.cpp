#include "error_records.h"
#include "service_session.h"

#include "platform/class_table.h"
#include "platform/module.h"
#include "platform/text.h"
#include "qlnsclient/document_interfaces.h"
#include "qlnsclient/order_pad.h"
#include "qlnsclient/session.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

using namespace platform::results;
using platform::HRESULT;
using platform::IDispatch;
using platform::Ptr;
using platform::Variant;
using namespace qlnsclient;
using test::As;
using test::Get;

namespace {

template <class I>
Ptr<I> Make(const char* progId)
{
    Ptr<I> object;
    EXPECT_EQ(platform::CreateInstance(progId, object), S_OK);
    return object;
}

Variant Obj(const auto& object)
{
    return Variant(object.template As<IDispatch>());
}

template <class I>
Variant Item(const Ptr<I>& collection, const Variant& index)
{
    Variant value;
    EXPECT_EQ(collection->get_Items(index, &value), S_OK);
    return value;
}

/// The member failed with one error record of `code` from "COM".
void ExpectRecord(HRESULT result, HRESULT code)
{
    EXPECT_EQ(result, DISP_E_EXCEPTION);
    const auto records = test::ThreadRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].code, code);
    EXPECT_EQ(records[0].source, "COM");
}

Ptr<IQLNSDocument> Document(const char* id, const char* name)
{
    auto document = Make<IQLNSDocument>("QLNS.Document");
    EXPECT_EQ(document->put_ID(Variant(id)), S_OK);
    EXPECT_EQ(document->put_Name(Variant(name)), S_OK);
    return document;
}

Variant::Array Documents(std::initializer_list<Ptr<IQLNSDocument>> documents)
{
    Variant::Array array;
    for (const auto& document : documents)
        array.push_back(Obj(document));
    return array;
}

TEST(OrderPadTest, EntriesComeByNameInSingleByteOrderIgnoringAsciiCase)
{
    const auto pad = Make<IOrderPad>("QLNS.OrderPad");
    const auto sheet = As<IOrderPadInfo>(Item(pad, Variant("Sheet A")));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(Item(pad, Variant::Missing()), Variant(Variant::Array{Variant("Sheet A")}));
    EXPECT_EQ(As<IOrderPadInfo>(Item(pad, Variant("SHEET a"))), sheet);

    // Only ASCII letters fold; the order is that of the single-byte code page, in which the euro
    // sign (0x80) comes before y with diaeresis (0xFF), the other way round from UTF-8.
    for (const char* name : {"\xC3\xBF", "\xE2\x82\xAC", "\xC3\x84", "\xC3\xA4", "beta", "_"})
        Item(pad, Variant(name));
    EXPECT_EQ(Item(pad, Variant::Missing()),
              Variant(Variant::Array{"_", "beta", "Sheet A", "\xE2\x82\xAC", "\xC3\x84", "\xC3\xA4",
                                     "\xC3\xBF"}));

    // Only Empty or Nothing is put under a name, and it removes the entry.
    ExpectRecord(pad->put_Items(Variant("gone"), Variant()), DISP_E_BADINDEX);
    ExpectRecord(pad->put_Items(Variant("beta"), Variant(5)), DISP_E_TYPEMISMATCH);
    ExpectRecord(pad->put_Items(Variant("beta"), Obj(sheet)), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(pad->put_Items(Variant("SHEET A"), Variant(Ptr<IDispatch>())), S_OK);
    EXPECT_EQ(pad->put_Items(Variant("BETA"), Variant()), S_OK);
    EXPECT_EQ(Item(pad, Variant::Missing()),
              Variant(Variant::Array{"_", "\xE2\x82\xAC", "\xC3\x84", "\xC3\xA4", "\xC3\xBF"}));
    // A name read again after its removal is a new entry.
    EXPECT_NE(As<IOrderPadInfo>(Item(pad, Variant("Sheet A"))), sheet);
}

TEST(OrderPadTest, ANewEntryHasItsOwnAddressesProjectAndDelivery)
{
    const auto entry = Make<IOrderPadInfo>("QLNS.OrderPadInfo");
    using E = IOrderPadInfo;
    EXPECT_EQ(Get(entry, &E::get_PrintIt), Variant(true));
    EXPECT_EQ(Get(entry, &E::get_ArchiveIt), Variant(false));
    EXPECT_EQ(Get(entry, &E::get_DueDate), Variant(Variant::Date{0}));
    const auto chargeTo = As<IOrderPadAddress>(Get(entry, &E::get_ChargeTo));
    const auto printsTo = As<IOrderPadAddress>(Get(entry, &E::get_PrintsTo));
    const auto orderedBy = As<IOrderPadAddress>(Get(entry, &E::get_OrderedBy));
    ASSERT_TRUE(chargeTo && printsTo && orderedBy);
    EXPECT_NE(chargeTo, printsTo);
    EXPECT_NE(printsTo, orderedBy);
    EXPECT_NE(chargeTo, orderedBy);
    EXPECT_EQ(Get(chargeTo, &IOrderPadAddress::get_Department), Variant(""));

    using P = IOrderPadProject;
    const auto project = As<P>(Get(entry, &E::get_Project));
    ASSERT_TRUE(project);
    std::vector<Ptr<IQLNSContainer>> containers;
    for (const auto get :
         {&P::get_Vault, &P::get_Account, &P::get_Client, &P::get_Project, &P::get_Issue}) {
        containers.push_back(As<IQLNSContainer>(Get(project, get)));
        ASSERT_TRUE(containers.back());
    }
    EXPECT_NE(containers[0], containers[4]);
    const auto delivery = As<IOrderPadDelivery>(Get(entry, &E::get_Delivery));
    ASSERT_TRUE(delivery);
    EXPECT_EQ(Get(delivery, &IOrderPadDelivery::get_Customer), Variant(false));
    EXPECT_EQ(entry->put_Delivery(Variant()), S_OK);
    EXPECT_EQ(Get(entry, &E::get_Delivery), Variant(Ptr<IDispatch>()));
}

TEST(OrderPadTest, ANewOrderLineListsTheEntrysDocumentsEachToBePrinted)
{
    const auto entry = Make<IOrderPadInfo>("QLNS.OrderPadInfo");
    const auto a = Document("A", "a"), b = Document("B", "b"), c = Document("C", "c");
    ASSERT_EQ(entry->put_Documents(Variant(Documents({a, b, c}))), S_OK);
    EXPECT_EQ(Get(entry, &IOrderPadInfo::get_Documents), Variant(Documents({a, b, c})));
    // Not an array: refused, and the list stays.
    ExpectRecord(entry->put_Documents(Obj(a)), E_INVALIDARG);
    ExpectRecord(entry->put_Documents(Variant(Variant::Array{Obj(a), Variant("x")})),
                 DISP_E_TYPEMISMATCH);

    const auto line = As<IOrderPadInfoItem>(Item(entry, Variant("A1 bond")));
    ASSERT_TRUE(line);
    const Variant list = Item(line, Variant::Missing());
    const auto* printed = list.GetIf<Variant::Array>();
    ASSERT_TRUE(printed);
    ASSERT_EQ(printed->size(), 3u);
    const Ptr<IQLNSDocument> expected[] = {a, b, c};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto document = As<IOrderPadDocument>(printed->at(i));
        ASSERT_TRUE(document);
        EXPECT_EQ(Get(document, &IOrderPadDocument::get_PrintIt), Variant(true));
        EXPECT_EQ(As<IQLNSDocument>(Get(document, &IOrderPadDocument::get_Document)), expected[i]);
    }
    EXPECT_EQ(Item(line, Variant(2)), printed->at(2));
    Variant none;
    for (const int bad : {3, -1})
        ExpectRecord(line->get_Items(Variant(bad), &none), DISP_E_BADINDEX);
    const auto replacement = Make<IOrderPadDocument>("QLNS.OrderPadDocument");
    EXPECT_EQ(line->put_Items(Variant(1), Obj(replacement)), S_OK);
    EXPECT_EQ(As<IOrderPadDocument>(Item(line, Variant(1))), replacement);
    ExpectRecord(line->put_Items(Variant(3), Obj(replacement)), DISP_E_BADINDEX);

    // A later change of the documents does not reach a line made before it.
    ASSERT_EQ(entry->put_Documents(Variant(Documents({c}))), S_OK);
    EXPECT_EQ(Item(line, Variant::Missing()).GetIf<Variant::Array>()->size(), 3u);
    const auto later = As<IOrderPadInfoItem>(Item(entry, Variant("a0")));
    EXPECT_EQ(Item(later, Variant::Missing()).GetIf<Variant::Array>()->size(), 1u);
    EXPECT_EQ(Item(entry, Variant::Missing()), Variant(Variant::Array{"a0", "A1 bond"}));
}

/// Whether the library that serves the classes holds no object any more.
bool LibraryIdle()
{
    const auto module = platform::Module::Load("QlnsClient");
    HRESULT (*canUnload)() = module ? module->Find<HRESULT()>("DllCanUnloadNow") : nullptr;
    return canUnload && canUnload() == S_OK;
}

TEST(OrderPadTest, APadEndsWholeWithItsLastReference)
{
    {
        // Loads the library first.
        Make<IOrderPad>("QLNS.OrderPad");
    }
    ASSERT_TRUE(LibraryIdle());
    {
        const auto pad = Make<IOrderPad>("QLNS.OrderPad");
        const auto entry = As<IOrderPadInfo>(Item(pad, Variant("E")));
        ASSERT_EQ(entry->put_Documents(Variant(Documents({Document("A", "a")}))), S_OK);
        Item(entry, Variant("L"));
        EXPECT_FALSE(LibraryIdle());
    }
    EXPECT_TRUE(LibraryIdle());
}

/// The service's field encoding, written out here so that the client's own is judged.
class Fields {
public:
    Fields& Text(std::string_view utf8)
    {
        const std::string single = platform::ToWindows1252(utf8);
        bytes_ += '\0';
        Le32(static_cast<std::uint32_t>(single.size()));
        bytes_ += '\0';
        bytes_ += single;
        return *this;
    }
    Fields& Int(std::int32_t value)
    {
        bytes_ += '\0';
        Le32(static_cast<std::uint32_t>(value));
        return *this;
    }
    Fields& Date(double value)
    {
        bytes_ += '\0';
        const auto bits = std::bit_cast<std::uint64_t>(value);
        for (int shift = 0; shift < 64; shift += 8)
            bytes_ += static_cast<char>(bits >> shift);
        return *this;
    }
    std::string Hex() const
    {
        std::string hex;
        for (const unsigned char c : bytes_)
            hex += fmt::format("{:02x}", c);
        return hex;
    }

private:
    void Le32(std::uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            bytes_ += static_cast<char>(value >> shift);
    }
    std::string bytes_;
};

/// The fields of an address in the order in which an order line sends them.
const std::pair<const char*, HRESULT (IOrderPadAddress::*)(const Variant&)> AddressFields[] = {
    {"Account", &IOrderPadAddress::put_Account},
    {"Company", &IOrderPadAddress::put_Company},
    {"Department", &IOrderPadAddress::put_Department},
    {"Contact", &IOrderPadAddress::put_Contact},
    {"Address1", &IOrderPadAddress::put_Address1},
    {"Address2", &IOrderPadAddress::put_Address2},
    {"City", &IOrderPadAddress::put_City},
    {"State", &IOrderPadAddress::put_State},
    {"ZIP", &IOrderPadAddress::put_ZIP},
    {"Country", &IOrderPadAddress::put_Country},
    {"Phone", &IOrderPadAddress::put_Phone},
    {"Fax", &IOrderPadAddress::put_Fax},
    {"EMail", &IOrderPadAddress::put_EMail},
    {"Website", &IOrderPadAddress::put_Website}};

/// Fills each field of an address with its name and `tag`.
void FillAddress(const Ptr<IOrderPadAddress>& address, const std::string& tag)
{
    for (const auto& [name, put] : AddressFields)
        ASSERT_EQ(((*address).*put)(Variant(tag + name)), S_OK);
}

void AddressOut(Fields& fields, const std::string& tag)
{
    for (const auto& [name, put] : AddressFields)
        fields.Text(tag + name);
}

class OrderSubmissionTest : public test::ServiceSessionTest {
protected:
    void SetUp() override
    {
        ServiceSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        Variant id;
        ASSERT_EQ(session->get_SessionID(&id), S_OK);
        ASSERT_EQ(id.ConvertTo(sessionId), S_OK);
    }

    /// A Python expression over `o`, the order lines that the service kept.
    std::string Lines(const std::string& expression) const
    {
        return test::Shell(
            fmt::format("python3 -c \"import json,os\no=[json.loads(l) for l in "
                        "open('service/order-lines.log')] "
                        "if os.path.exists('service/order-lines.log') else []\nprint({})\"",
                        expression));
    }

    /// The member's result and, when it failed, the first record's description.
    std::string SubmitOrder(const Ptr<IOrderPad>& pad)
    {
        const HRESULT result = session->SubmitOrder(Obj(pad));
        if (result == S_OK)
            return "S_OK";
        const auto records = test::ThreadRecords();
        return fmt::format("{:#x} {}", static_cast<std::uint32_t>(result),
                           records.empty() ? "" : records[0].description);
    }

    std::string sessionId;
};

TEST_F(OrderSubmissionTest, EachOrderLineGoesOutWithItsWholeEntryByteForByte)
{
    const auto pad = Make<IOrderPad>("QLNS.OrderPad");
    const auto entry = As<IOrderPadInfo>(Item(pad, Variant("West")));
    using E = IOrderPadInfo;
    ASSERT_EQ(entry->put_PONumber(Variant("PO-7")), S_OK);
    ASSERT_EQ(entry->put_RequestNumber(Variant("never sent")), S_OK);
    ASSERT_EQ(entry->put_DueDate(Variant(Variant::Date{46100.25})), S_OK);
    FillAddress(As<IOrderPadAddress>(Get(entry, &E::get_OrderedBy)), "o.");
    FillAddress(As<IOrderPadAddress>(Get(entry, &E::get_ChargeTo)), "c.");
    FillAddress(As<IOrderPadAddress>(Get(entry, &E::get_PrintsTo)), "p.");
    using P = IOrderPadProject;
    const auto project = As<P>(Get(entry, &E::get_Project));
    ASSERT_EQ(project->put_Name(Variant("Bridge")), S_OK);
    ASSERT_EQ(project->put_Number(Variant("B-12")), S_OK);
    const std::pair<const char*, HRESULT (P::*)(Variant*)> containers[] = {{"V", &P::get_Vault},
                                                                           {"A", &P::get_Account},
                                                                           {"C", &P::get_Client},
                                                                           {"P", &P::get_Project},
                                                                           {"I", &P::get_Issue}};
    for (const auto& [tag, get] : containers) {
        const auto container = As<IQLNSContainer>(Get(project, get));
        ASSERT_EQ(container->put_ID(Variant(std::string(tag) + "-id")), S_OK);
        ASSERT_EQ(container->put_UserDefinedID(Variant(std::string(tag) + "-user")), S_OK);
        ASSERT_EQ(container->put_Name(Variant(std::string(tag) + "-name")), S_OK);
    }
    using D = IOrderPadDelivery;
    const auto delivery = As<D>(Get(entry, &E::get_Delivery));
    ASSERT_EQ(delivery->put_Customer(Variant(true)), S_OK);
    ASSERT_EQ(delivery->put_Company(Variant("Alpha")), S_OK);
    ASSERT_EQ(delivery->put_Method(Variant("Post")), S_OK);
    ASSERT_EQ(delivery->put_Account(Variant("ac-9")), S_OK);
    ASSERT_EQ(delivery->put_Phone(Variant("555")), S_OK);
    ASSERT_EQ(delivery->put_Instructions(Variant("Ring twice")), S_OK);
    ASSERT_EQ(delivery->put_ContactedBy(Variant(true)), S_OK);
    ASSERT_EQ(
        entry->put_Documents(Variant(Documents(
            {Document("D1", "Deck plan"), Document("D2", "Piers"), Document("D3", "Größe")}))),
        S_OK);
    const auto line = As<IOrderPadInfoItem>(Item(entry, Variant("Bond")));
    ASSERT_EQ(line->put_Sets(Variant("3")), S_OK);
    ASSERT_EQ(line->put_Output(Variant("Plot")), S_OK);
    ASSERT_EQ(line->put_Media(Variant("Bond 80")), S_OK);
    ASSERT_EQ(line->put_Edging(Variant("Tape")), S_OK);
    ASSERT_EQ(line->put_Remarks(Variant("€5 each")), S_OK);
    const auto second = As<IOrderPadDocument>(Item(line, Variant(1)));
    ASSERT_EQ(second->put_PrintIt(Variant(false)), S_OK);

    // A second entry, first in name order, whose delivery is not the customer's own.
    const auto east = As<IOrderPadInfo>(Item(pad, Variant("east")));
    ASSERT_EQ(As<D>(Get(east, &E::get_Delivery))->put_Method(Variant("Courier")), S_OK);
    for (const char* name : {"c", "A", "b"})
        ASSERT_EQ(As<IOrderPadInfoItem>(Item(east, Variant(name)))->put_Remarks(Variant(name)),
                  S_OK);

    ASSERT_EQ(SubmitOrder(pad), "S_OK");
    EXPECT_EQ(Lines("[x['remarks'] for x in o]"), "['A', 'b', 'c', '€5 each']\n");

    Fields expected;
    expected.Text("V-id").Text("PO-7");
    AddressOut(expected, "o.");
    expected.Text("Bridge").Text("B-12");
    for (const auto& [tag, get] : containers)
        expected.Text(std::string(tag) + "-id")
            .Text(std::string(tag) + "-user")
            .Text(std::string(tag) + "-name");
    expected.Date(46100.25);
    AddressOut(expected, "c.");
    AddressOut(expected, "p.");
    // The customer's delivery: 1, the company and method glued, company, account, phone, method;
    // ContactedBy goes as the integer of the boolean, -1.
    expected.Int(1).Text("AlphaPost").Text("Alpha").Text("ac-9").Text("555").Text("Post");
    expected.Int(-1).Text("Ring twice");
    expected.Int(3).Text("D1").Text("Deck plan").Text("D2").Text("Piers").Text("D3").Text("Größe");
    expected.Int(1).Int(3).Text("Plot").Text("Bond 80").Text("Tape").Text("€5 each");
    // Printed: the first and the third, by their places in the line.
    expected.Int(2).Text("Deck plan").Int(0).Text("Größe").Int(2);
    EXPECT_EQ(Lines("o[3]['bytes']"), expected.Hex() + "\n");
    EXPECT_EQ(Lines("o[3]['session']"), sessionId + "\n");

    // The other delivery sends 0 and its method alone; an entry without documents sends none.
    EXPECT_EQ(Lines("[o[0]['delivery'], o[0]['documents'], o[0]['printed'], o[0]['vault']]"),
              "[{'customer': 0, 'method': 'Courier', 'contacted_by': 0, 'instructions': ''}, [], "
              "[], '']\n");
    EXPECT_EQ(service.Query("[x['op'] for x in r].count('SubmitOrder')"), "4\n");
}

TEST_F(OrderSubmissionTest, AFailedLineEndsTheOrderAndTheLinesBeforeItStaySubmitted)
{
    // Nothing to send: an empty pad, and an entry without order lines.
    const auto pad = Make<IOrderPad>("QLNS.OrderPad");
    ASSERT_EQ(SubmitOrder(pad), "S_OK");
    const auto entry = As<IOrderPadInfo>(Item(pad, Variant("E")));
    ASSERT_EQ(SubmitOrder(pad), "S_OK");
    EXPECT_EQ(service.Query("[x['op'] for x in r].count('SubmitOrder')"), "0\n");

    for (const char* name : {"1", "2", "3"})
        Item(entry, Variant(name));
    service.Fault(R"({"op": "SubmitOrder", "kind": "error", "skip": 1})");
    EXPECT_EQ(session->SubmitOrder(Obj(pad)), DISP_E_EXCEPTION);
    EXPECT_EQ(test::ThreadRecords().at(0).code, static_cast<HRESULT>(0x80040000u));
    EXPECT_EQ(Lines("len(o)"), "1\n");
    EXPECT_EQ(service.Query("[x['op'] for x in r].count('SubmitOrder')"), "2\n");
    service.Fault("{}");

    // A document entry that is no document fails the line before anything goes out.
    ASSERT_EQ(entry->put_Documents(
                  Variant(Variant::Array{Obj(Make<IOrderPadDelivery>("QLNS.OrderPadDelivery"))})),
              S_OK);
    EXPECT_EQ(session->SubmitOrder(Obj(pad)), DISP_E_EXCEPTION);
    EXPECT_EQ(test::ThreadRecords().at(0).code, E_NOINTERFACE);
    // So does a pad that is not one.
    EXPECT_EQ(session->SubmitOrder(Obj(entry)), DISP_E_EXCEPTION);
    test::ThreadRecords();
    EXPECT_EQ(service.Query("[x['op'] for x in r].count('SubmitOrder')"), "2\n");
}

} // namespace
