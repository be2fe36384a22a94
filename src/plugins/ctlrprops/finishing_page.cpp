#include "plugins/ctlrprops/finishing_page.h"

#include "controllerlink/fold_parameters.h"
#include "uistrings/jobs.h"
#include "uistrings/prefhost.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QScopedValueRollback>

#include <cmath>

namespace plugins {
namespace {

using namespace controllerlink;
namespace ui = platform::ui;

constexpr int PerInch = 1000;
constexpr int LongestStrip = 15748;

SheetForm FormOf(const FoldConfiguration& values)
{
    if (!values.folding)
        return SheetForm::Flat;
    if (values.firstFoldOnly)
        return SheetForm::FirstFoldOnly;
    return values.punch ? SheetForm::FoldedAndPunched : SheetForm::Folded;
}

/// Selects the entry for `code`, else the first, and gives the code of that.
int Offer(QComboBox& list, const std::vector<Delivery>& deliveries, int code)
{
    list.clear();
    for (const Delivery& delivery : deliveries)
        list.addItem(ui::ToQt(delivery.name), delivery.code);
    list.setCurrentIndex(std::max(list.findData(code), 0));
    return list.currentData().toInt();
}

} // namespace

Finishing::Finishing(const records::PrinterOptions& options, const Equipment& equipment,
                     std::string owner)
    : Form("Finishing"),
      equipment_(equipment),
      configurations_(std::move(owner)),
      unit_(options.MetricUnits ? ui::LengthUnit::Millimetres : ui::LengthUnit::Inches),
      printerDefaults_(options.SendAsRtl)
{
    AddFoldRows();
    AddPacketRows();
    NextColumn();
    AddStripRows();
    AddCutRows();
    AddConfigurationRows();

    const int stored = options.BinNumber;
    Choose(stored >= 0 && stored < FoldConfigurations::Count ? stored : 0);
    connect(this, &Form::Changed, this, &Finishing::OnEdit);
    settling_ = false;
}

void Finishing::AddFoldRows()
{
    BeginGroup("Folding");
    EnableWhen(AddCheck("folding", "&Fold", values_.folding),
               [this] { return equipment_.folder && !printerDefaults_; });
    QButtonGroup* method =
        AddRadios("method", {}, values_.method,
                  {{"&Standard", StandardFold}, {"&Kjelmar", CustomerFold}, {"AF&NOR", AfnorFold}});
    EnableWhen(method->button(StandardFold)->parentWidget(), [this] { return Folds(); });
    EnableWhen(AddCheck("firstFold", "F&irst fold only", values_.firstFoldOnly),
               [this] { return Folds(); });
    EnableWhen(AddCheck("punch", "&Punch", values_.punch),
               [this] { return Folds() && equipment_.punch && !values_.firstFoldOnly; });
    EnableWhen(AddCheck("reinforce", "&Reinforce", values_.reinforce),
               [this] { return Folds() && equipment_.reinforcer && !values_.firstFoldOnly; });
    EnableWhen(AddCheck("edgeOn", "&Binding edge", values_.edgeOn), [this] { return Folds(); });
    EnableWhen(AddThousandths("edge", "Ed&ge:", values_.edge, 600, 1180),
               [this] { return Folds() && values_.edgeOn; });
}

void Finishing::AddPacketRows()
{
    EnableWhen(BeginGroup("Packet"), [this] { return Folds(); });
    QCheckBox* custom = AddCheck("customFold", "C&ustom size", values_.customFold);
    EnableWhen(AddThousandths("width", "&Width:", values_.width, 7330, 9050), custom);
    EnableWhen(AddThousandths("height", "&Height:", values_.height, 10870, 12200), custom);
    QButtonGroup* orientation = AddRadios("orientation", {}, values_.automaticOrientation,
                                          {{"Auto&matic orientation", 1}, {"P&ortrait", 0}});
    EnableWhen(orientation->button(0)->parentWidget(), custom);
}

void Finishing::AddStripRows()
{
    BeginGroup("Extra paper");
    QCheckBox* leading = AddCheck("leadingOn", "&Leading strip", values_.leadingOn);
    EnableForOwnChoices(leading);
    EnableForOwnChoices(AddThousandths("leading", "L&ength:", values_.leading, 0, LongestStrip),
                        leading);
    QCheckBox* trailing = AddCheck("trailingOn", "&Trailing strip", values_.trailingOn);
    EnableForOwnChoices(trailing);
    EnableForOwnChoices(AddThousandths("trailing", "Len&gth:", values_.trailing, 0, LongestStrip),
                        trailing);
}

void Finishing::AddCutRows()
{
    EnableForOwnChoices(BeginGroup("Cut and delivery"));
    AddRadios("cut", {}, values_.cutMethod,
              {{"Standard si&ze", StandardCut},
               {"S&ynchronised", SynchronisedCut},
               {"Fi&xed length", FixedLengthCut}});
    const ui::Bound<double> length(
        [this] { return values_.cutInches * PerInch + values_.cutHundredths * 10.0; },
        [this](double thousandths) {
            const auto hundredths = static_cast<int>(std::lround(thousandths / 10));
            values_.cutInches = hundredths / 100;
            values_.cutHundredths = hundredths % 100;
        });
    EnableWhen(AddThousandths("cutLength", "Lengt&h:", length, 10984, 590551),
               [this] { return values_.cutMethod == FixedLengthCut; });
    delivery_ = AddChoice("delivery", "&Deliver to:", values_.delivery, {});
}

void Finishing::AddConfigurationRows()
{
    BeginGroup("Configuration");
    configuration_ = new QComboBox;
    configuration_->addItem(ui::Label(msg::EditorDefault).remove('&'));
    for (int index = 1; index < FoldConfigurations::Count; ++index)
        configuration_->addItem(ui::Label(msg::FoldPresetName(index)));
    AddRow("configuration", "&Choose:", configuration_);
    EnableForOwnChoices(configuration_);
    connect(configuration_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!settling_)
            Choose(index);
    });

    save_ = AddButton("save", "Sa&ve", [this] {
        configurations_.Store(configuration_->currentIndex(), values_);
        save_->setEnabled(false);
    });
    AddCheck("printerDefaults", "Use the printer's def&aults", printerDefaults_);
}

QWidget* Finishing::AddThousandths(const char* name, const ui::Label& label,
                                   ui::Bound<double> value, int minimum, int maximum)
{
    ui::LengthEdit* edit = AddLength(name, label, std::move(value), {unit_, PerInch});
    edit->SetRangeInches(1.0 * minimum / PerInch, 1.0 * maximum / PerInch);
    edit->setSingleStep(unit_ == ui::LengthUnit::Inches ? 0.01 : 1);
    // Every change reloads the page, which must not happen in the middle of a number.
    edit->setKeyboardTracking(false);
    return edit;
}

void Finishing::EnableForOwnChoices(QWidget* control, const QCheckBox* master)
{
    EnableWhen(control,
               [=, this] { return !printerDefaults_ && (!master || master->isChecked()); });
}

bool Finishing::Folds() const
{
    return equipment_.folder && (values_.folding || printerDefaults_);
}

void Finishing::Choose(int configuration)
{
    const QScopedValueRollback settling(settling_, true);
    configuration_->setCurrentIndex(configuration);
    values_ = configurations_.Load(configuration);
    Settle(FoldConfiguration(values_));
    edited_ = false;
    save_->setEnabled(false);
    NoteChange();
}

void Finishing::OnEdit()
{
    if (settling_)
        return;
    const QScopedValueRollback settling(settling_, true);
    const FoldConfiguration before = values_;
    Store();
    Settle(before);
    edited_ = true;
    save_->setEnabled(configuration_->currentIndex() > 0);
}

void Finishing::Settle(const FoldConfiguration& before)
{
    FoldConfiguration& now = values_;
    now.folding &= equipment_.folder;
    now.firstFoldOnly &= equipment_.folder;
    now.punch &= equipment_.folder && equipment_.punch;
    now.reinforce &= equipment_.folder && equipment_.reinforcer;
    // Of the two, the one that was just switched on wins.
    if (now.punch && now.reinforce)
        (before.punch ? now.punch : now.reinforce) = false;
    if (!equipment_.folder || (before.folding && !now.folding))
        now.customFold = now.edgeOn = false;
    else if (Folds() && now.punch && !now.firstFoldOnly)
        now.edgeOn = true;

    now.delivery = Offer(*delivery_, DeliveriesFor(equipment_, FormOf(now)), now.delivery);
    Load();
    // The editors have brought the lengths into their limits.
    Store();
}

void Finishing::WriteTo(records::PrinterOptions& options)
{
    for (auto* edit : findChildren<ui::LengthEdit*>())
        edit->interpretText();
    if (edited_) {
        configurations_.Store(0, values_);
        Choose(0);
    }
    options.FolderOptions = values_.folding;
    options.FoldMethod = values_.method;
    options.FoldOrientation = values_.automaticOrientation == 0;
    options.AllLinesOnePixel = values_.edgeOn;
    options.FoldBinding = values_.edge;
    options.DuplexMode = values_.customFold;
    options.FoldWidth = values_.width;
    options.FoldHeight = values_.height;
    options.Staple = (options.Staple & SetsOff) | (values_.punch ? PunchEdge : 0) |
                     (values_.reinforce ? ReinforceEdge : 0);
    options.AllLinesMono = values_.leadingOn;
    options.ISO9000Origin = values_.leading;
    options.AllLinesSolid = values_.trailingOn;
    options.TrailingMargin = values_.trailing;
    options.ISO9000YOffset = values_.cutMethod;
    options.ISO9000XOffset = values_.cutInches;
    options.BinMethod = values_.cutHundredths;
    options.DepositDrawing = values_.delivery;
    options.BinNumber = configuration_->currentIndex();
    options.SendAsRtl = printerDefaults_;
}

FinishingDefault::FinishingDefault(const Equipment& equipment, int& folded, int& flat)
    : Form("Default Delivery")
{
    AddNote("purpose", "Where sheets go while the printer's defaults are used.");
    const auto add = [&](const char* name, const ui::Label& label, int& code, SheetForm form) {
        Offer(*AddChoice(name, label, code, {}), DeliveriesFor(equipment, form), code);
    };
    add("foldedDelivery", "&Folded sheets:", folded, SheetForm::Folded);
    add("flatDelivery", "F&lat sheets:", flat, SheetForm::Flat);
}

} // namespace plugins
