#include "prefhost/ui/text_pages.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/ui/boxes.h"
#include "platform/ui/file_prompts.h"
#include "uistrings/common.h"
#include "uistrings/output.h"
#include "uistrings/prefhost.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace prefhost {

using platform::ui::FromQt;
using platform::ui::Label;
using platform::ui::ToQt;

CStringValuePage::CStringValuePage() : edit_(new QLineEdit)
{
    AddControl(edit_, "text");
    AddDefaultButton([this] { edit_->setText(ToQt(RecordAs<CStringValue>().defaultValue)); });
    browse_ = AddButton(Label(msg::EditorBrowse), "browse", [this] { Browse(); });
    connect(edit_, &QLineEdit::textChanged, this, [this](const QString& text) {
        Report(text, Typed() != RecordAs<CStringValue>().value);
    });
}

void CStringValuePage::Load()
{
    edit_->setText(ToQt(RecordAs<CStringValue>().value));
    browse_->setVisible(Item().key.type != KeyType::String);
}

std::string CStringValuePage::Typed() const
{
    return FromQt(edit_->text());
}

void CStringValuePage::Browse()
{
    const platform::ui::FilePrompt prompt{.title = Item().name};
    const auto path = Item().key.type == KeyType::Dir ? platform::ui::PromptFolder(this, prompt)
                                                      : platform::ui::PromptOpenFile(this, prompt);
    if (path)
        edit_->setText(ToQt(*path));
}

bool CStringValuePage::Confirm(const platform::Message& question)
{
    return Warn(question, platform::Buttons::YesNo) == platform::Answer::Yes;
}

void CStringValuePage::OfferToCreate(const std::string& folder)
{
    if (platform::FolderExists(folder) || !Confirm(msg::CreateMissingFolder(folder, folder)))
        return;
    if (!platform::Guarded(false, [&] { return platform::CreateNewFolder(folder); }))
        platform::ui::ShowBox(
            {.message = msg::CannotCreateNumberedFolder(folder), .icon = platform::Icon::Error},
            this);
}

bool CStringValuePage::CanLeave()
{
    const std::string text = Typed();
    if (const auto& record = RecordAs<CStringValue>(); !record.Accepts(text)) {
        Warn(msg::EditorTooLong(record.maximumLength));
        return false;
    }
    if (Item().key.type == KeyType::String)
        return true;
    if (text.empty())
        return Confirm(msg::EditorEmptyPath);
    if (Item().key.type == KeyType::File)
        return platform::GetFileInfo(text) || Confirm(msg::EditorMissingFile(text));
    OfferToCreate(text);
    return true;
}

void CStringValuePage::Commit()
{
    Store(RecordAs<CStringValue>().value, Typed());
}

CListValuePage::CListValuePage() : ValuePage(Description::Hidden), list_(new QListWidget)
{
    AddControl(list_, "list");
    AddDefaultButton([this] {
        Fill(RecordAs<CStringListValue>().defaultValue);
        Report(ListValueText, true);
    });
    AddButton(Label(msg::EditorAdd), "add", [this] { Add(); });
    AddButton(Label(msg::EditorDelete), "delete", [this] {
        delete list_->selectedItems().value(0);
        Report(ListValueText, true);
    });
    AddButton(Label(msg::EditorEdit), "edit", [this] { Edit(); });
    connect(list_, &QListWidget::itemChanged, this,
            [this] { Report(ListValueText, Texts() != RecordAs<CStringListValue>().value); });
}

void CListValuePage::Load()
{
    Fill(RecordAs<CStringListValue>().value);
}

void CListValuePage::Fill(const TextList& texts)
{
    list_->clear();
    for (const std::string& text : texts)
        Append(ToQt(text));
}

QListWidgetItem* CListValuePage::Append(const QString& text)
{
    auto* entry = new QListWidgetItem(text);
    entry->setFlags(entry->flags() | Qt::ItemIsEditable);
    list_->addItem(entry);
    return entry;
}

void CListValuePage::Add()
{
    const auto& record = RecordAs<CStringListValue>();
    if (record.hasLimits && list_->count() >= record.maximumCount)
        return;
    list_->setCurrentItem(Append(Label(msg::EditorNewEntry)));
    Report(ListValueText, true);
    Edit();
}

void CListValuePage::Edit()
{
    if (QListWidgetItem* entry = list_->selectedItems().value(0)) {
        list_->setFocus();
        list_->editItem(entry);
    }
}

TextList CListValuePage::Texts() const
{
    TextList texts;
    for (int row = 0; row < list_->count(); ++row)
        texts.push_back(FromQt(list_->item(row)->text()));
    return texts;
}

void CListValuePage::Commit()
{
    // Leaving its entry ends an edit that is still open.
    list_->setCurrentItem(nullptr);
    Store(RecordAs<CStringListValue>().value, Texts());
}

} // namespace prefhost
