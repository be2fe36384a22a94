#include "shopfloor/scan/scan_to_file.h"

#include "platform/error.h"
#include "shopfloor/scan/scan_job.h"
#include "shopfloor/scan/scan_names.h"

namespace shopfloor::scan {

bool ScanToFile::Send(const records::STF_UPDATE& update)
{
    if (!post_(update))
        return false;
    last_ = update;
    return true;
}

bool ScanToFile::AdvanceScanFileName(const std::string& jobPath, const std::string& scanned)
{
    if (last_.Pattern.empty())
        return false;
    records::STF_UPDATE update = last_;
    bool stored = false;
    if (const int number = ScanNumberFromName(scanned, update.Pattern); number >= 0) {
        update.NextNumber = number + 1;
        const std::string ini = ScanJobIniPath(jobPath);
        ScanJobValues values = ReadScanJobIni(ini, {.pattern = update.Pattern});
        values.nextNumber = update.NextNumber;
        try {
            WriteScanJobIni(ini, values);
            stored = true;
        } catch (const platform::Error&) {
            platform::LogCurrentFailure();
        }
    }
    update.NextFileName =
        update.Folder + "\\" + MakeScanFileName(update.Pattern, update.NextNumber);
    Send(update);
    return stored;
}

bool ScanToFile::SendPlainFolder(const std::string& scanFolder)
{
    records::STF_UPDATE update;
    update.NextNumber = last_.NextNumber;
    update.Folder = scanFolder;
    return Send(update);
}

} // namespace shopfloor::scan
