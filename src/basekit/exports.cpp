#include "basekit/basekit.h"
#include "basekit/checksums.h"
#include "basekit/database_errors.h"
#include "basekit/error_classes.h"
#include "basekit/error_exports.h"
#include "basekit/error_records.h"
#include "basekit/error_texts.h"
#include "basekit/utc_clock.h"
#include "basekit/ver_info.h"
#include "platform/class_table.h"
#include "platform/error.h"
#include "platform/icmp.h"
#include "platform/text.h"

using namespace platform::results;
using basekit::ComError;
using platform::Failed;
using platform::Guarded;
using platform::Guid;
using platform::HRESULT;
using platform::IErrorInfo;
using platform::Ptr;
using platform::RegistryKey;
using platform::RegistryRoot;

namespace {

constexpr std::chrono::seconds PingLimit(5);
constexpr std::size_t AddressTextSize = 16;

basekit::UtcClock& Clock()
{
    static basekit::UtcClock clock;
    return clock;
}

const platform::ClassServer& Server()
{
    using namespace basekit;
    static const platform::ClassServer server(
        "BaseKit", platform::liveObjectsOfModule,
        {{CLSID_CreateErrorInfoEx, "KzwVu.CreateErrorInfo.1", "KzwVu.CreateErrorInfo",
          "CreateErrorInfoEx Class", &NewCreateErrorInfoEx, "Both", false},
         {CLSID_ErrorExRecords, "KzwVu.ErrorExRecords.1", "KzwVu.ErrorExRecords",
          "ErrorExRecords Class", &NewErrorExRecords, "Both", false},
         {CLSID_DispErrorExRecords, "KzwVu.DispErrorExRecords.1", "KzwVu.DispErrorExRecords",
          "DispErrorExRecords Class", &NewDispErrorExRecords, "Both", true},
         {CLSID_DispCreateErrorInfoEx, "KzwVu.DispCreateErrorInfoEx.1",
          "KzwVu.DispCreateErrorInfoEx", "DispCreateErrorInfoEx Class", &NewDispCreateErrorInfoEx,
          "Both", true},
         {CLSID_VerInfo, "Util.VerInfo.1", "Util.VerInfo", "VerInfo Class", &NewVerInfo, "Free",
          true}});
    return server;
}

platform::ByteView View(const void* data, std::int64_t length)
{
    return {static_cast<const std::uint8_t*>(data),
            static_cast<std::size_t>(std::max<std::int64_t>(length, 0))};
}

std::string Text(const char* text)
{
    return text ? text : "";
}

std::string Text(const char16_t* text)
{
    return text ? platform::FromUtf16(text) : "";
}

void CopyText(std::string_view text, char* buffer, std::size_t size)
{
    buffer[text.copy(buffer, size - 1)] = '\0';
}

template <class Char>
int GetString(RegistryRoot root, const Char* subKey, const Char* name, Char* buffer,
              std::uint32_t* size)
{
    return Guarded(0, [&] {
        const auto stored = RegistryKey(root, Text(subKey)).ReadString(Text(name));
        if (!stored || !size)
            return false;
        std::basic_string<Char> text;
        if constexpr (std::is_same_v<Char, char>)
            text = *stored;
        else
            text = platform::ToUtf16(*stored);

        const auto needed = static_cast<std::uint32_t>((text.size() + 1) * sizeof(Char));
        const bool fits = std::exchange(*size, needed) >= needed;
        if (buffer && fits)
            std::copy_n(text.c_str(), text.size() + 1, buffer);
        return !buffer || fits;
    });
}

template <class Char>
int GetDword(RegistryRoot root, const Char* subKey, const Char* name, std::uint32_t* value)
{
    return Guarded(0, [&] {
        const auto stored = RegistryKey(root, Text(subKey)).ReadDword(Text(name));
        if (stored && value)
            *value = *stored;
        return stored.has_value();
    });
}

template <class Char, class Value>
int SetValue(RegistryRoot root, const Char* valuePath, Value value)
{
    return valuePath && Guarded(false, [&] {
               const std::string path = Text(valuePath);
               const std::size_t nameStart = path.rfind('\\') + 1;
               const RegistryKey key(root, path.substr(0, nameStart));
               if constexpr (std::is_pointer_v<Value>)
                   key.WriteString(path.substr(nameStart), Text(value));
               else
                   key.WriteDword(path.substr(nameStart), value);
               return true;
           });
}

/// Runs `make`, which fills a smart pointer, and hands its object to the caller.
template <class Interface, class Make>
HRESULT HandOut(Interface** out, Make make)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    return Guarded(E_OUTOFMEMORY, [&] {
        Ptr<Interface> object;
        const HRESULT result = make(object);
        return Failed(result) ? result : object.CopyTo(out);
    });
}

template <class Interface>
HRESULT HandOutCollection(Interface** out)
{
    return HandOut(out, [](Ptr<Interface>& object) {
        object = basekit::MakeCollection().As<Interface>();
        return S_OK;
    });
}

} // namespace

// Classes.

SHOPFLOOR_SERVE_CLASSES(Server)

// Checksums, identifiers and dates.

void CRC32_Update(const void* data, std::int32_t length, std::uint32_t* crc)
{
    *crc = basekit::AdvanceCrc32(*crc, View(data, length));
}

std::uint32_t CRC32_Calculate(const void* data, std::int32_t length, std::uint32_t* crc)
{
    const std::uint32_t value = basekit::Crc32(View(data, length));
    if (crc)
        *crc = value;
    return value;
}

std::uint32_t CheckSum32(const void* data, std::uint32_t length)
{
    return basekit::ByteSum(View(data, length));
}

int GenerateGUID(Guid* guid)
{
    return Guarded(0, [&] {
        *guid = Guid::Generate();
        return 1;
    });
}

int GenerateID(std::uint32_t* id)
{
    Guid guid;
    const int generated = GenerateGUID(&guid);
    *id = basekit::Crc32(guid.ToBytes());
    return generated;
}

int GenerateStringGUID(char* text, std::uint32_t size)
{
    if (!text || size == 0)
        return 0;
    *text = '\0';
    return Guarded(0, [&] {
        CopyText(Guid::Generate().ToString(), text, size);
        return 1;
    });
}

int FileTimeToVariantTime(const platform::FileTime* time, double* date)
{
    const auto moment = platform::FromFileTime(*time);
    const auto converted = moment ? platform::ToOleDate(platform::ToUtc(*moment)) : std::nullopt;
    *date = converted.value_or(0.0);
    return converted.has_value();
}

int VariantTimeToFileTime(const double* date, platform::FileTime* time)
{
    const auto calendar = platform::FromOleDate(*date);
    const auto moment = calendar ? platform::FromUtc(*calendar) : std::nullopt;
    *time = moment ? platform::ToFileTime(*moment) : platform::FileTime{};
    return moment.has_value();
}

// Registry values.

int GetStringFromRegistry(const char* subKey, const char* name, char* text, std::uint32_t* size,
                          RegistryRoot root)
{
    return GetString(root, subKey, name, text, size);
}

int GetStringFromRegistryW(const char16_t* subKey, const char16_t* name, char16_t* text,
                           std::uint32_t* size, RegistryRoot root)
{
    return GetString(root, subKey, name, text, size);
}

int GetDWORDFromRegistry(const char* subKey, const char* name, std::uint32_t* value,
                         RegistryRoot root)
{
    return GetDword(root, subKey, name, value);
}

int GetDWORDFromRegistryW(const char16_t* subKey, const char16_t* name, std::uint32_t* value,
                          RegistryRoot root)
{
    return GetDword(root, subKey, name, value);
}

int SetStringToRegistry(RegistryRoot root, const char* valuePath, const char* text)
{
    return SetValue(root, valuePath, text);
}

int SetStringToRegistryW(RegistryRoot root, const char16_t* valuePath, const char16_t* text)
{
    return SetValue(root, valuePath, text);
}

int SetDWORDToRegistry(RegistryRoot root, const char* valuePath, std::uint32_t value)
{
    return SetValue(root, valuePath, value);
}

int SetDWORDToRegistryW(RegistryRoot root, const char16_t* valuePath, std::uint32_t value)
{
    return SetValue(root, valuePath, value);
}

// The clock and ping.

int SetTimeServerAddress(const char* host)
{
    return host && Guarded(false, [&] { return Clock().SetServerHost(host); });
}

int SetTimeServerPort(std::uint16_t port)
{
    return Guarded(0, [&] { return Clock().SetServerPort(port); });
}

int GetUTCTime(platform::SystemTime* time, int force)
{
    *time = platform::ToUtc(Clock().Read(force != 0).time);
    return 1;
}

int GetUTCTimeAsFileTime(platform::FileTime* time, int force)
{
    const basekit::UtcClock::Reading reading = Clock().Read(force != 0);
    *time = platform::ToFileTime(reading.time);
    return reading.corrected;
}

int Ping(const char* host, char* addressText, std::uint32_t* address,
         std::uint32_t* roundTripMilliseconds)
{
    const auto echo =
        Guarded(platform::EchoResult{}, [&] { return platform::Echo(Text(host), PingLimit); });
    if (addressText)
        CopyText(echo.addressText, addressText, AddressTextSize);
    if (address)
        *address = echo.address;
    if (roundTripMilliseconds)
        *roundTripMilliseconds = echo.roundTrip ? std::uint32_t(echo.roundTrip->count()) : 0;
    return echo.roundTrip.has_value();
}

// Error records.

HRESULT CreateErrorInfoEx(basekit::ICreateErrorInfoEx** record)
{
    return HandOutCollection(record);
}

HRESULT CreateErrorExRecords(basekit::IErrorExRecords** records)
{
    return HandOutCollection(records);
}

HRESULT GetErrorInfoExFromErrorInfo(IErrorInfo* info, basekit::IErrorInfoEx** extended)
{
    return HandOut(extended, [&](auto& object) { return basekit::ToExtended(info, object); });
}

HRESULT CombineErrorInfo(IErrorInfo* first, IErrorInfo* second, IErrorInfo** combined)
{
    return HandOut(combined, [&](auto& object) { return basekit::Combine(first, second, object); });
}

HRESULT CombineWithCurrentErrorInfo(IErrorInfo* info)
{
    Ptr<IErrorInfo> held = info;
    return Guarded(E_OUTOFMEMORY, [&] { return basekit::CombineWithCurrent(held); });
}

HRESULT ClearErrorInfo()
{
    platform::SetErrorInfo(nullptr);
    return S_OK;
}

std::string GetMessageFromModule(std::uint32_t id, const platform::Module* module, std::uint32_t,
                                 std::span<const std::string> inserts)
{
    return Guarded(std::string(), [&] { return basekit::MessageText(id, module, inserts); });
}

void CreateErrorInfoExMsgFromModule(const platform::Module* module, const char* source,
                                    HRESULT code, std::uint32_t privilegeLevel, std::uint32_t,
                                    int combine, IErrorInfo** info,
                                    std::span<const std::string> inserts)
{
    HandOut(info, [&](Ptr<IErrorInfo>& record) {
        record = basekit::MakeMessageRecord(module, Text(source), code, privilegeLevel, inserts);
        return combine ? basekit::CombineWithCurrent(record) : S_OK;
    });
}

ComError create_com_winerror(const platform::Module* module, const char* source, HRESULT code,
                             std::uint32_t win32Code, const char* insert1, const char* insert2)
{
    return Guarded(ComError{code, nullptr}, [&] {
        const std::string inserts[] = {Text(insert1), Text(insert2)};
        return basekit::MakeSystemFailure(module, Text(source), code, win32Code, inserts);
    });
}

HRESULT util_set_error_info(basekit::ReportCallback callback, void* context, bool report,
                            const ComError& error)
{
    if (report && callback) {
        Guarded([&] {
            for (const basekit::ReportLine& line : basekit::ReportLines(error))
                callback(context, line.privilegeLevel, line.text.c_str());
        });
    }
    platform::SetErrorInfo(error.info);
    return error.code;
}

HRESULT util_extract_oledb_error(HRESULT* code, IErrorInfo** info, platform::IUnknown* object,
                                 const Guid& iid, std::uint32_t locale)
{
    if (!code)
        return E_POINTER;
    *code = S_OK;
    return HandOut(info, [&](Ptr<IErrorInfo>& taken) {
        Ptr<basekit::IErrorExRecords> records;
        const HRESULT result = basekit::TakeDatabaseErrors(object, iid, locale, records);
        taken = records;
        return Failed(result) ? result : records->GetError(code);
    });
}
