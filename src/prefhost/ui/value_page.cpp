#include "prefhost/ui/value_page.h"

#include "platform/ui/boxes.h"
#include "uistrings/prefhost.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>

namespace prefhost {
namespace {

constexpr int IconSize = 32;

} // namespace

ValuePage::ValuePage(Description description)
    : icon_(new QLabel(this)),
      description_(new QLabel(this)),
      controls_(new QVBoxLayout),
      buttons_(new QHBoxLayout)
{
    description_->setObjectName("description");
    description_->setTextFormat(Qt::PlainText);
    description_->setWordWrap(true);
    description_->setHidden(description == Description::Hidden);
    buttons_->addStretch();

    auto* column = new QVBoxLayout;
    column->addWidget(description_);
    column->addLayout(controls_);
    if (description == Description::Shown)
        column->addStretch();
    column->addLayout(buttons_);

    auto* row = new QHBoxLayout(this);
    row->addWidget(icon_, 0, Qt::AlignTop);
    row->addSpacing(IconSize / 4);
    row->addLayout(column, 1);
}

void ValuePage::Setup(CTreeItemData& item, const QIcon& icon)
{
    const QScopedValueRollback loading(loading_, true);
    item_ = &item;
    icon_->setPixmap(icon.pixmap(IconSize));
    description_->setText(item.description);
    Load();
}

void ValuePage::AddControl(QWidget* control, const char* objectName, Qt::Alignment alignment)
{
    control->setObjectName(objectName);
    control->setParent(this);
    controls_->addWidget(control, 0, alignment);
}

QPushButton* ValuePage::AddButton(const QString& text, const char* objectName,
                                  std::function<void()> action)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    buttons_->insertWidget(buttons_->count() - 1, button);
    connect(button, &QPushButton::clicked, this, std::move(action));
    return button;
}

void ValuePage::AddDefaultButton(std::function<void()> action)
{
    AddButton(platform::ui::Label(msg::EditorDefault), "default", std::move(action));
}

void ValuePage::Report(const QString& valueText, bool differsFromValue)
{
    if (loading_)
        return;
    item_->changed |= differsFromValue;
    emit Edited(valueText);
}

platform::Answer ValuePage::Warn(const platform::Message& text, platform::Buttons buttons)
{
    return platform::ui::ShowBox({.message = text,
                                  .buttons = buttons,
                                  .icon = platform::Icon::Warning,
                                  .caption = msg::EditorWarning().text},
                                 this);
}

} // namespace prefhost
