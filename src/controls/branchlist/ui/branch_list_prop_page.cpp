#include "controls/branchlist/ui/branch_list_prop_page.h"

#include "controls/branchlist/ui/branch_list_ctrl.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace controls::branchlist {

namespace {

QCheckBox* Box(QWidget& page, const char* name, const QString& text, bool on)
{
    auto* box = new QCheckBox(text, &page);
    box->setObjectName(name);
    box->setChecked(on);
    page.layout()->addWidget(box);
    return box;
}

} // namespace

CBranchListPropPage::CBranchListPropPage(QWidget* parent) : QWidget(parent)
{
    setObjectName("generalPage");
    setWindowTitle("General");
    new QVBoxLayout(this);
    hasLines_ = Box(*this, "hasLines", "Has &Lines", true);
    hasButtons_ = Box(*this, "hasButtons", "Has &Buttons", true);
    linesAtRoot_ = Box(*this, "linesAtRoot", "Has Lines at &Root", true);
    editLabels_ = Box(*this, "editLabels", "&Edit Labels", true);
    showSelect_ = Box(*this, "showSelect", "&Show Select", false);
    rowSelect_ = Box(*this, "rowSelect", "Row Selec&t", true);
    static_cast<QVBoxLayout*>(layout())->addStretch();
}

void CBranchListPropPage::SetObjects(std::vector<CBranchListCtrl*> controls)
{
    controls_.assign(controls.begin(), controls.end());
    if (controls.empty() || !controls.front())
        return;
    const CBranchListCtrl& first = *controls.front();
    hasLines_->setChecked(first.HasLines());
    hasButtons_->setChecked(first.HasBtn());
    linesAtRoot_->setChecked(first.LnAtRoot());
    editLabels_->setChecked(first.EditLabel());
    showSelect_->setChecked(first.ShowSelect());
    rowSelect_->setChecked(first.RowSelect());
}

void CBranchListPropPage::Apply()
{
    for (CBranchListCtrl* control : controls_) {
        if (!control)
            continue;
        control->SetHasLines(hasLines_->isChecked());
        control->SetHasBtn(hasButtons_->isChecked());
        control->SetLnAtRoot(linesAtRoot_->isChecked());
        control->SetEditLabel(editLabels_->isChecked());
        control->SetShowSelect(showSelect_->isChecked());
        control->SetRowSelect(rowSelect_->isChecked());
    }
}

} // namespace controls::branchlist
