// The library's one process-wide link, behind the functions that the main program binds by name.
#include "lanlink/exports.h"

#include "lanlink/link.h"
#include "platform/error.h"
#include "plotengine/device/plotter_device.h"
#include "records/station_record.h"
#include "uistrings/lanlink.h"

#include <memory>
#include <mutex>

namespace {

using records::QueueShareRecord;
using records::StationRecord;

constexpr int ErrorResult = 0;

/// Made by the first SetInformation, and stopped, threads in order, when the library is unloaded.
struct Library {
    std::mutex mutex;
    std::shared_ptr<plotengine::PlotterDevice> device;
    std::unique_ptr<lanlink::StationStatus> status;
    std::unique_ptr<lanlink::Link> link;
    lanlink::exports::ProgressFunction progress = nullptr;
    int progressContext = 0;
    lanlink::exports::DisplayFunction display = nullptr;

    ~Library()
    {
        if (link)
            link->Stop();
    }
};

Library library;

lanlink::Link* TheLink()
{
    const std::scoped_lock lock(library.mutex);
    return library.link.get();
}

template <class Record>
Record Read(const std::uint8_t* bytes)
{
    return records::Decode<Record>(std::span(bytes, Record::StoredSize));
}

StationRecord ReadStation(const std::uint8_t* bytes)
{
    std::array<std::uint8_t, StationRecord::StoredSize> copy{};
    std::copy_n(bytes, copy.size(), copy.begin());
    StationRecord::TerminateTexts(copy);
    return records::Decode<StationRecord>(copy);
}

} // namespace

SHOPFLOOR_EXPORT int Version()
{
    return 1;
}

SHOPFLOOR_EXPORT std::uint8_t* SetInformation(const std::uint8_t* ownRecord)
{
    return platform::Guarded<std::uint8_t*>(nullptr, [&]() -> std::uint8_t* {
        if (!ownRecord)
            return nullptr;
        const std::scoped_lock lock(library.mutex);
        if (!library.link) {
            library.device = plotengine::PlotterDevice::Open();
            library.status = std::make_unique<lanlink::StationStatus>(library.device.get());
            lanlink::LinkOptions options;
            options.status = library.status.get();
            options.defaultInfoServer = std::string(msg::RemoteSitesServer.wording);
            library.link = std::make_unique<lanlink::Link>(std::move(options));
        }
        std::uint8_t* table = library.link->SetInformation(ReadStation(ownRecord));
        if (!table)
            library.link.reset();
        return table;
    });
}

SHOPFLOOR_EXPORT int SetQueueInformation(const std::uint8_t* queueRecord, int enabled)
{
    return platform::Guarded<int>(ErrorResult, [&] {
        lanlink::Link* link = TheLink();
        return link && queueRecord
                   ? link->SetQueueInformation(Read<QueueShareRecord>(queueRecord), enabled != 0)
                   : 0;
    });
}

SHOPFLOOR_EXPORT int AddPollAddress(const char* host, int persist)
{
    return platform::Guarded<int>(ErrorResult, [&] {
        lanlink::Link* link = TheLink();
        return link && host ? link->AddPollAddress(host, persist != 0) : 0;
    });
}

SHOPFLOOR_EXPORT int PollServers(int broadcastToo)
{
    return platform::Guarded<int>(ErrorResult, [&] {
        lanlink::Link* link = TheLink();
        return link ? link->PollServers(broadcastToo != 0) : 0;
    });
}

SHOPFLOOR_EXPORT int CheckAccess(const std::uint8_t* stationRecord, const char* password)
{
    return platform::Guarded<int>(lanlink::NoAccess, [&] {
        return stationRecord
                   ? lanlink::CheckAccess(ReadStation(stationRecord), password ? password : "")
                   : lanlink::NoAccess;
    });
}

SHOPFLOOR_EXPORT lanlink::exports::DisplayFunction
SetDispFun(lanlink::exports::DisplayFunction display)
{
    const std::scoped_lock lock(library.mutex);
    library.display = display;
    return display;
}

SHOPFLOOR_EXPORT lanlink::exports::ProgressFunction
SetProgressFun(lanlink::exports::ProgressFunction progress, int context)
{
    platform::Guarded([&] {
        lanlink::TransferProgress forward;
        if (progress) {
            forward = [progress, context](const std::string& path, std::uint64_t sent,
                                          std::uint64_t size) {
                return progress(path.c_str(), static_cast<unsigned long>(sent),
                                static_cast<unsigned long>(size), context) != 0;
            };
        }
        const std::scoped_lock lock(library.mutex);
        library.progress = progress;
        library.progressContext = context;
        if (library.link)
            library.link->SetProgress(std::move(forward));
    });
    return progress;
}

SHOPFLOOR_EXPORT void* StartServer()
{
    lanlink::Link* link = TheLink();
    return link ? link->GetTransferServer() : nullptr;
}

SHOPFLOOR_EXPORT void* StartRWServer()
{
    lanlink::Link* link = TheLink();
    return link ? link->GetInfoServer() : nullptr;
}

SHOPFLOOR_EXPORT int SendFile(const char* path, const std::uint8_t* stationRecord, int job)
{
    return platform::Guarded<int>(lanlink::SendFailed, [&] {
        lanlink::Link* link = TheLink();
        if (!link || !stationRecord)
            return static_cast<int>(lanlink::NotConnected);
        return link->SendFile(path ? std::optional<std::string>(path) : std::nullopt,
                              ReadStation(stationRecord), job);
    });
}

SHOPFLOOR_EXPORT int TransferClient(const char* path, const char* folder, std::uint32_t address,
                                    int job, int withJob)
{
    return platform::Guarded<int>(lanlink::SendFailed, [&] {
        lanlink::Link* link = TheLink();
        if (!link)
            return static_cast<int>(lanlink::NotConnected);
        StationRecord entry;
        entry.Address = address;
        entry.Folder = folder ? folder : "";
        if (withJob)
            return link->SendFile(path ? std::optional<std::string>(path) : std::nullopt, entry,
                                  job);
        if (!path)
            return static_cast<int>(lanlink::FileNotOpened);
        return lanlink::SendJobFile(
            {path, 0, false},
            {lanlink::AddressOfStored(address),
             link->GetTransferServer() ? link->GetTransferServer()->Port() : std::uint16_t{7654},
             entry.Folder},
            {});
    });
}

SHOPFLOOR_EXPORT int RequestWebList(const char* host, const char* folder)
{
    return platform::Guarded<int>(0, [&] {
        lanlink::Link* link = TheLink();
        return link && folder ? link->RequestWebList(host ? host : "", folder) : 0;
    });
}

SHOPFLOOR_EXPORT int SendInfoRequest(std::uint8_t* infoRecord, const char* host)
{
    return platform::Guarded<int>(lanlink::NoReply, [&] {
        lanlink::Link* link = TheLink();
        if (!link || !infoRecord)
            return static_cast<int>(lanlink::NotConnected);
        const auto request = lanlink::InfoRecord::DecodeReply(
            std::span<const std::uint8_t>(infoRecord, lanlink::InfoRecord::StoredSize));
        return link->SendInfoRequest(request, host ? host : "");
    });
}

SHOPFLOOR_EXPORT int CopyStationEntry(int index, std::uint8_t* stationRecord)
{
    return platform::Guarded<int>(0, [&] {
        lanlink::Link* link = TheLink();
        if (!link || !stationRecord || index < 0)
            return 0;
        const auto entry = index == 0 ? std::optional(link->Table().Own())
                                      : link->Table().Entry(static_cast<std::size_t>(index));
        if (!entry)
            return 0;
        const auto bytes = records::Encode(*entry);
        std::ranges::copy(bytes, stationRecord);
        return 1;
    });
}

SHOPFLOOR_EXPORT std::uint32_t StationRival(int index)
{
    return platform::Guarded<std::uint32_t>(0, [&]() -> std::uint32_t {
        lanlink::Link* link = TheLink();
        return link && index > 0 ? link->Table().Rival(static_cast<std::size_t>(index)) : 0;
    });
}
