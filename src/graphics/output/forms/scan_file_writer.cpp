#include "graphics/output/forms/scan_file_writer.h"

#include "platform/error.h"
#include "uistrings/output.h"

namespace graphics {
namespace {

constexpr int HalfResolution = 200;

} // namespace

void ScanFileWriter::Try(auto action) const
{
    try {
        action();
    } catch (const platform::Error& error) {
        throw platform::Error(msg::CannotWriteScan(path_, error.what()), error.Code());
    }
}

ScanFileWriter::ScanFileWriter(const std::string& path, RasterFileSpec spec, bool scannerHalves)
    : path_(path), divisor_(scannerHalves && spec.resolution == HalfResolution ? 2 : 1)
{
    spec.width /= divisor_;
    spec.imageWidth /= divisor_;
    spec.length /= divisor_;
    Try([&] {
        file_ = OpenFileChannel(path);
        writer_ = std::make_unique<RasterFileWriter>(*file_, std::move(spec));
    });
}

void ScanFileWriter::Write(records::BitmapHead band)
{
    constexpr int WordBytes = 4;
    band.width /= divisor_;
    band.height /= divisor_;
    band.rowBytes = band.rowBytes / divisor_ / WordBytes * WordBytes;
    Try([&] { writer_->Write(band); });
}

void ScanFileWriter::Finish(int length, int imageWidth)
{
    writer_->SetLength(length / divisor_);
    if (imageWidth > 0)
        writer_->SetImageWidth(imageWidth / divisor_);
    Try([&] {
        writer_->Finish();
        file_->Finish();
    });
}

} // namespace graphics
