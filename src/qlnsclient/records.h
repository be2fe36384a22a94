// The readers that turn the service's container and document records into object trees, record
// by record as the reply arrives, and the lists of them. A record that fails part-way releases
// everything read of it, and a list that fails releases the records read before.
#pragma once

#include "qlnsclient/document_interfaces.h"
#include "qlnsclient/reply_reader.h"

#include <functional>
#include <string>

namespace qlnsclient {

/// A container filled from its record, change tracking on.
Ptr<IQLNSContainer2> ReadContainerRecord(QlnsReplyReader& stream,
                                         const Ptr<platform::IDispatch>& sessionInfo,
                                         const std::string& parent);
/// A document with its pages, drawings, previews, thumbnails and stamps, change tracking on.
Ptr<IQLNSDocument2> ReadDocumentRecord(QlnsReplyReader& stream,
                                       const Ptr<platform::IDispatch>& sessionInfo,
                                       const std::string& parent);

/// A small-format document filled from its record, change tracking on.
Ptr<IQLNSSfDocument> ReadSfDocumentRecord(QlnsReplyReader& stream,
                                          const Ptr<platform::IDispatch>& sessionInfo,
                                          const std::string& parent);

/// The cache identifier of a document: the complemented CRC-32 of the ID's and the Name's
/// single-byte texts and the ModifiedDate's eight bytes.
std::uint32_t CacheIdOf(std::string_view id, std::string_view name, double modified);

/// Reads the list framing: while the end mark is 0, `beforeRecord` (given the record's number
/// from 0) and then `readRecord`; the closing int32 is left to the caller.
void ReadList(QlnsReplyReader& stream, const std::function<void(std::size_t)>& beforeRecord,
              const std::function<void()>& readRecord);

/// Sorts an array of documents ascending by their PrintSequence.
void SortByPrintSequence(Variant::Array& documents);

} // namespace qlnsclient
