#include "rzm/library/mini_documents.h"

#include "rzm/container/rzm_document.h"
#include "rzm/pictures/library_error.h"

namespace rzm {

bool MinimizeRZM(const std::string& file, const std::string& password)
{
    CRZM document(file.c_str(), password.c_str(), 1);
    if (!document.m_bOpen)
        return Fail(LibraryError::NotOpen);
    if (document.m_bNewFile)
        return false; // a file that was not there stays away: nothing is kept by the close
    platform::FileTime documentModified;
    document.GetModifiedFileTime(documentModified);

    bool ok = true;
    bool removed = false;
    for (std::uint32_t page = 0; page < document.GetNumPages(); ++page) {
        platform::FileTime modified;
        platform::FileTime headerModified;
        if (document.GetDrawingModifiedFileTime(page, modified) != 1 ||
            document.GetDrawingHeaderModifiedFileTime(page, headerModified) != 1)
            continue;
        const tagRZMDrawing* record = document.DrawingData(page);
        if (!record)
            continue;
        const std::uint16_t fileType = record->FileType;
        const std::uint8_t empty = 0;
        const bool stored = document.SetDrawing(page, nullptr, &empty, 0, 1, 0) != 0;
        if (tagRZMDrawing* after = document.DrawingData(page); stored && after) {
            after->FileType = fileType;
            after->Changed = true;
        }
        ok = stored && document.SetDirMiniRZM(1) &&
             document.SetDrawingModifiedFileTime(page, modified) &&
             document.SetDrawingHeaderModifiedFileTime(page, headerModified) && ok;
        removed = removed || stored;
    }
    ok = document.SetModifiedFileTime(documentModified) && ok;
    return document.Close() && removed && ok;
}

} // namespace rzm
