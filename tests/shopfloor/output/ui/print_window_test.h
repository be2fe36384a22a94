// A station whose main frame has the print commands and the job window it opens with.
#pragma once

#include "shopfloor/jobs/job.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/output/ui/print_feature.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/main_frame.h"

#include <gtest/gtest.h>

namespace shopfloor::output {

class PrintWindowTest : public testing::Test {
protected:
    shell::Station station;
    shell::MainFrame frame{station};
    PrintFeature& feature = PrintFeature::Of(frame.GetWorkspace());
    jobs::JobWindow& window = jobs::JobFeature::Of(frame.GetWorkspace()).GetCurrentJobView();
    jobs::Job& job = window.GetJob();
};

} // namespace shopfloor::output
