// A job: its drawings in order, each with its members, and the blocks that are stored with them.
// It has no window; whatever shows it is a `JobObserver`. For the main thread.
//
//     JobContext context(configuration);
//     Job job(context);
//     if (records::Image* drawing = job.AddFile("plan.plt"))
//         job.Apply(*drawing, SetCopies(3));
//     job.Save("plan.job");
//
// Add, move and remove drawings and members through the job, never through `Image`, so that its
// observers follow. A drawing's fields may be changed directly; call `DrawingChanged` afterwards.
#pragma once

#include "platform/files.h"
#include "records/image.h"
#include "shopfloor/input/conversion_job.h"
#include "shopfloor/input/conversion_result.h"
#include "shopfloor/jobs/job_context.h"
#include "shopfloor/jobs/job_file.h"
#include "shopfloor/jobs/undo_history.h"

#include <map>
#include <set>
#include <unordered_map>

namespace shopfloor::jobs {

class DrawingEdit;

/// Where a drawing goes in a job. Members have no members of their own.
struct Place {
    enum class Kind { Last, First, MemberOf, Before, After };

    static Place Last() { return {}; }
    static Place First() { return {Kind::First}; }
    /// As the last member of `drawing`, or of its parent.
    static Place MemberOf(records::Image& drawing) { return {Kind::MemberOf, &drawing}; }
    /// At the level of `drawing`, which moves down.
    static Place Before(records::Image& drawing) { return {Kind::Before, &drawing}; }
    /// At the top level, behind `drawing` or its parent.
    static Place After(records::Image& drawing) { return {Kind::After, &drawing}; }

    Kind kind = Kind::Last;
    records::Image* anchor = nullptr;
};

/// `parent` is null for the top level.
class JobObserver {
public:
    virtual void Inserting(const records::Image* /*parent*/, std::size_t /*index*/) {}
    virtual void Inserted(records::Image& /*drawing*/) {}
    /// The drawing is still in its place. Its members leave with it, without a call of their own.
    virtual void Removing(records::Image& /*drawing*/) {}
    virtual void Removed() {}
    virtual void Changed(records::Image& /*drawing*/) {}
    /// The top-level drawings are about to be put, and have been put, into another order.
    virtual void Reordering() {}
    virtual void Reordered() {}
    /// The job is about to end, with all its drawings.
    virtual void Closing() {}

protected:
    ~JobObserver() = default;
};

/// How a copy of a job is written.
struct SaveOptions {
    /// Paths are cut to their file names: for a job that travels together with its files.
    bool FileNamesOnly = false;
    /// The job lists the output files of a print run ("OUTPUT.JOB"): bare names with this
    /// extension, such as ".TIF", no members and no offsets.
    std::optional<std::string> OutputJobExtension;
    /// Vector code is written as it stands, not as the file that it was converted from.
    bool KeepConverted = false;
    /// The options of the printer that the job is going to.
    std::optional<records::PrinterOptions> PrinterOptions;
};

struct ConversionPass {
    enum class Outcome { Done, Stopped, NoRoom, Busy };

    Outcome outcome = Outcome::Done;
    bool NoneFailed = false; ///< The pass was done, and every marked drawing is ready.
    bool HadWork = false;    ///< The job holds drawings that are, or were, to be converted.
    bool ConvertedAny = false;
};

/// The blocks are its public fields: `job.Header.Contact`, `job.PrinterOptions`.
class Job final : public JobBlocks, public ConversionJob {
public:
    using DrawingList = records::Image::MemberList;

    /// An empty job with the station's default header and processing settings.
    explicit Job(JobContext& context);
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    /// Deletes "lock.lck" beside the job's file, and the expanded files that no save has kept.
    ~Job();

    JobContext& Context() const { return context_; }

    // The file.

    /// Takes the blocks and the drawings of a job file, and makes it the job's path. Throws when
    /// it cannot be read or is no job. Damage is told to the operator and shows in `IsComplete`.
    void Open(const std::string& path);
    /// The same, but the job keeps its path and counts as modified.
    void Merge(const std::string& path);
    /// Makes `path` the job's path. When it throws, the old file and the job are as they were.
    void Save(const std::string& path, const SaveOptions& options = {});
    /// Writes the job elsewhere; its path and its modified state stay.
    void SaveCopy(const std::string& path, const SaveOptions& options = {});

    /// Empty while the job has no file.
    const std::string& Path() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }
    /// The file's name, unless the job was given a title of its own; empty for neither.
    [[nodiscard]] std::string Title() const;
    void SetTitle(std::string title) { title_ = std::move(title); }
    bool IsModified() const { return modified_; }
    void SetModified(bool modified = true) { modified_ = modified; }
    int FileVersion() const { return fileVersion_; }
    /// False once a drawing that the job should have is missing. A queue must fail such a job.
    bool IsComplete() const { return complete_; }
    void MarkIncomplete() { complete_ = false; }

    // The drawings.

    /// The top-level drawings, in order.
    const DrawingList& Drawings() const { return drawings_; }
    bool IsEmpty() const { return drawings_.empty(); }
    /// Each top-level drawing followed by its members.
    [[nodiscard]] std::vector<records::Image*> AllDrawings() const;
    /// A drawing's position among the top-level drawings, or among its parent's members.
    [[nodiscard]] std::size_t IndexOf(const records::Image& drawing) const;
    /// Safe to ask about a drawing that may have been removed.
    [[nodiscard]] bool Contains(const records::Image* drawing) const;
    /// What the job knows a top-level drawing by while it is in the job, moves included: given
    /// when the drawing came in, and never to another drawing of this job, even one that comes to
    /// lie where a removed one lay in memory. 0 for a drawing that is no top-level drawing of it.
    [[nodiscard]] std::uint64_t SerialOf(const records::Image& drawing) const;
    /// The last top-level drawing with the same file name, whatever its folder; else null.
    [[nodiscard]] records::Image* FindImageByFileName(const std::string& path) const;
    /// The last top-level drawing with this path; else null.
    [[nodiscard]] records::Image* FindImageByPath(const std::string& path) const;

    /// The drawing that commands act on; null only in an empty job.
    records::Image* Current() const { return current_; }
    void SetCurrent(records::Image& drawing);

    /// Adds a file as a drawing with the default settings. Null, after the operator was told why,
    /// when the file cannot be read. A file that is no usable drawing is added unmarked.
    records::Image* AddFile(const std::string& path, Place place = {});
    /// The same, with the settings of a plot-control file.
    records::Image* AddFileEx(const std::string& path, Place place,
                              const std::string& plotControlFile);
    /// Null also when a top-level drawing has this path already.
    records::Image* AddFileOnce(const std::string& path, Place place = {});
    /// Why the file that was last added is no drawing that can be printed; empty when it is one.
    const std::string& LastRefusal() const { return lastRefusal_; }
    /// Adds the files in their order, and gives the drawings that came of them.
    std::vector<records::Image*> AddFileList(const std::vector<std::string>& paths,
                                             Place place = {});

    /// Puts in a drawing that was made some other way, with its members.
    records::Image& Insert(std::unique_ptr<records::Image> drawing, Place place = {});
    /// Takes a drawing out, with its members, and hands it over.
    std::unique_ptr<records::Image> Take(records::Image& drawing);
    /// Within the job. The drawing keeps its undo steps; it must not be the anchor of `place`.
    void Move(records::Image& drawing, Place place);
    /// Removes a drawing for good, and with it a file that expansion made for it.
    void ForgetImage(records::Image& drawing);
    /// Orders the top-level drawings by their file names.
    void SortByName();

    /// Tells the observers.
    void DrawingChanged(records::Image& drawing) override;

    // Conversion. Failures are told to the operator.

    /// See InputProcessor::ConvertImage. Further pages of the file follow the drawing in the job.
    [[nodiscard]] ConversionResult ConvertImage(records::Image*& drawing);
    /// Converts what prints on the same sheet as `drawing`. False when any of it is not ready.
    [[nodiscard]] bool ConvertSheet(records::Image& drawing);
    /// Converts every marked drawing and member that is not passed through, and closes it again.
    [[nodiscard]] ConversionPass ConvertAllImages();

    records::Image* AddPage(const std::string& path, records::Image& after,
                            const std::string& plotControlFile) override;
    void RemovePage(records::Image& page) override { ForgetImage(page); }
    void AutoSelectPaperSize(records::Image& drawing) override;
    void ImportJobTicketFile(const std::string& path) override;
    [[nodiscard]] graphics::LabelContext Labels() const override;

    // Changes that can be undone.

    /// Makes one of the edits of edits.h.
    void Apply(records::Image& drawing, const DrawingEdit& edit);
    /// For any other change: call this before it. With null it only marks the job modified.
    void SaveUndoState(records::Image* drawing);
    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    void Undo();
    void Redo();
    /// Renames a drawing's file, for every drawing that has it. Throws when the name is taken.
    void RenameFile(records::Image& drawing, const std::string& newPath);

    /// The files that the expansion of layered documents made. They last as long as their
    /// drawings, unless the job is saved or the list is cleared.
    std::set<std::string>& ExpandedFiles() { return expandedFiles_; }

    /// The output files that the job's print runs have written since it was opened, by resolved
    /// path, as they were when written: a later run may replace these while they are unchanged,
    /// and no other file.
    std::map<std::string, platform::FileInfo>& WrittenOutputs() { return writtenOutputs_; }

    void AddObserver(JobObserver& observer);
    void RemoveObserver(JobObserver& observer);

    /// While a queue builds the job from a ticket: how the paper of added drawings is chosen.
    records::PaperRule TicketPaperMode = records::PaperRule::Default;
    /// Whether a drawing that is added now gets its paper by `AutoSelectPaperSize`.
    [[nodiscard]] bool ChoosesPaper() const;

private:
    struct Position {
        records::Image* parent;
        std::size_t index;
    };

    Position PositionOf(Place place) const;
    /// A top-level drawing keeps `serial` when it has one, and gets the next one otherwise.
    records::Image& Link(std::unique_ptr<records::Image> drawing, Place place,
                         std::uint64_t serial = 0);
    std::unique_ptr<records::Image> Unlink(records::Image& drawing);
    records::Image* Neighbour(const records::Image& drawing) const;
    void DeleteExpandedFiles(const records::Image& removed);
    void Restored(records::Image* drawing);

    JobContext& context_;
    DrawingList drawings_;
    struct TopLevel {
        /// Where the drawing was when it was last looked for.
        std::size_t indexHint;
        std::uint64_t serial;
    };
    mutable std::unordered_map<const records::Image*, TopLevel> topLevel_;
    std::uint64_t lastSerial_ = 0;
    records::Image* current_ = nullptr;
    UndoHistory history_;
    std::set<std::string> expandedFiles_;
    std::map<std::string, platform::FileInfo> writtenOutputs_;
    std::vector<JobObserver*> observers_;
    std::string path_;
    std::string title_;
    std::string lastRefusal_;
    int fileVersion_ = CurrentFileVersion;
    bool modified_ = false;
    bool complete_ = true;
};

/// The drawing itself, or the drawing that it is a member of.
[[nodiscard]] records::Image& TopLevelOf(records::Image& drawing);

/// The drawing whose paper this one is shown on. What was expanded from a layered document lies
/// below it in the job, but not on its page: that has it already.
[[nodiscard]] const records::Image& SheetOf(const records::Image& drawing);
[[nodiscard]] records::Image& SheetOf(records::Image& drawing);

/// The job that holds a drawing, or the layered document whose page it is; else null.
[[nodiscard]] Job* JobOf(const records::Image& drawing);

/// Sets `PenSetFound`: the pen set exists where the drawing says, or in the pen folder.
void CheckPenSetFile(records::Image& drawing, const WorkingValues& values);

} // namespace shopfloor::jobs
