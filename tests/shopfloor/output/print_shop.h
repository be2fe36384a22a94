// A station with a job of small drawings, and options that write Group 4 files into "out".
#pragma once

#include "ledgerdb/client/period.h"
#include "platform/files.h"
#include "shopfloor/jobs/job.h"
#include "shopfloor/output/print_service.h"
#include "shopfloor/shell/station.h"
#include "support/recording_sink.h"
#include "support/sqlite.h"

#include <gmock/gmock.h>

namespace shopfloor::output {

/// A scan of 3 by 2 inches, on paper of its own size.
inline records::Image& AddScan(jobs::Job& job, const std::string& name)
{
    if (!platform::FileExists(test::Scratch("master.tif"))) {
        test::Shell("convert -size 1216x800 xc:white -draw 'line 0,0 1215,799 rectangle 40,40 "
                    "300,140' -monochrome -units PixelsPerInch -density 400 -compress Group4 "
                    "master.tif");
    }
    platform::CopyFile(test::Scratch("master.tif"), test::Scratch(name));
    records::Image& drawing = *job.AddFile(test::Scratch(name));
    drawing.PaperWidth = 1216;
    drawing.PaperHeight = 800;
    drawing.PaperRule = records::PaperRule::Keep;
    drawing.Scale = 1;
    return drawing;
}

inline void WriteLabel(const std::string& name)
{
    records::LABEL_INFO label = records::DefaultTextSheet();
    label.Text = "$JOBNAME";
    platform::ByteWriter file;
    file.U32(records::LABEL_INFO::FileMagic);
    file.Put(records::Encode(label));
    platform::ReplaceFile(test::Scratch(name), file.View());
}

inline void SwitchOnAccounting(shell::Station& station, bool database = true)
{
    station.Tree().SetSettingBool("LOG/LOGGING", true);
    station.Tree().SetSettingBool("LOG/ODBCLOGGING", database);
    station.Tree().SetSettingBool("LOG/WUQLOGGING", false);
    station.Reload();
}

/// "sets|sheets" of each accounted set.
inline std::string Accounted()
{
    const std::string file = ledgerdb::CurrentPeriodFile();
    return platform::FileExists(file)
               ? test::Sql(file, "select NumberOfSets, NumberOfSheets from SetAccounting join "
                                 "AccountingInformation using ([Key])")
               : "";
}

class PrintShop : public testing::Test {
protected:
    PrintShop()
    {
        request.destination = records::Destination::RasterFile;
        options = station.Values().Printer;
        options.ReverseCollation = false;
        options.CalsOutMode = records::OutputMode::File;
        options.CalsOutDirectory = test::Scratch("out");
        options.FileFormat = 1;
    }

    /// "a.tif" and so on, each with these copies.
    void AddScans(std::initializer_list<int> copies)
    {
        for (const int count : copies) {
            const char letter = static_cast<char>('a' + job.Drawings().size());
            AddScan(job, letter + std::string(".tif")).Copies = count;
        }
    }

    void UseBanner(int mode)
    {
        WriteLabel("#.lbl");
        request.banner.Enabled = mode != 0;
        request.banner.BannerFile = test::Scratch("#.lbl");
        request.banner.PrintMode = mode;
    }

    PrintResult Print() { return printing.Print(job, request); }

    /// As the operator goes on, with the options that the output's sheet now has.
    PrintResult GoOn(const PrintResult& stopped)
    {
        PrintRequest again = request;
        again.cameOut = stopped.cameOut.value();
        return printing.Print(job, again);
    }

    shell::Station station;
    test::RecordingSink boxes;
    jobs::JobContext context{station.Config(), station.Input()};
    jobs::Job job{context};
    PrintService printing{station};
    PrintRequest request;
    records::PrinterOptions& options = request.options;
};

} // namespace shopfloor::output
