// Filling a layered document's directory, drawing and page fields before it is sent, and reading
// its directory back. Page 0 is the drawing's page. The container's setters answer 0 when they
// do not store a value; the steps here turn that into NETPUB_E_RZM_ERROR where a document would
// otherwise be sent without what the user chose.
#pragma once

#include "netpublish/info_objects.h"
#include "netpublish/navigation_records.h"
#include "platform/hresult.h"
#include "rzm/container/rzm_document.h"
#include "rzm/pictures/plot_prefs.h"

namespace netpublish {

using platform::HRESULT;

/// The paper of a drawing, for the library's defaults.
struct PaperRecord {
    /// The sizes are millimetres.
    bool metric = false;
    double width = 0;
    double height = 0;
};

/// Sets the library's default paper width and height, in inches.
void SetPaperDefaults(const PaperRecord& paper);

/// Stores the plot preferences as the document's user block "RZMPlotPrefs". S_OK, or
/// NETPUB_E_RZM_ERROR when the document does not take it.
[[nodiscard]] HRESULT WritePlotPrefsBlock(CRZM& document, const rzm::CRZMPlotPrefs& prefs);

/// Writes every present field of the record into the document, in a fixed order. A GUID text
/// that does not convert is skipped. A field that the document refuses does not stop the others;
/// the result is then NETPUB_E_RZM_ERROR, so that the document is not sent without it.
[[nodiscard]] HRESULT CopyIntoRZM(CRZM& document, const RzmDirectoryRecord& record);

/// Reads the document's directory into the record. Empty texts leave their fields as they were;
/// numbers are always stored as 32-bit integers; the page GUIDs as GUID texts.
void CopyFromRZM(CRZM& document, RzmDirectoryRecord& record);

/// The library's defaults for the next drawing from the page's description: picture heights, pen
/// set, alignment and, for alignment 0, the offsets. Failures of the description are raised.
void SetRZMDefaults(IKzwRZMInfo& info);

/// The page's drawing name, parent file time (now, when the document refuses the given one),
/// border removal, paper units and creating application. Failures are raised.
void WriteToCRZM(CRZM& document, IKzwRZMInfo& info);

/// A republish: the identities of the published document's drawing, pictures, page, pen set and
/// the document itself, in that order. A GUID that does not convert or that the document refuses
/// raises NETPUB_E_RZM_ERROR; an RzmGuid that is no text DISP_E_BADVARTYPE.
void WriteToCRZMRepub(CRZM& document, IKzwRZMInfo& info);

/// Opens a layered document that must exist, for changes. NETPUB_E_RZM_ERROR when it does not
/// open or is not there: the container library would make a new empty one, which is removed again.
[[nodiscard]] HRESULT OpenExistingRzm(const std::string& path, std::unique_ptr<CRZM>& document);

} // namespace netpublish
