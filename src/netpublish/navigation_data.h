// What the navigation's choice puts into the directory record of the document to publish, and
// the republished document's pen set as a file that the library can read.
#pragma once

#include "netpublish/info_objects.h"
#include "netpublish/navigation_records.h"

namespace netpublish {

/// The choice, and for a republish the chosen document's properties, into the record. Failures
/// are raised; the fields written before a failure stay.
void GetRZMInfoFromNavData(const PublishContext& context, RzmDirectoryRecord& record);

/// Writes the pen set of the document's active page into a new file of the station's temporary
/// folder, named by the last component of the service's pen set name ("temp.pen" when it has
/// none), and records its name and path. NETPUB_S_PENSAFEARRAY or NETPUB_S_ZEROSIZEPEN raised for
/// a pen set that is not an array or empty.
void CreateTempPenSet(RzmDirectoryRecord& record, qlnsclient::IQLNSDocument2& document);

/// The service's identities of a published document (container, discipline, document, drawing,
/// pictures, page and pen set) into a page description; NETPUB_E_BADPTR raised for none.
void CopyQLNSInfoToRZMData(IKzwRZMInfo& info, qlnsclient::IQLNSDocument* document);

} // namespace netpublish
