#include "netpublish/classes.h"
#include "netpublish/info_objects.h"
#include "platform/class_table.h"

#include <gtest/gtest.h>

namespace netpublish {
namespace {

using platform::Ptr;
using platform::VariantType;

Variant Get(const Ptr<IKzwRZMInfo>& info, HRESULT (IKzwRZMInfo::*get)(Variant*))
{
    Variant value;
    EXPECT_EQ(((*info).*get)(&value), platform::S_OK);
    return value;
}

TEST(KzwRZMInfo, ANewObjectHoldsZerosAndEmptyTextsOfEachPropertysType)
{
    const Ptr<IKzwRZMInfo> info = NewRzmInfo();
    EXPECT_EQ(Get(info, &IKzwRZMInfo::get_Rotation), Variant(std::int32_t{0}));
    EXPECT_EQ(Get(info, &IKzwRZMInfo::get_BorderSize), Variant(0.0));
    EXPECT_EQ(Get(info, &IKzwRZMInfo::get_RzmGuid), Variant(std::string()));
    EXPECT_EQ(Get(info, &IKzwRZMInfo::get_PaperHeight).Type(), VariantType::R8);
    EXPECT_EQ(Get(info, &IKzwRZMInfo::get_VertDPI).Type(), VariantType::I4);
    EXPECT_EQ(Get(info, &IKzwRZMInfo::get_RZMGuidBefore).Type(), VariantType::String);
}

TEST(KzwRZMInfo, APutConvertsToThePropertysTypeOrKeepsTheOldValue)
{
    using Put = HRESULT (IKzwRZMInfo::*)(const Variant&);
    using Get_ = HRESULT (IKzwRZMInfo::*)(Variant*);
    struct Case {
        Put put;
        Get_ get;
        Variant given;
        HRESULT result;
        Variant stored;
    };
    const Case cases[] = {
        {&IKzwRZMInfo::put_Rotation, &IKzwRZMInfo::get_Rotation, Variant("90"), platform::S_OK,
         Variant(std::int32_t{90})},
        {&IKzwRZMInfo::put_Rotation, &IKzwRZMInfo::get_Rotation, Variant("ninety"),
         platform::DISP_E_TYPEMISMATCH, Variant(std::int32_t{7})},
        {&IKzwRZMInfo::put_HorzDPI, &IKzwRZMInfo::get_HorzDPI, Variant(12.5), platform::S_OK,
         Variant(std::int32_t{12})},
        {&IKzwRZMInfo::put_HorzDPI, &IKzwRZMInfo::get_HorzDPI, Variant(1e12),
         platform::DISP_E_OVERFLOW, Variant(std::int32_t{7})},
        {&IKzwRZMInfo::put_PaperWidth, &IKzwRZMInfo::get_PaperWidth, Variant(std::int32_t{300}),
         platform::S_OK, Variant(300.0)},
        {&IKzwRZMInfo::put_Discipline, &IKzwRZMInfo::get_Discipline, Variant(std::int32_t{42}),
         platform::S_OK, Variant("42")},
        {&IKzwRZMInfo::put_BorderSize, &IKzwRZMInfo::get_BorderSize, Variant("2.5"), platform::S_OK,
         Variant(2.5)},
    };
    for (const Case& c : cases) {
        const Ptr<IKzwRZMInfo> info = NewRzmInfo();
        // Something to keep when the put fails.
        Variant seven = Variant(std::int32_t{7});
        if (c.stored.Type() == VariantType::I4) {
            ASSERT_EQ(((*info).*c.put)(seven), platform::S_OK);
        }
        EXPECT_EQ(((*info).*c.put)(c.given), c.result);
        EXPECT_EQ(Get(info, c.get), c.stored);
    }
}

TEST(KzwQLNSInfo, KeepsItsListsApartFromWhatCallersReceive)
{
    const Ptr<IKzwQLNSInfo> info = NewQlnsInfo();
    Variant empty;
    ASSERT_EQ(info->get_DisciplineNames(&empty), platform::S_OK);
    EXPECT_TRUE(empty.IsEmpty());

    ASSERT_EQ(info->put_DisciplineNames(Variant(Variant::Array{Variant("Civil"), Variant("HVAC")})),
              platform::S_OK);
    Variant first;
    Variant second;
    ASSERT_EQ(info->get_DisciplineNames(&first), platform::S_OK);
    ASSERT_EQ(info->get_DisciplineNames(&second), platform::S_OK);
    first = Variant();
    second = Variant();
    Variant kept;
    ASSERT_EQ(info->get_DisciplineNames(&kept), platform::S_OK);
    EXPECT_EQ(kept, Variant(Variant::Array{Variant("Civil"), Variant("HVAC")}));

    EXPECT_EQ(info->put_IssueName(Variant(std::int32_t{3})), platform::S_OK);
    Variant issue;
    ASSERT_EQ(info->get_IssueName(&issue), platform::S_OK);
    EXPECT_EQ(issue, Variant("3"));
}

TEST(InfoObjects, AreMadeByProgIdFromTheLibrary)
{
    Ptr<IKzwRZMInfo> page;
    ASSERT_EQ(platform::CreateInstance("NetPublish.KzwRZMInfo.1", page), platform::S_OK);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->put_CurrentPage(Variant("2")), platform::S_OK);
    Ptr<IKzwQLNSInfo> container;
    ASSERT_EQ(platform::CreateInstance(CLSID_KzwQLNSInfo, container), platform::S_OK);
    EXPECT_TRUE(container);
}

} // namespace
} // namespace netpublish
