// The functions of the LanLink library, as the main program binds them by name. Records travel as
// their stored bytes: a station record of 752, a queue share record of 332, an info record of 272.
#pragma once

#include "platform/export.h"

#include <cstdint>

namespace lanlink::exports {

/// Called with the file, the bytes of it that the other station has acknowledged so far, the
/// file's size and the caller's context; 0 cancels.
using ProgressFunction = int (*)(const char* path, unsigned long sent, unsigned long size,
                                 int context);
using DisplayFunction = void* (*)(void*);

} // namespace lanlink::exports

SHOPFLOOR_EXPORT int Version();
/// The table of 100 station records, entry 0 this station's own; null when the link cannot start.
SHOPFLOOR_EXPORT std::uint8_t* SetInformation(const std::uint8_t* ownRecord);
SHOPFLOOR_EXPORT int SetQueueInformation(const std::uint8_t* queueRecord, int enabled);
SHOPFLOOR_EXPORT int AddPollAddress(const char* host, int persist);
SHOPFLOOR_EXPORT int PollServers(int broadcastToo);
SHOPFLOOR_EXPORT int CheckAccess(const std::uint8_t* stationRecord, const char* password);
SHOPFLOOR_EXPORT lanlink::exports::DisplayFunction
SetDispFun(lanlink::exports::DisplayFunction display);
SHOPFLOOR_EXPORT lanlink::exports::ProgressFunction
SetProgressFun(lanlink::exports::ProgressFunction progress, int context);
/// A handle of the running server, null when it cannot run.
SHOPFLOOR_EXPORT void* StartServer();
SHOPFLOOR_EXPORT void* StartRWServer();
SHOPFLOOR_EXPORT int SendFile(const char* path, const std::uint8_t* stationRecord, int job);
/// `address` as stored in a station record.
SHOPFLOOR_EXPORT int TransferClient(const char* path, const char* folder, std::uint32_t address,
                                    int job, int withJob);
SHOPFLOOR_EXPORT int RequestWebList(const char* host, const char* folder);
SHOPFLOOR_EXPORT int SendInfoRequest(std::uint8_t* infoRecord, const char* host);
/// Copies entry `index` of the table under its lock; 0 when there is no such entry.
SHOPFLOOR_EXPORT int CopyStationEntry(int index, std::uint8_t* stationRecord);
/// The address, as stored, of a second station that claims the same station and queue name as
/// entry `index` with another address, folder or passwords: the address it names where that is
/// not the entry's, else the one it is heard from; 0 when no other station claims it.
SHOPFLOOR_EXPORT std::uint32_t StationRival(int index);
