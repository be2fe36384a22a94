#include "platform/class_table.h"
#include "platform/error_info.h"
#include "platform/registry.h"
#include "qlnsclient/classes.h"
#include "qlnsclient/document_interfaces.h"
#include "qlnsclient/interfaces.h"
#include "qlnsclient/order_interfaces.h"

#include <gtest/gtest.h>

#include <atomic>

using platform::Guid;
using namespace qlnsclient;

namespace {

// Each class of the library is made from the station's class table, by its ProgID and by the
// ProgID without version, with no registration first.
TEST(QlnsClassesTest, EveryServedClassIsMadeByItsProgIds)
{
    for (const platform::ClassInfo& info : ServedClasses()) {
        for (const std::string& progId : {info.progId, info.versionIndependentProgId}) {
            SCOPED_TRACE(progId);
            EXPECT_EQ(platform::ClsidFromProgId(progId), info.clsid);
            platform::Ptr<platform::IDispatch> object;
            ASSERT_EQ(platform::CreateInstance(progId, object), platform::S_OK);
            EXPECT_TRUE(object);
        }
    }
}

// Registration writes each class key with its description and the library's type library, as
// the station's registry keeps them for every program that lists the classes.
TEST(QlnsClassesTest, RegistrationDescribesEachClassAndNamesItsTypeLibrary)
{
    const platform::ClassServer server("QlnsClient", platform::liveObjectsOfModule,
                                       ServedClasses());
    ASSERT_EQ(server.RegisterServer(), platform::S_OK);
    const auto classKey = [](const Guid& clsid) {
        return platform::RegistryKey(platform::RegistryRoot::ClassesRoot,
                                     "CLSID\\" + clsid.ToBracedString());
    };
    const std::vector<std::pair<Guid, std::string>> descriptions = {
        {CLSID_QLNSConnection, "QLNSConnection"},
        {CLSID_QLNSSession2, "QLNSSession2"},
        {CLSID_QLNSDocument, "QLNSDocument Class"},
        {CLSID_QLNSDocument2, "QLNSDocument2 Class"},
        {CLSID_QLNSRequest, "QLNSRequest Class"},
        {CLSID_QLNSThumbnail, "QLNSThumbnail Class"},
        {CLSID_QLNSPreview, "QLNSPreview Class"},
        {CLSID_QLNSStamp, "QLNSStamp Class"},
        {CLSID_QLNSDrawing, "QLNSDrawing Class"},
        {CLSID_QLNSDrawing2, "QLNSDrawing2 Class"},
        {CLSID_QLNSContainer, "QLNSContainer Class"},
        {CLSID_QLNSContainer2, "QLNSContainer2 Class"},
        {CLSID_QLNSSfDocument, "QLNSSfDocument Class"},
        {CLSID_OrderPad, "OrderPad Class"},
        {CLSID_QLNSPayment, "QLNSPayment Class"},
    };
    for (const auto& [clsid, description] : descriptions)
        EXPECT_EQ(classKey(clsid).ReadString(""), description) << clsid.ToString();
    for (const platform::ClassInfo& info : ServedClasses()) {
        EXPECT_EQ(classKey(info.clsid).SubKey("TypeLib").ReadString(""),
                  "{A5138844-C4EF-11D2-8FF8-00105A2724FD}")
            << info.progId;
    }
}

// Each object answers the interfaces of its class and no other.
TEST(QlnsClassesTest, EachClassAnswersItsOwnInterfaces)
{
    const std::vector<Guid> all = {
        IQLNSConnection::Iid,
        IQLNSConnection2::Iid,
        IQLNSConnection3::Iid,
        IQLNSSession::Iid,
        IQLNSSession2::Iid,
        IQLNSSession3::Iid,
        IQLNSSession4::Iid,
        IConnectionPointContainer::Iid,
        IQLNSSessionInfo::Iid,
        IQLNSSessionInfo2::Iid,
        IQLNSSequentialFileStream::Iid,
        ISequentialStream::Iid,
        IQLNSPreview::Iid,
        IQLNSThumbnail::Iid,
        IQLNSPayment::Iid,
    };
    const std::vector<std::pair<Guid, std::vector<Guid>>> rows = {
        {CLSID_QLNSConnection3,
         {IQLNSConnection::Iid, IQLNSConnection2::Iid, IQLNSConnection3::Iid}},
        {CLSID_QLNSSession2,
         {IQLNSSession::Iid, IQLNSSession2::Iid, IQLNSSession3::Iid, IQLNSSession4::Iid,
          IConnectionPointContainer::Iid}},
        {CLSID_QLNSSessionInfo, {IQLNSSessionInfo::Iid, IQLNSSessionInfo2::Iid}},
        {CLSID_QLNSSequentialFileStream, {IQLNSSequentialFileStream::Iid, ISequentialStream::Iid}},
        // The preview and the thumbnail share their members, never their identity.
        {CLSID_QLNSPreview, {IQLNSPreview::Iid}},
        {CLSID_QLNSThumbnail, {IQLNSThumbnail::Iid}},
        // The payment has no members of its own.
        {CLSID_QLNSPayment, {IQLNSPayment::Iid}},
    };
    for (const auto& [clsid, answered] : rows) {
        SCOPED_TRACE(clsid.ToString());
        platform::Ptr<platform::IUnknown> object;
        ASSERT_EQ(platform::CreateInstance(clsid, object), platform::S_OK);
        for (const Guid& iid : all) {
            void* found = nullptr;
            const bool expected = std::ranges::find(answered, iid) != answered.end();
            EXPECT_EQ(object->QueryInterface(iid, &found),
                      expected ? platform::S_OK : platform::E_NOINTERFACE)
                << iid.ToString();
            if (found)
                static_cast<platform::IUnknown*>(found)->Release();
        }
        EXPECT_TRUE(object.As<platform::IDispatch>());
        EXPECT_TRUE(object.As<platform::ISupportErrorInfo>());
    }
}

// An object that is never a part pays nothing for those that are: it holds its interfaces' tables
// and its count, and nothing else.
struct Bare : platform::IUnknown {
    std::atomic<std::uint32_t> count;
};
static_assert(sizeof(platform::Object<platform::IUnknown>) == sizeof(Bare));
static_assert(sizeof(platform::Object<qlnsclient::IQLNSRequest, platform::ISupportErrorInfo>) ==
              sizeof(Bare) + sizeof(void*));

/// An object that takes a part: it answers IUnknown itself and asks its part for the rest.
class Outer final : public platform::Object<platform::IUnknown> {
public:
    platform::HRESULT QueryInterface(const Guid& iid, void** object) override
    {
        if (iid == platform::IUnknown::Iid || !part)
            return Object::QueryInterface(iid, object);
        return part->QueryInterface(iid, object);
    }
    std::uint32_t Count()
    {
        AddRef();
        return Release();
    }
    platform::Ptr<platform::IUnknown> part;
};

// A class is a part of an outer object only when asked for IUnknown; its interfaces then count and
// answer as the outer object, and the part ends with the outer's hold on it.
TEST(QlnsClassesTest, EveryClassBecomesAPartOfAnOuterObjectAskedForIUnknownOnly)
{
    using platform::IUnknown;
    const platform::ClassServer server("QlnsClient", platform::liveObjectsOfModule,
                                       ServedClasses());
    for (const platform::ClassInfo& info : ServedClasses()) {
        SCOPED_TRACE(info.progId);
        platform::Ptr<platform::IClassFactory> factory;
        ASSERT_EQ(server.GetClassObject(info.clsid, platform::IClassFactory::Iid,
                                        reinterpret_cast<void**>(factory.Put())),
                  platform::S_OK);
        const auto outer = platform::MakeObject<Outer>();
        const int live = platform::liveObjectsOfModule;
        void* made = &made;
        EXPECT_EQ(factory->CreateInstance(outer.Get(), platform::IDispatch::Iid, &made),
                  platform::CLASS_E_NOAGGREGATION);
        EXPECT_EQ(made, nullptr);
        EXPECT_EQ(platform::liveObjectsOfModule, live);

        ASSERT_EQ(factory->CreateInstance(outer.Get(), IUnknown::Iid, &made), platform::S_OK);
        outer->part = platform::Ptr<IUnknown>::Adopt(static_cast<IUnknown*>(made));
        EXPECT_GT(platform::liveObjectsOfModule, live);
        const std::uint32_t held = outer->Count();
        {
            const auto dispatch = outer.As<platform::IDispatch>();
            ASSERT_TRUE(dispatch);
            EXPECT_EQ(outer->Count(), held + 1); // the part's interface counts on the outer
            EXPECT_EQ(dispatch.As<IUnknown>(), outer.As<IUnknown>()); // and is the outer
            EXPECT_TRUE(dispatch.As<platform::IDispatch>());
        }
        EXPECT_EQ(outer->Count(), held);
        void* self = nullptr;
        ASSERT_EQ(outer->part->QueryInterface(IUnknown::Iid, &self), platform::S_OK);
        EXPECT_EQ(self, outer->part.Get()); // the part's own unknown is not the outer's
        static_cast<IUnknown*>(self)->Release();
        outer->part.Reset();
        EXPECT_EQ(platform::liveObjectsOfModule, live);

        // Without an outer object, any interface of the class.
        ASSERT_EQ(factory->CreateInstance(nullptr, platform::IDispatch::Iid, &made),
                  platform::S_OK);
        static_cast<platform::IDispatch*>(made)->Release();
    }
}

// A class whose object finds no memory is made neither alone nor as a part, and says so.
TEST(QlnsClassesTest, AClassWithoutMemoryForItsObjectGivesOutOfMemory)
{
    using platform::IUnknown;
    const auto noRoom = []() -> platform::Ptr<IUnknown> { throw std::bad_alloc(); };
    const auto noRoomForAPart = [](IUnknown*) -> platform::Ptr<IUnknown> {
        throw std::bad_alloc();
    };
    std::vector<platform::ClassInfo> classes = ServedClasses();
    classes.resize(1);
    classes[0].create = noRoom;
    classes[0].createPart = noRoomForAPart;
    const platform::ClassServer server("QlnsClient", platform::liveObjectsOfModule, classes);
    platform::Ptr<platform::IClassFactory> factory;
    ASSERT_EQ(server.GetClassObject(classes[0].clsid, platform::IClassFactory::Iid,
                                    reinterpret_cast<void**>(factory.Put())),
              platform::S_OK);
    const auto outer = platform::MakeObject<Outer>();
    for (IUnknown* const owner : {static_cast<IUnknown*>(nullptr), outer.As<IUnknown>().Get()}) {
        void* made = &made;
        EXPECT_EQ(factory->CreateInstance(owner, IUnknown::Iid, &made), platform::E_OUTOFMEMORY);
        EXPECT_EQ(made, nullptr);
    }
}

} // namespace
