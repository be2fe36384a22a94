#include "shopfloor/shell/ui/station_prompts.h"

#include "platform/paths.h"
#include "shopfloor/shell/station.h"
#include "uistrings/shell.h"

namespace shopfloor::shell {

using platform::ui::FilePrompt;
using platform::ui::Label;

std::vector<std::string> DoPromptDrawingFiles(Station& station, QWidget* owner)
{
    FilePrompt prompt = DrawingPrompt(station, msg::AddDrawingsTitle);
    prompt.plain = station.Values().Job.AddFilesOldWay;
    auto paths = PromptOpenFiles(owner, prompt);
    Folders& folders = station.Values().Folders;
    if (!paths.empty() && folders.RetainDrawingPath) {
        folders.Drawings = platform::FolderOf(paths.front());
        station.Tree().SetSettingString("DEFAULT_DIRECTORIES/DRAWINGPATH", folders.Drawings);
        station.Config().Keep();
    }
    return paths;
}

FilePrompt DrawingPrompt(const Station& station, const Label& title)
{
    return {title, msg::DrawingFilter, station.Values().Folders.Drawings};
}

FilePrompt JobPrompt(const Station& station, const Label& title)
{
    return {title, Label(msg::JobFiles) + "|*.job||", station.Values().Folders.Jobs, "job"};
}

FilePrompt JobOrQueuePrompt(const Label& title)
{
    return {title, Label(msg::JobFiles) + "|*.job|" + Label(msg::QueueFiles) + "|*.q||"};
}

FilePrompt PenSetPrompt(const Station& station)
{
    return {"Choose a Pen Set", Label(msg::PenSetFiles) + "|*.pen||", station.Values().Folders.Pens,
            "pen"};
}

FilePrompt LabelPrompt(const Station& station, const std::string& path)
{
    return {msg::ChooseLabelTitle, Label(msg::LabelFiles) + "|*.lbl||",
            platform::JoinPath(station.Values().Folders.Labels, platform::FileNameOf(path)), "lbl"};
}

FilePrompt QueuePrompt(const std::string& path)
{
    return {msg::ChooseQueueTitle, Label(msg::QueueFiles) + "|*.Q||", path, "Q"};
}

platform::ui::LengthUnit OperatorUnit(const Station& station)
{
    using platform::ui::LengthUnit;
    return station.Values().IsMetric() ? LengthUnit::Millimetres : LengthUnit::Inches;
}

} // namespace shopfloor::shell
