#pragma once

#include "jvx/codes.h"
#include "jvx/rpc/binding.h"
#include "jvx/rpc/procedures.h"

namespace jvx {

using rpc::Procedure;

/// Ends an operation with a result code: the client's own, or one that the server gave.
struct Refusal {
    int code;
};

inline void Require(bool condition, int code = JVX_EPARAM)
{
    if (!condition)
        throw Refusal{code};
}

/// A text as it travels: with its terminator.
inline std::u16string Terminated(std::u16string_view text)
{
    return std::u16string(text) + u'\0';
}

/// Copies as much as fits, and always terminates.
void CopyText(std::u16string_view text, char16_t* buffer, int capacity = TextCapacity);

/// Each unit of 256 and above becomes a question mark.
std::string JvxNarrow(std::u16string_view text);
std::u16string JvxWiden(std::string_view text);

inline constexpr std::u16string_view ClientVersion = u"500.2.2002.041";

/// The link to one controller. A call that cannot be made throws rpc::RpcError.
class JvxConnection {
public:
    /// Finds a protocol and an endpoint on which the host listens.
    explicit JvxConnection(std::u16string_view host);

    /// Announces the client under the handle that callers will know the connection by, and learns
    /// the server's own id for it and the server's version.
    void Connect(int handle, std::u16string_view description);

    /// Unique in the process, even where two controllers number their connections alike.
    int Handle() const { return handle_; }
    /// The controller's id, which the calls carry.
    int Id() const { return id_; }
    bool IsListening() { return binding_->IsListening(); }

    bool AcceptsOtherAccounts() const { return version_.first >= 220; }
    bool HasNewerTransfers() const { return version_.first > 220; }
    bool ClosesContexts() const { return version_ >= std::pair(500, 2); }

    /// The reply, whatever its result.
    rpc::ValueReader TryCall(Procedure procedure, const rpc::Values& arguments);
    /// Throws Refusal for a result other than JVX_OK.
    rpc::ValueReader Call(Procedure procedure, const rpc::Values& arguments);

    struct Notification {
        int session = 0;
        int id = 0;
        int first = 0;
        int second = 0;
    };

    /// Throws Refusal with JVX_ENUMEND when nothing came.
    Notification WaitForNotification(int timeout);

private:
    int Bind(std::string_view protocol, const std::string& host, const std::string& endpoint);

    std::optional<rpc::Binding> binding_;
    std::string protocol_;
    std::string endpoint_;
    int handle_ = 0;
    int id_ = 0;
    std::pair<int, int> version_; ///< major and minor
};

struct JvxSession {
    int handle = 0; ///< what callers know it by
    int id = 0;     ///< what the controller knows it by
    std::shared_ptr<JvxConnection> connection;
    rpc::ContextHandle context;

    /// As the connection's, with the session's id before the arguments.
    rpc::ValueReader TryCall(Procedure procedure, rpc::Values arguments = {}) const;
    rpc::ValueReader Call(Procedure procedure, rpc::Values arguments = {}) const;
};

} // namespace jvx
