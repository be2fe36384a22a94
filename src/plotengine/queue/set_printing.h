// Posts sets, drawings and accounting records to the print engine.
//
//     const SetId set = queue.StartSet(settings);
//     if (set == NoSet || !queue.AddImage(drawing, set) || !queue.EndSet(set))
//         ...cancel the set and report the failure
//
// Posting succeeds with no engine running too: look for the print host's window tag first.
#pragma once

#include "platform/export.h"
#include "plotengine/queue/command_queue.h"

namespace records {
class Image;
struct ODBC_COLLECT;
struct ODBC_SCAN;
struct ODBC_START;
struct ODBC_STOP;
struct PRINTING_SET;
struct STF_UPDATE;
} // namespace records

namespace plotengine {

using SetId = std::uint32_t;
inline constexpr SetId NoSet = 0;

/// How long a producer waits for room in a full queue.
struct PostingPatience {
    std::chrono::milliseconds command = std::chrono::seconds(100);
    std::chrono::milliseconds drawing = std::chrono::seconds(6);
};

/// The payload of an `AddImage` command: the drawing packed as every engine reads it and, behind
/// it, the customer's document that the drawing is a page of (`SourceDocument`), for the books.
/// A document longer than a path can be throws.
[[nodiscard]] std::vector<std::uint8_t> PackQueuedImage(const records::Image& drawing);
/// The document is taken only when it was written with these very drawing bytes: a producer that
/// writes the drawing alone leaves the slot's older bytes behind it.
[[nodiscard]] records::Image UnpackQueuedImage(std::span<const std::uint8_t> payload);

/// False means that the queue stayed full and nothing was posted. A path that does not fit its
/// record throws. Any thread may post.
class SHOPFLOOR_API CSetPrinting {
public:
    /// The engine numbers its own records from here, where other producers never get.
    static constexpr SetId EngineIds = 2'000'000'000;

    explicit CSetPrinting(PostingPatience patience = {}, SetId lastId = NoSet)
        : patience_(patience), lastId_(lastId)
    {}

    /// `NoSet` when it could not be posted.
    [[nodiscard]] SetId StartSet(const records::PRINTING_SET& set);
    /// The drawing with its members, all or nothing.
    [[nodiscard]] bool AddImage(const records::Image& drawing, SetId set);
    [[nodiscard]] bool EndSet(SetId set);
    bool CancelSet(SetId set);
    bool DestroyPrintingSet(SetId set);

    bool STFUpdate(const records::STF_UPDATE& settings);
    bool ODBCScanAdd(const records::ODBC_SCAN& scan);
    bool ODBCStartPrint(const records::ODBC_START& start);
    bool ODBCCollectPrint(const records::ODBC_COLLECT& sheet);
    bool ODBCStopPrint(const records::ODBC_STOP& set);

    bool AddCommand(records::PRINTING_COMMANDS code, platform::ByteView payload, SetId id);
    /// One record of a drawing or of a member, for a caller that holds the queue's mutex to keep
    /// several together. It does not wait for room.
    [[nodiscard]] bool AddCommandImage(records::PRINTING_COMMANDS code, platform::ByteView payload,
                                       SetId set);

    [[nodiscard]] CommandQueue& Queue() { return queue_; }

private:
    [[nodiscard]] SetId NextId();

    CommandQueue queue_;
    PostingPatience patience_;
    SetId lastId_; ///< Guarded by the queue's mutex.
};

} // namespace plotengine
