#include "shopfloor/settings/ui/transfer_page.h"

#include "platform/messenger.h"
#include "platform/ui/boxes.h"
#include "shopfloor/settings/transfer_methods.h"
#include "shopfloor/shell/ui/small_dialogs.h"
#include "uistrings/shopfloor_settings.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>

namespace shopfloor {
namespace {

namespace ui = platform::ui;

} // namespace

CConfigPropertyPageTerminal::CConfigPropertyPageTerminal(Configuration& configuration)
    : Form("Transfer Methods"), configuration_(configuration), list_(new QListWidget)
{
    list_->setToolTip("The programs with which jobs are sent to other places");
    AddRow("methods", "&Methods:", list_);
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins({});
    auto* add = new QPushButton("&Add...");
    add->setObjectName("addMethod");
    edit_ = new QPushButton("&Edit...");
    edit_->setObjectName("editMethod");
    delete_ = new QPushButton("&Delete");
    delete_->setObjectName("deleteMethod");
    for (QPushButton* button : {add, edit_, delete_}) {
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    row->addStretch(1);
    AddRow("methodButtons", {}, buttons);

    connect(list_, &QListWidget::currentRowChanged, this,
            &CConfigPropertyPageTerminal::OnSelChange);
    connect(list_, &QListWidget::itemDoubleClicked, this,
            [this] { ui::ReportingFailure([this] { OnEdit(); }); });
    connect(add, &QPushButton::clicked, this,
            [this] { ui::ReportingFailure([this] { OnAdd(); }); });
    connect(edit_, &QPushButton::clicked, this,
            [this] { ui::ReportingFailure([this] { OnEdit(); }); });
    connect(delete_, &QPushButton::clicked, this,
            [this] { ui::ReportingFailure([this] { OnDelete(); }); });
    FillList();
}

void CConfigPropertyPageTerminal::FillList()
{
    const TransferValues& transfer = configuration_.Values.Transfer;
    list_->clear();
    for (std::size_t index = 0; index < transfer.MethodCount(); ++index)
        list_->addItem(ui::ToQt(DescribeTransferMethod(transfer.TransferMethodTable[index])));
    list_->setCurrentRow(-1);
    OnSelChange();
}

void CConfigPropertyPageTerminal::OnSelChange()
{
    const bool selected = list_->currentRow() >= 0;
    edit_->setEnabled(selected);
    delete_->setEnabled(selected);
}

void CConfigPropertyPageTerminal::OnAdd()
{
    WorkingValues& values = configuration_.Values;
    const std::size_t count = values.Transfer.MethodCount();
    if (count >= values.Transfer.TransferMethodTable.size()) {
        ui::Complain(this, msg::MethodTableFull(count));
        return;
    }
    TransferMethod method;
    if (!shell::EditTransferMethod(this, method) ||
        !AddTransferMethod(configuration_, std::move(method)))
        return;
    FillList();
    list_->setCurrentRow(static_cast<int>(count));
}

void CConfigPropertyPageTerminal::OnEdit()
{
    const int row = list_->currentRow();
    if (row < 0)
        return;
    const auto index = static_cast<std::size_t>(row);
    TransferMethod method = configuration_.Values.Transfer.TransferMethodTable[index];
    if (!shell::EditTransferMethod(this, method))
        return;
    ReplaceTransferMethod(configuration_, index, std::move(method));
    FillList();
    list_->setCurrentRow(row);
}

void CConfigPropertyPageTerminal::OnDelete()
{
    const int row = list_->currentRow();
    if (row < 0)
        return;
    const auto index = static_cast<std::size_t>(row);
    const std::string& name = configuration_.Values.Transfer.TransferMethodTable[index].Name;
    if (platform::Ask(msg::AskDeleteMethod(name), platform::Buttons::YesNo,
                      platform::Icon::Warning) != platform::Answer::Yes)
        return;
    DeleteTransferMethod(configuration_, index);
    FillList();
}

} // namespace shopfloor
