// The exports of LedgerDb that store records, bound by name and typed:
//
//     const auto ledger = ledgerdb::EntryPoints::Load();
//     auto* collector = ledger->StartCollect(1, 1, 1, sheet.Sets, sheet.RecordType);
//     ledger->CollectIt(collector, records::Encode(sheet).data());
//     ledger->StopCollect(collector);
#pragma once

#include "ledgerdb/client/exports.h"
#include "platform/module.h"

#include <optional>

namespace ledgerdb {

inline constexpr const char* LibraryName = "LedgerDb.DLL";

struct EntryPoints {
    /// Both give none, with the reason logged, when the library or one of the exports is missing.
    static std::optional<EntryPoints> Load();
    static std::optional<EntryPoints> Bind(const platform::Module& library);

    decltype(&ledgerdb::NewPqzDB) NewPqzDB = nullptr;
    decltype(&ledgerdb::DelPqzDB) DelPqzDB = nullptr;
    decltype(&ledgerdb::DbIsValid) DbIsValid = nullptr;
    decltype(&ledgerdb::GetDatabaseName) GetDatabaseName = nullptr;
    decltype(&ledgerdb::AddPqzDB) AddPqzDB = nullptr;
    decltype(&ledgerdb::StartCollect) StartCollect = nullptr;
    decltype(&ledgerdb::CollectIt) CollectIt = nullptr;
    decltype(&ledgerdb::AddSet) AddSet = nullptr;
    decltype(&ledgerdb::StopCollect) StopCollect = nullptr;

    /// What GetDatabaseName gives.
    [[nodiscard]] std::string DatabaseName() const;
};

} // namespace ledgerdb
