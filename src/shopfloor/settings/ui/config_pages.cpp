#include "shopfloor/settings/ui/config_pages.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "uistrings/common.h"
#include "uistrings/jobs.h"
#include "uistrings/output_sheets.h"
#include "uistrings/shopfloor_settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include <unistd.h>

namespace shopfloor {
namespace {

namespace ui = platform::ui;

/// The page holds folder texts to this length; the program's buffers are longer.
constexpr int LongestFolder = 256;
constexpr int LongestProgramPath = 259;
constexpr int LargestPercent = 100;

ui::Choices BandSizeChoices()
{
    return {{"256 KB"}, {"512 KB"}, {"1 MB"}, {"2 MB"}, {"4 MB"}, {"8 MB"}, {"16 MB"}};
}

/// An editable list of resolutions, which also takes any number typed.
QComboBox* AddResolution(ui::Form& form, const char* name, const ui::Label& label, int& value,
                         std::initializer_list<int> offered)
{
    auto* list = new QComboBox;
    list->setEditable(true);
    list->lineEdit()->setValidator(nullptr);
    for (const int resolution : offered)
        list->addItem(QString::number(resolution));
    form.AddRow(name, label, list);
    form.Bind([list, &value] { list->setEditText(QString::number(value)); },
              [list, &value] { value = list->currentText().left(25).toInt(); });
    QObject::connect(list, &QComboBox::editTextChanged, &form, &ui::Form::NoteChange);
    return list;
}

ui::Bound<int> Percent(std::string& text)
{
    return {[&text] { return std::clamp(platform::LeadingInteger(text), 0, LargestPercent); },
            [&text](const int& value) { text = std::to_string(value); }};
}

/// Where a program browse starts when no program is named yet.
ui::FilePrompt ProgramIn(const char* title)
{
    return {.title = title, .filter = "Programs|*||", .start = "/usr/bin/", .executables = true};
}

} // namespace

CConfigPropertyPageGeneral::CConfigPropertyPageGeneral(GeneralFields& fields, bool& fold,
                                                       std::function<bool()> bindAccounting)
    : Form("General"), bindAccounting_(std::move(bindAccounting)), fold_(fold)
{
    BeginGroup("Units");
    units_ = AddRadios(
        "units", {}, fields.Units,
        {{"&Inches", records::Units::Inches}, {"Milli&metres", records::Units::Millimetres}});
    units_->button(static_cast<int>(records::Units::Inches))
        ->setToolTip("Show and type lengths in inches");
    units_->button(static_cast<int>(records::Units::Millimetres))
        ->setToolTip("Show and type lengths in millimetres");
    BeginGroup("Printing");
    AddChoice("bandSize", "&Band size:", fields.BandSizeSelection, BandSizeChoices())
        ->setToolTip("How much of a sheet is drawn at a time");
    AddCheck("negativePaper", "&Negative paper in the viewer", fields.NegativePaper)
        ->setToolTip("Show drawings white on black");
    foldBox_ = AddCheck("fold", "&Fold new drawings", fold);
    AddCheck("preventBlankJobInfo", "&Ask for job information before printing",
             fields.PreventBlankJobInfo)
        ->setToolTip("A job whose information is empty is not printed");

    NextColumn();
    BeginGroup("Accounting");
    logging_ = AddCheck("logging", "&Record what is printed", fields.Logging);
    logging_->setToolTip("Keep an account of every printed set");
    QButtonGroup* kind = AddRadios("loggingKind", {}, fields.LoggingKind,
                                   {{"&Accounting", GeneralFields::AccountingOnly},
                                    {"&Extended accounting", GeneralFields::ExtendedAccounting}});
    kind->button(GeneralFields::AccountingOnly)->setToolTip("Record sets and sheets");
    kind->button(GeneralFields::ExtendedAccounting)
        ->setToolTip("Also record the extended details of each set");
    QCheckBox* weekly = AddCheck("weekly", "A database for each &week", fields.WeeklyDatabases);
    weekly->setToolTip("Start a new accounting database each week instead of each month");
    EndGroup();

    const auto canAccount = [this] { return logging_->isChecked() && accountingBound_; };
    for (QAbstractButton* button : kind->buttons())
        EnableWhen(button, canAccount);
    EnableWhen(weekly, canAccount);
    connect(logging_, &QCheckBox::toggled, this, &CConfigPropertyPageGeneral::OnLogging);
    OnLogging();
}

records::Units CConfigPropertyPageGeneral::ShownUnits() const
{
    return units_->checkedId() == static_cast<int>(records::Units::Millimetres)
               ? records::Units::Millimetres
               : records::Units::Inches;
}

void CConfigPropertyPageGeneral::hideEvent(QHideEvent* event)
{
    // Leaving the page sets the folding default at once.
    fold_ = foldBox_->isChecked();
    Form::hideEvent(event);
}

void CConfigPropertyPageGeneral::OnLogging()
{
    if (logging_->isChecked()) {
        accountingBound_ = accountingBound_ || bindAccounting_();
        // Without the accounting library nothing could be recorded.
        if (!accountingBound_)
            logging_->setChecked(false);
    }
    NoteChange();
}

CConfigDir::CConfigDir(FolderFields& fields) : Form("Folders")
{
    const auto addFolder = [this](const char* name, const char* label, std::string& folder,
                                  const char* tip) {
        ui::PathEdit* edit = AddPath(name, label, folder, ui::PathKind::Folder,
                                     {.title = "Choose a Folder"}, LongestFolder);
        edit->setToolTip(tip);
        // Apply checks the folders in turn: each one named is offered for creation when it is
        // missing, and the first that is empty stops the Apply there.
        Require(
            edit,
            [edit] {
                const std::string folder = edit->Path();
                if (folder.empty())
                    return false;
                CheckOrCreateDirectory(folder);
                return true;
            },
            msg::FolderMissing);
    };
    // In the order in which they are checked.
    addFolder("converted", "Con&verted files:", fields.Converted,
              "Where converted drawings are kept while they are used");
    addFolder("jobs", "&Jobs:", fields.Jobs, "Where jobs are saved");
    addFolder("labels", "&Labels:", fields.Labels, "Where labels are saved");
    addFolder("pens", "&Pen sets:", fields.Pens, "Where pen sets are saved");
    addFolder("drawings", "&Drawings:", fields.Drawings, "Where drawings are looked for first");
    addFolder("scans", "&Scans:", fields.Scans, "Where scanned sheets are saved");
    AddCheck("retainDrawingPath", "&Remember the folder last added from", fields.RetainDrawingPath)
        ->setToolTip("Adding files starts in the folder that drawings were last added from");
}

CConfigPropertyPagePostscript::CConfigPropertyPagePostscript(PostScriptFields& fields)
    : Form(msg::PostScriptKind)
{
    AddPath("dumpFolder", "&Folder for converted files:", fields.DumpFolder, ui::PathKind::Folder,
            {.title = "Choose a Folder"})
        ->setToolTip("Where PostScript files are converted into");
    BeginGroup("Convert PostScript with");
    AddRadios("converterKind", {}, fields.ConverterKind,
              {{"the i&nterpreter", PostScriptFields::Interpreter},
               {"the o&ther program", PostScriptFields::Other},
               {"the PostScript 3 &converter", PostScriptFields::Converter}});
    EndGroup();
    AddPath("interpreter", "&Interpreter:", fields.InterpreterProgram, ui::PathKind::ExistingFile,
            ProgramIn("Choose the PostScript Interpreter"));
    AddResolution(*this, "interpreterResolution",
                  "Interpreter &resolution:", fields.InterpreterResolution,
                  {200, 300, 400, 600, 800, 1200});
    AddPath("converter", "Con&verter:", fields.ConverterProgram, ui::PathKind::ExistingFile,
            ProgramIn("Choose the PostScript 3 Converter"));
    AddResolution(*this, "converterResolution",
                  "Converter r&esolution:", fields.ConverterResolution,
                  {50, 100, 200, 300, 400, 600, 800});
    AddPath("other", "&Other program:", fields.OtherProgram, ui::PathKind::ExistingFile,
            ProgramIn("Choose a PostScript Converter"));
}

CConfigPropertyPageTarnix::CConfigPropertyPageTarnix(CadFields& fields) : Form("DWG")
{
    QButtonGroup* mode =
        AddRadios("conversionMode", "Convert DWG files", fields.ConversionMode,
                  {{"with the &converter", 0}, {"with the CAD program's &batch plot", 1}});
    ui::PathEdit* program = AddPath(
        "batchPlotProgram", "Batch plot &program:", fields.BatchPlotProgram,
        ui::PathKind::ExistingFile, ProgramIn("Choose the Batch Plot Program"), LongestProgramPath);
    QSpinBox* oversize =
        AddNumber("oversize", "&Oversize (%):", Percent(fields.Oversize), 0, LargestPercent);
    QSpinBox* undersize =
        AddNumber("undersize", "&Undersize (%):", Percent(fields.Undersize), 0, LargestPercent);
    const auto inMode = [mode](int wanted) {
        return [mode, wanted] { return mode->checkedId() == wanted; };
    };
    EnableWhen(program, inMode(1));
    EnableWhen(oversize, inMode(0));
    EnableWhen(undersize, inMode(0));
}

bool CheckOrCreateDirectory(const std::string& folder)
{
    const std::string path = platform::ResolvePath(folder);
    if (platform::FolderExists(path) && ::access(path.c_str(), X_OK) == 0)
        return true;
    if (platform::Ask(msg::CreateMissingFolder(folder, folder), platform::Buttons::YesNo,
                      platform::Icon::Warning) == platform::Answer::Yes) {
        try {
            platform::CreateFolders(path);
        } catch (const platform::Error&) {
            platform::Tell(msg::CannotCreateOutputFolder(folder), platform::Icon::Warning);
        }
    }
    return false;
}

} // namespace shopfloor
