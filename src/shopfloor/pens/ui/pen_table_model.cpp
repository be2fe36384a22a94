#include "shopfloor/pens/ui/pen_table_model.h"

#include "graphics/pens/colour.h"
#include "graphics/vector/painter/pattern_brush.h"
#include "platform/ui/label.h"

#include <QColor>
#include <QFont>
#include <QLocale>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace shopfloor::pens {
namespace {

using records::PenRecord;
using records::PenShape;
using records::PenTransparency;
using records::PenWidthUnit;

constexpr int SwatchSide = 16;
constexpr int WidthPresets = 10;
constexpr double DotsPerInch = 400;
constexpr double MillimetresPerInch = 25.4;

/// One edit of one pen: the pen before and after it.
class EditPen final : public QUndoCommand {
public:
    EditPen(PenTableModel& model, int row, PenRecord before, PenRecord after)
        : model_(model), row_(row), before_(std::move(before)), after_(std::move(after))
    {}

    void redo() override { model_.PutPen(row_, after_); }
    void undo() override { model_.PutPen(row_, before_); }

private:
    PenTableModel& model_;
    int row_;
    PenRecord before_, after_;
};

QString Localised(double value, int decimals)
{
    return QLocale::system().toString(value, 'f', decimals);
}

/// A width in dots, in a unit.
QString WidthIn(PenWidthUnit unit, int dots)
{
    switch (unit) {
    case PenWidthUnit::Millimetres:
        return Localised(dots * MillimetresPerInch / DotsPerInch, 2) + " mm";
    case PenWidthUnit::Mils: return QString::number(dots * 1000 / int(DotsPerInch)) + " mils";
    case PenWidthUnit::Centimetres:
        return Localised(dots * MillimetresPerInch / 10 / DotsPerInch, 3) + " cm";
    case PenWidthUnit::Dots: break;
    }
    return QString::number(dots) + (dots == 1 ? " dot" : " dots");
}

QColor ColourOf(graphics::Colour colour)
{
    return {graphics::RedOf(colour), graphics::GreenOf(colour), graphics::BlueOf(colour)};
}

graphics::Colour FromQColor(const QColor& colour)
{
    return graphics::Colour(colour.red()) | graphics::Colour(colour.green()) << 8 |
           graphics::Colour(colour.blue()) << 16;
}

QPixmap Swatch(const std::function<void(QPainter&, const QRect&)>& draw)
{
    QPixmap swatch(SwatchSide, SwatchSide);
    QPainter painter(&swatch);
    draw(painter, swatch.rect());
    painter.setPen(Qt::darkGray);
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    return swatch;
}

} // namespace

QString WidthText(const PenRecord& pen)
{
    return WidthIn(pen.WidthUnit, pen.Width);
}

QString ShapeText(PenShape shape)
{
    switch (shape) {
    case PenShape::Square: return "Square";
    case PenShape::Flat: return "Flat";
    case PenShape::Round: break;
    }
    return "Round";
}

QString TransparencyText(PenTransparency transparency)
{
    switch (transparency) {
    case PenTransparency::Opaque: return "Opaque";
    case PenTransparency::ExclusiveOr: return "Exclusive or";
    case PenTransparency::Transparent: break;
    }
    return "Transparent";
}

QString UnitText(PenWidthUnit unit)
{
    switch (unit) {
    case PenWidthUnit::Millimetres: return "Millimetres";
    case PenWidthUnit::Mils: return "Mils";
    case PenWidthUnit::Centimetres: return "Centimetres";
    case PenWidthUnit::Dots: break;
    }
    return "Dots";
}

QStringList ColumnChoices(PenColumn column, const PenRecord& pen,
                          const records::FillPatternTable& patterns)
{
    QStringList choices;
    switch (column) {
    case NumberColumn:
        for (const auto unit : {PenWidthUnit::Dots, PenWidthUnit::Millimetres, PenWidthUnit::Mils,
                                PenWidthUnit::Centimetres})
            choices << UnitText(unit);
        break;
    case WidthColumn:
        // The k-th preset is k dots; the first is held to the least width when it is stored.
        for (int dots = 0; dots < WidthPresets; ++dots)
            choices << WidthIn(pen.WidthUnit, std::max(dots, LeastPenWidth));
        break;
    case PatternColumn:
        for (const records::FillPattern& pattern : patterns.Patterns)
            choices << platform::ui::ToQt(pattern.Name);
        break;
    case ShapeColumn:
        for (const auto shape : {PenShape::Round, PenShape::Square, PenShape::Flat})
            choices << ShapeText(shape);
        break;
    case TransparencyColumn:
        for (const auto kind :
             {PenTransparency::Transparent, PenTransparency::Opaque, PenTransparency::ExclusiveOr})
            choices << TransparencyText(kind);
        break;
    case PatternNumberColumn:
    case ColourColumn:
    case PenColumnCount: break;
    }
    return choices;
}

PenTableModel::PenTableModel(graphics::CPenDoc& document, const records::FillPatternTable& patterns)
    : document_(document), patterns_(patterns)
{
    undo_.setUndoLimit(UndoDepth);
    Reset();
}

int PenTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return static_cast<int>(
        std::min<std::uint32_t>(document_.Set().PenCount, records::PenSetRecord::MaxPens));
}

int PenTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : PenColumnCount;
}

const PenRecord& PenTableModel::Pen(int row) const
{
    return document_.Set().Pens.at(static_cast<std::size_t>(row));
}

QVariant PenTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const PenRecord& pen = Pen(index.row());
    const int column = index.column();
    const bool locked = IsLocked(index.row());

    if (role == Qt::DisplayRole) {
        switch (column) {
        case NumberColumn: return QString("%1").arg(pen.Number, 3);
        case WidthColumn: return WidthText(pen);
        case PatternColumn: return platform::ui::ToQt(pen.PatternName);
        case PatternNumberColumn: return pen.Pattern;
        case ShapeColumn: return ShapeText(pen.Shape);
        case TransparencyColumn: return TransparencyText(pen.Transparency);
        case ColourColumn:
            return QString("rgb(%1,%2,%3)")
                .arg(graphics::RedOf(pen.Colour))
                .arg(graphics::GreenOf(pen.Colour))
                .arg(graphics::BlueOf(pen.Colour));
        }
    }
    if (role == Qt::EditRole) {
        switch (column) {
        case NumberColumn: return int(pen.WidthUnit);
        case WidthColumn: return pen.Width;
        case PatternColumn:
        case PatternNumberColumn: return pen.Pattern;
        case ShapeColumn: return int(pen.Shape);
        case TransparencyColumn: return int(pen.Transparency);
        case ColourColumn: return ColourOf(pen.Colour);
        }
    }
    if (role == Qt::CheckStateRole && column == NumberColumn)
        return locked ? Qt::Unchecked : Qt::Checked;
    if (role == Qt::DecorationRole && column == PatternColumn) {
        const records::FillPattern& pattern = patterns_.Patterns.at(
            static_cast<std::size_t>(pen.Pattern) % patterns_.Patterns.size());
        return Swatch([&](QPainter& painter, const QRect& area) {
            graphics::DrawPatternFill(painter, area, Qt::white, pattern);
        });
    }
    if (role == Qt::DecorationRole && column == ColourColumn)
        return Swatch([&](QPainter& painter, const QRect& area) {
            painter.fillRect(area, ColourOf(pen.Colour));
        });
    if (role == Qt::TextAlignmentRole && column == NumberColumn)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (locked && column != NumberColumn) {
        if (role == Qt::ForegroundRole)
            return QColor(0x80, 0x80, 0x80);
        if (role == Qt::FontRole) {
            QFont struck;
            struck.setStrikeOut(true);
            return struck;
        }
    }
    if (role == Qt::ToolTipRole && column == NumberColumn)
        return locked ? "Locked: changes to many pens leave this one alone" : QVariant();
    return {};
}

PenRecord PenTableModel::WithValue(int row, int column, int value) const
{
    PenRecord pen = Pen(row);
    const auto patternAt = [this](int number) {
        return patterns_.Patterns.at(static_cast<std::size_t>(number)).Name;
    };
    switch (column) {
    case NumberColumn: pen.WidthUnit = static_cast<PenWidthUnit>(std::clamp(value, 0, 3)); break;
    case WidthColumn: pen.Width = std::clamp(value, LeastPenWidth, GreatestPenWidth); break;
    case PatternColumn:
    case PatternNumberColumn:
        pen.Pattern = std::clamp(value, 0, GreatestPattern);
        pen.PatternName = patternAt(pen.Pattern);
        break;
    case ShapeColumn: pen.Shape = static_cast<PenShape>(std::clamp(value, 0, 2)); break;
    case TransparencyColumn:
        pen.Transparency = static_cast<PenTransparency>(std::clamp(value, 0, 2));
        break;
    }
    return pen;
}

bool PenTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    const int row = index.row();
    if (role == Qt::CheckStateRole && index.column() == NumberColumn) {
        SetLocked(row, value.toInt() != Qt::Checked);
        return true;
    }
    if (role != Qt::EditRole)
        return false;
    if (index.column() == ColourColumn) {
        // A colour is changed without an undo entry.
        const graphics::Colour colour = FromQColor(value.value<QColor>());
        if (colour != Pen(row).Colour) {
            records::PenRecord pen = Pen(row);
            pen.Colour = colour;
            PutPen(row, pen);
        }
        return true;
    }
    bool number = false;
    const int given = value.toInt(&number);
    if (!number)
        return false;
    // Pushing applies the edit, and drops whatever could be redone.
    undo_.push(new EditPen(*this, row, Pen(row), WithValue(row, index.column(), given)));
    return true;
}

Qt::ItemFlags PenTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == NumberColumn)
        return flags | Qt::ItemIsUserCheckable;
    if (index.column() != ColourColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant PenTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    static const char* const Captions[] = {"Pen",   "Width",        "Pattern", "Pattern no.",
                                           "Shape", "Transparency", "Colour"};
    static const char* const Descriptions[] = {
        "The pen's number; clear the mark to lock the pen against changes to many pens",
        "How wide the pen draws",
        "The pattern that the pen fills with",
        "The number of the pen's pattern",
        "How the pen's lines end",
        "How the pen's ink meets what lies under it",
        "The pen's colour"};
    if (section < 0 || section >= PenColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return Captions[section];
    if (role == Qt::ToolTipRole || role == Qt::StatusTipRole)
        return Descriptions[section];
    return {};
}

void PenTableModel::PutPen(int row, const PenRecord& pen)
{
    document_.Edit().Pens.at(static_cast<std::size_t>(row)) = pen;
    RowChanged(row);
}

bool PenTableModel::IsLocked(int row) const
{
    return row >= 0 && row < std::ssize(locked_) && locked_[static_cast<std::size_t>(row)];
}

void PenTableModel::SetLocked(int row, bool locked)
{
    if (row < 0 || row >= std::ssize(locked_))
        return;
    locked_[static_cast<std::size_t>(row)] = locked;
    RowChanged(row);
}

void PenTableModel::ApplyFrom(const QModelIndex& cell, int first, bool keepLocks)
{
    if (!cell.isValid())
        return;
    const int column = cell.column();
    const PenRecord source = Pen(cell.row());
    const bool sourceLocked = IsLocked(cell.row());
    records::PenSetRecord& set = document_.Edit();
    for (int row = std::max(first, 0); row < rowCount(); ++row) {
        // The number column copies locks, so it does not heed them.
        if (IsLocked(row) && column != NumberColumn)
            continue;
        PenRecord& pen = set.Pens[static_cast<std::size_t>(row)];
        switch (column) {
        case NumberColumn:
            pen.WidthUnit = source.WidthUnit;
            if (!keepLocks)
                locked_[static_cast<std::size_t>(row)] = sourceLocked;
            break;
        case WidthColumn: pen.Width = source.Width; break;
        case PatternColumn:
        case PatternNumberColumn:
            pen.Pattern = source.Pattern;
            pen.PatternName = patterns_.Patterns.at(static_cast<std::size_t>(source.Pattern)).Name;
            break;
        case ShapeColumn: pen.Shape = source.Shape; break;
        case TransparencyColumn: pen.Transparency = source.Transparency; break;
        case ColourColumn: pen.Colour = source.Colour; break;
        }
    }
    emit dataChanged(index(0, 0), index(rowCount() - 1, PenColumnCount - 1));
    emit Modified();
}

void PenTableModel::StepWidths(int step)
{
    records::PenSetRecord& set = document_.Edit();
    for (int row = 0; row < rowCount(); ++row) {
        if (IsLocked(row))
            continue;
        PenRecord& pen = set.Pens[static_cast<std::size_t>(row)];
        pen.Width = std::clamp(pen.Width + step, LeastPenWidth, GreatestPenWidth);
    }
    emit dataChanged(index(0, WidthColumn), index(rowCount() - 1, WidthColumn));
    emit Modified();
}

void PenTableModel::PushPenEdit(int row, const PenRecord& before, const PenRecord& after)
{
    undo_.push(new EditPen(*this, row, before, after));
}

void PenTableModel::SetChanged()
{
    beginResetModel();
    endResetModel();
    emit Modified();
}

void PenTableModel::Reset()
{
    beginResetModel();
    locked_.assign(records::PenSetRecord::MaxPens, false);
    undo_.clear();
    endResetModel();
}

void PenTableModel::RowChanged(int row)
{
    emit dataChanged(index(row, 0), index(row, PenColumnCount - 1));
    emit Modified();
}

} // namespace shopfloor::pens
