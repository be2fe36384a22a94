#include "shopfloor/output/destinations/pass_through.h"

#include "graphics/output/channel/channel.h"
#include "graphics/output/plot_output.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "uistrings/print_run.h"

#include <cerrno>

namespace shopfloor::output {
namespace {

constexpr std::size_t PieceSize = 256 << 10;
constexpr int LastCounter = 98;

bool IsInUse(const std::string& path)
{
    return platform::FileExists(path) &&
           !platform::File::TryOpen(path, platform::OpenMode::Update, platform::Share::None);
}

/// While a name is in use, a counter takes the place of its extensions: "PLAN.1", "PLAN.2".
std::string MakeUniqueOutputName(const std::string& folder, const std::string& source)
{
    std::string name = platform::FileNameOf(source);
    const std::size_t dot = name.find('.', 1);
    const std::string start = dot == std::string::npos ? name + ".0" : name.substr(0, dot + 1);
    for (int counter = 1; IsInUse(platform::JoinPath(folder, name)); ++counter) {
        if (counter > LastCounter)
            throw platform::Error(msg::NoFreeOutputName(source, EBUSY));
        name = start + std::to_string(counter);
    }
    return platform::JoinPath(folder, name);
}

} // namespace

std::string PrintImagePassThrough(RunContext& run, const records::Image& drawing,
                                  graphics::OutputFiles& files)
{
    const std::string source = graphics::GetJuvHeaderTitle(drawing).value_or(drawing.FileName);
    platform::File input(source, platform::OpenMode::Read);

    std::string file;
    auto channel = graphics::OpenStreamChannel(run.Options(), run.JobName());
    if (!channel) {
        const std::string& folder = files.Folder(run.Options());
        if (platform::SamePath(platform::JoinPath(folder, platform::FileNameOf(source)), source))
            return source;
        file = files.Claim(MakeUniqueOutputName(folder, source), source);
        channel = graphics::OpenFileChannel(file);
    }

    platform::Bytes piece(PieceSize);
    while (const std::size_t size = input.Read(piece)) {
        platform::ReportOrThrow(&run.Monitor(), {});
        channel->Write(platform::ByteView(piece).first(size));
    }
    channel->Finish();
    return file;
}

} // namespace shopfloor::output
