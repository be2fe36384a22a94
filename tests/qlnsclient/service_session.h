// What the tests of the library's objects share: reading an object out of a Variant and a
// property through its get member, and a session opened on the document service stand-in.
#pragma once

#include "doc_service.h"

#include "qlnsclient/interfaces.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <type_traits>
#include <utility>

namespace test {

template <class I>
platform::Ptr<I> As(const platform::Variant& value)
{
    const auto* object = value.GetIf<platform::Ptr<platform::IDispatch>>();
    return object ? object->As<I>() : nullptr;
}

/// A property's value, read through its get member.
template <class I, class Owner>
platform::Variant Get(const platform::Ptr<I>& object,
                      platform::HRESULT (Owner::*get)(platform::Variant*))
{
    platform::Variant value;
    EXPECT_EQ((static_cast<Owner&>(*object).*get)(&value), platform::S_OK);
    return value;
}

/// A property's get member and the value it should give.
template <class I>
using PropertyValue = std::pair<platform::HRESULT (I::*)(platform::Variant*), platform::Variant>;

/// Every property of the list reads back as its value; a failure names its place in the list.
template <class I>
void ExpectProperties(const platform::Ptr<I>& object,
                      std::initializer_list<PropertyValue<std::type_identity_t<I>>> expected)
{
    int place = 0;
    for (const auto& [get, value] : expected) {
        SCOPED_TRACE(::testing::Message() << "property " << place++ << " of the list");
        EXPECT_EQ(Get(object, get), value);
    }
}

/// A test that runs the document service stand-in and opens one session on it as a known user.
class ServiceSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        using platform::Variant;
        connection = platform::MakeObject<qlnsclient::Connection>();
        ASSERT_EQ(connection->SetProxyInfo(Variant(0), Variant::Missing(), Variant::Missing(),
                                           Variant::Missing(), Variant::Missing()),
                  platform::S_OK);
        Variant opened;
        ASSERT_EQ(connection->Open(Variant("127.0.0.1"), Variant("/qlns/service.dll"),
                                   Variant("alice"), Variant("secret"), Variant(service.port),
                                   Variant(0), &opened),
                  platform::S_OK);
        session = As<qlnsclient::IQLNSSession4>(opened);
        ASSERT_TRUE(session);
    }

    DocService service;
    platform::Ptr<qlnsclient::Connection> connection;
    platform::Ptr<qlnsclient::IQLNSSession4> session;
};

} // namespace test
