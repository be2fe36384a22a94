// The print-queue wizard: it names a POLL folder of a queue and sets what the drawings dropped into
// it are printed with, in the folder's "SAMPLE.INI".
#pragma once

#include "platform/ui/form_dialog.h"
#include "shopfloor/input/ui/cad_pages.h"
#include "shopfloor/queues/poll_folder_settings.h"
#include "shopfloor/settings/configuration.h"
#include "shopfloor/settings/ui/job_defaults_page.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace shopfloor::queues {

/// The folder's name.
class PQNamePage final : public platform::ui::Form {
    Q_OBJECT
public:
    explicit PQNamePage(const std::string& base);

    [[nodiscard]] QComboBox& Names() const { return *names_; }
    /// The folder that the name shown gives; none without a usable name.
    [[nodiscard]] std::optional<std::string> FolderPath() const;
    /// An empty name, with the focus.
    void Clear();

signals:
    void NameChanged();

private:
    std::string base_;
    QComboBox* names_;
};

/// The job options of the folder, with the lists of the program's job defaults. Its fields are the
/// sheet's, so that they exist before the page binds them.
class PQOptionsPage final : public CJobDefaultsPageBase {
    Q_OBJECT
public:
    PQOptionsPage(JobDefaultFields& fields, const Configuration& configuration);

    void Show(const PollFolderOptions& options);
    void Take(PollFolderOptions& options);

private:
    JobDefaultFields& fields_;
};

/// The CAD batch-plot options of the folder.
class PQTarnixPage final : public CTarnixScalePage {
    Q_OBJECT
public:
    PQTarnixPage();

    void Show(const PollFolderOptions& options);
    void Take(PollFolderOptions& options);

    // A folder's page has no drawing to load or commit.
    void LoadFromImage(records::Image&) override {}
    void Commit(records::Image&) override {}
    void ReadDrawingInfo() override {}

private:
    bool savedExtents_ = true;
    int tileMode_ = 0;
};

class PQPropertySheet final : public platform::ui::Sheet {
    Q_OBJECT
public:
    /// `base` is the queue's folder followed by "POLL".
    PQPropertySheet(const Configuration& configuration, std::string base, QWidget* owner = nullptr);
    ~PQPropertySheet() override;

    [[nodiscard]] const PollFolderOptions& Options() const { return options_; }
    void accept() override;

private:
    void Step(int pages);
    void Shown(int page);
    void NameChanged();
    void ReadFolder();
    void Save();

    std::string base_;
    std::optional<std::string> folder_;
    std::optional<std::string> read_;
    PollFolderOptions options_;
    PQNamePage name_;
    JobDefaultFields jobFields_;
    PQOptionsPage job_;
    PQTarnixPage cad_;
    bool cadShown_ = false;
    QPushButton* back_;
    QPushButton* next_;
};

} // namespace shopfloor::queues
