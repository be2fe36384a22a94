// The file dialogs of the main program, with the station's folders and filters.
#pragma once

#include "platform/ui/file_prompts.h"
#include "platform/ui/length_edit.h"

namespace shopfloor::shell {

class Station;

/// Asks for drawings in the dialog that the settings choose, and remembers their folder when
/// they say so.
std::vector<std::string> DoPromptDrawingFiles(Station& station, QWidget* owner);

// Hand one of these to PromptOpenFile, PromptSaveFile or a PathEdit.
platform::ui::FilePrompt DrawingPrompt(const Station& station, const platform::ui::Label& title);
platform::ui::FilePrompt JobPrompt(const Station& station, const platform::ui::Label& title);
platform::ui::FilePrompt JobOrQueuePrompt(const platform::ui::Label& title);
platform::ui::FilePrompt PenSetPrompt(const Station& station);
/// The dialog offers the file name of `path`.
platform::ui::FilePrompt LabelPrompt(const Station& station, const std::string& path = {});
platform::ui::FilePrompt QueuePrompt(const std::string& path = {});

/// The unit in which the operator reads and types lengths.
platform::ui::LengthUnit OperatorUnit(const Station& station);

} // namespace shopfloor::shell
