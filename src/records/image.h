// One drawing, as every component sees it: the stored fields (stored_image.h), what is known
// while its file is open, and the drawings that it owns.
#pragma once

#include "records/attachment.h"
#include "records/container_drawing_info.h"
#include "records/stored_image.h"

#include <array>
#include <optional>
#include <string_view>

namespace records {

class Image;
struct Group4Runs;
struct JobHeader;
struct PenSetRecord;
struct PrinterOptions;

/// The `FileName` of a drawing whose data is its `Buffer`. Letter case matters.
inline constexpr std::string_view MemoryFileName = "MEMORY";

/// The job or control that shows a drawing. It outlives its drawings.
class ImageOwner {
public:
    /// Something that the owner shows of `drawing` has changed.
    virtual void DrawingChanged(Image& drawing) = 0;

protected:
    ~ImageOwner() = default;
};

/// The drawing's file as it was when its format was detected. Times are seconds since 1970.
struct FileStatus {
    std::int64_t Created = 0;
    std::int64_t Modified = 0;
    std::int64_t Accessed = 0;
    std::uint64_t Size = 0;
    bool ReadOnly = false;
    std::string FullPath;
};

/// What is known of a drawing while it is open. `Image::Close` lets go of all of it.
struct OpenImageState {
    /// Keeps the bytes of `Data` alive; the layer that opens drawings chooses the type.
    Attachment MappedView;
    /// The drawing's data, behind any plot-control header.
    std::span<const std::uint8_t> Data;
    /// The record of the drawing's format: vector-code head, TIFF information, `LABEL_INFO`...
    Attachment DecoderState;
    std::shared_ptr<Group4Runs> RasterContext;
    /// The pen set that `PenSetFileName` names; null when none is loaded.
    std::shared_ptr<const PenSetRecord> Pens;
    /// A renderer's note of what it last drew. Empty: render again.
    std::optional<std::array<std::int32_t, 36>> RenderState;
};

/// The plain values of a drawing that never leave the process.
struct ImageWorkingState {
    ImageOwner* Owner = nullptr;
    Attachment Viewer; ///< The display state of whoever shows the drawing.

    /// The data of a drawing named `MemoryFileName`.
    std::shared_ptr<const std::vector<std::uint8_t>> Buffer;
    std::size_t DataSize = 0; ///< The file's length, known from when it was last open.
    records::FileStatus FileStatus;
    bool Preprocessed = false; ///< A pre-processor has had its turn.
    /// The name that a job lists the drawing by: its file's name when it came into the job, or
    /// when it was renamed there. A conversion that switches the drawing to its output keeps it,
    /// so that the operator still finds the drawing under the name it came with.
    std::string RowName;
    /// The customer's file that a conversion made this drawing's file from, where that file does
    /// not name it itself: a page of a PDF or PostScript document. Empty otherwise.
    std::string SourceDocument;

    // The head of the pen set, which a plot-control file or a print run may override.
    bool ScalePens = false;
    int MaxPenWidth = 0;
    int MinPenWidth = 0;
    int PenCount = 0;
    std::uint16_t PenSetFlags = 0; ///< `PenMapping` bits.
    bool PenSetFound = false;

    // As a member of another drawing.
    int MemberKind = 0;  ///< 1 for a stamp; the overlay layer is this plus 1.
    int OverlayType = 0; ///< 1 and 2 choose the colours of an overlay.
    std::string MemberName;
    bool AlignmentSet = false; ///< A label's own position must not replace `Alignment`.

    // Layered documents.
    std::optional<ContainerDrawingInfo> ContainerInfo;
    std::string RZMFileName;
    int PageOption = 0;

    // While it is printed.
    bool Busy = false;
    bool KeepFile = false;
    bool FoldGiven = false;
    bool LastCopySheet = false;
    int DeviceJobNumber = 0;
    int SheetNumber = 0;
    int PrintCounter = 0;
    int PrintedWidth = 0; ///< Dots.
    int PrintedLength = 0;
    std::shared_ptr<const PrinterOptions> SetOptions;
    std::shared_ptr<const JobHeader> SavedJobHeader;
};

/// A drawing owns its members (stamps, overlays, attached files) and, when it is a layered
/// document, its expanded page. A new drawing is all zero. It belongs to one thread at a time.
///
/// A copy has copies of the members and the page, and stands outside any tree. It shares the open
/// state with the original until either is closed. Assignment leaves the target in its place.
class Image : public StoredImage, public OpenImageState, public ImageWorkingState {
public:
    using MemberList = std::vector<std::unique_ptr<Image>>;

    Image();
    explicit Image(StoredImage stored);
    Image(const Image& other);
    Image(Image&& other) noexcept;
    Image& operator=(const Image& other);
    Image& operator=(Image&& other) noexcept;
    ~Image();

    /// The stored fields alone: `Encode(drawing.Stored())`, `drawing.Stored() = edited`.
    [[nodiscard]] StoredImage& Stored() { return *this; }
    [[nodiscard]] const StoredImage& Stored() const { return *this; }
    /// A copy with neither members nor page.
    [[nodiscard]] Image CopyAlone() const;

    [[nodiscard]] bool IsInMemory() const { return FileName == MemoryFileName; }
    /// Makes `data` the drawing's data, in place of a file.
    void SetBuffer(std::vector<std::uint8_t> data);
    /// Lets go of this drawing's `OpenImageState`. Members and page stay as they are.
    void Close();

    /// The drawing that this one is a member of, or null.
    [[nodiscard]] Image* Parent() const { return parent_; }
    [[nodiscard]] const MemberList& Members() const { return members_; }
    Image& AddMember(std::unique_ptr<Image> member);
    /// Inserts before the member at `index`, or at the end.
    Image& InsertMember(std::size_t index, std::unique_ptr<Image> member);
    /// Takes `member` out and hands it over; null when it is no member of this drawing.
    std::unique_ptr<Image> RemoveMember(const Image& member);
    MemberList TakeMembers();
    /// The member walk: the first member, else the next member of the parent, else null.
    [[nodiscard]] Image* NextImage() const;

    /// The page that this layered document expands to, or null.
    [[nodiscard]] Image* ContainerPage() const { return page_.get(); }
    /// The layered document whose page this is, or null.
    [[nodiscard]] Image* Container() const { return container_; }
    /// From a layered document to its page, and from the page back.
    [[nodiscard]] Image* PageLink() const { return page_ ? page_.get() : container_; }
    /// Sets or (with null) removes the page, and returns the former one.
    std::unique_ptr<Image> SetContainerPage(std::unique_ptr<Image> page);

private:
    void AdoptDependants();

    Image* parent_ = nullptr;
    Image* container_ = nullptr;
    MemberList members_;
    std::unique_ptr<Image> page_;
};

} // namespace records
