#include "platform/class_table.h"
#include "platform/error_info.h"
#include "qlnsclient/classes.h"
#include "qlnsclient/document_interfaces.h"
#include "qlnsclient/interfaces.h"

#include <gtest/gtest.h>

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

} // namespace
