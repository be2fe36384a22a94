#include "basekit/database_errors.h"
#include "basekit/error_exports.h"
#include "platform/class_table.h"

#include <gmock/gmock.h>

#include <thread>

namespace {

using namespace basekit;
using namespace platform;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr HRESULT CannotCopy = MakeHResult(0xC0020001);

template <class I>
Ptr<I> Create(std::string_view progId)
{
    Ptr<I> object;
    EXPECT_EQ(CreateInstance(progId, object), S_OK);
    return object;
}

Ptr<IErrorInfo> Record(std::string_view description)
{
    const auto record = Create<ICreateErrorInfoEx>("KzwVu.CreateErrorInfo.1");
    record->SetDescription(description);
    return record.As<IErrorInfo>();
}

std::vector<std::string> Descriptions(const Ptr<IErrorInfo>& info)
{
    std::vector<std::string> texts;
    const auto records = info.As<IErrorExRecords>();
    Ptr<IErrorInfoEx> record;
    for (std::uint32_t i = 0; records && records->GetErrorInfo(i, record.Put()) == S_OK; ++i)
        record->GetDescription(&texts.emplace_back());
    return texts;
}

std::vector<std::string> Report(const ComError& error)
{
    std::vector<std::string> lines;
    const auto collect = [](void* context, std::uint32_t, const char* line) {
        static_cast<std::vector<std::string>*>(context)->push_back(line);
    };
    EXPECT_EQ(util_set_error_info(collect, &lines, true, error), error.code);
    EXPECT_EQ(TakeErrorInfo(), error.info);
    return lines;
}

TEST(ErrorRecords, CombiningReversesTheSecondAndStaysOnItsThread)
{
    const auto second = Create<IErrorExRecords>("KzwVu.ErrorExRecords");
    second->AddErrorInfo(Record("b1").Get());
    second->AddErrorInfo(MakeErrorInfo("plain", "b0").Get());
    Ptr<IErrorInfo> combined;
    ASSERT_EQ(CombineErrorInfo(Record("a").Get(), second.Get(), combined.Put()), S_OK);
    EXPECT_THAT(Descriptions(combined), ElementsAre("b1", "b0", "a"));

    ASSERT_EQ(CombineWithCurrentErrorInfo(combined.Get()), S_OK);
    ASSERT_EQ(CombineWithCurrentErrorInfo(Record("c").Get()), S_OK);
    std::thread([] { EXPECT_FALSE(TakeErrorInfo()); }).join();
    EXPECT_EQ(TakeErrorInfo(), combined);
    EXPECT_THAT(Descriptions(combined), ElementsAre("c", "b1", "b0", "a"));
}

TEST(ErrorRecords, OnlyAnUntouchedSeedIsReplaced)
{
    Ptr<IErrorExRecords> untouched;
    ASSERT_EQ(CreateErrorExRecords(untouched.Put()), S_OK);
    untouched->AddErrorInfo(Record("x").Get());
    untouched->AddErrorInfo(Record("y").Get());
    EXPECT_THAT(Descriptions(untouched), ElementsAre("y", "x"));

    Ptr<ICreateErrorInfoEx> touched;
    ASSERT_EQ(CreateErrorInfoEx(touched.Put()), S_OK);
    touched->SetDescription("seed");
    touched.As<IErrorExRecords>()->AddErrorInfo(Record("x").Get());
    EXPECT_THAT(Descriptions(touched.As<IErrorInfo>()), ElementsAre("x", "seed"));
}

TEST(ErrorRecords, AnEmptyCollectionAnswersAndRefusesBadArguments)
{
    const auto records = Create<IErrorExRecords>("KzwVu.ErrorExRecords.1");
    std::uint32_t context = 0;
    EXPECT_EQ(records->GetHelpContext(&context), S_OK);
    EXPECT_EQ(context, 0xFFFFFFFFu);
    Ptr<IErrorInfoEx> record;
    EXPECT_EQ(records->GetErrorInfo(0, record.Put()), DISP_E_BADINDEX);
    EXPECT_EQ(records->GetError(nullptr), E_POINTER);
    EXPECT_EQ(records->AddErrorInfo(nullptr), E_POINTER);
    EXPECT_EQ(records->AddErrorInfo(records.Get()), E_INVALIDARG);
}

TEST(ErrorRecords, AutomationReadsTheRecords)
{
    const auto records = Create<IDispErrorExRecords>("KzwVu.DispErrorExRecords");
    const auto cause = Create<ICreateErrorInfoEx>("KzwVu.DispCreateErrorInfoEx");
    cause->SetError(E_FAIL);
    records.As<IErrorExRecords>()->AddErrorInfo(cause.As<IErrorInfo>().Get());
    records.As<IErrorExRecords>()->AddErrorInfo(Record("newest").Get());

    Variant value;
    records->get_Count(&value);
    EXPECT_EQ(value, Variant(2));
    records.As<IDispCreateErrorInfoEx>()->get_Description(&value);
    EXPECT_EQ(value, Variant("newest"));
    ASSERT_EQ(records->GetErrorInfo(0, &value), S_OK);
    EXPECT_EQ(value, Variant(Ptr<IDispatch>()));
    ASSERT_EQ(records->GetErrorInfo("1", &value), S_OK);
    ASSERT_NE(value, Variant(Ptr<IDispatch>()));
    value.GetIf<Ptr<IDispatch>>()->As<IDispCreateErrorInfoEx>()->get_Error(&value);
    EXPECT_EQ(value, Variant(E_FAIL));
    EXPECT_EQ(records->GetErrorInfo(2, &value), DISP_E_BADINDEX);
}

TEST(ErrorRecords, TheLibraryCountsItsObjects)
{
    auto* const canUnload = Module::Load("BaseKit")->Find<HRESULT()>("DllCanUnloadNow");
    Ptr<IErrorInfo> info;
    CreateErrorInfoExMsgFromModule(nullptr, "Test", E_FAIL, 1, 0, true, info.Put(), {});
    info.Reset();
    EXPECT_EQ(canUnload(), S_FALSE);
    ClearErrorInfo();
    EXPECT_EQ(canUnload(), S_OK);
}

TEST(ErrorTexts, ComeFromTheMessageTableOrGiveTheNumber)
{
    const auto module = Module::Load("MessageTableSample");
    const std::string inserts[] = {"a", "b"};
    EXPECT_EQ(GetMessageFromModule(0xC0020001, &*module, 0, inserts), "Cannot copy a to b.");
    EXPECT_EQ(GetMessageFromModule(0xC0020001, &*module, 0, {}), "Unknown error #c0020001");
    EXPECT_EQ(GetMessageFromModule(0x80040201, nullptr, 0, {}), "IDispatch error #00000001");
    EXPECT_EQ(GetMessageFromModule(0x80040200, nullptr, 0, {}), "Unknown error #80040200");

    SetErrorInfo(MakeErrorInfo("", "cause"));
    Ptr<IErrorInfo> info;
    CreateErrorInfoExMsgFromModule(&*module, "Test", CannotCopy, 1, 0, false, info.Put(), inserts);
    EXPECT_THAT(Descriptions(info), ElementsAre("Cannot copy a to b."));
    CreateErrorInfoExMsgFromModule(&*module, "Test", CannotCopy, 1, 0, true, info.Put(), inserts);
    EXPECT_THAT(Descriptions(info), ElementsAre("Cannot copy a to b.", "cause"));
    EXPECT_EQ(TakeErrorInfo(), info);
}

TEST(ErrorTexts, AReportHasALineForEachRecord)
{
    const auto module = Module::Load("MessageTableSample");
    EXPECT_THAT(Report(create_com_winerror(&*module, "Queue", CannotCopy, 112, "a", "b")),
                ElementsAre("Error (Queue:1:c0020001) Cannot copy a to b.",
                            "  Error (WIN32:0:00000070) The disk is full."));
    EXPECT_THAT(Report({E_FAIL, MakeErrorInfo("Plain", "text")}),
                ElementsAre("Error (Plain:0:80000000) text"));
    EXPECT_THAT(Report({MakeHResult(0x8004020C), nullptr}),
                ElementsAre("Error (UNKNOWN:0:8004020c) IDispatch error #12"));
    EXPECT_EQ(Report({E_FAIL, Record(std::string(2000, 'x'))})[0].size(), 1024u);
}

class SqlError final : public Object<ISQLErrorInfo, ISQLServerErrorInfo> {
public:
    explicit SqlError(int severity) : severity_(severity) {}

    HRESULT GetSQLInfo(std::string* state, std::int32_t* nativeError) override
    {
        *state = "42000";
        *nativeError = 170;
        return S_OK;
    }
    HRESULT GetErrorInfo(ServerError* error) override
    {
        *error = {1, severity_, "AddJob", 7};
        return S_OK;
    }

private:
    int severity_;
};

/// A syntax error, an error in a procedure, and one of which nothing is known.
class Provider final : public Object<IErrorInfo, IErrorRecords> {
public:
    std::uint32_t GetRecordCount() override { return 3; }
    HRESULT GetBasicError(std::uint32_t index) override { return index ? E_FAIL : E_ABORT; }
    Ptr<IUnknown> GetCustomErrorObject(std::uint32_t index) override
    {
        return index < 2 ? MakeObject<SqlError>(15 + int(index)).As<IUnknown>() : nullptr;
    }
    Ptr<IErrorInfo> GetErrorInfo(std::uint32_t index, std::uint32_t) override
    {
        return index < 2 ? MakeErrorInfo("Db", "Line 1:  Bad.") : nullptr;
    }

    HRESULT GetGUID(Guid*) override { return E_NOTIMPL; }
    HRESULT GetSource(std::string*) override { return E_NOTIMPL; }
    HRESULT GetDescription(std::string*) override { return E_NOTIMPL; }
    HRESULT GetHelpFile(std::string*) override { return E_NOTIMPL; }
    HRESULT GetHelpContext(std::uint32_t*) override { return E_NOTIMPL; }
};

TEST(DatabaseErrors, BecomeRecordsInTheProvidersOrder)
{
    const Ptr<IErrorInfo> provider = MakeObject<Provider>();
    SetErrorInfo(provider);
    HRESULT code = S_OK;
    Ptr<IErrorInfo> info;
    EXPECT_EQ(util_extract_oledb_error(&code, info.Put(), provider.Get(), {}, 0), E_NOINTERFACE);
    ASSERT_EQ(util_extract_oledb_error(&code, info.Put(), nullptr, {}, 0), S_OK);
    EXPECT_EQ(code, E_ABORT);
    EXPECT_FALSE(TakeErrorInfo());

    const std::string start = "Line 1:  Bad. SQLSTATE(42000), NATIVE_ERROR(170), ERROR_STATE(1), ";
    EXPECT_THAT(Descriptions(info),
                ElementsAre("Bad.", start + "SEVERITY(15)",
                            start + "SEVERITY(16), PROCEDURE(AddJob), LINE(7)", IsEmpty()));

    Ptr<IErrorInfoEx> converted;
    EXPECT_EQ(GetErrorInfoExFromErrorInfo(provider.Get(), converted.Put()), E_NOTIMPL);
}

} // namespace
