#include "shopfloor/jobs/ui/doc_fields/doc_field_picker.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/messenger.h"
#include "platform/ui/label.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace shopfloor::jobs {
namespace {

namespace ui = platform::ui;

constexpr int IconSide = 52;

/// A folder of its own colour for each level, with the level's number on it.
QIcon LevelIcon(int level)
{
    static const QColor Colours[DocFieldLevels] = {"#2f6fb7", "#3c9a5f", "#c9822b",
                                                   "#8b4fb3", "#c0443c", "#4a8c99"};
    QPixmap picture(IconSide, IconSide);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = Colours[level];
    painter.setPen(QPen(colour.darker(), 2));
    painter.setBrush(colour.lighter(130));
    painter.drawRoundedRect(QRectF(4, 8, 18, 8), 2, 2);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(4, 12, 44, 34), 3, 3);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(18);
    painter.setFont(font);
    painter.drawText(QRectF(4, 12, 44, 34), Qt::AlignCenter, QString::number(level + 1));
    return QIcon(picture);
}

} // namespace

CDocFieldPickerDlg::CDocFieldPickerDlg(const std::string& listFile, QWidget* owner)
    : QDialog(owner), list_(new QListWidget), back_(new QPushButton("&Back"))
{
    setObjectName("docFieldPicker");
    setWindowTitle("Choose the Document Fields");
    list_->setObjectName("entries");
    list_->setViewMode(QListView::IconMode);
    list_->setIconSize({IconSide, IconSide});
    list_->setGridSize({IconSide * 2 + 24, IconSide + 48});
    list_->setWordWrap(true);
    list_->setResizeMode(QListView::Adjust);
    list_->setMovement(QListView::Static);
    back_->setObjectName("back");
    back_->setAutoDefault(false);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
    buttons->addButton(back_, QDialogButtonBox::ActionRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);
    resize(520, 380);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(back_, &QPushButton::clicked, this, &CDocFieldPickerDlg::Back);
    connect(list_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { Choose(list_->row(item)); });

    LoadListFile(listFile);
    ShowLevel(&root_);
}

void CDocFieldPickerDlg::LoadListFile(const std::string& path)
{
    try {
        root_ = ParseDocFieldList(platform::ReadTextFile(path));
    } catch (const platform::Error& failure) {
        platform::Tell(failure.GetMessage());
        root_.clear();
    }
}

void CDocFieldPickerDlg::ShowLevel(const std::vector<DocFieldNode>* entries)
{
    shown_[level_] = entries;
    list_->clear();
    const QIcon icon = LevelIcon(level_);
    for (const DocFieldNode& entry : *entries)
        list_->addItem(new QListWidgetItem(icon, ui::ToQt(entry.text)));
    back_->setEnabled(level_ > 0);
    setWindowTitle(QString("Choose the Document Fields: Level %1").arg(level_ + 1));
}

void CDocFieldPickerDlg::Choose(int row)
{
    const std::vector<DocFieldNode>& entries = *shown_[level_];
    if (row < 0 || row >= static_cast<int>(entries.size()))
        return;
    const DocFieldNode& entry = entries[static_cast<std::size_t>(row)];
    results_[level_] = DocFieldResult(entry.text, level_);
    for (int below = level_ + 1; below < DocFieldLevels; ++below)
        results_[below].clear();
    if (level_ == DocFieldLevels - 1) {
        accept();
        return;
    }
    ++level_;
    ShowLevel(&entry.children);
}

void CDocFieldPickerDlg::Back()
{
    if (level_ == 0)
        return;
    --level_;
    ShowLevel(shown_[level_]);
}

} // namespace shopfloor::jobs
