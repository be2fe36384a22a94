#include "basekit/error_records.h"
#include "netpublish/com_boundary.h"
#include "netpublish/error_report.h"
#include "netpublish/errors.h"
#include "platform/error_info.h"
#include "recording_presenter.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace netpublish {
namespace {

using test::RecordingPresenter;

/// An object that fails with records, as a service object does.
struct IFailing : platform::IUnknown {
    static constexpr platform::Guid Iid =
        platform::Guid::Of("{0B4D7A52-8F0E-4C55-9A3C-5E1D2B7C9F11}");
    virtual HRESULT Fail() = 0;
};

class Failing final : public platform::Object<IFailing, platform::ISupportErrorInfo> {
public:
    HRESULT Fail() override
    {
        const auto records = basekit::MakeCollection();
        records->AddErrorInfo(basekit::MakeRecord(platform::MakeHResult(0x80040001), "QLNS",
                                                  "The user name is wrong.", 0)
                                  .Get());
        records->AddErrorInfo(basekit::MakeRecord(12029, "WinInet", "No connection.", 0).Get());
        platform::SetErrorInfo(records);
        return platform::E_FAIL;
    }
    HRESULT InterfaceSupportsErrorInfo(const platform::Guid& iid) override
    {
        return iid == IFailing::Iid ? platform::S_OK : platform::S_FALSE;
    }
};

TEST(ComMethod, ReportsTheServicesRecordsAndReturnsTheCode)
{
    RecordingPresenter presenter;
    const platform::Ptr<IFailing> object = platform::MakeObject<Failing>();
    EXPECT_EQ(ComMethod("SendRzm", [&] { Check(object->Fail(), object); }), platform::E_FAIL);
    ASSERT_EQ(presenter.shown.size(), 1u);
    const std::vector<ErrorList::Line> expected = {
        {12029, "No connection."}, {platform::MakeHResult(0x80040001), "The user name is wrong."}};
    EXPECT_EQ(presenter.shown[0], expected);
}

TEST(ComMethod, ReturnsOurOwnCodesUnshownAndStopsEveryOtherException)
{
    RecordingPresenter presenter;
    EXPECT_EQ(ComMethod("Navigate", [] { RaiseComError(NETPUB_E_ABORTWIZARD); }),
              NETPUB_E_ABORTWIZARD);
    EXPECT_EQ(ComMethod("Navigate", []() -> HRESULT { throw std::runtime_error("lost"); }),
              platform::E_FAIL);
    EXPECT_EQ(ComMethod("Navigate", []() -> HRESULT { throw std::bad_alloc(); }),
              platform::E_OUTOFMEMORY);
    EXPECT_EQ(ComMethod("Navigate", [] { return NETPUB_S_CANCELWIZARD; }), NETPUB_S_CANCELWIZARD);
    EXPECT_TRUE(presenter.shown.empty());
}

TEST(ComMethod, IgnoresARecordThatTheObjectDoesNotClaim)
{
    RecordingPresenter presenter;
    // A record left by an earlier call, and a failing object that keeps none.
    platform::SetErrorInfo(platform::MakeErrorInfo("old", "stale"));
    platform::IUnknown* none = nullptr;
    EXPECT_EQ(ComMethod("GetDisciplines", [&] { CheckCall(platform::E_ACCESSDENIED, none, {}); }),
              platform::E_ACCESSDENIED);
    EXPECT_TRUE(presenter.shown.empty());
    platform::SetErrorInfo(nullptr);
}

TEST(ShowContextComError, NamesTheContextWhenTheErrorHasNoRecords)
{
    RecordingPresenter presenter;
    ShowContextComError("CreateTempPenSet", {platform::MakeHResult(0x80040205), nullptr});
    ASSERT_EQ(presenter.shown.size(), 1u);
    ASSERT_EQ(presenter.shown[0].size(), 1u);
    EXPECT_EQ(presenter.shown[0][0].text, "CreateTempPenSet::IDispatch error #5");
}

} // namespace
} // namespace netpublish
