// What the engine reports of a sheet, a set and a scan.
#pragma once

#include "records/accounting.h"

namespace plotengine {

struct SET_BLOCK;
struct SheetOrder;
struct SheetResult;

/// The number of the paper format that a size in 1/400 inch is, either way round; 255 for none.
[[nodiscard]] int PaperFormatOf(int width, int length);

[[nodiscard]] records::ODBC_COLLECT SheetAccount(const SheetOrder& order, const SheetResult& sheet);
[[nodiscard]] records::ODBC_COLLECT ScanAccount(const records::ODBC_SCAN& scan);
[[nodiscard]] records::ODBC_STOP SetAccount(const SET_BLOCK& set);

/// Adds a sheet, with its length and area, to the totals of its set.
void CalcTotals(const records::ODBC_COLLECT& sheet, records::SetAccountingTotals& totals);

} // namespace plotengine
