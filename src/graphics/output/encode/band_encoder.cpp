#include "graphics/output/encode/band_encoder.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <future>
#include <stdexcept>
#include <vector>

#include "graphics/output/encode/coding_pool.h"
#include "graphics/output/encode/fax_coders.h"
#include "graphics/output/encode/packbits.h"

namespace graphics {
namespace {

constexpr std::size_t WriteSize = 64 * 1024;
constexpr std::uint8_t WhiteByte = 0xFF;
/// Narrower images are coded faster than their bands are handed to another thread.
constexpr int LeastParallelWidth = 2048;
/// Bands being coded, or coded and waiting to be joined, for each thread of the pool.
constexpr std::size_t PiecesPerThread = 2;
/// The most bytes that the bands handed to the pool hold until they are joined: their rows until
/// they are coded, then their codes. A dense page codes more slowly into larger codes, and would
/// otherwise hold as many bands as a sparse one, each larger; within this, a page of any density
/// is coded in the same memory, and a sheet of 44 inches still keeps several threads busy.
constexpr std::size_t MostHeldBytes = std::size_t{2} << 20;

template <typename Coder>
class FaxEncoder final : public BandSink {
public:
    FaxEncoder(int width, ByteSink& out, EndPadding padding)
        : coder_(width), out_(out), padding_(padding)
    {}

    void Write(const records::BitmapHead& band) override
    {
        for (int y = 0; y < band.height; ++y) {
            if (y > 0 && std::ranges::equal(band.RowSpan(y), band.RowSpan(y - 1)))
                coder_.RepeatRow(bits_);
            else
                coder_.CodeRow(band.RowSpan(y), bits_);
            if (bits_.Bytes().size() >= WriteSize)
                Flush();
        }
    }

    void Finish() override
    {
        bits_.PutEndCode(padding_);
        Flush();
    }

private:
    void Flush()
    {
        out_.Write(bits_.Bytes());
        bits_.DropBytes();
    }

    Coder coder_;
    FaxBits bits_;
    ByteSink& out_;
    EndPadding padding_;
};

/// A band of rows, with the row above it unless it begins the image, and its code once it is
/// coded. Group 4 codes a row against the one above only, so that is all that a band needs.
struct Group4Piece {
    std::vector<std::uint8_t> rows;
    std::size_t rowBytes = 0;
    bool hasRowAbove = false;
    FaxBits bits;
    std::promise<void> coded;

    [[nodiscard]] std::size_t Height() const { return rows.size() / rowBytes; }
    [[nodiscard]] std::span<const std::uint8_t> Row(std::size_t y) const
    {
        return std::span(rows).subspan(y * rowBytes, rowBytes);
    }

    void Code(int width)
    {
        Group4Coder coder(width);
        const std::size_t first = hasRowAbove ? 1 : 0;
        if (hasRowAbove)
            coder.Refer(Row(0));
        for (std::size_t y = first; y < Height(); ++y) {
            if (y > 0 && std::ranges::equal(Row(y), Row(y - 1)))
                coder.RepeatRow(bits);
            else
                coder.CodeRow(Row(y), bits);
        }
    }
};

/// Codes the bands on the threads of the pool and joins their codes in order: bit for bit the
/// code of one coder that takes every row in turn.
class ParallelGroup4Encoder final : public BandSink {
public:
    ParallelGroup4Encoder(int width, ByteSink& out, EndPadding padding, CodingPool& pool)
        : width_(width),
          out_(out),
          padding_(padding),
          pool_(pool),
          mostPieces_(PiecesPerThread * static_cast<std::size_t>(pool.Threads()) + 1)
    {}

    /// Pieces still being coded own what they use.
    ~ParallelGroup4Encoder() override = default;

    void Write(const records::BitmapHead& band) override
    {
        if (band.height == 0)
            return;
        const auto rowBytes = static_cast<std::size_t>(band.rowBytes);
        auto piece = std::make_shared<Group4Piece>();
        piece->rowBytes = rowBytes;
        piece->hasRowAbove = !lastRow_.empty();
        piece->rows.resize(rowBytes * (static_cast<std::size_t>(band.height) + piece->hasRowAbove));
        std::uint8_t* to = piece->rows.data();
        if (piece->hasRowAbove)
            to = std::ranges::copy(lastRow_, to).out;
        std::memcpy(to, band.bits, rowBytes * static_cast<std::size_t>(band.height));
        const auto last = band.RowSpan(band.height - 1);
        lastRow_.assign(last.begin(), last.end());

        pieces_.push_back({piece, piece->coded.get_future(), piece->rows.size()});
        pool_.Run([piece = std::move(piece), width = width_] {
            try {
                piece->Code(width);
                piece->rows = {};
                piece->coded.set_value();
            } catch (...) {
                piece->coded.set_exception(std::current_exception());
            }
        });
        while (pieces_.size() > mostPieces_ ||
               (pieces_.size() > 1 && HeldBytes() > MostHeldBytes) ||
               (!pieces_.empty() && IsCoded(pieces_.front())))
            JoinFirst();
    }

    void Finish() override
    {
        while (!pieces_.empty())
            JoinFirst();
        bits_.PutEndCode(padding_);
        Flush();
    }

private:
    struct Pending {
        std::shared_ptr<Group4Piece> piece;
        std::future<void> coded;
        /// The size of its rows, which the coding thread frees once it has coded them.
        std::size_t rowBytes;
    };

    static bool IsCoded(const Pending& pending)
    {
        return pending.coded.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

    /// What the pieces not yet joined hold: a piece's code may be read once the piece is coded.
    [[nodiscard]] std::size_t HeldBytes() const
    {
        std::size_t held = 0;
        for (const Pending& pending : pieces_)
            held += IsCoded(pending) ? pending.piece->bits.Bytes().size() : pending.rowBytes;
        return held;
    }

    void JoinFirst()
    {
        Pending pending = std::move(pieces_.front());
        pieces_.pop_front();
        pending.coded.get();
        const std::shared_ptr<Group4Piece>& piece = pending.piece;
        bits_.Append(piece->bits);
        if (bits_.Bytes().size() >= WriteSize)
            Flush();
    }

    void Flush()
    {
        out_.Write(bits_.Bytes());
        bits_.DropBytes();
    }

    int width_;
    ByteSink& out_;
    EndPadding padding_;
    CodingPool& pool_;
    std::size_t mostPieces_;
    std::vector<std::uint8_t> lastRow_;
    std::deque<Pending> pieces_;
    FaxBits bits_;
};

// The codings that work on a row's bytes: PackBits, or none.
class ByteEncoder final : public BandSink {
public:
    ByteEncoder(int width, ByteSink& out, bool pack)
        : row_(PackedRowBytes(width)), out_(out), pack_(pack)
    {}

    void Write(const records::BitmapHead& band) override
    {
        for (int y = 0; y < band.height; ++y) {
            const auto source = band.RowSpan(y);
            const auto end =
                std::copy_n(source.begin(), std::min(source.size(), row_.size()), row_.begin());
            std::fill(end, row_.end(), WhiteByte);
            if (pack_)
                PackBitsRow(row_, pending_);
            else
                pending_.insert(pending_.end(), row_.begin(), row_.end());
            if (pending_.size() >= WriteSize)
                Flush();
        }
    }

    void Finish() override { Flush(); }

private:
    void Flush()
    {
        out_.Write(pending_);
        pending_.clear();
    }

    std::vector<std::uint8_t> row_;
    std::vector<std::uint8_t> pending_;
    ByteSink& out_;
    bool pack_;
};

} // namespace

std::unique_ptr<BandSink> MakeBandEncoder(Compression compression, int width, ByteSink& out,
                                          EndPadding padding, Coding coding)
{
    switch (compression) {
    case Compression::Cals:
    case Compression::Group4:
        if (coding == Coding::Parallel && width >= LeastParallelWidth &&
            CodingPool::Shared().Threads() > 1)
            return std::make_unique<ParallelGroup4Encoder>(width, out, padding,
                                                           CodingPool::Shared());
        return std::make_unique<FaxEncoder<Group4Coder>>(width, out, padding);
    case Compression::Huffman:
    case Compression::Group3:
        return std::make_unique<FaxEncoder<HuffmanCoder>>(width, out, padding);
    case Compression::None:
    case Compression::PackBits:
        return std::make_unique<ByteEncoder>(width, out, compression == Compression::PackBits);
    }
    throw std::invalid_argument("unknown raster compression");
}

} // namespace graphics
