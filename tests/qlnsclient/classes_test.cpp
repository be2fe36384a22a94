#include "platform/class_table.h"
#include "qlnsclient/classes.h"
#include "qlnsclient/interfaces.h"

#include <gtest/gtest.h>

namespace {

// Each class of the library is made from the station's class table, by its ProgID and by the
// ProgID without version, with no registration first.
TEST(QlnsClassesTest, EveryServedClassIsMadeByItsProgIds)
{
    for (const platform::ClassInfo& info : qlnsclient::ServedClasses()) {
        for (const std::string& progId : {info.progId, info.versionIndependentProgId}) {
            SCOPED_TRACE(progId);
            EXPECT_EQ(platform::ClsidFromProgId(progId), info.clsid);
            platform::Ptr<platform::IDispatch> object;
            ASSERT_EQ(platform::CreateInstance(progId, object), platform::S_OK);
            EXPECT_TRUE(object);
        }
    }
    platform::Ptr<qlnsclient::IQLNSSequentialFileStream> stream;
    ASSERT_EQ(platform::CreateInstance(qlnsclient::CLSID_QLNSSequentialFileStream, stream),
              platform::S_OK);
}

} // namespace
