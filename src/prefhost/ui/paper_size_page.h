// The page for a PAPERSIZE key: a grid whose cells are edited in place.
#pragma once

#include "prefhost/ui/value_page.h"

class QTreeView;

namespace prefhost {

class PaperSizeModel;

class CPaperSizeValuePage final : public ValuePage {
public:
    CPaperSizeValuePage();
    void Commit() override;

private:
    void Load() override;
    void Add();

    PaperSizeModel* sizes_;
    QTreeView* grid_;
};

} // namespace prefhost
