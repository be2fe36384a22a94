#include "records/accounting.h"

#include "records/layout.h"

namespace records {

AccountingTexts AccountingTexts::Of(std::string jobName, const JobHeader& job)
{
    return {.JobName = std::move(jobName),
            .UserName = job.Contact,
            .Company = job.Company,
            .Project = job.Project,
            .PONumber = job.PONumber,
            .Delivery = job.DeliveryAddressMerged,
            .Billing = job.BillingAddressMerged,
            .SplitDelivery = job.SplitAddressMerged,
            .BillingAddress = job.BillingAddress,
            .DeliveryAddress = job.DeliveryAddress,
            .SplitAddress = job.SplitAddress,
            .SpecialInstruction = job.AdditionalInstructions,
            .AccountNumber = job.AccountNumber,
            .JobValueA = job.JobValueA};
}

void AccountingTexts::Describe(Layout& layout)
{
    layout.Text(0, 260, JobName);
    layout.Text(260, 80, UserName);
    layout.Text(340, 80, Company);
    layout.Text(420, 80, Project);
    layout.Text(500, 80, PONumber);
    layout.Text(580, 256, Delivery);
    layout.Text(836, 256, Billing);
    layout.Text(1092, 256, SplitDelivery);
    layout.Part(1348, BillingAddress);
    layout.Part(1604, DeliveryAddress);
    layout.Part(1860, SplitAddress);
    layout.Text(2116, 1024, SpecialInstruction);
    layout.Text(3140, 40, AccountNumber);
    layout.U32(3180, JobValueA);
}

void ODBC_COLLECT::Describe(Layout& layout)
{
    layout.I32(0, Sets);
    layout.I32(4, Copies);
    layout.I32(8, MachineId);
    layout.I32(12, JobId);
    layout.F64(16, Width);
    layout.F64(24, Length);
    layout.I32(32, ScanFileFormat);
    layout.I32(36, ScanFileSize);
    layout.I32(40, SortType);
    layout.I32(44, CopiesFlag);
    layout.I32(48, FoldCode);
    layout.I32(52, NoPunching);
    layout.I32(56, Stamped);
    layout.I32(60, PrintedWidth);
    layout.I32(64, PrintedLength);
    layout.I32(68, HorzDPI);
    layout.I32(72, VertDPI);
    layout.I32(76, OutputResolution);
    layout.I32(80, PaperFormat);
    layout.F64(88, Scale);
    layout.I32(96, Media);
    layout.I32(100, ScanResolution);
    layout.Part(104, Texts);
    layout.Path(3288, FileName);
    layout.I32(3548, RecordType);
    layout.Text(3552, 41, Comment);
}

void MediaTotals::Describe(Layout& layout)
{
    for (std::size_t i = 0; i < Values.size(); ++i)
        layout.F64(i * sizeof(double), Values[i]);
}

void SetAccountingTotals::Describe(Layout& layout)
{
    layout.I32(0, Sheets);
    layout.I32(4, Sets);
    layout.Part(8, LinearFeet);
    layout.Part(80, SquareFeet);
    layout.Part(152, LinearMetres);
    layout.Part(224, SquareMetres);
    layout.I32(296, Originals);
}

void ODBC_STOP::Describe(Layout& layout)
{
    layout.I32(0, CountOnce);
    layout.I32(4, MachineId);
    layout.I32(8, SortType);
    layout.I32(12, JobId);
    layout.Part(16, Texts);
    layout.Part(3200, Totals);
    layout.I32(3504, PassesCompleted);
    layout.I32(3508, RecordType);
    layout.Text(3512, 41, Comment);
}

void ODBC_SCAN::Describe(Layout& layout)
{
    layout.I32(0, Width);
    layout.I32(4, Length);
    layout.I32(8, Percentage);
    layout.I32(12, FileSize);
    layout.I32(16, Resolution);
    layout.I32(20, ScanFileFormat);
    layout.Path(24, FileName);
}

void ODBC_START::Describe(Layout& layout)
{
    layout.U32(0, First);
    layout.U32(4, Second);
}

} // namespace records
