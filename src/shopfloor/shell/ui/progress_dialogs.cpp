#include "shopfloor/shell/ui/progress_dialogs.h"

#include "uistrings/shell.h"

#include <QLabel>
#include <QProgressBar>

namespace shopfloor::shell {
namespace {

using platform::Percent;
using platform::ProgressState;
using platform::ui::Label;
using platform::ui::ToQt;

Label TitleOf(ArchiveWork work)
{
    switch (work) {
    case ArchiveWork::PackJob:
    case ArchiveWork::WriteZip: return msg::PackingTitle;
    case ArchiveWork::Unpack:
    case ArchiveWork::ReadZipDirectory: return msg::UnpackingTitle;
    case ArchiveWork::Split: return msg::SplittingTitle;
    case ArchiveWork::Join: return msg::JoiningTitle;
    }
    return {};
}

Label TitleOf(Conversion kind)
{
    switch (kind) {
    case Conversion::CalComp: return "Converting CalComp Plot";
    case Conversion::Hpgl: return "Converting HP-GL Plot";
    case Conversion::Zmf: return "Converting ZMF File";
    case Conversion::LayeredExport: return "Writing Layered Documents";
    case Conversion::Other: break;
    }
    return "Converting Drawing";
}

} // namespace

ArchiveProgress::ArchiveProgress(LongOperationCount& operations, ArchiveWork work)
    : operation_(operations), window_(TitleOf(work), "archive")
{
    const bool inParts = work == ArchiveWork::Split || work == ArchiveWork::Join;
    item_ = window_.AddLine("item", {});
    itemBar_ = window_.AddBar("itemBar", inParts ? msg::ThisPartLabel : msg::ThisFileLabel);
    totalBar_ = window_.AddBar("totalBar", inParts ? msg::AllPartsLabel : msg::AllFilesLabel);
    if (work == ArchiveWork::PackJob) {
        counts_ = {window_.AddLine("itemSize", msg::FileSizeLabel),
                   window_.AddLine("itemPacked", msg::FilePackedLabel),
                   window_.AddLine("totalSize", msg::TotalSizeLabel),
                   window_.AddLine("totalPacked", msg::TotalPackedLabel)};
    }
    window_.SetCancellable(work != ArchiveWork::PackJob && work != ArchiveWork::WriteZip);
}

bool ArchiveProgress::Report(const ProgressState& state)
{
    if (!state.item.empty())
        item_->setText(ToQt(state.item));
    itemBar_->setValue(Percent(state.itemDone, state.itemSize));
    totalBar_->setValue(Percent(state.totalDone, state.totalSize));
    SetCount(ItemSize, state.itemSize);
    SetCount(TotalSize, state.totalSize);
    return window_.Continue();
}

void ArchiveProgress::SetPackedSizes(std::uint64_t item, std::uint64_t total)
{
    SetCount(ItemPacked, item);
    SetCount(TotalPacked, total);
}

void ArchiveProgress::SetCount(Count count, std::uint64_t bytes)
{
    if (counts_[count])
        counts_[count]->setText(Label(msg::ByteCount(bytes)));
}

ConversionProgress::ConversionProgress(Conversion kind, std::string_view inputFile)
    : window_(TitleOf(kind), "convert")
{
    window_.AddLine("file", "File:")->setText(ToQt(inputFile));
    status_ = window_.AddLine("status", "Status:");
    bar_ = window_.AddBar("bar");
}

bool ConversionProgress::Report(const ProgressState& state)
{
    status_->setText(ToQt(state.item));
    bar_->setValue(platform::ui::OverallPercent(state));
    return window_.Continue();
}

CopyProgress::CopyProgress(std::string_view source, std::string_view destination)
    : window_("Copying", "copy")
{
    window_.AddLine("source", "From:")->setText(ToQt(source));
    window_.AddLine("destination", "To:")->setText(ToQt(destination));
    item_ = window_.AddLine("item", "File:");
    bar_ = window_.AddBar("bar");
}

bool CopyProgress::Report(const ProgressState& state)
{
    item_->setText(ToQt(state.item));
    bar_->setValue(platform::ui::OverallPercent(state));
    return window_.Continue();
}

} // namespace shopfloor::shell
