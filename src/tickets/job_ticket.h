// A job ticket in memory: attributes of the whole job, and a grid of entries (one row for each
// document) by outputs (one column for each set that is printed).
//
//     CJobTicket ticket;
//     if (ticket.ReadFile(path) == ReadResult::Complete)
//         copies = ticket.GetOutputAttribute(entry, output, TicketAttribute::Copies).Int();
#pragma once

#include "tickets/attributes.h"

#include <map>
#include <vector>

namespace tickets {

enum class ReadResult {
    NotOpened = 0,
    Complete = 1,
    CutShort = 2,   ///< The file ended before "endticket"; its last keyword is lost.
    SinglePlot = 3, ///< The file holds no ticket.
};

/// What a getter hands out.
struct Reading : AttributeValue {
    enum class Source { Invalid, Set, Default };

    Source source = Source::Invalid; ///< `Invalid`, with an empty text, for a bad id or position.

    [[nodiscard]] bool IsSet() const { return source == Source::Set; }
    [[nodiscard]] bool IsDefault() const { return source == Source::Default; }
};

enum class Direction { Front = 1, Back = 2 };

/// A value that equals its default is not stored, and follows the default from then on. Lengths
/// are kept in millimetres and exchanged in the ticket's `Units`. Whatever returns bool gives
/// false, and changes nothing, for an id of another range or a position that does not exist.
class SHOPFLOOR_API CJobTicket {
public:
    using Id = TicketAttribute;
    using Value = AttributeValue;

    /// In place of an index, where a function says so.
    static constexpr int All = -1;

    ReadResult ReadFile(const std::string& path);

    // The whole job.
    bool SetTicketValue(Id id, const Value& value);
    [[nodiscard]] Reading GetTicketValue(Id id) const;
    bool SetTicketDefault(Id id, const Value& value);
    [[nodiscard]] Reading GetTicketDefault(Id id) const;
    bool ResetTicketValue(Id id);
    /// Like the other Promote functions, makes the effective value the default.
    bool PromoteTicketValue(Id id);
    [[nodiscard]] bool IsMatrix() const { return matrix_; }

    // An output as a whole, and a single cell.
    bool SetOutputValue(int output, Id id, const Value& value);
    [[nodiscard]] Reading GetOutputValue(int output, Id id) const;
    bool SetOutputDefault(Id id, const Value& value);
    [[nodiscard]] Reading GetOutputDefault(Id id) const;
    bool SetCellValue(int entry, int output, Id id, const Value& value);
    [[nodiscard]] Reading GetCellValue(int entry, int output, Id id) const;
    bool ResetCellValue(int entry, int output, Id id);

    // Whichever of the two holds the attribute: in matrix mode most are shared by the column.
    bool SetOutputAttribute(int entry, int output, Id id, const Value& value);
    /// Here and for blocks, an empty text and the number -1 are not given.
    bool SetOutputAttributeIfGiven(int entry, int output, Id id, const std::string& text);
    bool SetOutputAttributeIntIfGiven(int entry, int output, Id id, int number);
    [[nodiscard]] Reading GetOutputAttribute(int entry, int output, Id id) const;
    bool SetOutputAttributeDefault(Id id, const Value& value)
    {
        return SetOutputDefault(id, value);
    }
    [[nodiscard]] Reading GetOutputAttributeDefault(Id id) const { return GetOutputDefault(id); }
    bool PromoteCellValue(int entry, int output, Id id);
    bool CopyOutputAttributeFrom(int entry, int output, Id id, const CJobTicket& other,
                                 int otherEntry, int otherOutput);

    // The blocks of an entry.
    bool SetBlockValue(int entry, int block, Id id, const Value& value);
    bool SetBlockValueIfGiven(int entry, int block, Id id, const std::string& text);
    bool SetBlockValueIntIfGiven(int entry, int block, Id id, int number);
    [[nodiscard]] Reading GetBlockValue(int entry, int block, Id id) const;
    bool SetBlockDefault(Id id, const Value& value);
    [[nodiscard]] Reading GetBlockDefault(Id id) const;
    bool ResetBlockValue(int entry, int block, Id id);
    bool PromoteBlockValue(int entry, int block, Id id);
    bool CopyBlockValueFrom(int entry, int block, Id id, const CJobTicket& other, int otherEntry,
                            int otherBlock);

    // The grid. The Add functions give the new index.

    /// With one block. The first entry brings the first output with it.
    int AddEntry();
    int AddOutput();
    /// -1 when there is no such entry.
    int AddBlock(int entry);
    /// These three take `All` as their first argument.
    bool RemoveEntry(int entry);
    bool RemoveOutput(int output);
    bool RemoveBlock(int entry, int block);
    /// By up to `places`. They give the places moved, negative towards the back.
    int MoveEntry(int entry, Direction direction, int places);
    int MoveOutput(int output, Direction direction, int places);
    [[nodiscard]] int CountEntries() const { return static_cast<int>(entries_.size()); }
    [[nodiscard]] int CountOutputs() const { return static_cast<int>(outputs_.size()); }
    [[nodiscard]] int CountBlocks(int entry) const;
    /// The defaults and the matrix mode stay.
    void Clear();

    /// Whether an output or block attribute has this effective value anywhere in the range; each
    /// index may be `All`. Beware: a ticket without entries says true, unless it is a matrix.
    [[nodiscard]] bool FindValue(int entry, int output, int block, Id id, const Value& value) const;

private:
    /// Holds only what differs from the defaults.
    using Attributes = std::map<Id, std::string>;

    struct TicketEntry {
        std::vector<Attributes> cells; ///< One for each output.
        std::vector<Attributes> blocks;
    };

    const Attributes* Output(int output) const;
    const Attributes* Cell(int entry, int output) const;
    const Attributes* Block(int entry, int block) const;
    bool IsSharedByOutput(Id id) const;
    bool UsesInches() const;

    const std::string& DefaultText(Id id) const;
    const std::string& EffectiveText(const Attributes& record, Id id) const;
    bool Set(const Attributes* record, AttributeRange range, Id id, const Value& value);
    Reading Get(const Attributes* record, AttributeRange range, Id id) const;
    bool Reset(const Attributes* record, AttributeRange range, Id id);
    bool SetDefault(AttributeRange range, Id id, const Value& value);
    Reading GetDefault(AttributeRange range, Id id) const;
    void NoteTicketText(Attributes& record, Id id, const Value& value);

    Attributes values_;
    Attributes defaults_; ///< Of all three ranges.
    std::vector<Attributes> outputs_;
    std::vector<TicketEntry> entries_;
    bool matrix_ = false;
};

} // namespace tickets
