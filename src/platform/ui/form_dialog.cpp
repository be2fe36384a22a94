#include "platform/ui/form_dialog.h"

#include "platform/ui/boxes.h"
#include "platform/ui/modal.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QVariant>

namespace platform::ui {
namespace {

constexpr int NarrowestDialogCharacters = 48;
/// The owner's property that ScopedDialogNote sets.
constexpr const char* DialogNoteProperty = "shopfloorDialogNote";
/// And the object names of the controls that it holds off.
constexpr const char* DialogUnusedProperty = "shopfloorDialogUnused";

} // namespace

DialogBase::DialogBase(const Label& title, QWidget* parent)
    : QDialog(parent),
      body_(new QHBoxLayout),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel))
{
    setWindowTitle(title);
    buttons_->button(QDialogButtonBox::Ok)->setObjectName("ok");
    buttons_->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
    connect(buttons_, &QDialogButtonBox::accepted, this, &DialogBase::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &DialogBase::reject);
    buttons_->setMinimumWidth(fontMetrics().averageCharWidth() * NarrowestDialogCharacters);

    auto* layout = new QVBoxLayout(this);
    if (const QString note = parent ? parent->property(DialogNoteProperty).toString() : QString();
        !note.isEmpty()) {
        auto* shown = new QLabel(note, this);
        shown->setObjectName("ownerNote");
        shown->setWordWrap(true);
        layout->addWidget(shown);
    }
    layout->addLayout(body_, 1);
    layout->addWidget(buttons_);
}

ScopedDialogNote::ScopedDialogNote(QWidget& owner, const QString& note, const QStringList& unused)
    : owner_(&owner)
{
    owner.setProperty(DialogNoteProperty, note);
    owner.setProperty(DialogUnusedProperty, unused);
}

ScopedDialogNote::~ScopedDialogNote()
{
    if (owner_) {
        owner_->setProperty(DialogNoteProperty, QVariant());
        owner_->setProperty(DialogUnusedProperty, QVariant());
    }
}

bool DialogBase::Run()
{
    // The buttons were made first, but come last for the Tab key and for the first focus.
    buttons_->setParent(nullptr);
    layout()->addWidget(buttons_);
    buttons_->button(QDialogButtonBox::Ok)->setDefault(true);
    if (const QStringList unused =
            parentWidget() ? parentWidget()->property(DialogUnusedProperty).toStringList()
                           : QStringList();
        !unused.isEmpty()) {
        std::erase(forms_, nullptr);
        for (Form* form : forms_)
            form->HoldOff(unused);
    }
    return RunModal(*this) == Accepted;
}

void DialogBase::OnApply(std::function<void()> action)
{
    onApply_ = std::move(action);
}

QPushButton* DialogBase::AddButton(const char* name, const Label& text,
                                   std::function<void()> onClick)
{
    QPushButton* button = buttons_->addButton(text, QDialogButtonBox::ActionRole);
    button->setObjectName(name);
    button->setAutoDefault(false);
    buttons_->setMinimumWidth(std::max(buttons_->minimumWidth(), buttons_->sizeHint().width()));
    connect(button, &QPushButton::clicked, this,
            [onClick = std::move(onClick)] { ReportingFailure(onClick); });
    return button;
}

void DialogBase::SetPicture(const QPixmap& picture)
{
    if (picture.isNull())
        return;
    auto* frame = new QLabel;
    frame->setObjectName("picture");
    frame->setPixmap(picture);
    body_->insertWidget(0, frame, 0, Qt::AlignTop);
}

void DialogBase::accept()
{
    if (Apply())
        QDialog::accept();
}

bool DialogBase::Apply()
{
    std::erase(forms_, nullptr);
    std::vector<Form*> forms;
    for (Form* form : forms_) {
        if (TakesPart(*form))
            forms.push_back(form);
    }
    for (Form* form : forms) {
        if (const auto problem = form->FirstProblem()) {
            Reveal(*form);
            Complain(this, problem->complaint);
            problem->control->setFocus();
            return false;
        }
    }
    return ReportingFailure([&] {
        for (Form* form : forms)
            form->Store();
        if (onApply_)
            onApply_();
    });
}

FormDialog::FormDialog(const Label& title, QWidget* parent) : DialogBase(title, parent)
{
    auto* form = new Form;
    form->layout()->setContentsMargins({});
    body_->addWidget(form, 1);
    forms_.emplace_back(form);
}

Sheet::Sheet(const Label& title, QWidget* parent, Style style)
    : DialogBase(title, parent), tabs_(new QTabWidget)
{
    tabs_->setObjectName("pages");
    tabs_->setUsesScrollButtons(false);
    body_->addWidget(tabs_, 1);
    connect(tabs_, &QTabWidget::currentChanged, this, &Sheet::PageShown);

    if (style == Style::OkCancelApply) {
        apply_ = buttons_->addButton(QDialogButtonBox::Apply);
        apply_->setObjectName("apply");
        apply_->setEnabled(false);
        connect(apply_, &QPushButton::clicked, this, [this] {
            if (Apply())
                apply_->setEnabled(false);
        });
    }
}

Sheet::~Sheet()
{
    tabs_->disconnect(this);
    for (Form* page : borrowed_) {
        if (page)
            page->setParent(nullptr);
    }
}

Form& Sheet::AddPage(const Label& title)
{
    auto* page = new Form(title);
    Attach(*page);
    return *page;
}

void Sheet::AddPage(Form& page)
{
    Attach(page);
    borrowed_.emplace_back(&page);
    // A member page goes before the sheet does; its tab's removal is no page change to report.
    connect(&page, &QObject::destroyed, this, [this] { tabs_->disconnect(this); });
}

void Sheet::RemovePage(Form& page)
{
    const int index = tabs_->indexOf(&page);
    if (index < 0)
        return;
    tabs_->removeTab(index);
    std::erase(forms_, &page);
    if (std::erase(borrowed_, &page) > 0) {
        page.disconnect(this);
        page.hide();
        page.setParent(nullptr);
    } else {
        delete &page;
    }
}

int Sheet::PageCount() const
{
    return tabs_->count();
}

Form* Sheet::Page(int index) const
{
    return qobject_cast<Form*>(tabs_->widget(index));
}

int Sheet::CurrentPage() const
{
    return tabs_->currentIndex();
}

void Sheet::ShowPage(int index)
{
    tabs_->setCurrentIndex(index);
}

void Sheet::Attach(Form& page)
{
    forms_.emplace_back(&page);
    tabs_->addTab(&page, page.windowTitle());
    if (apply_)
        connect(&page, &Form::Changed, apply_, [this] { apply_->setEnabled(true); });
}

void Sheet::Reveal(Form& page)
{
    tabs_->setCurrentWidget(&page);
}

} // namespace platform::ui
