// The tree-list control's property page: six check boxes for the tree's style properties.
#pragma once

#include "platform/export.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QCheckBox;

namespace controls::branchlist {

class CBranchListCtrl;

class SHOPFLOOR_API CBranchListPropPage final : public QWidget {
    Q_OBJECT

public:
    explicit CBranchListPropPage(QWidget* parent = nullptr);

    /// The controls that the page edits; the boxes take the values of the first.
    void SetObjects(std::vector<CBranchListCtrl*> controls);
    /// Sets the boxes' values on every control of the page.
    void Apply();

private:
    QCheckBox* hasLines_;
    QCheckBox* hasButtons_;
    QCheckBox* linesAtRoot_;
    QCheckBox* editLabels_;
    QCheckBox* showSelect_;
    QCheckBox* rowSelect_;
    std::vector<QPointer<CBranchListCtrl>> controls_;
};

} // namespace controls::branchlist
