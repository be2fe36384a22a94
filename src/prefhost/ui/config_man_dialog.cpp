#include "prefhost/ui/config_man_dialog.h"

#include "platform/ui/boxes.h"
#include "platform/ui/modal.h"
#include "prefhost/key_icons.h"
#include "prefhost/settings_file.h"
#include "prefhost/ui/choice_pages.h"
#include "prefhost/ui/heading.h"
#include "prefhost/ui/key_tree.h"
#include "prefhost/ui/number_pages.h"
#include "prefhost/ui/paper_size_page.h"
#include "prefhost/ui/text_pages.h"
#include "uistrings/common.h"
#include "uistrings/prefhost.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QStatusBar>
#include <QTimer>

namespace prefhost {
namespace {

using platform::ui::FromQt;
using platform::ui::Label;
using platform::ui::ShowBox;
using platform::ui::ToQt;

constexpr QSize InitialSize(640, 720);
constexpr int ValueAreaLines = 11;

} // namespace

CConfigManDlg::CConfigManDlg(CSettingsTree& settings, QWidget* parent)
    : QDialog(parent), settings_(settings), state_(EditorState::Load(settings))
{
    const QIcon ownIcon = ResourceLibrary().Icon(IconSettings);
    setObjectName("configurationManager");
    setWindowTitle(Label(msg::EditorTitle));
    setWindowIcon(ownIcon);

    const CKeyValue& root = settings.Root().key;
    const ResourceLibrary rootLibrary(root.resource);
    title_ = rootLibrary.Text(root.nameId);
    if (title_.isEmpty())
        title_ = windowTitle();
    rootIcon_ = rootLibrary.Icon(root.iconId);
    if (rootIcon_.isNull())
        rootIcon_ = ownIcon;

    // The order of creation is the order of the Tab key.
    auto* column = new QVBoxLayout(this);
    column->addWidget(heading_ = new Heading(this));
    column->addWidget(MakeSearchBox());
    column->addWidget(tree_ = new KeyTree(settings, rootIcon_, this), 1);
    column->addWidget(MakeValueFrame());
    column->addWidget(MakeButtons());
    column->addWidget(MakeStatusBar());

    tree_->setObjectName("keys");
    tree_->setAccessibleName("Settings");
    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { Select(static_cast<KeyItem*>(item)); });
    ShowHeading(nullptr);
    tree_->setCurrentItem(tree_->topLevelItem(0));

    if (!state_.window.isEmpty() && QGuiApplication::screenAt(state_.window.center()))
        setGeometry(platform::ui::FitOnScreen(state_.window));
    else
        resize(InitialSize);
}

void CConfigManDlg::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier && search_->hasFocus())
        return FindNext();
    QDialog::keyPressEvent(event);
}

QWidget* CConfigManDlg::MakeSearchBox()
{
    auto* box = new QGroupBox(Label(msg::EditorSearchFor), this);
    search_ = new QComboBox(box);
    search_->setObjectName("search");
    search_->setEditable(true);
    search_->setInsertPolicy(QComboBox::NoInsert);
    search_->setCompleter(nullptr);
    FillHistory();
    search_->clearEditText();

    auto* find = new QPushButton(Label(msg::EditorFindNext), box);
    find->setObjectName("findNext");
    find->setAutoDefault(false);
    connect(find, &QPushButton::clicked, this, [this] { FindNext(); });

    auto* row = new QHBoxLayout(box);
    row->addWidget(search_, 1);
    row->addWidget(find);
    return box;
}

QWidget* CConfigManDlg::MakeValueFrame()
{
    using enum KeyType;
    frame_ = new QGroupBox(this);
    frame_->setObjectName("value");
    frame_->setFixedHeight(fontMetrics().lineSpacing() * ValueAreaLines +
                           style()->pixelMetric(QStyle::PM_TitleBarHeight));
    stack_ = new QStackedLayout(frame_);
    AddPage(new CKeyValuePage, {Key, Percent});
    AddPage(new CBoolValuePage, {Bool, Check});
    AddPage(new CComboValuePage, {Combo});
    AddPage(new CRadioValuePage, {Radio});
    AddPage(new CDateValuePage, {Date});
    AddPage(new CTimeValuePage, {Time});
    AddPage(new CIntValuePage, {Int});
    AddPage(new CFloatValuePage, {Float});
    AddPage(new CIpValuePage, {Ip});
    AddPage(new CStringValuePage, {String, File, Dir});
    AddPage(new CListValuePage, {List, FileList, DirList});
    AddPage(new CPaperSizeValuePage, {PaperSize});
    return frame_;
}

void CConfigManDlg::AddPage(ValuePage* page, std::initializer_list<KeyType> types)
{
    stack_->addWidget(page);
    for (const KeyType type : types)
        pages_[type] = page;
    connect(page, &ValuePage::Edited, this,
            [this](const QString& valueText) { shownItem_->ShowValue(valueText); });
}

QWidget* CConfigManDlg::MakeButtons()
{
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(Label(msg::EditorOk), QDialogButtonBox::AcceptRole);
    ok->setObjectName("ok");
    ok->setDefault(true);
    buttons->addButton(Label(msg::CancelButton), QDialogButtonBox::RejectRole)
        ->setObjectName("cancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    return buttons;
}

QWidget* CConfigManDlg::MakeStatusBar()
{
    std::string lastSaved;
    settings_.Get(LastModifiedPath, Slot::Value, lastSaved);
    if (lastSaved.empty())
        lastSaved = msg::EditorNeverSaved().text;
    auto* text = new QLabel(ToQt(msg::EditorLastSaved().text + " " + lastSaved));
    text->setObjectName("status");
    text->setTextFormat(Qt::PlainText);
    auto* bar = new QStatusBar(this);
    bar->addWidget(text);
    return bar;
}

void CConfigManDlg::Select(KeyItem* item)
{
    if (!item || item == shownItem_)
        return;
    if (LeavePage()) {
        ShowPage(*item);
        return;
    }
    // The view has not finished moving its selection; move it back once it has.
    QTimer::singleShot(0, this, [this] { tree_->setCurrentItem(shownItem_); });
}

bool CConfigManDlg::LeavePage()
{
    // On a read-only page the operator could not mend a value that is refused.
    if (!shownPage_ || !shownPage_->isEnabled())
        return true;
    if (!shownPage_->CanLeave())
        return false;
    shownPage_->Commit();
    shownItem_->UpdateLabel();
    return true;
}

void CConfigManDlg::ShowPage(KeyItem& item)
{
    CTreeItemData& data = item.Data();
    const bool readOnly = data.view == VIEW_READONLY;
    shownItem_ = &item;
    shownPage_ = pages_.at(data.key.type);
    shownPage_->Setup(data, item.icon(0));
    shownPage_->setEnabled(!readOnly);
    shownPage_->setAccessibleName(data.name);
    stack_->setCurrentWidget(shownPage_);
    frame_->setTitle(readOnly ? data.name + " [" + Label(msg::EditorReadOnly) + "]" : data.name);
    ShowHeading(static_cast<const KeyItem*>(item.parent()));
}

void CConfigManDlg::ShowHeading(const KeyItem* section)
{
    if (section)
        heading_->Set(section->icon(0), section->Label(), section->Data().description);
    else
        heading_->Set(rootIcon_, title_, {});
}

void CConfigManDlg::FindNext()
{
    const QString text = search_->currentText();
    state_.Remember(FromQt(text));
    FillHistory();
    search_->setEditText(text);

    if (KeyItem* found = tree_->FindNext(text)) {
        tree_->setCurrentItem(found);
        return;
    }
    ShowBox({.message = fmt::format("'{}' {}", FromQt(text), msg::EditorNotFound.wording),
             .icon = platform::Icon::Warning,
             .caption = FromQt(title_)},
            this);
}

void CConfigManDlg::FillHistory()
{
    search_->clear();
    for (const std::string& text : state_.history)
        search_->addItem(ToQt(text));
}

void CConfigManDlg::ApplyChanges()
{
    for (const KeyItem* item : tree_->Items()) {
        if (item->Data().changed && item->Apply() != CFG_OK) {
            ShowBox({.message = msg::EditorNotApplied().text + FromQt(item->Label()),
                     .icon = platform::Icon::Error,
                     .caption = msg::ErrorCaption().text},
                    this);
            return;
        }
    }
}

void CConfigManDlg::accept()
{
    if (!LeavePage())
        return;
    ApplyChanges();
    QDialog::accept();
}

void CConfigManDlg::done(int result)
{
    state_.window = geometry();
    state_.Store(settings_);
    QDialog::done(result);
}

} // namespace prefhost
