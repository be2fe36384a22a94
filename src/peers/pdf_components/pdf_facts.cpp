#include "peers/pdf_components/pdf_facts.h"

#include "platform/error.h"

#include <fmt/format.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

namespace pdfcomponents {
namespace {

constexpr double PointsPerInch = 72;

std::optional<std::string> InfoText(QPDFObjectHandle info, const char* key)
{
    if (!info.isDictionary())
        return std::nullopt;
    QPDFObjectHandle value = info.getKey(key);
    if (!value.isString())
        return std::nullopt;
    return value.getUTF8Value();
}

std::int32_t Integer(QPDFObjectHandle dict, const char* key)
{
    QPDFObjectHandle value = dict.getKey(key);
    return value.isInteger() ? value.getIntValueAsInt() : 0;
}

void MeasurePictures(QPDFPageObjectHelper page, PdfFacts& facts)
{
    std::int32_t widest = 0;
    std::int32_t rows = 0;
    for (auto& [name, image] : page.getImages()) {
        QPDFObjectHandle dict = image.getDict();
        const std::int32_t width = Integer(dict, "/Width");
        const std::int32_t height = Integer(dict, "/Height");
        if (width > widest) {
            widest = width;
            rows = 0;
        }
        if (width == widest)
            rows += height;
    }
    facts.pixelWidth = widest;
    facts.pixelHeight = rows;
}

} // namespace

PdfFacts ReadPdfFacts(const std::string& path)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(path.c_str());
        PdfFacts facts;
        const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
        facts.pageCount = static_cast<std::int32_t>(pages.size());
        QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
        facts.author = InfoText(info, "/Author");
        facts.subject = InfoText(info, "/Subject");
        if (!facts.subject)
            facts.subject = InfoText(info, "/Title");
        if (!pages.empty()) {
            QPDFPageObjectHelper first = pages.front();
            const QPDFObjectHandle::Rectangle box = first.getMediaBox(true).getArrayAsRectangle();
            facts.pageWidth = (box.urx - box.llx) / PointsPerInch;
            facts.pageHeight = (box.ury - box.lly) / PointsPerInch;
            MeasurePictures(first, facts);
        }
        return facts;
    } catch (const std::exception& error) {
        throw platform::Error(
            fmt::format("The file \"{}\" cannot be read as a PDF: {}", path, error.what()));
    }
}

} // namespace pdfcomponents
