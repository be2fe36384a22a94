#include "shopfloor/input/layered_documents.h"

#include "rzm/container/rzm_document.h"
#include "rzm/library/drawing_record.h"
#include "rzm/library/page_image.h"

#include <cmath>

namespace shopfloor {

using records::FileFormat;
using records::Image;

void StartLayeredDocument(Image& document)
{
    CRZM container(document.FileName.c_str(), "", 0);
    if (!container.m_bOpen || container.GetDirMiniRZM() != 0) {
        document.FileFormat = FileFormat::None;
        return;
    }
    if (document.AlignmentSet)
        return;
    const tagRZMDrawing* page = container.DrawingData(0);
    if (!page)
        return;

    // The record also says what the page itself is; the document stays a document.
    const FileFormat format = document.FileFormat;
    const records::Units units = document.Units;
    const int overlayType = document.OverlayType;
    const std::string memberName = document.MemberName;
    tagRZMDrawing settings = *page;
    settings.Rotation = std::round(settings.Rotation);
    rzm::RZMDrawingToPImage(settings, document);
    document.FileFormat = format;
    document.Units = units;
    document.OverlayType = overlayType;
    document.MemberName = memberName;
    document.PenSetFileName = page->PenSetName;
    document.AlignmentSet = true;
}

std::unique_ptr<Image> LoadLayeredDocumentPage(const Image& document)
{
    return rzm::RZMToPImage(document.FileName, "", 0);
}

} // namespace shopfloor
