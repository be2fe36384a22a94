// Writes the engine's accounting records into the accounting database.
#pragma once

#include "ledgerdb/client/entry_points.h"
#include "plotengine/print/engine_options.h"
#include "records/accounting.h"

namespace plotengine {

class EngineMessages;

/// For one thread. With accounting off, or without the library, it stores nothing.
class Accountant {
public:
    Accountant(AccountingSwitches switches, const EngineMessages& messages);

    void ODBCCollect(const records::ODBC_COLLECT& sheet) const;
    void ODBCStop(const records::ODBC_STOP& set) const;
    void AddODBCScan(const records::ODBC_SCAN& scan) const;

private:
    void Collect(const records::ODBC_COLLECT& sheet, int copies, int type) const;

    AccountingSwitches switches_;
    std::optional<ledgerdb::EntryPoints> ledger_;
};

} // namespace plotengine
