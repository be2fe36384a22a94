#include "ledgerdb/reports/column_captions.h"

#include "uistrings/accounting_columns.h"

namespace ledgerdb::reports {
namespace {

struct CaptionRow {
    std::string_view name;
    uistrings::Text<0> caption;
};

const CaptionRow CaptionTable[] = {
    {"Key", msg::ColumnKey},
    {"AccountingInformation.Key", msg::ColumnAccountingInformationKey},
    {"DateTime", msg::ColumnDateTime},
    {"AccountingInformation.DateTime", msg::ColumnAccountingInformationDateTime},
    {"JobId", msg::ColumnJobId},
    {"AccountingInformation.JobId", msg::ColumnAccountingInformationJobId},
    {"AccountId", msg::ColumnAccountId},
    {"AccountingInformation.AccountId", msg::ColumnAccountingInformationAccountId},
    {"UserId", msg::ColumnUserId},
    {"AccountingInformation.UserId", msg::ColumnAccountingInformationUserId},
    {"MachineId", msg::ColumnMachineId},
    {"PrintType", msg::ColumnPrintType},
    {"SortType", msg::ColumnSortType},
    {"TotalOriginals", msg::ColumnTotalOriginals},
    {"TotalFolded", msg::ColumnTotalFolded},
    {"TotalPunched", msg::ColumnTotalPunched},
    {"TotalStamped", msg::ColumnTotalStamped},
    {"TotalEdited", msg::ColumnTotalEdited},
    {"TotalEnlarged", msg::ColumnTotalEnlarged},
    {"TotalReduced", msg::ColumnTotalReduced},
    {"PaperPrints", msg::ColumnPaperPrints},
    {"PaperClicks", msg::ColumnPaperClicks},
    {"PolyesterPrints", msg::ColumnPolyesterPrints},
    {"PolyesterClicks", msg::ColumnPolyesterClicks},
    {"TransparentPrints", msg::ColumnTransparentPrints},
    {"TransparentClicks", msg::ColumnTransparentClicks},
    {"ScanResolution", msg::ColumnScanResolution},
    {"ScanFileFormat", msg::ColumnScanFileFormat},
    {"ScanWidth", msg::ColumnScanWidth},
    {"ScanHeight", msg::ColumnScanHeight},
    {"ScanFileSize", msg::ColumnScanFileSize},
    {"ScanFileName", msg::ColumnScanFileName},
    {"JobName", msg::ColumnJobName},
    {"PlotNumberOfFiles", msg::ColumnPlotNumberOfFiles},
    {"UserName", msg::ColumnUserName},
    {"AccountingInformation.UserName", msg::ColumnAccountingInformationUserName},
    {"AccountName", msg::ColumnAccountName},
    {"JobType", msg::ColumnJobType},
    {"TranslucentPrints", msg::ColumnTranslucentPrints},
    {"TranslucentClicks", msg::ColumnTranslucentClicks},
    {"BondheavyPrints", msg::ColumnBondheavyPrints},
    {"BondheavyClicks", msg::ColumnBondheavyClicks},
    {"TransparentheavyPrints", msg::ColumnTransparentheavyPrints},
    {"TransparentheavyClicks", msg::ColumnTransparentheavyClicks},
    {"FilmheavyPrints", msg::ColumnFilmheavyPrints},
    {"FilmheavyClicks", msg::ColumnFilmheavyClicks},
    {"BondspecialPrints", msg::ColumnBondspecialPrints},
    {"BondspecialClicks", msg::ColumnBondspecialClicks},
    {"BondheavyspecialPrints", msg::ColumnBondheavyspecialPrints},
    {"BondheavyspecialClicks", msg::ColumnBondheavyspecialClicks},
    {"ExtendedAccounting.Key", msg::ColumnExtendedAccountingKey},
    {"ExtendedAccounting.DateTime", msg::ColumnExtendedAccountingDateTime},
    {"ExtendedAccounting.JobId", msg::ColumnExtendedAccountingJobId},
    {"PaperFormat", msg::ColumnPaperFormat},
    {"Media", msg::ColumnMedia},
    {"Copies", msg::ColumnCopies},
    {"Meters", msg::ColumnMeters},
    {"Filename", msg::ColumnFilename},
    {"PlotterType", msg::ColumnPlotterType},
    {"ExtendedAccounting.PlotterType", msg::ColumnExtendedAccountingPlotterType},
    {"Color", msg::ColumnColor},
    {"SquareFeet", msg::ColumnSquareFeet},
    {"WidthMM", msg::ColumnWidthMM},
    {"LengthMM", msg::ColumnLengthMM},
    {"SetAccounting.Key", msg::ColumnSetAccountingKey},
    {"SetAccounting.JobId", msg::ColumnSetAccountingJobId},
    {"SetAccounting.DateTime", msg::ColumnSetAccountingDateTime},
    {"Type", msg::ColumnType},
    {"SetAccounting.AccountId", msg::ColumnSetAccountingAccountId},
    {"SetAccounting.UserId", msg::ColumnSetAccountingUserId},
    {"NumberOfSheets", msg::ColumnNumberOfSheets},
    {"NumberOfSets", msg::ColumnNumberOfSets},
    {"SetAccounting.UserName", msg::ColumnSetAccountingUserName},
    {"AccountNumber", msg::ColumnAccountNumber},
    {"Company", msg::ColumnCompany},
    {"Billing", msg::ColumnBilling},
    {"Delivery", msg::ColumnDelivery},
    {"SplitDelivery", msg::ColumnSplitDelivery},
    {"DeliveryAddr1", msg::ColumnDeliveryAddr1},
    {"DeliveryAddr2", msg::ColumnDeliveryAddr2},
    {"DeliveryAddr3", msg::ColumnDeliveryAddr3},
    {"DeliveryCity", msg::ColumnDeliveryCity},
    {"DeliveryState", msg::ColumnDeliveryState},
    {"DeliveryCountry", msg::ColumnDeliveryCountry},
    {"DeliveryPostal", msg::ColumnDeliveryPostal},
    {"BillingAddr1", msg::ColumnBillingAddr1},
    {"BillingAddr2", msg::ColumnBillingAddr2},
    {"BillingAddr3", msg::ColumnBillingAddr3},
    {"BillingCity", msg::ColumnBillingCity},
    {"BillingState", msg::ColumnBillingState},
    {"BillingCountry", msg::ColumnBillingCountry},
    {"BillingPostal", msg::ColumnBillingPostal},
    {"SplitDeliveryAddr1", msg::ColumnSplitDeliveryAddr1},
    {"SplitDeliveryAddr2", msg::ColumnSplitDeliveryAddr2},
    {"SplitDeliveryAddr3", msg::ColumnSplitDeliveryAddr3},
    {"SplitDeliveryCity", msg::ColumnSplitDeliveryCity},
    {"SplitDeliveryState", msg::ColumnSplitDeliveryState},
    {"SplitDeliveryCountry", msg::ColumnSplitDeliveryCountry},
    {"SplitDeliveryPostal", msg::ColumnSplitDeliveryPostal},
    {"Project", msg::ColumnProject},
    {"PONumber", msg::ColumnPONumber},
    {"SpecialInstruction", msg::ColumnSpecialInstruction},
    {"LinearFeetBond", msg::ColumnLinearFeetBond},
    {"LinearFeetVellum", msg::ColumnLinearFeetVellum},
    {"LinearFeetMylar", msg::ColumnLinearFeetMylar},
    {"SqFeetBond", msg::ColumnSqFeetBond},
    {"SqFeetVellum", msg::ColumnSqFeetVellum},
    {"SqFeetMylar", msg::ColumnSqFeetMylar},
    {"LinearMetersBond", msg::ColumnLinearMetersBond},
    {"LinearMetersVellum", msg::ColumnLinearMetersVellum},
    {"LinearMetersMylar", msg::ColumnLinearMetersMylar},
    {"SqMetersBond", msg::ColumnSqMetersBond},
    {"SqMetersVellum", msg::ColumnSqMetersVellum},
    {"SqMetersMylar", msg::ColumnSqMetersMylar},
    {"Reason", msg::ColumnReason},
    {"Destination", msg::ColumnDestination},
    {"Comment", msg::ColumnComment},
    {"LinearFeetTranslucent", msg::ColumnLinearFeetTranslucent},
    {"SqFeetTranslucent", msg::ColumnSqFeetTranslucent},
    {"LinearMetersTranslucent", msg::ColumnLinearMetersTranslucent},
    {"SqMetersTranslucent", msg::ColumnSqMetersTranslucent},
    {"LinearFeetBondheavy", msg::ColumnLinearFeetBondheavy},
    {"SqFeetBondheavy", msg::ColumnSqFeetBondheavy},
    {"LinearMetersBondheavy", msg::ColumnLinearMetersBondheavy},
    {"SqMetersBondheavy", msg::ColumnSqMetersBondheavy},
    {"LinearFeetTransparentheavy", msg::ColumnLinearFeetTransparentheavy},
    {"SqFeetTransparentheavy", msg::ColumnSqFeetTransparentheavy},
    {"LinearMetersTransparentheavy", msg::ColumnLinearMetersTransparentheavy},
    {"SqMetersTransparentheavy", msg::ColumnSqMetersTransparentheavy},
    {"LinearFeetFilmheavy", msg::ColumnLinearFeetFilmheavy},
    {"SqFeetFilmheavy", msg::ColumnSqFeetFilmheavy},
    {"LinearMetersFilmheavy", msg::ColumnLinearMetersFilmheavy},
    {"SqMetersFilmheavy", msg::ColumnSqMetersFilmheavy},
    {"LinearFeetBondspecial", msg::ColumnLinearFeetBondspecial},
    {"SqFeetBondspecial", msg::ColumnSqFeetBondspecial},
    {"LinearMetersBondspecial", msg::ColumnLinearMetersBondspecial},
    {"SqMetersBondspecial", msg::ColumnSqMetersBondspecial},
    {"LinearFeetBondheavyspecial", msg::ColumnLinearFeetBondheavyspecial},
    {"SqFeetBondheavyspecial", msg::ColumnSqFeetBondheavyspecial},
    {"LinearMetersBondheavyspecial", msg::ColumnLinearMetersBondheavyspecial},
    {"SqMetersBondheavyspecial", msg::ColumnSqMetersBondheavyspecial},
    {"SetAccounting.PlotterType", msg::ColumnSetAccountingPlotterType},
    {"Path", msg::ColumnPath},
};

} // namespace

ColumnCaptionMap::ColumnCaptionMap()
{
    for (const auto& [name, caption] : CaptionTable) {
        captions_.emplace(name, caption.wording);
        names_.emplace(caption.wording, name);
    }
}

std::string ColumnCaptionMap::Caption(std::string_view name) const
{
    const auto found = captions_.find(name);
    return found != captions_.end() ? found->second : std::string(name);
}

std::optional<std::string> ColumnCaptionMap::Name(std::string_view caption) const
{
    const auto found = names_.find(caption);
    if (found == names_.end())
        return std::nullopt;
    return found->second;
}

bool ColumnCaptionMap::Replace(std::string_view name, std::string caption)
{
    const auto column = captions_.find(name);
    if (column == captions_.end() || caption.empty())
        return false;
    if (const auto other = names_.find(caption); other != names_.end())
        return other->second == name;
    names_.erase(column->second);
    names_.emplace(caption, column->first);
    column->second = std::move(caption);
    return true;
}

ColumnCaptionMap& Captions()
{
    static ColumnCaptionMap map;
    return map;
}

} // namespace ledgerdb::reports
