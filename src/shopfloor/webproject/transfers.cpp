#include "shopfloor/webproject/transfers.h"

#include "jobfolders/job_folder.h"
#include "platform/class_table.h"
#include "platform/files.h"
#include "platform/messenger.h"
#include "platform/named_objects.h"
#include "platform/paths.h"
#include "shopfloor/queues/archives.h"
#include "uistrings/webproject.h"

#include <fmt/format.h>

namespace shopfloor::webproject {
namespace {

using platform::HRESULT;
using platform::Ptr;

/// Held while a fetch changes a queue folder, by this station's threads and by other programs.
constexpr std::string_view FetchMutexName = "KesterlyMutex";

void Check(HRESULT result)
{
    if (platform::Failed(result))
        throw ServerError(result);
}

bool Answers(const platform::Ptr<platform::IUnknown>& server)
{
    return server && server.As<platform::IUnknown>();
}

} // namespace

ServerError::ServerError(HRESULT result)
    : platform::Error(
          fmt::format("The web project answered {:#010x}.", static_cast<std::uint32_t>(result)),
          static_cast<int>(result))
{}

bool TransferServers::Ensure()
{
    const std::scoped_lock lock(mutex_);
    if (Answers(session_) && Answers(transfer_))
        return true;
    session_.Reset();
    transfer_.Reset();
    const bool made =
        platform::Succeeded(platform::CreateInstance(CLSID_KesterlySession, session_)) &&
        session_ &&
        platform::Succeeded(platform::CreateInstance(CLSID_KesterlyTransfer, transfer_)) &&
        transfer_;
    if (made)
        return true;
    session_.Reset();
    transfer_.Reset();
    platform::Tell(msg::WebProjectUnavailable);
    return false;
}

void TransferServers::Release()
{
    const std::scoped_lock lock(mutex_);
    if (session_) {
        std::int32_t ignored = 0;
        (void)session_->Shutdown(&ignored);
    }
    session_.Reset();
    transfer_.Reset();
}

Ptr<IKesterlySession> TransferServers::Session() const
{
    const std::scoped_lock lock(mutex_);
    return session_;
}

Ptr<IKesterlyTransfer> TransferServers::Transfer() const
{
    const std::scoped_lock lock(mutex_);
    return transfer_;
}

std::vector<std::string> FetchFiles(IKesterlyTransfer& transfer)
{
    std::int32_t ignored = 0;
    std::string local;
    Check(transfer.Fetch(0, " ", {}, {}, &ignored, &local));
    if (!platform::FolderExists(local))
        return {local};
    std::vector<std::string> files;
    for (const platform::FileInfo& file :
         platform::ListFolder(local, "*", platform::Listing::Files))
        files.push_back(file.path);
    return files;
}

std::vector<std::string> FetchIntoQueue(const std::vector<std::string>& files,
                                        const std::string& queueFolder)
{
    platform::NamedMutex fetching(FetchMutexName);
    const std::scoped_lock lock(fetching);
    std::vector<std::string> folders;
    for (const std::string& file : files) {
        jobfolders::NewJobFolder folder(queueFolder);
        if (platform::HasExtension(file, ".zip")) {
            (void)queues::ExtractJobArchive(file, folder.Path(), nullptr);
        } else {
            // The name came from outside: it must stay inside the new folder.
            const auto target = platform::SafeJoin(folder.Path(), platform::FileNameOf(file));
            if (!target)
                throw platform::Error(msg::FetchedNameRefused(platform::FileNameOf(file)));
            platform::CopyFile(file, *target, platform::IfExists::Fail);
        }
        folder.Commit();
        folders.push_back(folder.Path());
    }
    return folders;
}

std::string PublishThroughTransfer(IKesterlySession& session, IKesterlyTransfer& transfer,
                                   const std::string& source)
{
    Ptr<IKesterlySessionObject> signedIn;
    Check(session.OpenSession(0, signedIn.Put()));
    if (!signedIn)
        throw ServerError(platform::E_FAIL);
    Ptr<IKesterlyProjects> projects;
    Check(signedIn->Projects(projects.Put()));
    Ptr<IKesterlyList> list;
    if (projects)
        Check(projects->List(list.Put()));
    if (!list)
        throw ServerError(platform::E_FAIL);
    Check(list->Reset());
    std::string project;
    for (;;) {
        const HRESULT more = list->HasCurrent();
        Check(more);
        if (more != platform::S_FALSE)
            break;
        Ptr<IKesterlyItem> item;
        Check(list->Current(item.Put()));
        if (!item)
            throw ServerError(platform::E_FAIL);
        Check(item->Text(&project));
        std::int32_t ignored = 0;
        Check(item->Value(&ignored));
        Check(list->MoveNext());
    }
    std::string root;
    Check(signedIn->UserRoot(&root));
    std::string stored;
    std::int32_t ignored = 0;
    Check(transfer.Store(0, source, root, project, {}, &stored, &ignored));
    // The project is the stored path without the separator and the file's name.
    const std::size_t cut = platform::FileNameOf(source).size() + 1;
    if (stored.size() < cut)
        throw ServerError(platform::E_FAIL);
    return stored.substr(0, stored.size() - cut);
}

void PublishToProject(IKesterlySession& session, const std::string& archive,
                      const std::string& project)
{
    Ptr<IKesterlySessionObject> signedIn;
    Check(session.OpenSession(0, signedIn.Put()));
    if (!signedIn)
        throw ServerError(platform::E_FAIL);
    std::int32_t result = 0;
    Check(signedIn->PublishArchive(0, platform::FolderOf(archive), project,
                                   platform::FileNameOf(archive), {}, 0, &result));
    if (result != 0)
        throw ServerError(platform::E_FAIL);
}

int AddKesterlyHistory(KesterlyHistory& history, std::string_view path)
{
    if (path.starts_with('\\'))
        path.remove_prefix(1);
    for (std::size_t index = 0; index < history.Projects.size(); ++index) {
        if (history.Projects[index] == path)
            return static_cast<int>(index);
    }
    history.Projects.insert(history.Projects.begin(), std::string(path));
    if (history.Projects.size() > KesterlyHistory::MaxProjects)
        history.Projects.resize(KesterlyHistory::MaxProjects);
    return 0;
}

} // namespace shopfloor::webproject
