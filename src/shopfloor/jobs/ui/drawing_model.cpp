#include "shopfloor/jobs/ui/drawing_model.h"

#include "platform/text.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "shopfloor/jobs/cells.h"
#include "shopfloor/jobs/ui/file_associations.h"

#include <QGuiApplication>
#include <QPalette>

namespace shopfloor::jobs {
namespace {

using platform::ui::ToQt;
using records::FileFormat;
using records::Image;

constexpr const char* UnknownIcon = "file-unknown";

const char* IconNameOf(FileFormat format)
{
    using enum FileFormat;
    if (records::IsTiffOrCals(format))
        return "file-raster";
    if (records::IsCad(format))
        return "file-cad";
    switch (format) {
    case PostScript: return "file-postscript";
    case Pdf: return "file-pdf";
    case CalComp: return "file-calcomp";
    case Hpgl:
    case Hpgl2: return "file-plot";
    case Cgm:
    case Zmf:
    case VectorCode: return "file-vector";
    case Dgn:
    case Dwf:
    case PlotParameters: return "file-cad";
    case Label: return "label";
    case Text: return "file-text";
    case Zip:
    case Archive: return "file-archive";
    case Rzm: return "file-layered";
    default: return UnknownIcon;
    }
}

bool LacksPenSet(const Image& drawing)
{
    return !drawing.PenSetFound && !drawing.PenSetFileName.empty();
}

} // namespace

DrawingModel::DrawingModel(Job& job, std::vector<Column> columns, QObject* parent)
    : QAbstractItemModel(parent), job_(job), columns_(std::move(columns))
{
    job_.AddObserver(*this);
}

DrawingModel::~DrawingModel()
{
    job_.RemoveObserver(*this);
}

Image* DrawingModel::DrawingAt(const QModelIndex& index)
{
    return static_cast<Image*>(index.internalPointer());
}

QModelIndex DrawingModel::IndexOf(const Image& drawing, int column) const
{
    return createIndex(static_cast<int>(job_.IndexOf(drawing)), column, &drawing);
}

const Job::DrawingList& DrawingModel::RowsBelow(const QModelIndex& parent) const
{
    return parent.isValid() ? DrawingAt(parent)->Members() : job_.Drawings();
}

QModelIndex DrawingModel::index(int row, int column, const QModelIndex& parent) const
{
    return hasIndex(row, column, parent) ? createIndex(row, column, RowsBelow(parent)[row].get())
                                         : QModelIndex();
}

QModelIndex DrawingModel::parent(const QModelIndex& child) const
{
    const Image* drawing = DrawingAt(child);
    return drawing && drawing->Parent() ? IndexOf(*drawing->Parent()) : QModelIndex();
}

int DrawingModel::rowCount(const QModelIndex& parent) const
{
    return parent.column() > 0 ? 0 : static_cast<int>(RowsBelow(parent).size());
}

int DrawingModel::columnCount(const QModelIndex&) const
{
    return static_cast<int>(columns_.size());
}

bool DrawingModel::ShowsDecimals(Column column)
{
    switch (column) {
    case Column::DrawingSize:
    case Column::Scale:
    case Column::Paper:
    case Column::Alignment:
    case Column::Border: return true;
    default: return false;
    }
}

QVariant DrawingModel::data(const QModelIndex& index, int role) const
{
    const Image* drawing = DrawingAt(index);
    if (!drawing)
        return {};

    const Column column = ColumnAt(index.column());
    switch (role) {
    case Qt::DisplayRole: {
        const std::string text = CellText(*drawing, column, job_.Context().Config());
        return ToQt(ShowsDecimals(column) ? platform::LocalizeDecimalPoint(text) : text);
    }
    case Qt::ForegroundRole: return TextColour(index);
    case Qt::DecorationRole: return column == Column::Name ? GetFileTypeIcon(*drawing) : QVariant();
    case Qt::ToolTipRole:
        if (column == Column::Name)
            return ToQt(drawing->FileName);
        if (column == Column::PenSet)
            return ToQt(drawing->PenSetFileName + (LacksPenSet(*drawing) ? " was not found" : ""));
        return {};
    default: return {};
    }
}

QVariant DrawingModel::TextColour(const QModelIndex& index) const
{
    if (ColumnAt(index.column()) == Column::PenSet && LacksPenSet(*DrawingAt(index)))
        return QColor(Qt::red);
    if (LooksEditable(index))
        return {};
    return QColor(Qt::gray).darker(125);
}

QIcon DrawingModel::GetFileTypeIcon(const Image& drawing) const
{
    if (IconNameOf(drawing.FileFormat) == std::string_view(UnknownIcon)) {
        auto [entry, isNew] = programIcons_.try_emplace(AssociationPattern(drawing.FileName));
        if (isNew) {
            const std::string program = AssociatedProgram(drawing.FileName);
            if (!program.empty())
                entry->second = ProgramIcon(program, drawing.FileName);
        }
        if (entry->second && !entry->second->isNull())
            return *entry->second;
    }
    auto [entry, isNew] = icons_.try_emplace(drawing.FileFormat);
    if (isNew)
        entry->second = platform::ui::LoadIcon(IconNameOf(drawing.FileFormat));
    return entry->second;
}

Qt::ItemFlags DrawingModel::flags(const QModelIndex& index) const
{
    const Image* drawing = DrawingAt(index);
    if (!drawing)
        return {};
    const Column column = ColumnAt(index.column());
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return flags.setFlag(Qt::ItemIsEditable,
                         column == Column::Name || IsEditable(*drawing, column, job_.Context()));
}

bool DrawingModel::LooksEditable(const QModelIndex& index)
{
    const Image* drawing = DrawingAt(index);
    return drawing && drawing->Visible && index.flags().testFlag(Qt::ItemIsEditable);
}

void DrawingModel::Inserting(const Image* parent, std::size_t index)
{
    const int row = static_cast<int>(index);
    beginInsertRows(parent ? IndexOf(*parent) : QModelIndex(), row, row);
}

void DrawingModel::Inserted(Image&)
{
    endInsertRows();
}

void DrawingModel::Removing(Image& drawing)
{
    const QModelIndex index = IndexOf(drawing);
    beginRemoveRows(index.parent(), index.row(), index.row());
}

void DrawingModel::Removed()
{
    endRemoveRows();
}

void DrawingModel::Changed(Image& drawing)
{
    // Such as after a program was chosen for the drawing's kind of file.
    programIcons_.clear();
    emit dataChanged(IndexOf(drawing), IndexOf(drawing, columnCount() - 1));
}

void DrawingModel::Reordering()
{
    emit layoutAboutToBeChanged();
}

void DrawingModel::Reordered()
{
    for (const QModelIndex& old : persistentIndexList())
        changePersistentIndex(old, IndexOf(*DrawingAt(old), old.column()));
    emit layoutChanged();
}

} // namespace shopfloor::jobs
