#pragma once

#include "jvx/attributes.h"
#include "jvx/devices.h"

namespace jvx {

/// The connections, sessions and enumerations behind the handles. Any thread may call; no lock is
/// held during a remote call. An unknown handle throws Refusal.
///
/// The handles are the client's own. Each controller numbers its connections and sessions itself,
/// so two of them may well give the same number; the calls carry the controller's.
class Client {
public:
    /// JVX_EEXISTS the second time.
    int Init();
    void Exit();

    int Connect(std::u16string_view host, std::u16string_view description);
    int Login(int connection, std::u16string_view user, std::u16string_view password);
    /// Both forget their records whatever the server says, and answer JVX_OK when it is gone.
    int Disconnect(int connection);
    int Logout(int session);

    std::shared_ptr<JvxConnection> Connection(int handle);
    JvxSession Session(int handle);
    /// The handle of a session that the controller names by its own id; that id when none has it.
    int SessionHandle(const JvxConnection& connection, int id);
    JvxDeviceTopology Topology();

    int AddEnumeration(int session, ResultSet rows);
    int NextRow(int session, int handle, void* const* values, int* results, Missing missing);
    void EndEnumeration(int session, int handle);

private:
    struct JvxEnumeration {
        int session;
        int handle;
        ResultSet rows;
        int currentRow = 0;
    };

    int LoginOn(std::shared_ptr<JvxConnection> connection, std::u16string_view user,
                std::u16string_view password);
    int LogoutOf(const JvxSession& session);
    std::vector<JvxEnumeration>::iterator FindEnumeration(int handle);

    std::atomic<bool> initialised_ = false;
    std::atomic<int> nextConnection_ = 1;
    std::atomic<int> nextSession_ = 1;

    std::mutex mutex_;
    int nextEnumeration_ = 1;
    std::optional<JvxDeviceTopology> topology_;
    std::vector<std::shared_ptr<JvxConnection>> connections_;
    std::vector<JvxSession> sessions_;
    std::vector<JvxEnumeration> enumerations_;
};

} // namespace jvx
