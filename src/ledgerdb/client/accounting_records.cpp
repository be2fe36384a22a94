#include "ledgerdb/client/accounting_records.h"

#include "records/units.h"

namespace ledgerdb {
namespace {

constexpr double InchesPerFoot = 12;
constexpr double MetresPerInch = 0.0254;
constexpr double SquareMetresPerSquareInch = 0.00064516;

} // namespace

void MediaUse::AddSheets(double width, double length, int sheets)
{
    LinearFeet += sheets * length / InchesPerFoot;
    SqFeet += sheets * width * length / (InchesPerFoot * InchesPerFoot);
    LinearMeters += sheets * length * MetresPerInch;
    SqMeters += sheets * width * length * SquareMetresPerSquareInch;
}

void AccountingJobRecord::SetSheetSize(double width, double length, int copies)
{
    MediaUse all;
    all.AddSheets(width, length, copies);
    Meters = all.SqMeters;
    SquareFeet = all.SqFeet;
    WidthMM = width * records::MillimetresPerInch;
    LengthMM = length * records::MillimetresPerInch;
}

void AccountingJobRecord::SetTexts(const records::AccountingTexts& texts, std::string comment)
{
    AccountingTexts::operator=(texts);
    Comment = std::move(comment);
    Reason = Comment.empty() ? 0 : 1;
}

} // namespace ledgerdb
