#include "jvx/rpc/procedures.h"

#include "platform/text.h"

#include <map>

namespace jvx::rpc {
namespace {

/// The parameters of each procedure after the binding, which does not travel. One is an optional
/// "out" or "inout", a type unless it is a 32-bit integer, and a name. "list", "text" and "data"
/// are a count and a conformant array of integers, UTF-16 units or bytes; "long[]", "char[]" and
/// "byte[]" are the array alone. Every procedure returns an integer.
#define ATTRIBUTES "list integerIds, list textIds"
#define DESCRIPTOR "out characters, out r2, out r3, out r4, out r5, out r6"
#define ROWS ATTRIBUTES ", out rows, " DESCRIPTOR
#define FETCH "session, r3, r4, r5, r6, r2, rows, integers, texts, characters"
#define FETCHED                                                                                    \
    "out long[] textLengths, out long[] integerResults, out long[] textResults, out long[] "       \
    "integerValues, out char[] pool"
#define STORE "session, class, keyWords, stride, " ATTRIBUTES ", instances"
#define STORED                                                                                     \
    "integers, long[] integerValues, text pool, texts, long[] textLengths, out long[] "            \
    "integerResults, inout long[] textResults"

const std::map<Procedure, std::string_view> Declarations = {
    {Procedure::Connect, "inout connection, text computer, text description, text protocol, text "
                         "endpoint, kind, text version"},
    {Procedure::Disconnect, "connection"},
    {Procedure::Login, "connection, out handle context, inout session, text user, text password"},
    {Procedure::OldLogout, "session"},
    {Procedure::ConnectionInteger, "connection, attribute, out value"},
    {Procedure::ConnectionText, "connection, attribute, capacity, out char[] value"},
    {Procedure::SessionInteger, "session, attribute, out value"},
    {Procedure::SessionText, "session, attribute, capacity, out char[] value"},
    {Procedure::SessionAttributes, "session, " ATTRIBUTES ", " DESCRIPTOR},
    {Procedure::CheckPassword, "session, text user, text password"},
    {Procedure::UserByName, "session, text name, out user"},
    {Procedure::UserAttributes, "session, user, " ATTRIBUTES ", " DESCRIPTOR},
    {Procedure::EnumerateUsers, "session, " ROWS},
    {Procedure::UserInteger, "session, user, attribute, out value"},
    {Procedure::UserText, "session, user, attribute, capacity, out char[] value"},
    {Procedure::UserSessions, "session, user, count, out r3, out r5"},
    {Procedure::EnumerateJobs, "session, selector, " ROWS},
    {Procedure::OldFetch, FETCH ", " FETCHED},
    {Procedure::JobInteger, "session, job, attribute, out value"},
    {Procedure::JobText, "session, job, attribute, capacity, out char[] value"},
    {Procedure::JobAttributes, "session, job, " ATTRIBUTES ", " DESCRIPTOR},
    {Procedure::SetJobInteger, "session, job, attribute, value"},
    {Procedure::SetJobText, "session, job, attribute, text value"},
    {Procedure::SetJobAttributes,
     "session, job, integers, long[] integerIds, long[] integerValues, inout long[] "
     "integerResults, texts, characters, long[] slotLengths, long[] textIds, char[] slots, inout "
     "long[] textResults"},
    {Procedure::DeleteJob, "session, job, text reserved"},
    {Procedure::DeleteAllJobs, "session, selector, text reserved"},
    {Procedure::SegmentAttributes, "session, job, segment, " ATTRIBUTES ", " DESCRIPTOR},
    {Procedure::EnumerateSegments, "session, job, " ROWS},
    {Procedure::StartInternalJob, "session, kind, text reserved"},
    {Procedure::SettingsSession, "session, mode"},
    {Procedure::SettingsTransaction, "session, operation"},
    {Procedure::ReadSettings,
     "session, class, keyWords, stride, current, " ATTRIBUTES ", instances, " DESCRIPTOR},
    {Procedure::OldStoreSettings, STORE ", " STORED},
    {Procedure::CountInstances, "session, class, key, out count"},
    {Procedure::EnumerateNetwork, "session, selector, " ROWS},
    {Procedure::ListInstances, "session, class, key, firstCapacity, out long[] first, "
                               "secondCapacity, out long[] second, out count"},
    {Procedure::Subscribe, "session, notification"},
    {Procedure::Unsubscribe, "session, notification"},
    {Procedure::WaitForNotification,
     "connection, timeout, out session, out notification, out first, out second"},
    {Procedure::EnumerateLocation, "session, text path, " ROWS},
    {Procedure::CheckLocation, "session, text path"},
    {Procedure::OpenData, "session, text path, mode, out item"},
    {Procedure::CloseData, "session, item"},
    {Procedure::ReadData, "session, item, capacity, out byte[] block, out count"},
    {Procedure::TestClientReady, "session"},
    {Procedure::MoveJobs, "session, destination, list jobs"},
    {Procedure::MediaRequest,
     "session, kind, index, list attributes, out long[] values, out long[] results"},
    {Procedure::WriteData, "session, item, data block, out count"},
    {Procedure::DeleteData, "session, text path"},
    {Procedure::CreateLocation, "session, text path, flags"},
    {Procedure::RemoveLocation, "session, text path"},
    {Procedure::Fetch, FETCH ", allIntegers, allTexts, " FETCHED},
    {Procedure::StoreSettings, STORE ", allIntegers, allTexts, " STORED},
    {Procedure::Logout, "session, inout handle context"},
};

struct Parameter {
    Value empty; ///< of the parameter's type
    bool counted = false;
};

std::vector<Parameter> ParametersOf(Procedure procedure, Way way)
{
    static const std::map<std::string, Parameter> types = {
        {"list", {Integers(), true}},        {"text", {std::u16string(), true}},
        {"data", {platform::Bytes(), true}}, {"long[]", {Integers()}},
        {"char[]", {std::u16string()}},      {"byte[]", {platform::Bytes()}},
        {"handle", {ContextHandle()}},
    };
    const auto declaration = Declarations.find(procedure);
    if (declaration == Declarations.end())
        throw RpcError(Status::NoSuchProcedure);

    std::vector<Parameter> parameters;
    for (const auto& text : platform::Split(declaration->second, ',')) {
        const auto words = platform::Tokens(text);
        if (words.front() != "inout" && (words.front() == "out") != (way == Way::Reply))
            continue;
        const auto type = words.size() > 1 ? types.find(words[words.size() - 2]) : types.end();
        parameters.push_back(type != types.end() ? type->second : Parameter{});
    }
    if (way == Way::Reply)
        parameters.emplace_back();
    return parameters;
}

void Write(NdrWriter& out, std::int32_t value, bool)
{
    out.Write(value);
}

void Write(NdrWriter& out, const ContextHandle& handle, bool)
{
    out.Write(handle.attributes).Write(handle.id);
}

template <class Array>
void Write(NdrWriter& out, const Array& array, bool counted)
{
    if (counted)
        out.Write(static_cast<std::uint32_t>(array.size()));
    out.WriteArray(array);
}

void Read(NdrReader& in, std::int32_t& value, bool)
{
    value = in.Read<std::int32_t>();
}

void Read(NdrReader& in, ContextHandle& handle, bool)
{
    handle = {in.Read<std::uint32_t>(), in.ReadGuid()};
}

template <class Array>
void Read(NdrReader& in, Array& array, bool counted)
{
    const std::uint32_t count = counted ? in.Read<std::uint32_t>() : 0;
    array = in.ReadArray<Array>();
    if (counted && count != array.size())
        throw RpcError(Status::BadStubData);
}

} // namespace

platform::Bytes Marshal(Procedure procedure, Way way, const Values& values)
{
    const auto parameters = ParametersOf(procedure, way);
    const std::size_t omitted = way == Way::Reply && values.size() == 1 ? parameters.size() - 1 : 0;
    if (omitted + values.size() != parameters.size())
        throw std::logic_error("A remote call has the wrong count of values.");
    NdrWriter out;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const Value& value = i < omitted ? parameters[i].empty : values[i - omitted];
        if (value.index() != parameters[i].empty.index())
            throw std::logic_error("A remote call has a value of the wrong type.");
        std::visit([&](const auto& typed) { Write(out, typed, parameters[i].counted); }, value);
    }
    return out.Release();
}

Values Unmarshal(Procedure procedure, Way way, NdrReader in)
{
    Values values;
    try {
        for (const auto& [empty, counted] : ParametersOf(procedure, way))
            std::visit([&in, counted = counted](auto& typed) { Read(in, typed, counted); },
                       values.emplace_back(empty));
    } catch (const platform::FormatError&) {
        throw RpcError(Status::BadStubData);
    }
    return values;
}

} // namespace jvx::rpc
