#include "graphics/drawing/blocks/block_rows.h"
#include "imaging/rasterdecode/row_decoder.h"
#include "platform/bytes.h"
#include "platform/error.h"

namespace graphics {
namespace {

using imaging::RasterRowCoding;
using imaging::RowCoding;

class BilevelRows {
public:
    BilevelRows(const BlockFrame& frame, const Canvas& canvas)
        : frame_(frame), canvas_(canvas), visible_(frame.rows.Within(canvas.Clip()))
    {}

    int Count() const { return row_; }
    bool IsFull() const { return row_ >= frame_.rows.sourceSize; }

    void AddBits(imaging::ByteView bits)
    {
        const auto width = std::min<std::int64_t>(frame_.columns.sourceSize, std::ssize(bits) * 8);
        imaging::BitsToRuns(bits, static_cast<int>(width), runs_);
        AddRow(runs_);
    }

    /// A coded record is the width of its rows, high byte first, and then any number of rows.
    void AddCoded(RowCoding coding, imaging::ByteView record)
    {
        platform::ByteReader reader(record);
        const auto decoder = imaging::RowDecoder::Create(
            {coding, static_cast<int>(reader.ReadBigEndian<std::uint32_t>())});
        if (!decoder)
            throw platform::FormatError("a row has an impossible width");

        decoder->Start(reader.Rest());
        while (!IsFull() && !decoder->AtEnd()) {
            const auto runs = decoder->NextRow();
            if (!runs)
                throw platform::FormatError("a row breaks its coding");
            AddRow(*runs);
        }
    }

private:
    void AddRow(imaging::Runs runs)
    {
        const imaging::Interval rows = frame_.rows.Scaled(row_, row_ + 1);
        ++row_;
        if (rows.end <= visible_.first || rows.first >= visible_.end)
            return;
        for (std::size_t i = 0; i + 1 < runs.size(); i += 2) {
            if (runs[i] < runs[i + 1])
                canvas_.FillRect(frame_.OnPage(frame_.columns.Scaled(runs[i], runs[i + 1]), rows),
                                 Ink{});
        }
    }

    const BlockFrame& frame_;
    const Canvas& canvas_;
    imaging::Interval visible_;
    int row_ = 0;
    std::vector<std::int32_t> runs_;
};

} // namespace

int DrawBilevelRows(const imaging::RasterBlock& block, const BlockFrame& frame,
                    const Canvas& canvas)
{
    BilevelRows rows(frame, canvas);
    for (const imaging::RasterRowRecord& record : block.rows) {
        if (rows.IsFull())
            break;
        switch (record.Coding()) {
        case RasterRowCoding::Bits: rows.AddBits(record.data); break;
        case RasterRowCoding::Group3: rows.AddCoded(RowCoding::Group3, record.data); break;
        case RasterRowCoding::Group32D: rows.AddCoded(RowCoding::Group32D, record.data); break;
        case RasterRowCoding::Group4: rows.AddCoded(RowCoding::Group4, record.data); break;
        default: break; // Not a row: the next record takes its place.
        }
    }
    return rows.Count();
}

} // namespace graphics
