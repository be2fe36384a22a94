#include "netpublish/ui/print_wizard.h"

#include "netpublish/resources.h"
#include "netpublish/ui/windows.h"
#include "netpublishl/netpublishl.h"
#include "platform/ui/file_prompts.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/modal.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace netpublish::ui {
namespace {

namespace pui = platform::ui;
using Close = PrintWizardPage::Close;

constexpr int PictureSize = 40;
constexpr int ListCharacters = 60;

pui::Label Say(const platform::Message& text)
{
    return pui::Label(text);
}

/// A destination's picture: the resource library names it by its number.
QIcon DestinationPicture(std::int32_t bitmap)
{
    const std::optional<std::string> name = ResourceText(static_cast<std::uint32_t>(bitmap));
    return pui::LoadIcon(name ? *name : std::string());
}

QComboBox* EditableList()
{
    auto* list = new QComboBox;
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setMinimumContentsLength(40);
    return list;
}

/// Adds a path to a list once, and shows it.
void Offer(QComboBox& list, const std::string& path)
{
    const QString shown = pui::ToQt(path);
    if (list.findText(shown) < 0)
        list.addItem(shown);
    list.setCurrentIndex(list.findText(shown));
}

QLineEdit* Sample(const QString& text)
{
    auto* field = new QLineEdit(text);
    field->setReadOnly(true);
    return field;
}

QListWidget* SampleList(const QStringList& entries)
{
    auto* list = new QListWidget;
    list->addItems(entries);
    list->setCurrentRow(0);
    list->setMaximumHeight(list->sizeHintForRow(0) * 4 + 2 * list->frameWidth());
    return list;
}

} // namespace

PrintWizardPage::PrintWizardPage(const pui::Label& title, QWidget* owner) : FormDialog(title, owner)
{
    back_ = AddButton("back", Say(Text(netpubtext::BackButton)),
                      [this] { done(static_cast<int>(Close::Back)); });
    next_ = AddButton("next", Say(Text(netpubtext::NextButton)),
                      [this] { done(static_cast<int>(Close::Next)); });
    // Finish comes after Back and Next, as in any wizard; the dialog's own OK stays out of sight.
    finish_ = AddButton("finish", Say(Text(netpubtext::FinishButton)), [this] { accept(); });
    buttons_->button(QDialogButtonBox::Ok)->hide();
}

PrintWizardPage::Close PrintWizardPage::Show()
{
    (void)Run();
    switch (result()) {
    case Accepted: return Close::Finish;
    case static_cast<int>(Close::Back): return Close::Back;
    case static_cast<int>(Close::Next): return Close::Next;
    default: return Close::Cancel;
    }
}

void PrintWizardPage::showEvent(QShowEvent* event)
{
    // Enter goes on through the wizard where there is a next page, else it finishes.
    (next_->isEnabled() ? next_ : finish_)->setDefault(true);
    FormDialog::showEvent(event);
}

DestinationPage::DestinationPage(std::vector<PrintDestination> destinations,
                                 const std::string& title, QWidget* owner)
    : PrintWizardPage(pui::ToQt(title), owner),
      destinations_(std::move(destinations)),
      list_(new QListWidget),
      description_(new QLabel)
{
    setObjectName("printDestination");
    list_->setViewMode(QListView::IconMode);
    list_->setMovement(QListView::Static);
    list_->setResizeMode(QListView::Adjust);
    list_->setWordWrap(true);
    list_->setIconSize({PictureSize, PictureSize});
    list_->setSpacing(PictureSize / 5);
    list_->setMinimumWidth(fontMetrics().averageCharWidth() * ListCharacters);
    // Black on white, whatever the desktop's colours, as the pictures are drawn for.
    QPalette colours = list_->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    list_->setPalette(colours);
    for (const PrintDestination& destination : destinations_)
        list_->addItem(new QListWidgetItem(DestinationPicture(destination.bitmap),
                                           pui::ToQt(destination.name)));
    description_->setWordWrap(true);
    description_->setTextFormat(Qt::PlainText);

    pui::Form& fields = Fields();
    fields.AddRow("destinations", Say(Text(netpubtext::DestinationsLabel)), list_);
    fields.AddRow("description", Say(Text(netpubtext::DescriptionLabel)), description_);
    fields.AddButton("queue", Say(Text(netpubtext::QueueButton)), [this] {
        QueueDialog queue(this);
        (void)queue.Run();
    });

    back_->setEnabled(false);
    next_->setEnabled(false);
    connect(list_, &QListWidget::itemSelectionChanged, this, &DestinationPage::Selected);
    connect(list_, &QListWidget::itemActivated, this, [this](QListWidgetItem*) {
        if (next_->isEnabled())
            done(static_cast<int>(Close::Next));
    });
}

void DestinationPage::Selected()
{
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    const bool any = !selected.isEmpty();
    next_->setEnabled(any);
    finish_->setEnabled(any);
    if (!any) {
        description_->clear();
        return;
    }
    chosen_ = list_->row(selected.front());
    description_->setText(pui::ToQt(destinations_[static_cast<std::size_t>(chosen_)].description));
    next_->setDefault(true);
}

PrintWizardResult DestinationPage::Chosen() const
{
    if (chosen_ < 0 || static_cast<std::size_t>(chosen_) >= destinations_.size())
        return PrintWizardResult::ServiceVault;
    return destinations_[static_cast<std::size_t>(chosen_)].result;
}

FilePage::FilePage(QWidget* owner)
    : PrintWizardPage(Say(Text(netpubtext::FilePageCaption)), owner), file_(EditableList())
{
    setObjectName("printFile");
    pui::Form& fields = Fields();
    fields.AddRow("file", Say(Text(netpubtext::FileLabel)), file_);
    fields.AddButton("browse", Say(Text(netpubtext::BrowseButton)), [this] {
        if (const auto path =
                pui::PromptOpenFile(this, {.title = Say(Text(netpubtext::PrintFileTitle))}))
            Offer(*file_, *path);
    });
}

OrderPage::OrderPage(QWidget* owner)
    : PrintWizardPage(Say(Text(netpubtext::OrderPageCaption)), owner)
{
    setObjectName("printOrder");
    next_->setEnabled(false);
    pui::Form& fields = Fields();
    fields.AddRow("copies", Say(Text(netpubtext::CopiesLabel)), Sample("1"));
    fields.AddRow("scale", Say(Text(netpubtext::ScaleLabel)), Sample("100 %"));
    fields.AddRow("media", Say(Text(netpubtext::MediaLabel)),
                  SampleList({"Yellow Paper", "Vellum", "Bond"}));
    fields.AddRow("finishing", Say(Text(netpubtext::FinishingLabel)), SampleList({"none"}));
    fields.AddRow("customer", Say(Text(netpubtext::CustomerLabel)), Sample("A. Customer"));
    fields.AddRow("firm", Say(Text(netpubtext::FirmLabel)), Sample("Sample Engineering"));
    fields.AddRow("email", Say(Text(netpubtext::EmailLabel)), Sample("customer@example.com"));
    fields.AddRow("project", Say(Text(netpubtext::ProjectLabel)), Sample("Sample Project"));
}

QueueDialog::QueueDialog(QWidget* owner)
    : FormDialog(Say(Text(netpubtext::QueueCaption)), owner), server_(EditableList())
{
    setObjectName("printQueue");
    pui::Form& fields = Fields();
    fields.AddRow("server", Say(Text(netpubtext::ServerLabel)), server_);
    fields.AddButton("browse", Say(Text(netpubtext::BrowseButton)), [this] {
        if (auto folder =
                pui::PromptFolder(this, {.title = Say(Text(netpubtext::ChooseQueueFolder))})) {
            if (!folder->ends_with('/'))
                folder->push_back('/');
            Offer(*server_, *folder);
        }
    });
    fields.AddRow("database", Say(Text(netpubtext::DatabaseLabel)), EditableList());
}

std::int32_t PrintWizard::EnableTarget(std::int32_t targetType)
{
    if (targetType < 0 || targetType >= static_cast<std::int32_t>(DestinationRows))
        return 0;
    rows_.push_back(targetType);
    return 1;
}

std::int32_t PrintWizard::Run()
{
    enum class Page { Destination, File, Order };
    if (!pui::OperatorPresent())
        return static_cast<std::int32_t>(PrintWizardResult::Cancelled);
    QWidget* owner = OwnerWidget(owner_);
    DestinationPage destination(WizardDestinations(rows_), title_, owner);
    FilePage file(owner);
    OrderPage order(owner);

    PrintWizardResult chosen = PrintWizardResult::ServiceVault;
    Page page = Page::Destination;
    for (;;) {
        if (page == Page::Destination) {
            const Close close = destination.Show();
            chosen = destination.Chosen();
            // A cancel is no choice, whatever was selected.
            if (close == Close::Cancel)
                return static_cast<std::int32_t>(PrintWizardResult::Cancelled);
            if (close == Close::Finish)
                return static_cast<std::int32_t>(chosen);
            if (close != Close::Next)
                continue;
            if (chosen == PrintWizardResult::Printer)
                page = Page::Order;
            else if (chosen == PrintWizardResult::PrintToFile)
                page = Page::File;
            else
                return static_cast<std::int32_t>(chosen);
            continue;
        }
        const Close close = page == Page::File ? file.Show() : order.Show();
        switch (close) {
        case Close::Cancel: return static_cast<std::int32_t>(PrintWizardResult::Cancelled);
        case Close::Back: page = Page::Destination; break;
        case Close::Next:
            if (page == Page::File) {
                page = Page::Order;
                break;
            }
            return static_cast<std::int32_t>(chosen);
        case Close::Finish: return static_cast<std::int32_t>(chosen);
        }
    }
}

} // namespace netpublish::ui
