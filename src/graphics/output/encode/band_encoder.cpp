#include "graphics/output/encode/band_encoder.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "graphics/output/encode/fax_coders.h"
#include "graphics/output/encode/packbits.h"

namespace graphics {
namespace {

constexpr std::size_t WriteSize = 64 * 1024;
constexpr std::uint8_t WhiteByte = 0xFF;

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
                                          EndPadding padding)
{
    switch (compression) {
    case Compression::Cals:
    case Compression::Group4: return std::make_unique<FaxEncoder<Group4Coder>>(width, out, padding);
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
