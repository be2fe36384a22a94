#include "prefhost/ui/paper_size_model.h"

#include "platform/text.h"
#include "platform/ui/label.h"
#include "uistrings/platform_ui.h"
#include "uistrings/prefhost.h"

#include <algorithm>

namespace prefhost {
namespace {

using platform::ui::Label;

struct Scale {
    double dotsPerUnit;
    double maximum;
    int decimals;
};

constexpr Scale InchScale{400, 999, 2};
constexpr Scale MillimetreScale{400 / 25.4, 999 * 25.4, 0};

const Scale& ScaleOf(PaperUnits units)
{
    return units == PaperUnits::Inches ? InchScale : MillimetreScale;
}

QString LengthText(std::int32_t dots, const Scale& scale)
{
    return QString::number(dots / scale.dotsPerUnit, 'f', scale.decimals);
}

void SetLength(std::int32_t& dots, const QString& text, const Scale& scale)
{
    // The text is rounded, so opening and closing its editor must not store it.
    if (text == LengthText(dots, scale))
        return;
    const double typed = std::clamp(platform::LeadingReal(text.toStdString()), 0.0, scale.maximum);
    const double shown = QString::number(typed, 'f', scale.decimals).toDouble();
    dots = WholePart(shown * scale.dotsPerUnit);
}

} // namespace

void PaperSizeModel::SetEntries(std::vector<PaperSizeEntry> entries)
{
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

void PaperSizeModel::Prepend(PaperSizeEntry entry)
{
    beginInsertRows({}, 0, 0);
    entries_.insert(entries_.begin(), std::move(entry));
    endInsertRows();
}

void PaperSizeModel::Remove(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows({}, row, row);
    entries_.erase(entries_.begin() + row);
    endRemoveRows();
}

QString PaperSizeModel::UnitsWord(PaperUnits units)
{
    return Label(units == PaperUnits::Inches ? msg::InchUnit : msg::MillimetreUnit);
}

int PaperSizeModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

int PaperSizeModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

Qt::ItemFlags PaperSizeModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

QVariant PaperSizeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static constexpr uistrings::Text<0> Headings[ColumnCount] = {
        msg::PaperNameHeading, msg::PaperWidthHeading, msg::PaperHeightHeading,
        msg::PaperUnitsHeading};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return QString(Label(Headings[section]));
}

QVariant PaperSizeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const PaperSizeEntry& entry = entries_[index.row()];
    switch (index.column()) {
    case NameColumn: return platform::ui::ToQt(entry.name);
    case WidthColumn: return LengthText(entry.width, ScaleOf(entry.units));
    case HeightColumn: return LengthText(entry.height, ScaleOf(entry.units));
    default:
        return role == Qt::EditRole ? QVariant(static_cast<int>(entry.units))
                                    : UnitsWord(entry.units);
    }
}

bool PaperSizeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    PaperSizeEntry& entry = entries_[index.row()];
    switch (index.column()) {
    case NameColumn: entry.name = platform::ui::FromQt(value.toString()); break;
    case WidthColumn: SetLength(entry.width, value.toString(), ScaleOf(entry.units)); break;
    case HeightColumn: SetLength(entry.height, value.toString(), ScaleOf(entry.units)); break;
    default: entry.units = value.toInt() == 0 ? PaperUnits::Inches : PaperUnits::Millimetres;
    }
    emit dataChanged(index.siblingAtColumn(NameColumn), index.siblingAtColumn(UnitsColumn));
    return true;
}

} // namespace prefhost
