#include "plugins/sheets/common_rows.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/ui/boxes.h"
#include "uistrings/common.h"
#include "uistrings/output_sheets.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>

namespace plugins {
namespace {

namespace ui = platform::ui;

constexpr int MostSets = 999;
constexpr int HighestResolution = 1200;
constexpr int LongestPath = 259;

class SetCountEdit : public QSpinBox {
public:
    SetCountEdit()
    {
        setRange(1, MostSets);
        setAlignment(Qt::AlignRight);
    }

    QValidator::State validate(QString& text, int&) const override
    {
        if (!std::ranges::all_of(text, [](QChar c) { return c.isDigit(); }))
            return QValidator::Invalid;
        return text.isEmpty() ? QValidator::Intermediate : QValidator::Acceptable;
    }

    int valueFromText(const QString& text) const override { return Admitted(text.toInt()); }

    static int Admitted(int sets) { return sets >= 1 && sets <= MostSets ? sets : 1; }
};

void OfferToCreate(const std::string& folder, QWidget* owner)
{
    if (folder.empty() || platform::FolderExists(folder))
        return;
    if (const auto why = platform::WhyNotAFolder(folder)) {
        ui::ShowBox({.message = *why, .icon = platform::Icon::Warning}, owner);
        return;
    }
    const platform::Box question{msg::CreateMissingFolder(folder, folder), platform::Buttons::YesNo,
                                 platform::Icon::Warning};
    if (ui::ShowBox(question, owner) != platform::Answer::Yes)
        return;
    try {
        platform::CreateFolders(folder);
    } catch (const platform::Error&) {
        ui::ShowBox(
            {.message = msg::CannotCreateOutputFolder(folder), .icon = platform::Icon::Warning},
            owner);
    }
}

} // namespace

QSpinBox* AddSetCount(ui::Form& form, records::PrinterOptions& options)
{
    auto* sets = new SetCountEdit;
    form.AddRow("sets", "&Number of sets:", sets);
    form.Bind([sets, &options] { sets->setValue(SetCountEdit::Admitted(options.Sets)); },
              [sets, &options] { options.Sets = sets->value(); });
    QObject::connect(sets, &QSpinBox::valueChanged, &form, &ui::Form::NoteChange);
    return sets;
}

void AddCopiesRows(ui::Form& form, records::PrinterOptions& options)
{
    auto* own = form.AddCheck("useCopies", "Use each drawing's &copies", options.UseCopiesField);
    form.EnableWhen(AddSetCount(form, options), [own] { return !own->isChecked(); });
}

void AddResolutionRows(ui::Form& form, records::PrinterOptions& options)
{
    auto* number = form.AddNumber("resolution", "&Dots per inch:", options.CalsOutResolution, 1,
                                  HighestResolution);
    const ui::Bound<int> followsNumber([number] { return number->value(); }, [](int) {});
    auto* usual = form.AddRadios("usualResolution", {}, followsNumber,
                                 {{"&200", 200}, {"&300", 300}, {"&400", 400}, {"&600", 600}});
    QObject::connect(usual, &QButtonGroup::idClicked, number, &QSpinBox::setValue);
    QObject::connect(number, &QSpinBox::valueChanged, usual, [usual](int value) {
        usual->setExclusive(false);
        for (QAbstractButton* button : usual->buttons())
            button->setChecked(usual->id(button) == value);
        usual->setExclusive(true);
    });
}

ui::PathEdit* AddOutputFolder(ui::Form& form, records::PrinterOptions& options)
{
    auto* folder = form.AddPath("folder", "Output fol&der:", options.CalsOutDirectory,
                                ui::PathKind::Folder, {.title = "Output Folder"}, LongestPath);
    QObject::connect(folder->Line(), &QLineEdit::editingFinished, &form, [folder] {
        // The question takes the focus, which finishes the editing once more.
        if (!folder->isVisible() || !folder->Line()->isModified())
            return;
        folder->Line()->setModified(false);
        OfferToCreate(folder->Path(), folder);
    });
    return folder;
}

} // namespace plugins
