// The commands of the job log and accounting windows.
#pragma once

namespace shopfloor::logs::command {

enum : int {
    ExportXml = 33160,
    ExportComma = 33161,
    ExportTab = 33163,
    AddJobFiles = 32840,
    InsertJobFiles = 32877,
    DeleteJobs = 32876,
    EditInstructions = 32785,
    EditProject = 32943,
    PrintRecords = 32911,
    RenameJobFile = 33990,
    HideColumn = 32847,
    RestoreColumn = 32849,
    RestoreColumns = 32851,
};

} // namespace shopfloor::logs::command
