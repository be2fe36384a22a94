// The controller's RPC interface as data, for the client and for a server.
#pragma once

#include "jvx/rpc/channel.h"

#include <variant>

namespace jvx::rpc {

inline constexpr Syntax ControllerInterface = {
    platform::Guid::Of("5FC39280-4F9A-11D1-AD4F-08002BE729D4"), 1};

/// In the order of their numbers. procedures.cpp has the parameters of each.
enum class Procedure : std::uint16_t {
    Connect,
    Disconnect,
    Login,
    OldLogout,
    ConnectionInteger,
    ConnectionText,
    SessionInteger,
    SessionText,
    SessionAttributes,
    CheckPassword,
    UserByName,
    UserAttributes,
    EnumerateUsers,
    UserInteger,
    UserText,
    UserSessions,
    EnumerateJobs,
    OldFetch,
    JobInteger,
    JobText,
    JobAttributes,
    SetJobInteger,
    SetJobText,
    SetJobAttributes,
    DeleteJob,
    DeleteAllJobs,
    SegmentAttributes,
    EnumerateSegments,
    StartInternalJob,
    SettingsSession,
    SettingsTransaction,
    ReadSettings,
    OldStoreSettings,
    CountInstances,
    EnumerateNetwork,
    ListInstances,
    Subscribe,
    Unsubscribe,
    WaitForNotification,
    EnumerateLocation,
    CheckLocation,
    OpenData,
    CloseData,
    ReadData,
    TestClientReady,
    MoveJobs,
    MediaRequest,
    WriteData,
    DeleteData,
    CreateLocation,
    RemoveLocation,
    Fetch,
    StoreSettings,
    Logout,
};

struct ContextHandle {
    std::uint32_t attributes = 0;
    platform::Guid id;

    bool operator==(const ContextHandle&) const = default;
};

using Integers = std::vector<std::int32_t>;

/// One parameter. Where the wire has a count before an array, the array stands for both. A text is
/// its units as they travel, with any terminators.
using Value = std::variant<std::int32_t, Integers, std::u16string, platform::Bytes, ContextHandle>;

/// The parameters that travel one way, in order; a reply ends with the result code.
using Values = std::vector<Value>;

enum class Way { Request, Reply };

/// Throws std::logic_error when the values are not the procedure's. A reply that is only a result
/// code, as for a refusal, gets zeros and empty arrays before it.
platform::Bytes Marshal(Procedure procedure, Way way, const Values& values);

/// Throws RpcError for an unknown procedure, or data that is not its parameters.
Values Unmarshal(Procedure procedure, Way way, NdrReader in);

/// Takes values in their order.
class ValueReader {
public:
    explicit ValueReader(Values values) : values_(std::move(values)) {}

    std::int32_t Integer() { return Take<std::int32_t>(); }
    Integers List() { return Take<Integers>(); }
    std::u16string Units() { return Take<std::u16string>(); }
    /// The units before the first terminator.
    std::u16string Text() { return Units().c_str(); }
    platform::Bytes Data() { return Take<platform::Bytes>(); }
    ContextHandle Context() { return Take<ContextHandle>(); }

    /// Of a reply.
    std::int32_t Result() const { return std::get<std::int32_t>(values_.back()); }

private:
    template <class T>
    T Take()
    {
        return std::get<T>(std::move(values_.at(next_++)));
    }

    Values values_;
    std::size_t next_ = 0;
};

} // namespace jvx::rpc
