#include "shopfloor/output/publishing/layered_publish.h"

#include "graphics/text/keywords.h"
#include "netpublish/batch_pub_interface.h"
#include "platform/error.h"
#include "platform/error_info.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/win32_codes.h"
#include "rzm/container/rzm_document.h"
#include "rzm/library/document_names.h"
#include "rzm/library/overlays.h"
#include "rzm/pictures/module_defaults.h"
#include "shopfloor/jobs/drawing_source.h"
#include "shopfloor/jobs/job.h"
#include "shopfloor/labels/label_file.h"
#include "shopfloor/output/run_log.h"

#include <map>
#include <set>

namespace shopfloor::output {
namespace {

using netpublish::CLSID_kzwBatchPub;
using netpublish::IkzwBatchPub;
using platform::HRESULT;
using platform::Icon;
using records::FileFormat;
using records::Image;

constexpr std::size_t ContainerNameRoom = 260;
constexpr std::size_t LongestSheetText = 25;
/// The job header keeps the container's identifier in 41 bytes.
constexpr std::size_t LongestGuid = 40;
constexpr int ThumbnailHeight = 100;
constexpr int ThumbnailMaxWidth = 190;
constexpr int PreviewHeight = 475;

/// Formats whose drawings can carry labels that are stamped on them.
bool CarriesLabels(FileFormat format)
{
    using enum FileFormat;
    return format == Cals || format == TiffIntel || format == TiffMotorola || format == Label ||
           format == VectorCode || format == CalsTiff;
}

/// Scanned, not drawn: their pages are not marked as digitally created.
bool IsRasterFormat(FileFormat format)
{
    return format == FileFormat::Text ||
           (CarriesLabels(format) && format != FileFormat::VectorCode);
}

/// Ends the loop over the drawings; what was made so far is still published.
class ContainerNotWritten : public platform::Error {
public:
    using Error::Error;
};

/// A failure of the batch object, told as the operator reads it.
class BatchFailure : public platform::Error {
public:
    BatchFailure(std::string_view call, HRESULT result)
        : Error(fmt::format("Publishing could not go on: the batch publishing object failed in "
                            "{}.\n\n{}",
                            call, DescriptionOf(result)))
    {}

private:
    /// The object's own error record, else the system's text for the code.
    static std::string DescriptionOf(HRESULT result)
    {
        std::string description;
        if (const platform::Ptr<platform::IErrorInfo> info = platform::TakeErrorInfo())
            (void)info->GetDescription(&description);
        if (description.empty())
            description =
                platform::SystemText(static_cast<std::uint32_t>(result))
                    .value_or(fmt::format("Error {:#010x}.", static_cast<std::uint32_t>(result)));
        return description;
    }
};

void Check(std::string_view call, HRESULT result)
{
    if (platform::Failed(result))
        throw BatchFailure(call, result);
}

class LayeredPublish {
public:
    explicit LayeredPublish(RunContext& run)
        : run_(run),
          job_(run.GetJob()),
          workFolder_(platform::AbsolutePath(run.Values().Folders.Converted))
    {}
    LayeredPublish(const LayeredPublish&) = delete;
    LayeredPublish& operator=(const LayeredPublish&) = delete;
    /// The working files go, and the drawings get back their own names and paths.
    ~LayeredPublish();

    PrintResult Publish();

private:
    void MakeBatch();
    [[nodiscard]] bool AddDrawing(Image& drawing);
    [[nodiscard]] bool WriteContainer(Image& drawing);
    void CopyContainer(Image& drawing);
    void FillContainer(const Image& drawing);
    void ExpandLabels(Image& drawing);
    void ExpandLabel(Image& label, const Image& sheet);
    void RestoreLabels();
    PrintResult ReadBack();
    [[nodiscard]] std::string Text(HRESULT (IkzwBatchPub::*get)(std::int32_t, std::string*),
                                   std::int32_t index, std::string_view call);

    RunContext& run_;
    jobs::Job& job_;
    const std::string workFolder_;
    const rzm::DefaultsScope defaults_;
    platform::Ptr<IkzwBatchPub> batch_;
    std::vector<std::pair<Image*, std::string>> ownNames_;
    /// Copy -> the label and its own path, while its drawing's container is written.
    std::map<std::string, std::pair<Image*, std::string>> labelCopies_;
    std::vector<std::string> written_;
    std::vector<Image*> checked_;
    bool allAdded_ = true;
};

LayeredPublish::~LayeredPublish()
{
    RestoreLabels();
    for (const std::string& file : written_)
        platform::Guarded([&] { platform::RemoveFile(file); });
    for (auto& [drawing, name] : ownNames_)
        drawing->RZMFileName = std::move(name);
}

PrintResult LayeredPublish::Publish()
{
    for (const auto& drawing : job_.Drawings()) {
        if (drawing->Visible)
            checked_.push_back(drawing.get());
    }
    if (checked_.empty())
        return {.problem = "No drawing of the job is checked for publishing."};
    run_.Options().ItemCount = static_cast<int>(checked_.size());
    run_.Monitor().FillStatusBlockForRun(run_.JobName(), records::Destination::Publish, 1,
                                         static_cast<int>(checked_.size()));

    rzm::ModuleDefaults& defaults = rzm::Defaults();
    defaults.SetThumbnailHeight(ThumbnailHeight);
    defaults.pictures.thumbnailMaxWidth = ThumbnailMaxWidth;
    defaults.SetPreviewHeight(PreviewHeight);
    run_.GetTally().Accounting().AcctStartSet(1);
    platform::CreateFolders(workFolder_);

    MakeBatch();
    for (const auto& drawing : job_.AllDrawings())
        ownNames_.emplace_back(drawing, drawing->RZMFileName);

    int added = 0;
    for (Image* drawing : checked_) {
        bool taken = false;
        try {
            taken = AddDrawing(*drawing);
        } catch (const ContainerNotWritten& failure) {
            RestoreLabels();
            platform::Tell(failure.GetMessage());
            allAdded_ = false;
            break;
        }
        allAdded_ = allAdded_ && taken;
        added += taken ? 1 : 0;
        RestoreLabels();
        run_.Monitor().SheetDone();
        // A pause cannot be resumed here: the batch takes the documents all at once.
        if (!run_.Monitor().ReportPrintProgress(RunMonitor::RasterisingPhase)) {
            run_.Monitor().Close();
            platform::LogInfo(run_.JobName() + " was not published: publishing was cancelled.");
            return {.outcome = RunOutcome::Cancelled, .problem = "Publishing was cancelled."};
        }
    }
    run_.Monitor().Close();
    // An empty batch dialog would offer the operator nothing to publish.
    if (added == 0) {
        PrintResult nothing{.problem = run_.JobName() +
                                       " was not published: none of its checked drawings could "
                                       "be made a layered document for publishing."};
        platform::Tell(nothing.problem);
        return nothing;
    }

    std::int32_t answer = 0;
    Check("DoModal", batch_->DoModal(&answer));
    if (answer != 1)
        return {.problem = run_.JobName() + " was not published."};
    return ReadBack();
}

void LayeredPublish::MakeBatch()
{
    const HRESULT made = platform::CreateInstance(CLSID_kzwBatchPub, batch_);
    if (platform::Failed(made) || !batch_)
        throw platform::Error(
            fmt::format("Publishing needs the web publishing batch object, which this station "
                        "cannot make ({:#010x}). Install web publishing, or choose another output.",
                        static_cast<std::uint32_t>(made)));
    HRESULT result = platform::S_OK;
    Check("Create", batch_->Create(0, &result));
    if (result < 0)
        throw BatchFailure("Create", result);
}

/// False when the drawing is not in the batch.
bool LayeredPublish::AddDrawing(Image& drawing)
{
    if (drawing.FileFormat == FileFormat::Rzm)
        CopyContainer(drawing);
    else if (!WriteContainer(drawing))
        return false;

    FillContainer(drawing);
    drawing.ContainerPlotted = true;
    std::int32_t index = -1;
    Check("AddFile", batch_->AddFile(drawing.RZMFileName, &index));
    return index >= 0;
}

bool LayeredPublish::WriteContainer(Image& original)
{
    Image* drawing = &original;
    try {
        drawing = &run_.ConvertAlone(original);
    } catch (const platform::Cancelled&) {
        throw;
    } catch (const platform::Error& failure) {
        platform::Tell(fmt::format("{} cannot be converted, and is not published.\n\n{}",
                                   original.FileName, failure.what()));
        return false;
    }
    if (CarriesLabels(drawing->FileFormat))
        ExpandLabels(*drawing);

    std::string source = drawing->FileName;
    if (drawing->FileFormat == FileFormat::VectorCode) {
        if (const auto made = jobs::ConversionSourceOf(*drawing); made && !made->path.empty())
            source = made->path;
    }
    rzm::tagRZMDefaults& texts = rzm::Defaults().document;
    texts.sheet = platform::CutUtf8(platform::StemOf(source), LongestSheetText);
    texts.release = drawing->FileFormat == FileFormat::VectorCode ? "plot" : "print";

    const platform::SystemTime now = platform::UtcNow();
    const auto generated =
        rzm::GenerateRZMFileName(platform::FileNameOf(source), now, ContainerNameRoom);
    if (!generated)
        throw platform::Error(source + ": its name is too long for a layered document.");
    const std::string path = FirstFreeContainerName(workFolder_, *generated);
    drawing->RZMFileName = platform::FileNameOf(path);
    original.RZMFileName = drawing->RZMFileName;

    const bool made =
        rzm::PImageToRZM(*drawing, {.folderPrefix = platform::JoinPath(workFolder_, "")});
    drawing->Close();
    if (platform::FileExists(drawing->RZMFileName))
        written_.push_back(drawing->RZMFileName);
    original.RZMFileName = drawing->RZMFileName;
    if (!made)
        throw ContainerNotWritten(fmt::format(
            "A layered document could not be written into {}. See that the folder exists and has "
            "room. The drawings before it can still be published.",
            workFolder_));
    return true;
}

void LayeredPublish::CopyContainer(Image& drawing)
{
    const auto generated = rzm::GenerateRZMFileName(platform::FileNameOf(drawing.FileName),
                                                    platform::UtcNow(), ContainerNameRoom);
    if (!generated)
        throw platform::Error(drawing.FileName + ": its name is too long for a layered document.");
    std::string name = platform::StemOf(*generated) + platform::ExtensionOf(drawing.FileName);
    const std::string copy = FirstFreeContainerName(workFolder_, name);
    platform::CopyFile(drawing.FileName, copy, platform::IfExists::Fail);
    written_.push_back(copy);
    drawing.RZMFileName = copy;
}

void LayeredPublish::FillContainer(const Image& drawing)
{
    CRZM container(drawing.RZMFileName.c_str(), nullptr, 1);
    if (!container.m_bOpen)
        throw platform::Error(drawing.RZMFileName + " cannot be opened to be published.");
    if (!IsRasterFormat(drawing.FileFormat))
        container.SetInfoDigitallyCreated(0, 1);
    if (job_.IsContainerJob && drawing.ContainerInfo) {
        const records::ContainerDrawingInfo& info = *drawing.ContainerInfo;
        container.SetDirSheet(info.Sheet.c_str());
        container.SetDirDescription(info.Description.c_str());
        container.SetDirDiscipline(info.Discipline.c_str());
        container.SetDisciplineGUID(info.DisciplineGuid.c_str());
        container.SetDBGUID(info.DatabaseGuid.c_str());
        container.SetContainerGUID(job_.Header.ContainerId.c_str());
    }
    if (!container.Close())
        throw platform::Error(drawing.RZMFileName + " could not be written.");
}

void LayeredPublish::ExpandLabels(Image& drawing)
{
    if (drawing.FileFormat == FileFormat::Label && drawing.Visible)
        ExpandLabel(drawing, drawing);
    for (const auto& member : drawing.Members()) {
        if (member->FileFormat == FileFormat::Label && member->Visible)
            ExpandLabel(*member, drawing);
    }
}

void LayeredPublish::ExpandLabel(Image& label, const Image& sheet)
{
    records::LABEL_INFO text = labels::ReadLabelFile(label.FileName);
    if (text.Text.find('$') == std::string::npos)
        return;
    const graphics::LabelSubject subject{.fileName = sheet.FileName,
                                         .pageNumber = sheet.SheetNumber};
    std::string expanded;
    for (const char32_t letter : graphics::ExpandKeywords(text.Text, job_.Labels(), &subject))
        platform::AppendUtf8(expanded, letter);
    text.Text = platform::CutUtf8(expanded, records::LABEL_INFO::MaxTextLength);

    const std::string copy =
        FirstFreeContainerName(workFolder_, platform::FileNameOf(label.FileName));
    labelCopies_[copy] = {&label, label.FileName};
    labels::WriteLabelFile(copy, text);
    label.FileName = copy;
    label.Close();
}

void LayeredPublish::RestoreLabels()
{
    for (auto& [copy, own] : labelCopies_) {
        own.first->Close();
        own.first->FileName = own.second;
        platform::Guarded([&] { platform::RemoveFile(copy); });
    }
    labelCopies_.clear();
}

std::string LayeredPublish::Text(HRESULT (IkzwBatchPub::*get)(std::int32_t, std::string*),
                                 std::int32_t index, std::string_view call)
{
    std::string text;
    Check(call, (batch_.Get()->*get)(index, &text));
    return text;
}

PrintResult LayeredPublish::ReadBack()
{
    std::string containerGuid;
    Check("GetContainerGuid", batch_->GetContainerGuid(&containerGuid));

    logs::AccountingCollection& accounting = run_.GetTally().Accounting();
    PrintResult result;
    std::set<const records::StoredImage*> published;
    for (Image* drawing : checked_) {
        std::int32_t index = -1;
        if (!drawing->RZMFileName.empty())
            Check("GetIndexFromFilename",
                  batch_->GetIndexFromFilename(drawing->RZMFileName, &index));
        if (index < 0) {
            allAdded_ = false;
            continue;
        }
        records::ContainerDrawingInfo& info =
            drawing->ContainerInfo ? *drawing->ContainerInfo : drawing->ContainerInfo.emplace();
        using I = IkzwBatchPub;
        info.Sheet = Text(&I::GetItemSheetName, index, "GetItemSheetName");
        info.Description = Text(&I::GetItemDescription, index, "GetItemDescription");
        info.Discipline = Text(&I::GetItemDiscipline, index, "GetItemDiscipline");
        info.DisciplineGuid = Text(&I::GetItemDiscGuid, index, "GetItemDiscGuid");
        info.DatabaseGuid = Text(&I::GetItemRzmGuid, index, "GetItemRzmGuid");
        accounting.AcctAddImage(*drawing, logs::JobKind::Container, drawing->PaperWidth,
                                drawing->PaperHeight);
        published.insert(drawing);
        ++result.sheets;
    }

    if (result.sheets > 0) {
        // The next publish of the job carries these into its containers.
        job_.IsContainerJob = true;
        job_.Header.ContainerId = platform::CutUtf8(containerGuid, LongestGuid);
        job_.SetModified();
        accounting.AcctSetRecordType(logs::JobKind::Container, 1, result.sheets);
        accounting.AddJob({.drawings = JobLogDrawings(job_),
                           .jobPath = job_.Title(),
                           .cameOut = std::move(published)});
        StampLastPrintTime(job_, job_.Path());
    }
    result.outcome = allAdded_ ? RunOutcome::Printed : RunOutcome::NothingPrinted;
    if (!allAdded_) {
        result.problem = fmt::format("{} was published with {} of its {} checked drawings. The "
                                     "job is not done: publish it again for the others.",
                                     run_.JobName(), result.sheets, checked_.size());
        platform::Tell(result.problem);
    }
    return result;
}

} // namespace

std::string FirstFreeContainerName(const std::string& folder, const std::string& name)
{
    std::string path = platform::JoinPath(folder, name);
    const std::string stem = platform::StemOf(name);
    const std::string extension = platform::ExtensionOf(name);
    for (int counter = 0; platform::FileExists(path); ++counter)
        path = platform::JoinPath(folder, fmt::format("{}_{}{}", stem, counter, extension));
    return path;
}

PrintResult PublishToLayeredDocuments(RunContext& run)
{
    return LayeredPublish(run).Publish();
}

} // namespace shopfloor::output
