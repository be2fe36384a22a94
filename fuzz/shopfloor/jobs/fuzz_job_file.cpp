// Reads the input as a job file. Seed: any saved job.
#include "shopfloor/jobs/job_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (shopfloor::jobs::IsJobFile({data, size}))
        static_cast<void>(shopfloor::jobs::ReadJobBody({data, size}));
    return 0;
}
