#include "plotengine/spool/accountant.h"

#include "platform/log.h"
#include "plotengine/print/engine_messages.h"
#include "plotengine/spool/accounting_records.h"

namespace plotengine {

Accountant::Accountant(AccountingSwitches switches, const EngineMessages& messages)
    : switches_(switches)
{
    if (!switches.on || !(switches.sets || switches.drawings))
        return;
    ledger_ = ledgerdb::EntryPoints::Load();
    if (!ledger_) {
        messages.ShowSuppressibleMessage("Problem loading ODBC DLLs!");
        return;
    }
    // Makes this period's database if there is none.
    ledger_->NewPqzDB("");
    if (ledger_->DbIsValid())
        ledger_->DelPqzDB();
}

void Accountant::ODBCCollect(const records::ODBC_COLLECT& sheet) const
{
    if (ledger_ && switches_.drawings)
        Collect(sheet, sheet.Sets, sheet.RecordType);
}

void Accountant::ODBCStop(const records::ODBC_STOP& set) const
{
    if (!ledger_ || !switches_.sets || switches_.drawings || set.Totals.Sheets == 0)
        return;
    const auto bytes = Encode(set);
    auto* collector = ledger_->StartCollect(0, 1, 1, set.PassesCompleted, set.RecordType);
    if (!ledger_->AddSet(collector, bytes.data()))
        platform::LogError("This job could not be accounted: " + set.Texts.JobName);
    ledger_->StopCollect(collector);
}

void Accountant::AddODBCScan(const records::ODBC_SCAN& scan) const
{
    constexpr int ScanType = 2;
    if (ledger_)
        Collect(ScanAccount(scan), 1, ScanType);
}

void Accountant::Collect(const records::ODBC_COLLECT& sheet, int copies, int type) const
{
    const auto bytes = Encode(sheet);
    auto* collector = ledger_->StartCollect(switches_.drawings, switches_.sets, 1, copies, type);
    if (!ledger_->CollectIt(collector, bytes.data()))
        platform::LogError("This sheet could not be accounted: " + sheet.FileName);
    ledger_->StopCollect(collector);
}

} // namespace plotengine
