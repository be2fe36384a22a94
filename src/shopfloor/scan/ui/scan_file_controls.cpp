#include "shopfloor/scan/ui/scan_file_controls.h"

#include "platform/paths.h"
#include "platform/ui/file_prompts.h"
#include "platform/ui/label.h"
#include "shopfloor/scan/scan_names.h"
#include "uistrings/scanning.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace shopfloor::scan {

namespace ui = platform::ui;

QComboBox* NewPatternChoice()
{
    auto* pattern = new QComboBox;
    pattern->setObjectName("namePattern");
    pattern->setEditable(true);
    pattern->lineEdit()->setMaxLength(static_cast<int>(LongestPattern));
    pattern->setToolTip(ui::ToQt(msg::TipNamePattern.wording));
    for (const char* usual : {"FILE####", "SCAN####", "IMAGE###", "DOC####"})
        pattern->addItem(usual);
    pattern->setCurrentIndex(0);
    return pattern;
}

QLabel* NewNextFileLabel()
{
    auto* next = new QLabel;
    next->setObjectName("nextFileName");
    next->setToolTip(ui::ToQt(msg::TipNextFileName.wording));
    next->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return next;
}

std::optional<std::string> PromptScanFolder(QWidget* parent, const std::string& start)
{
    std::optional<std::string> folder =
        ui::PromptFolder(parent, {.title = msg::ChooseScanFolder, .start = start});
    while (folder && folder->size() > 1 && platform::IsSeparator(folder->back()))
        folder->pop_back();
    return folder;
}

} // namespace shopfloor::scan
