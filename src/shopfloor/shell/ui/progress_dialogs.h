// The progress windows of the main program. Each is a platform::Progress that work reports to, on
// the GUI thread; it appears when the work takes a while, and goes with the object.
#pragma once

#include "platform/progress.h"
#include "platform/ui/progress_window.h"
#include "shopfloor/shell/long_operation.h"

#include <array>

namespace shopfloor::shell {

enum class ArchiveWork { PackJob, WriteZip, Unpack, ReadZipDirectory, Split, Join };

/// Counts as a long operation. Writing an archive cannot be cancelled.
class ArchiveProgress : public platform::Progress {
public:
    ArchiveProgress(LongOperationCount& operations, ArchiveWork work);

    bool Report(const platform::ProgressState& state) override;
    /// For `PackJob`, which also shows the bytes written for the file and in all.
    void SetPackedSizes(std::uint64_t item, std::uint64_t total);

    platform::ui::ProgressWindow& Window() { return window_; }

private:
    enum Count { ItemSize, ItemPacked, TotalSize, TotalPacked };

    void SetCount(Count count, std::uint64_t bytes);

    LongOperation operation_;
    platform::ui::ProgressWindow window_;
    QLabel* item_;
    QProgressBar* itemBar_;
    QProgressBar* totalBar_;
    std::array<QLabel*, 4> counts_{};
};

enum class Conversion { CalComp, Hpgl, Other, Zmf, LayeredExport };

/// A report's item is shown as the status under the file's name.
class ConversionProgress : public platform::Progress {
public:
    ConversionProgress(Conversion kind, std::string_view inputFile);

    bool Report(const platform::ProgressState& state) override;

    platform::ui::ProgressWindow& Window() { return window_; }

private:
    platform::ui::ProgressWindow window_;
    QLabel* status_;
    QProgressBar* bar_;
};

/// A copy of files or folders. A report's item is the file under way.
class CopyProgress : public platform::Progress {
public:
    CopyProgress(std::string_view source, std::string_view destination);

    bool Report(const platform::ProgressState& state) override;

    platform::ui::ProgressWindow& Window() { return window_; }

private:
    platform::ui::ProgressWindow window_;
    QLabel* item_;
    QProgressBar* bar_;
};

} // namespace shopfloor::shell
