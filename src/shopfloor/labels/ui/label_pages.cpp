#include "shopfloor/labels/ui/label_pages.h"

#include "graphics/vector/painter/pattern_brush.h"
#include "platform/text.h"
#include "platform/ui/modal.h"
#include "platform/ui/position_picker.h"
#include "records/units.h"
#include "shopfloor/labels/label_fields.h"
#include "shopfloor/labels/label_file.h"
#include "shopfloor/labels/ui/label_previews.h"
#include "uistrings/labels.h"

#include <QComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace shopfloor::labels {
namespace {

namespace ui = platform::ui;
using records::LABEL_INFO;

constexpr int Tenths = 10;

void AddAngle(ui::Form& form, const char* name, const ui::Label& label, int& tenths)
{
    constexpr int FullTurn = 360;
    const auto degrees = [&tenths] { return (tenths / Tenths % FullTurn + FullTurn) % FullTurn; };
    const auto take = [&tenths, degrees](int shown) {
        if (shown != degrees())
            tenths = shown * Tenths;
    };
    QSpinBox* box = form.AddNumber(name, label, {degrees, take}, 0, FullTurn - 1);
    box->setWrapping(true);
    box->setSuffix("°");
}

void AddScale(ui::Form& form, const char* name, const ui::Label& label, double& scale)
{
    form.AddReal(name, label, scale, 0.1, 10, 1)->setSingleStep(0.1);
}

QIcon Swatch(const records::FillPattern& pattern)
{
    QPixmap swatch(records::FillPattern::Side, records::FillPattern::Side);
    QPainter painter(&swatch);
    graphics::DrawPatternFill(painter, swatch.rect(), Qt::white, pattern);
    painter.end();
    return swatch;
}

} // namespace

CLabelPage::CLabelPage(LABEL_INFO& label, const records::FillPatternTable& patterns,
                       const LabelFieldChoice& choice)
    : Form("Label"), label_(label)
{
    for (std::size_t field = 0; field < LabelFieldCount; ++field) {
        if (choice.IsOffered(field))
            listed_.push_back({field, choice.DisplayName(field)});
    }
    AddTextRows();
    preview_ = new TextPreview(label, patterns);
    AddRow("preview", "Preview:", preview_);
    NextColumn();
    AddLookRows(patterns);

    Bind([this] { ShowLabel(); }, [] {});
    connect(this, &Form::Changed, [this] {
        Store();
        ShowLabel();
    });
}

void CLabelPage::AddTextRows()
{
    text_ = AddLines("text", "&Text:",
                     {[this] { return platform::ReplaceAll(label_.Text, "\r\n", "\n"); },
                      [this](const std::string& text) { label_.Text = WithLabelLineEnds(text); }});
    Require(
        text_, [this] { return label_.Text.size() <= LABEL_INFO::MaxTextLength; },
        "The text is too long for a label. Shorten it to less than 2000 characters.");
    fields_ = new QListWidget;
    AddRow("fields", "F&ields:", fields_);
    FillFieldList();
}

void CLabelPage::AddLookRows(const records::FillPatternTable& patterns)
{
    BeginGroup("Font");
    font_ = AddValue("fontName", "Name:", {});
    AddButton("font", "&Font...", [this] { ChooseFont(); });
    AddCheck("filled", "Fi&ll the characters",
             {[this] { return !label_.Outline; }, [this](bool on) { label_.Outline = !on; }});
    AddCheck("transparent", "T&ransparent", label_.Transparent);
    ui::Choices names;
    for (const records::FillPattern& pattern : patterns.Patterns)
        names.emplace_back(pattern.Name.empty() ? std::to_string(names.size()) : pattern.Name);
    QComboBox* list = AddChoice("pattern", "&Pattern:", label_.Pattern, names);
    for (int index = 0; index < list->count(); ++index)
        list->setItemIcon(index, Swatch(patterns.Patterns[index]));

    BeginGroup("Layout");
    AddScale(*this, "characterSpacing", "Character spacin&g:", label_.CharacterSpacing);
    AddScale(*this, "lineSpacing", "Li&ne spacing:", label_.LineSpacing);
    AddAngle(*this, "textAngle", "Text &angle:", label_.TextAngle);
    AddAngle(*this, "baselineAngle", "&Baseline angle:", label_.CharacterAngle);
    AddButton("defaults", "&Defaults", [this] { RestoreDefaults(); });
    EndGroup();
}

void CLabelPage::FillFieldList()
{
    for (const auto& [field, name] : listed_) {
        auto* item = new QListWidgetItem(ui::ToQt(name), fields_);
        item->setToolTip(ui::ToQt(LabelFields()[field].token));
        item->setCheckState(Qt::Unchecked);
    }
    connect(fields_, &QListWidget::itemChanged,
            [this](const QListWidgetItem* item) { ToggleField(*item); });
}

void CLabelPage::ShowLabel()
{
    const std::string& face = label_.Font.FaceName;
    font_->setText(QString("%1, %2 pt")
                       .arg(ui::ToQt(face.empty() ? msg::NoFontSelected().text : face))
                       .arg(label_.Size / Tenths));
    int row = 0;
    for (const auto& [field, name] : listed_)
        fields_->item(row++)->setCheckState(
            HasField(label_.Text, LabelFields()[field]) ? Qt::Checked : Qt::Unchecked);
    preview_->update();
}

void CLabelPage::ToggleField(const QListWidgetItem& item)
{
    const LabelField& field = LabelFields()[listed_.at(fields_->row(&item)).first];
    const bool wanted = item.checkState() == Qt::Checked;
    if (wanted == HasField(label_.Text, field))
        return;
    const std::string text = ui::FromQt(text_->toPlainText());
    text_->setPlainText(ui::ToQt(wanted ? WithField(text, field) : WithoutField(text, field)));
}

void CLabelPage::ChooseFont()
{
    constexpr int SmallestSize = 10;
    constexpr int LargestSize = 9999;
    records::LogicalFont& stored = label_.Font;
    QFont font(ui::ToQt(stored.FaceName));
    font.setPointSizeF(double(std::max(label_.Size, SmallestSize)) / Tenths);
    font.setBold(stored.Weight >= stored.BoldWeight);
    font.setItalic(stored.Italic);
    font.setUnderline(stored.Underline);
    font.setStrikeOut(stored.StrikeOut);

    QFontDialog dialog(font, this);
    dialog.setOption(QFontDialog::ScalableFonts);
    if (ui::RunModal(dialog) != QDialog::Accepted)
        return;
    font = dialog.selectedFont();
    label_.Size = std::clamp(qRound(font.pointSizeF() * Tenths), SmallestSize, LargestSize);
    label_.StyleName = ui::FromQt(font.styleName());
    stored.FaceName = ui::FromQt(font.family());
    stored.Height = -label_.Size / Tenths;
    stored.Weight = font.weight();
    stored.Italic = font.italic();
    stored.Underline = font.underline();
    stored.StrikeOut = font.strikeOut();
    NoteChange();
}

void CLabelPage::RestoreDefaults()
{
    label_.CharacterSpacing = label_.LineSpacing = 1;
    label_.TextAngle = label_.CharacterAngle = 0;
    Load();
    NoteChange();
}

CConfigPropertyPageISO9000::CConfigPropertyPageISO9000(LABEL_INFO& label, ui::LengthUnit unit)
    : Form(msg::StampPageTitle())
{
    auto* position = new ui::PositionPicker;
    AddRow("position", "&Place on the sheet:", position);
    Bind([&label, position] { position->SetPosition(label.Position); },
         [&label, position] { label.Position = position->Position(); });
    connect(position, &ui::PositionPicker::Changed, this, &Form::NoteChange);

    const ui::LengthFormat dots{unit, records::BaseDpi, false};
    AddLength("xOffset", msg::StampHorizontalOffset(), label.XOffset, dots);
    AddLength("yOffset", msg::StampVerticalOffset(), label.YOffset, dots);
    AddAngle(*this, "rotation", "&Rotation:", label.TextAngle);

    NextColumn();
    auto* preview = new PlacePreview(label);
    AddRow("sheet", {}, preview);
    AddNote("sheetSize", "The sheet shown is 36 by 24 inches.");
    connect(this, &Form::Changed, [this, preview] {
        Store();
        preview->update();
    });
}

} // namespace shopfloor::labels
