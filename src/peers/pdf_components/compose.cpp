#include "peers/pdf_components/compose.h"

#include "peers/pdf_components/page_images.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/posix.h"

#include <fmt/format.h>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <cstring>
#include <deque>
#include <future>

namespace pdfcomponents {
namespace {

constexpr double PointsPerInch = 72;
/// Page files read at once.
constexpr std::size_t ReadAhead = 3;

/// The writer's bytes into a file of ours, in pieces large enough that the many small objects
/// between the pictures cost no call each.
class FilePipeline final : public Pipeline {
public:
    explicit FilePipeline(platform::File& file) : Pipeline("pdf file", nullptr), file_(file)
    {
        pending_.reserve(Piece);
    }
    void write(unsigned char const* data, size_t length) override
    {
        if (pending_.size() + length > Piece || length >= LargeWrite)
            finish();
        if (length >= LargeWrite)
            file_.Write(platform::ByteView(data, length));
        else
            pending_.insert(pending_.end(), data, data + length);
    }
    void finish() override
    {
        if (pending_.empty())
            return;
        file_.Write(platform::ByteView(pending_.data(), pending_.size()));
        pending_.clear();
    }

private:
    static constexpr std::size_t Piece = 1 << 20;
    /// A picture's bytes go out as they come.
    static constexpr std::size_t LargeWrite = 1 << 16;
    platform::File& file_;
    std::vector<std::uint8_t> pending_;
};

QPDFObjectHandle Name(const char* name)
{
    return QPDFObjectHandle::newName(name);
}

QPDFObjectHandle ImageStream(QPDF& pdf, const PageImage& page, const Band& band)
{
    QPDFObjectHandle image = pdf.newStream();
    QPDFObjectHandle dict = image.getDict();
    dict.replaceKey("/Type", Name("/XObject"));
    dict.replaceKey("/Subtype", Name("/Image"));
    dict.replaceKey("/Width", QPDFObjectHandle::newInteger(page.width));
    dict.replaceKey("/Height", QPDFObjectHandle::newInteger(band.rows));
    dict.replaceKey("/ColorSpace", Name(page.colours == 3 ? "/DeviceRGB" : "/DeviceGray"));
    dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(page.bitsPerComponent));
    if (page.inverted)
        dict.replaceKey("/Decode", QPDFObjectHandle::parse("[1 0]"));
    if (page.coding == Coding::Fax) {
        QPDFObjectHandle parameters = QPDFObjectHandle::newDictionary();
        parameters.replaceKey("/K", QPDFObjectHandle::newInteger(page.faxK));
        parameters.replaceKey("/Columns", QPDFObjectHandle::newInteger(page.width));
        parameters.replaceKey("/Rows", QPDFObjectHandle::newInteger(band.rows));
        // A strip ends where its rows do, with or without the end-of-block code.
        parameters.replaceKey("/EndOfBlock", QPDFObjectHandle::newBool(false));
        if (page.byteAligned)
            parameters.replaceKey("/EncodedByteAlign", QPDFObjectHandle::newBool(true));
        image.replaceStreamData(band.bytes, Name("/CCITTFaxDecode"), parameters);
    } else {
        image.replaceStreamData(band.bytes, Name("/FlateDecode"), QPDFObjectHandle::newNull());
    }
    return image;
}

/// A page that shows the bands of the image from the top down, each over its own rows.
QPDFObjectHandle MakePage(QPDF& pdf, const PageImage& page)
{
    const double width = page.width * PointsPerInch / page.xDensity;
    const double height = page.height * PointsPerInch / page.yDensity;
    const double rowHeight = PointsPerInch / page.yDensity;
    QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
    std::string content;
    std::uint32_t top = 0;
    for (std::size_t index = 0; index < page.bands.size(); ++index) {
        const Band& band = page.bands[index];
        const std::string name = fmt::format("/Im{}", index);
        xobjects.replaceKey(name, ImageStream(pdf, page, band));
        const double bottom = height - (top + band.rows) * rowHeight;
        content += fmt::format("q {:.4f} 0 0 {:.4f} 0 {:.4f} cm {} Do Q\n", width,
                               band.rows * rowHeight, bottom, name);
        top += band.rows;
    }
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/XObject", xobjects);
    QPDFObjectHandle result = QPDFObjectHandle::newDictionary();
    result.replaceKey("/Type", Name("/Page"));
    result.replaceKey("/MediaBox",
                      QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(0, 0, width, height)));
    result.replaceKey("/Resources", resources);
    result.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
    if (page.rotation != 0)
        result.replaceKey("/Rotate", QPDFObjectHandle::newInteger(page.rotation));
    return pdf.makeIndirectObject(result);
}

} // namespace

ComposeEnd ComposePdf(const std::vector<std::string>& pageFiles, const std::string& pdfPath,
                      bool replace, const ComposeProgress& progress)
{
    if (pageFiles.empty())
        throw platform::Error("A PDF file needs at least one page image.");
    if (!replace && platform::GetFileInfo(pdfPath).value_or(platform::FileInfo{}).size > 0)
        throw platform::Error(fmt::format("The PDF file \"{}\" exists already.", pdfPath));
    const int total = static_cast<int>(pageFiles.size());
    QPDF pdf;
    pdf.emptyPDF();
    QPDFPageDocumentHelper pages(pdf);
    // The files are read a few ahead on threads of their own; the pages join the document, and
    // progress is told, here in their order.
    std::deque<std::future<std::vector<PageImage>>> reading;
    std::size_t next = 0;
    const auto readAhead = [&] {
        while (next < pageFiles.size() && reading.size() < ReadAhead)
            reading.push_back(std::async(std::launch::async, ReadPageImages, pageFiles[next++]));
    };
    // What is still being read is waited for on every way out.
    struct WaitForReaders {
        std::deque<std::future<std::vector<PageImage>>>& reading;
        ~WaitForReaders()
        {
            for (auto& file : reading)
                file.wait();
        }
    } const waitForReaders{reading};
    for (int done = 0; done < total; ++done) {
        readAhead();
        std::future<std::vector<PageImage>> file = std::move(reading.front());
        reading.pop_front();
        const std::vector<PageImage> images = file.get();
        for (const PageImage& page : images)
            pages.addPage(MakePage(pdf, page), false);
        if (progress && !progress(done + 1, total))
            return ComposeEnd::Cancelled;
    }

    const std::string partial = fmt::format("{}.{}.part", pdfPath, platform::posix::RandomName());
    try {
        platform::File file(partial, platform::OpenMode::CreateNew);
        FilePipeline out(file);
        QPDFWriter writer(pdf);
        writer.setOutputPipeline(&out);
        // The image bytes go out as they came: fax codes stay fax codes.
        writer.setDecodeLevel(qpdf_dl_none);
        writer.write();
        out.finish();
        file.Close();
        // The file appears whole under its name. It is a passing file that its caller sends and
        // removes, so it is not forced to the disk first.
        if (const int error = platform::posix::Rename(partial, pdfPath, replace); error != 0)
            throw platform::Error(fmt::format("The PDF file \"{}\" cannot be written: {}", pdfPath,
                                              std::strerror(error)));
    } catch (const std::exception& error) {
        (void)platform::RemoveFile(partial);
        if (dynamic_cast<const platform::Error*>(&error))
            throw;
        throw platform::Error(
            fmt::format("The PDF file \"{}\" cannot be written: {}", pdfPath, error.what()));
    }
    return ComposeEnd::Done;
}

} // namespace pdfcomponents
