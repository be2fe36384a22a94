// The names a0, a1, a2, b1 and b2 are those of ITU-T T.4, section 4.2.
#include "imaging/rasterdecode/fax_decoder.h"

#include "imaging/rasterdecode/fax_codes.h"

#include <algorithm>

namespace imaging {
namespace {

constexpr int LeadingSentinels = 1;
constexpr int ClosingSentinels = 4;
constexpr int EndOfLineZeros = fax::EndOfLine.length - 1;

/// Finds the code that a window begins with by its first `Bits` bits.
template <int Bits>
class CodeTable {
public:
    /// A length of 0 marks bits that begin no code.
    struct Entry {
        std::uint16_t length : 4;
        std::uint16_t value : 12;
    };

    constexpr void Add(fax::Code code, int value)
    {
        const int freeBits = Bits - code.length;
        for (int i = 0; i < 1 << freeBits; ++i)
            entries_[code.bits << freeBits | i] = {code.length, std::uint16_t(value)};
    }

    Entry Find(std::uint64_t window) const { return entries_[window >> (64 - Bits)]; }

private:
    std::array<Entry, 1 << Bits> entries_{};
};

using RunTable = CodeTable<13>;

constexpr RunTable MakeRunTable(const fax::RunCodes& codes)
{
    RunTable table;
    for (int i = 0; i < std::ssize(codes.terminating); ++i)
        table.Add(codes.terminating[i], i);
    for (int i = 0; i < std::ssize(codes.makeUp); ++i)
        table.Add(codes.makeUp[i], (i + 1) * fax::MakeUpStep);
    return table;
}

/// White, then black.
constexpr RunTable RunTables[] = {MakeRunTable(fax::White), MakeRunTable(fax::Black)};

// The values of the mode table: first the vertical modes, by their index, then these.
constexpr int PassMode = fax::Vertical.size();
constexpr int HorizontalMode = PassMode + 1;

constexpr auto ModeTable = [] {
    CodeTable<7> table;
    for (int i = 0; i < std::ssize(fax::Vertical); ++i)
        table.Add(fax::Vertical[i], i);
    table.Add(fax::Pass, PassMode);
    table.Add(fax::Horizontal, HorizontalMode);
    return table;
}();

/// The changing elements of the row being decoded.
struct ChangeList {
    std::int32_t* begin;
    std::int32_t* end = begin;

    int Color() const { return int((end - begin) & 1); }

    /// Two changes at one place cancel, which keeps the list ascending and so within its room.
    void Add(std::int32_t x)
    {
        if (end[-1] == x) [[unlikely]]
            --end;
        else
            *end++ = x;
    }
};

/// Advances `x` by a run; false when the code is wrong or the run leaves the row.
[[gnu::always_inline]] inline bool ReadRun(BitReader& bits, int color, int width, int& x)
{
    for (;;) {
        const auto code = RunTables[color].Find(bits.Peek());
        bits.Skip(code.length);
        x += code.value;
        if (code.length == 0 || x > width) [[unlikely]]
            return false;
        if (code.value < fax::MakeUpStep)
            return true;
    }
}

[[gnu::always_inline]] inline bool ReadOneDimensional(BitReader& bits, int width, ChangeList& row)
{
    for (int x = 0; x < width; row.Add(x)) {
        if (!ReadRun(bits, row.Color(), width, x))
            return false;
    }
    return true;
}

/// `b1` starts at the first element of the reference line.
[[gnu::always_inline]] inline bool ReadTwoDimensional(BitReader& bits, int width,
                                                      const std::int32_t* b1, ChangeList& row)
{
    for (int a0 = -1; a0 < width;) {
        std::uint64_t window = bits.Peek();

        // Most changes of a drawing lie right under those of the row above, at one set bit each.
        constexpr std::uint64_t FirstBit = std::uint64_t{1} << 63;
        constexpr int MostCopies = 48; // leaves a whole mode code in the window
        int copies = 0;
        for (; (window & FirstBit) != 0; window <<= 1) {
            a0 = *row.end++ = *b1++;
            if (++copies == MostCopies || a0 == width) {
                window <<= 1;
                break;
            }
        }
        bits.Skip(copies);
        if (a0 == width)
            break;

        const auto mode = ModeTable.Find(window);
        if (mode.length == 0) [[unlikely]]
            return false;
        bits.Skip(mode.length);
        if (mode.value < PassMode) {
            const int a1 = *b1 + mode.value - fax::VerticalReach;
            if (a1 < std::max(a0, 0) || a1 > width) [[unlikely]]
                return false;
            row.Add(a0 = a1);
            // The colour has changed: b1 is now a neighbour, seldom the earlier one.
            b1 += b1[-1] > a0 ? -1 : 1;
        } else if (mode.value == PassMode) {
            a0 = b1[1];
            b1 += 2;
        } else {
            a0 = std::max(a0, 0);
            for (int run = 0; run < 2; ++run) {
                if (!ReadRun(bits, row.Color(), width, a0))
                    return false;
                row.Add(a0);
            }
        }
        while (a0 < width && *b1 <= a0)
            b1 += 2;
    }
    return true;
}

/// Skips zero bits; false when nothing else follows.
bool SkipZeros(BitReader& bits)
{
    for (; !bits.Overrun(); bits.Skip(BitReader::WindowBits)) {
        if (const std::uint64_t window = bits.Peek(); window != 0) {
            bits.Skip(std::countl_zero(window));
            return true;
        }
    }
    return false;
}

/// Skips an end-of-line code with the fill bits before it, if one comes next.
bool SkipEndOfLine(BitReader& bits)
{
    if (std::countl_zero(bits.Peek()) < EndOfLineZeros)
        return false;
    SkipZeros(bits);
    bits.Skip(1);
    return true;
}

} // namespace

FaxDecoder::FaxDecoder(const RowFormat& format) : format_(format)
{
    const int room = LeadingSentinels + format.width + 1 + ClosingSentinels;
    memory_ = std::make_unique_for_overwrite<std::int32_t[]>(2 * std::size_t(room));
    reference_ = memory_.get() + LeadingSentinels;
    coding_ = reference_ + room;
    reference_[-1] = coding_[-1] = -1;
    CloseReference(0);
}

void FaxDecoder::CloseReference(std::size_t count)
{
    referenceCount_ = count;
    std::fill_n(reference_ + count, ClosingSentinels, format_.width);
}

void FaxDecoder::Resume(ByteView data, const Bookmark& bookmark)
{
    bits_ = BitReader(data, format_.order);
    bits_.Seek(bookmark.bitPosition);
    std::ranges::copy(bookmark.previousRow, reference_);
    CloseReference(bookmark.previousRow.size());
}

RowDecoder::Bookmark FaxDecoder::Mark() const
{
    return {bits_.Position(), {reference_, reference_ + referenceCount_}};
}

bool FaxDecoder::ReadRowStart(BitReader& bits) const
{
    switch (format_.coding) {
    case RowCoding::ModifiedHuffman: bits.AlignToByte(); return false;
    case RowCoding::Group3: SkipEndOfLine(bits); return false;
    case RowCoding::Group32D: SkipEndOfLine(bits); return bits.Read(1) == 0;
    default: return true;
    }
}

std::optional<Runs> FaxDecoder::NextRow()
{
    const bool twoDimensional = ReadRowStart(bits_);
    const int width = format_.width;
    BitReader bits = bits_; // a local copy stays in registers
    ChangeList row{coding_};
    const bool sound = twoDimensional ? ReadTwoDimensional(bits, width, reference_, row)
                                      : ReadOneDimensional(bits, width, row);
    if (!sound || bits.Overrun())
        return std::nullopt;
    bits_ = bits;

    if (row.end[-1] == width)
        --row.end;
    std::swap(reference_, coding_);
    CloseReference(std::size_t(row.end - row.begin));
    // The first closing sentinel ends a run that reaches the edge.
    return Runs(reference_, referenceCount_ + referenceCount_ % 2);
}

bool FaxDecoder::AtEnd() const
{
    // A page ends with two end-of-line codes or more, or just with zero bits.
    BitReader bits = bits_;
    if (format_.coding == RowCoding::ModifiedHuffman)
        bits.AlignToByte();
    if (!SkipEndOfLine(bits))
        return false;
    if (format_.coding == RowCoding::Group32D)
        bits.Skip(1);
    return SkipEndOfLine(bits);
}

} // namespace imaging
