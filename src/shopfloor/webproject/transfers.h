// What one transfer with the web project does, apart from the threads and windows around it. The
// functions may run on any thread; they touch no job and no window.
#pragma once

#include "platform/error.h"
#include "shopfloor/settings/working_values.h"
#include "shopfloor/webproject/web_project_servers.h"

#include <mutex>
#include <string>
#include <vector>

namespace shopfloor::webproject {

/// A call on a server failed; what it answered is the code.
class ServerError : public platform::Error {
public:
    explicit ServerError(platform::HRESULT result);
};

/// The session and the transfer server, made on the first transfer and kept for the run. A server
/// that stopped answering is made anew on the next transfer.
class TransferServers {
public:
    TransferServers() = default;
    TransferServers(const TransferServers&) = delete;
    TransferServers& operator=(const TransferServers&) = delete;
    ~TransferServers() { Release(); }

    /// True when both answer. Tells the operator when either cannot be made.
    bool Ensure();
    /// Ends the session, and lets both go.
    void Release();

    [[nodiscard]] platform::Ptr<IKesterlySession> Session() const;
    [[nodiscard]] platform::Ptr<IKesterlyTransfer> Transfer() const;

private:
    mutable std::mutex mutex_;
    platform::Ptr<IKesterlySession> session_;
    platform::Ptr<IKesterlyTransfer> transfer_;
};

/// The files that a fetch brought: those directly in the folder that it gave, or the one file.
/// Throws ServerError.
[[nodiscard]] std::vector<std::string> FetchFiles(IKesterlyTransfer& transfer);

/// Puts each file into a new numbered job folder of the queue: a ZIP archive unpacked, any other
/// file copied. A folder stays locked until it is whole, and goes again when it cannot be made
/// whole. Gives the folders in their order. Throws platform::Error; the folders made before stay.
std::vector<std::string> FetchIntoQueue(const std::vector<std::string>& files,
                                        const std::string& queueFolder);

/// Stores a file in the newest project of the session through the transfer server, and gives the
/// project's path. Throws ServerError.
[[nodiscard]] std::string PublishThroughTransfer(IKesterlySession& session,
                                                 IKesterlyTransfer& transfer,
                                                 const std::string& source);

/// Stores an archive in a chosen project through the session alone. Throws ServerError.
void PublishToProject(IKesterlySession& session, const std::string& archive,
                      const std::string& project);

/// The index of the path when the history has it already, which then stays as it is; else 0,
/// once the path has been put first (the tenth goes). One leading backslash is not part of it.
int AddKesterlyHistory(KesterlyHistory& history, std::string_view path);

} // namespace shopfloor::webproject
