#include "qlnsclient/properties.h"

#include <gtest/gtest.h>

using namespace platform::results;
using platform::Variant;

namespace {

TEST(QlnsPropertiesTest, PutsConvertOrKeepTheOldValue)
{
    std::int32_t type = 7;
    EXPECT_EQ(qlnsclient::PutInt32(type, Variant("12")), S_OK);
    EXPECT_EQ(type, 12);
    EXPECT_EQ(qlnsclient::PutInt32(type, Variant("twelve")), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(type, 12);
    Variant got;
    ASSERT_EQ(qlnsclient::GetInt32(type, &got), S_OK);
    EXPECT_EQ(got, Variant(12));

    bool flag = false;
    EXPECT_EQ(qlnsclient::PutBool(flag, Variant(5)), S_OK);
    ASSERT_EQ(qlnsclient::GetBool(flag, &got), S_OK);
    EXPECT_EQ(got, Variant(true));
    EXPECT_EQ(qlnsclient::PutBool(flag, Variant(0)), S_OK);
    EXPECT_FALSE(flag);

    std::string text = "old";
    EXPECT_EQ(qlnsclient::PutText(text, Variant(3.5)), S_OK);
    EXPECT_EQ(text, "3.5");
    ASSERT_EQ(qlnsclient::GetText(std::string(), &got), S_OK);
    EXPECT_EQ(got, Variant(""));

    double date = 0;
    EXPECT_EQ(qlnsclient::PutDate(date, Variant(Variant::Date{46000.25})), S_OK);
    ASSERT_EQ(qlnsclient::GetDate(date, &got), S_OK);
    EXPECT_EQ(got, Variant(Variant::Date{46000.25}));

    EXPECT_EQ(qlnsclient::GetInt32(1, nullptr), E_POINTER);
}

TEST(QlnsPropertiesTest, APortFillsSixteenBitsWithoutASign)
{
    std::int16_t port = 80;
    EXPECT_EQ(qlnsclient::PutInt16(port, Variant(443)), S_OK);
    EXPECT_EQ(port, 443);
    EXPECT_EQ(qlnsclient::PutInt16(port, Variant(50123)), S_OK);
    EXPECT_EQ(static_cast<std::uint16_t>(port), 50123);
    EXPECT_EQ(qlnsclient::PutInt16(port, Variant(70000)), DISP_E_OVERFLOW);
    EXPECT_EQ(static_cast<std::uint16_t>(port), 50123);
}

TEST(QlnsPropertiesTest, AnObjectLinkTakesObjectsOrNothing)
{
    struct Thing final : platform::Object<platform::IDispatch> {};
    platform::Ptr<platform::IDispatch> link;
    const auto thing = platform::MakeObject<Thing>();
    EXPECT_EQ(qlnsclient::PutObject(link, Variant(platform::Ptr<platform::IDispatch>(thing))),
              S_OK);
    EXPECT_EQ(link.Get(), thing.Get());
    EXPECT_EQ(qlnsclient::PutObject(link, Variant(3)), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(link.Get(), thing.Get());
    EXPECT_EQ(qlnsclient::PutObject(link, Variant()), S_OK); // Nothing clears it
    EXPECT_FALSE(link);

    EXPECT_TRUE(qlnsclient::IsMissing(Variant::Missing()));
    EXPECT_FALSE(qlnsclient::IsMissing(Variant()));
    EXPECT_EQ(qlnsclient::TextOr(Variant::Missing(), "Empty"), "Empty");
    EXPECT_EQ(qlnsclient::TextOr(Variant(""), "Empty"), "");
}

} // namespace
