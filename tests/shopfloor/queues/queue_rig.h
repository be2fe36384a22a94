// A station with one queue, "in", that scans, prints and archives.
#pragma once

#include "platform/log.h"
#include "shopfloor/import/ticket_importer.h"
#include "shopfloor/jobs/job.h"
#include "shopfloor/output/print_service.h"
#include "shopfloor/queues/queue_runner.h"
#include "shopfloor/queues/test_queues.h"
#include "shopfloor/shell/station.h"
#include "support/recording_sink.h"
#include "support/shell.h"

namespace shopfloor::queues {

class QueueRig : public testing::Test {
protected:
    QueueRig() { Open(MakeQueue("in", {.AutoPrint = true, .Archive = true, .Scan = true})); }

    void Open(const std::string& path)
    {
        runner.reset();
        runner.emplace(queue.emplace(context, path));
    }

    /// By default enough for a folder to be seen, and then taken.
    void Poll(int turns = 2)
    {
        while (turns-- > 0)
            runner->Poll();
    }

    void SetMode(bool QueueModes::*mode, bool on)
    {
        QueueModes modes = queue->Modes();
        modes.*mode = on;
        queue->SetModes(modes);
    }

    /// Saves a job of plots, which it makes in the job's folder.
    std::string SaveJob(const std::string& name, const Names& plots,
                        const records::JobHeader& header = {})
    {
        create_directories(Scratch(name).parent_path());
        jobs::Job job(jobContext);
        job.Header = header;
        for (const std::string& plot : plots)
            job.AddFile(Plot(platform::JoinPath(platform::FolderOf(name), plot)));
        job.Save(Scratch(name));
        return job.Path();
    }

    output::PrintResult Print(jobs::Job& job, const output::PrintRequest& request)
    {
        requests.push_back(request);
        for (const auto& drawing : job.Drawings()) {
            printed.push_back(platform::FileNameOf(drawing->FileName));
            printedDrawings.push_back(drawing->Stored());
        }
        if (duringPrint)
            duringPrint();
        return answer ? *answer : printing.Print(job, request);
    }

    static std::string Log() { return test::Slurp(platform::LogPath()); }

    test::RecordingSink boxes;
    shell::Station station;
    jobs::JobContext jobContext{station.Config(), station.Input()};
    importing::TicketImporter tickets{jobContext};
    output::PrintService printing{station};
    QueueContext context{station, jobContext, tickets,
                         [this](auto& job, auto& request) { return Print(job, request); }};
    std::optional<Queue> queue;
    std::optional<QueueRunner> runner;

    /// What every print gives; none to print in earnest.
    std::optional<output::PrintResult> answer =
        output::PrintResult{.outcome = output::RunOutcome::Printed, .sheets = 1};
    std::function<void()> duringPrint;
    std::vector<output::PrintRequest> requests;
    Names printed;
    std::vector<records::StoredImage> printedDrawings;
};

} // namespace shopfloor::queues
