#include "lanlink/transfer_server.h"

#include "jobfolders/job_folder.h"
#include "lanlink/connection_server.h"
#include "lanlink/stored_names.h"
#include "lanlink/transfer_request.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "uistrings/lanlink.h"

#include <fmt/format.h>

#include <array>
#include <thread>
#include <vector>

namespace lanlink {
namespace {

/// Job 1 is never issued: its negative asks to open a new job.
constexpr int LowestJobNumber = 2;
constexpr std::size_t PieceSize = 256 * 1024;
constexpr std::chrono::milliseconds DeleteRetryDelay{2000};

/// Why a request is refused, for the refusal text.
class Refusal {
public:
    explicit Refusal(std::string reason) : reason(std::move(reason)) {}
    std::string reason;
};

std::optional<std::string> ReceiveLine(platform::TcpSocket& socket, const Deadline& deadline)
{
    std::string line;
    std::uint8_t byte = 0;
    while (deadline.Receive(socket, {&byte, 1}) == 1) {
        if (byte == '\n')
            return line;
        line.push_back(static_cast<char>(byte));
        if (auto why = WhyLineNotRead(line))
            throw Refusal(std::move(*why));
    }
    return std::nullopt;
}

/// The refusal, naming the peer as its address reads backwards. What the peer sent comes back
/// without its control bytes, so that no terminal or log of the sender takes them for commands.
std::string RefusalReply(platform::Ipv4 peer, std::string_view what)
{
    const std::string name = platform::NameOfAddress(peer).value_or(peer.Dotted());
    return platform::WithoutControlCharacters(msg::TransferRefused(name, what).text) + "\n";
}

} // namespace

TransferServer::TransferServer(const ServerOptions& options, Destinations& destinations,
                               OpenJobs& jobs)
    : options_(options),
      destinations_(destinations),
      jobs_(jobs),
      // The sender's close ends a file: what is left is only to store what came.
      server_(options.address, options.port, options.mostConnections, options.mostPerPeer,
              "job transfer server", ConnectionPool::PeerClose::Ends)
{
    platform::CreateFolders(platform::ResolvePath(destinations_.Base()));
    server_.Start([this](platform::TcpSocket& accepted) { Serve(accepted); });
}

void TransferServer::Serve(platform::TcpSocket& socket)
{
    const platform::Ipv4 peer = PeerAddress(socket);
    const Deadline requestEnd(options_.requestPatience);
    const JobLimits limits = jobs_.Limits();
    std::string line;
    std::optional<TransferRequest> request;
    std::string jobFolder;
    bool opened = false; ///< This request made the job, whose number its sender does not know yet.
    std::string target;
    std::optional<JobWriting> writing;
    std::optional<platform::AtomicFileWriter> file;
    // What the log says of a file that broke off: why, where the connection was not closed to make
    // room, and what became of the file's `fate`.
    const auto logBrokeOff = [&](std::uint64_t received, std::string_view why,
                                 std::string_view fate) {
        if (server_.ClosedForRoom(socket))
            why = "the connection was closed to make room";
        server_.Log().Warning(
            peer.Dotted(), "a transfer broke off",
            fmt::format(
                "The transfer of {} from {} into {} broke off at {} of {} bytes ({}). The file was "
                "not kept; {}.",
                platform::FileNameOf(target), peer.Dotted(), platform::FolderOf(target), received,
                request->size, why, fate));
    };
    const auto staysLocked = [&] {
        return fmt::format("the job stays locked, so that no queue prints it, until its sender "
                           "sends the file again or drops the job; once nothing of it has arrived "
                           "for {}, the job is removed",
                           jobs_.Patience());
    };
    const auto refuse = [&](std::string_view reason) {
        writing.reset();
        if (opened)
            jobs_.Abandon(jobFolder, "its first file was refused, so its sender never learned "
                                     "the job's number");
        // No reply ever follows a DELETE.
        if (request && request->command == TransferCommand::Delete) {
            server_.Log().Info(peer.Dotted(), "a request to drop a job was refused",
                               fmt::format("A request from {} to drop a job was refused: {}.",
                                           peer.Dotted(), reason));
            return;
        }
        // The refusal quotes the request, and nothing of the station's own: the log keeps why.
        platform::Guarded([&] { socket.Send(RefusalReply(peer, platform::Trim(line))); });
        server_.Log().Info(
            peer.Dotted(), "a transfer request was refused",
            fmt::format("A transfer request from {} was refused: {}.", peer.Dotted(), reason));
    };
    try {
        std::optional<std::string> received;
        try {
            received = ReceiveLine(socket, requestEnd);
        } catch (const platform::Error&) {
            return; // silent, or gone
        }
        if (!received)
            return; // cut off: not a request
        line = *received;
        socket.SetTimeout(options_.requestPatience); // for the reply
        request = ParseTransferRequest(line);
        if (!request)
            throw Refusal("the request is not understood");
        const auto number = request->JobNumber();
        const bool forFolder = request->job.empty();
        const std::string_view name = BaseNameOf(request->file);
        const auto destination = destinations_.Resolve(request->folder, peer, forFolder, name);
        if (!destination)
            throw Refusal(forFolder ? "a file that belongs to no job is taken only as the remote "
                                      "sites list that this station asked that sender for"
                                    : "the folder is not shared with this station");

        // A job named by number only when a LOCK of this server opened it for this sender and it
        // is still locked.
        const auto openJob = [&] {
            if (!number)
                throw Refusal("no job was named");
            std::string folder =
                platform::JoinPath(*destination, jobfolders::JobFolderName(*number));
            if (!jobs_.HoldsFor(folder, peer.Dotted()))
                throw Refusal("the job is not open for this sender");
            return folder;
        };

        if (request->command == TransferCommand::Delete) {
            jobFolder = openJob();
            if (!jobs_.Discard(jobFolder)) {
                std::this_thread::sleep_for(DeleteRetryDelay);
                if (!jobs_.Discard(jobFolder))
                    platform::Tell(msg::JobNotDeleted(jobFolder, "Some of its files are in use."));
            }
            return;
        }

        // Checked before a LOCK makes its folder, so that a refused name leaves no job behind.
        if (WhyNotStored(name) || !platform::SafeJoin(*destination, name))
            throw Refusal("the file name cannot be stored");
        // The room, checked only once the request may be served, so that nothing gives way for
        // one that is refused anyway: for a new job before it makes its folder, for a file of a
        // job as it begins (JobWriting).
        const RoomOf roomOf = [this](const std::string& folder) { return FreeRoom(folder); };
        if (request->command == TransferCommand::Lock) {
            if (request->job != TransferRequest::NewJob)
                throw Refusal("a new job must be asked for with -1");
            platform::CreateFolders(*destination);
            jobFolder =
                jobs_.Open(*destination, peer.Dotted(), LowestJobNumber, roomOf, request->size);
            opened = true;
            // Logged with its sender once it holds a file, or is closed.
            request->job = platform::FileNameOf(jobFolder);
        } else if (forFolder) {
            if (request->command == TransferCommand::Unlock)
                throw Refusal("no job was named");
            jobs_.CheckRoomFor(roomOf, *destination, peer.Dotted(), Holding::File(request->size),
                               false);
            jobFolder = *destination;
        } else {
            jobFolder = openJob();
        }
        const auto path = platform::SafeJoin(jobFolder, name);
        if (!path)
            throw Refusal("the file name cannot be stored");
        target = *path;
        // A last file waits for the other files of its job only while its sender can still send
        // it: not once the connection was reset or closed here, nor once the sender has closed
        // its side before all of it came.
        const auto connectionEnded = [&socket, size = request->size] {
            return platform::Guarded<bool>(true, [&] {
                switch (socket.InflowNow()) {
                case platform::TcpSocket::Inflow::More: return false;
                case platform::TcpSocket::Inflow::PeerFinished: return socket.Unread() < size;
                case platform::TcpSocket::Inflow::Broken: return true;
                }
                return true;
            });
        };
        if (!forFolder)
            writing.emplace(jobs_, jobFolder, platform::FileNameOf(target), request->size,
                            request->command == TransferCommand::Unlock, roomOf, connectionEnded);
        file.emplace(target);
    } catch (const LastFileCutOff& cut) {
        logBrokeOff(0, platform::Trim(cut.what()), staysLocked());
        return;
    } catch (const Refusal& refusal) {
        refuse(refusal.reason);
        return;
    } catch (const platform::Error& failure) {
        refuse(platform::Trim(failure.what()));
        return;
    }

    // From the reply on, any failure resets the connection, and the file is not kept.
    socket.ResetOnClose(true);
    std::uint64_t received = 0;
    bool replied = false;
    // What has arrived leaves the disk its reserve, and stays within the sender's share.
    const auto taken = [&](std::uint64_t total) {
        const DiskRoom room = FreeRoom(jobFolder);
        if (writing)
            writing->Received(total, room);
        else
            CheckRoom(limits, room, jobFolder, {});
    };
    try {
        socket.Send(SuccessReply(request->job));
        replied = true;
        DataIntake intake(request->job.empty() ? options_.sitesList : options_.jobData,
                          options_.dataPatience);
        std::vector<std::uint8_t> piece(PieceSize);
        while (const std::size_t count = intake.Receive(socket, piece)) {
            file->Write(platform::ByteView(piece).first(count));
            received += count;
            taken(received);
        }
        if (received < request->size)
            throw platform::Error("the connection ended early");
        file->Commit();
    } catch (const platform::Error& failure) {
        // A new job whose number never reached its sender cannot be named again by anyone.
        const bool abandoned = opened && !replied;
        std::string fate = "the file that was there before stays as it was";
        if (abandoned)
            fate = "the job is removed, since its sender never learned its number";
        else if (writing && !jobs_.HoldsFor(jobFolder, peer.Dotted()))
            fate = "its job is gone already, dropped by its sender or given up";
        else if (writing)
            fate = staysLocked();
        logBrokeOff(received, platform::Trim(failure.what()), fate);
        file.reset();
        if (writing)
            writing->BrokeOff();
        writing.reset();
        if (abandoned)
            jobs_.Abandon(jobFolder, "its sender was gone before it learned the job's number");
        return;
    }
    if (writing)
        writing->Keep();
    writing.reset();
    if (request->command == TransferCommand::Unlock) {
        try {
            jobs_.Release(jobFolder);
            platform::LogInfo(fmt::format("The job folder {} from {} is whole, and its queue may "
                                          "take it.",
                                          jobFolder, peer.Dotted()));
        } catch (const platform::Error& failure) {
            // Dropped by its sender as its last file ended.
            platform::LogInfo(fmt::format("The last file of the job folder {} from {} arrived "
                                          "whole, and the job was not released: {}",
                                          jobFolder, peer.Dotted(), failure.what()));
        }
    }
    socket.ResetOnClose(false);
}

DiskRoom TransferServer::FreeRoom(const std::string& folder) const
{
    return options_.room ? options_.room(folder) : MeasureRoom(folder);
}

} // namespace lanlink
