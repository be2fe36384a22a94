// Making and looking into the folders of a queue under test.
#pragma once

#include "platform/paths.h"
#include "shopfloor/queues/queue.h"
#include "support/folders.h"

#include <gmock/gmock.h>

namespace shopfloor::queues {

using test::Scratch;
using test::WriteScratch;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Names = std::vector<std::string>;

/// A frame of 4 by 2 inches.
inline std::string Plot(const std::string& name)
{
    return WriteScratch(name, "\x1b%-1BBPIN;NP256;SP1;PU0,0;PD4064,0,4064,2032,0,2032,0,0;PU;"
                              "SP2;PU0,0;PD4064,2032;PU;SP1;PU0,2032;PD4064,0;PU;SP0;PG;");
}

/// A queue in the scratch folder `folder` that prints Group 4 files into "out".
inline std::string MakeQueue(const std::string& folder, const QueueModes& modes,
                             const std::string& settings = {})
{
    WriteScratch(folder + "/PER_Q.INI",
                 settings +
                     "\n[PLOTTER]\nDefaultPrinter=64\nCalsOutMode=2\nFileFormat=1\n"
                     "CalsOutResolution=200\nCalsOutDirectory=" +
                     Scratch("out").string() + "\n");
    const std::string path = Scratch(folder + "/IN.Q");
    CreateQueueFile(path, modes);
    return path;
}

/// The files below a scratch folder, less the counters.
inline Names FilesIn(const std::string& folder)
{
    Names names;
    for (const platform::FileInfo& file : ListFiles(Scratch(folder), Depth::Tree)) {
        if (platform::FileNameOf(file.name) != "LATEST.NUM")
            names.push_back(file.name);
    }
    return names;
}

inline Names Listed(const Queue& queue)
{
    Names names;
    for (const auto& job : queue.Jobs())
        names.push_back(platform::FileNameOf(job->item.Path));
    return names;
}

} // namespace shopfloor::queues
