// The configuration sheet's pages of plain values: general options, folders, PostScript and DWG
// conversion. Each is bound to its part of the sheet's fields.
#pragma once

#include "platform/ui/form.h"
#include "shopfloor/settings/config_fields.h"

#include <functional>

class QButtonGroup;
class QCheckBox;

namespace shopfloor {

class CConfigPropertyPageGeneral final : public platform::ui::Form {
    Q_OBJECT
public:
    /// `bindAccounting` loads the accounting library when it is not yet loaded, and tells whether
    /// it is there. `fold` is the program's folding default, which the page changes each time it
    /// is left, and so also when the sheet is cancelled later.
    CConfigPropertyPageGeneral(GeneralFields& fields, bool& fold,
                               std::function<bool()> bindAccounting);

    /// The units that the radios show now, applied or not.
    [[nodiscard]] records::Units ShownUnits() const;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void OnLogging();

    std::function<bool()> bindAccounting_;
    bool& fold_;
    QCheckBox* logging_ = nullptr;
    QCheckBox* foldBox_ = nullptr;
    QButtonGroup* units_ = nullptr;
    bool accountingBound_ = false;
};

class CConfigDir final : public platform::ui::Form {
    Q_OBJECT
public:
    explicit CConfigDir(FolderFields& fields);
};

class CConfigPropertyPagePostscript final : public platform::ui::Form {
    Q_OBJECT
public:
    explicit CConfigPropertyPagePostscript(PostScriptFields& fields);
};

class CConfigPropertyPageTarnix final : public platform::ui::Form {
    Q_OBJECT
public:
    explicit CConfigPropertyPageTarnix(CadFields& fields);
};

/// Whether `folder` exists and can be entered. When not, offers to create it and tells when that
/// fails; in either case the answer is false. The process's current folder is not touched.
bool CheckOrCreateDirectory(const std::string& folder);

} // namespace shopfloor
