// The commands that only a queue's window knows.
#pragma once

#include "shopfloor/shell/command_ids.h"

namespace shopfloor::queues::command {

enum : int {
    // The listed jobs.
    OpenJob = 33251,
    AddJob = cmd::AddFiles,
    InsertJob = 32877,
    RemoveFromList = 32876,
    DeleteJobs = 32909,
    Rename = 32943,
    JobNote = 32894,
    AccountingMark = 33183,
    PrintListing = 33252,
    /// The main toolbar's Properties button fills out the current job's order form.
    FillOrderForm = cmd::Properties,
    /// Printing in a queue window fills out the order forms of its jobs.
    FillOrderForms = cmd::Print,

    // The modes.
    AutoPrint = 32905,
    ScanFolder = 32903,
    FlashOnArrival = 32916,
    ArchivePrinted = 33121,
    RestoreOnArrival = 32919,
    ForwardJobs = 32934,
    FillOrderFormOnArrival = 32944,

    // The queue.
    RescanNow = 32906,
    SaveQueue = 32901,
    ImportAnArchive = 32917,
    ImportADisk = 32924,
    Settings = 33186,
    PollingOptions = 33187,
    OpenErrorQueue = 33119,
    OpenArchiveQueue = 33120,
};

} // namespace shopfloor::queues::command
