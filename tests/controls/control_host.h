// A host that creates a control by its ProgID, puts it into a window of its own and calls its
// members by name, as a page or another program would.
#pragma once

#include "controls/hosting/dispatch_table.h"
#include "controls/hosting/ui/dispatch_call.h"
#include "controls/hosting/ui/hosted_control.h"
#include "platform/class_table.h"
#include "platform/variant.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <memory>
#include <string_view>
#include <vector>

namespace test {

/// A value that no member answers, for a call whose result was not a number.
inline constexpr std::int32_t NoNumber = -12345;

template <class Control>
class ControlHost : public ::testing::Test {
protected:
    ControlHost(const char* progId, const controls::DispatchTable& members, QSize size)
        : progId_(progId), members_(members), size_(size)
    {}

    void SetUp() override
    {
        ASSERT_EQ(platform::CreateInstance(progId_, object_), platform::S_OK);
        window_ = std::make_unique<QWidget>();
        window_->resize(size_);
        control_ = qobject_cast<Control*>(object_->Control());
        ASSERT_TRUE(control_);
        control_->setParent(window_.get());
        control_->resize(window_->size());
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }

    /// Calls the method; what it wrote into its arguments is left in `last_`.
    platform::Variant Call(std::string_view name, std::vector<platform::Variant> arguments = {})
    {
        platform::Variant result;
        const controls::DispatchMember* member = members_.ByName(name);
        EXPECT_TRUE(member) << name;
        if (member) {
            EXPECT_EQ(controls::Invoke(*control_, members_, member->id, arguments, &result),
                      platform::S_OK)
                << name;
        }
        last_ = std::move(arguments);
        return result;
    }

    std::int32_t Number(std::string_view name, std::vector<platform::Variant> arguments = {})
    {
        return NumberOf(Call(name, std::move(arguments)));
    }

    platform::Variant Get(std::string_view name)
    {
        platform::Variant value;
        EXPECT_EQ(controls::GetProperty(*control_, members_, members_.ByName(name)->id, value),
                  platform::S_OK);
        return value;
    }
    std::int32_t GetNumber(std::string_view name) { return NumberOf(Get(name)); }
    void Put(std::string_view name, platform::Variant value)
    {
        EXPECT_EQ(controls::PutProperty(*control_, members_, members_.ByName(name)->id, value),
                  platform::S_OK);
    }

    /// A number or a truth as a number, else NoNumber.
    static std::int32_t NumberOf(const platform::Variant& value)
    {
        if (const auto* truth = value.GetIf<bool>())
            return *truth;
        const auto* number = value.GetIf<std::int32_t>();
        return number ? *number : NoNumber;
    }

    platform::Ptr<controls::IHostedControl> object_;
    std::unique_ptr<QWidget> window_;
    Control* control_ = nullptr;
    std::vector<platform::Variant> last_;

private:
    const char* progId_;
    const controls::DispatchTable& members_;
    QSize size_;
};

} // namespace test
