// The settings page of a layered document's six document fields, which the shop's list of values
// fills, with a page about layered documents beside it.
#pragma once

#include "platform/ui/form.h"
#include "shopfloor/jobs/ui/doc_fields/doc_field_list.h"

#include <array>

class QLineEdit;

namespace shopfloor::jobs {

struct DocFields {
    DocFieldTexts texts;
    std::string listFile;
};

class DocFieldsPage final : public platform::ui::Form {
    Q_OBJECT
public:
    explicit DocFieldsPage(DocFields& fields, QWidget* parent = nullptr);

    /// Lets the operator choose the six texts from the list file.
    void Pick();
    /// The page about layered documents that comes with the program.
    void ShowInformation();

private:
    std::array<QLineEdit*, DocFieldLevels> texts_{};
    platform::ui::PathEdit* listFile_;
};

} // namespace shopfloor::jobs
