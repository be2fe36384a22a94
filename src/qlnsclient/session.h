// One logged-on session with the document service. Each member that talks to the service builds
// its own exchange, so that members called from several threads run side by side; the session
// keeps only its session info, its event sinks and the records of its last failure.
#pragma once

#include "platform/error_info.h"
#include "qlnsclient/errors.h"
#include "qlnsclient/file_transfer.h"
#include "qlnsclient/interfaces.h"
#include "qlnsclient/session_events.h"
#include "qlnsclient/session_info.h"
#include "qlnsclient/value_stream.h"

#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

namespace qlnsclient {

/// DbgPrint and DbgPrintLn: the message and `end` go to the station log at debug level.
HRESULT PrintDebug(const Variant& message, std::string_view end);
/// A local path given to a member; an empty one fails with the system's invalid-name error.
std::string RequiredPath(const Variant& value);

class Session : public platform::Object<IQLNSSession4, IConnectionPointContainer,
                                        platform::ISupportErrorInfo> {
public:
    Session();

    // Members of this class's own: the frame that the members of every file share.

    /// The session info's state; E_UNEXPECTED after Close or before SessionInfo is set.
    Ptr<IQlnsSessionState> State();
    /// Runs a member that talks to the service; failures become the kept records.
    template <class Body>
    HRESULT Member(Body&& body) noexcept
    {
        LastErrorPlace records;
        const HRESULT result = RunMember(&records, [&] {
            body();
            return platform::S_OK;
        });
        if (records)
            KeepRecords(std::move(records));
        return result;
    }
    void KeepRecords(LastErrorPlace records);
    /// The operation name and the session identifier that start every request.
    static void WriteHead(QlnsValueStream& stream, IQlnsSessionState& state, std::string_view op);
    /// One whole call: head, fields, exchange with proxy repeats; the reply is left to read.
    void Call(QlnsValueStream& stream, IQlnsSessionState& state, std::string_view op,
              const std::function<void(QlnsValueStream&)>& fields = {});
    /// Progress for the file mechanics: a sink that answers non-zero stops with 0x80021008.
    ProgressCallback ReportProgress();
    SessionEvents& Events() { return *events_; }

    // IQLNSSession
    HRESULT get_Host(Variant* value) override;
    HRESULT put_Host(const Variant& value) override;
    HRESULT get_Object(Variant* value) override;
    HRESULT put_Object(const Variant& value) override;
    HRESULT get_SessionID(Variant* value) override;
    HRESULT put_SessionID(const Variant& value) override;
    HRESULT get_timeout(Variant* value) override;
    HRESULT put_timeout(const Variant& value) override;
    HRESULT UpdateRzm(const Variant& document, Variant* lastModifiedTime) override;
    HRESULT UpdateStamp(const Variant& stampPreview) override;
    HRESULT get_SessionInfo(Variant* value) override;
    HRESULT put_SessionInfo(const Variant& value) override;
    HRESULT Test() override;
    HRESULT SubmitOrder(const Variant& orderPad) override;
    HRESULT get_UserID(Variant* value) override;
    HRESULT put_UserID(const Variant& value) override;
    HRESULT OpenRequest(const Variant& serverObject, Variant* request) override;
    HRESULT GetContainer(const Variant& containerId, Variant* container) override;
    HRESULT GetFile(const Variant& name, const Variant& localPath) override;
    HRESULT PutFile(const Variant& name) override;
    HRESULT GetDocument(const Variant& documentId, Variant* document) override;
    HRESULT GetDocumentList(const Variant& containerGuid, Variant* documents) override;
    HRESULT GetThumbnail(const Variant& page, Variant* picture, Variant* dibPicture,
                         Variant* olePicture) override;
    HRESULT GetPreview(const Variant& page, Variant* picture, Variant* dibPicture,
                       Variant* olePicture) override;
    HRESULT OpenContainer(const Variant& containerId) override;
    HRESULT GetContainerList(const Variant& containerGuid, Variant* containers) override;
    HRESULT DbgPrint(const Variant& message) override;
    HRESULT DbgPrintLn(const Variant& message) override;
    HRESULT GetDiscipline(const Variant& containerId, Variant* container) override;
    HRESULT SyncPutRzm(const Variant& containerGuid, const Variant& discipline,
                       const Variant& rzmFileName, Variant* txtTime, Variant* rzmGuid) override;
    HRESULT SyncExchangeTransferRzm(const Variant& rzmGuid, const Variant& localPath,
                                    const Variant& transferRzm, Variant* txtTime) override;
    HRESULT SyncPutTransferRzm(const Variant& rzmGuid, const Variant& transferRzm,
                               Variant* txtTime) override;
    HRESULT SyncConfig(const Variant& vaultGuid, const Variant& localPath) override;
    HRESULT SyncGetRzm(const Variant& rzmGuid, const Variant& localPath, Variant* txtTime) override;
    HRESULT SyncRequestDelta(const Variant&, const Variant&, const Variant&,
                             const Variant&) override
    {
        return platform::E_NOTIMPL;
    }
    HRESULT SyncPutXml(const Variant&) override { return platform::E_NOTIMPL; }
    HRESULT SyncPrintOrderPending(const Variant& vaultGuid, Variant* count) override;
    HRESULT SyncPrintOrderGetNext(const Variant& vaultGuid, const Variant& localPath,
                                  Variant* trackingId) override;
    HRESULT SyncPrintOrderSetComplete(const Variant& trackingId, const Variant& date) override;
    HRESULT SubmitXmlOrder(const Variant& issueGuid, const Variant& trackingId,
                           const Variant& xmlOrder) override;
    HRESULT SetRzmSearchCriteria(const Variant& rzmGuid, const Variant& fileName,
                                 const Variant& fileGuid, const Variant& layout,
                                 const Variant& view) override;
    HRESULT SearchRzm(const Variant& rzmGuid, const Variant& fileName, const Variant& fileGuid,
                      const Variant& layout, const Variant& view, Variant* documents) override;
    HRESULT GetDisciplineList(const Variant& containerGuid, Variant* containers) override;
    HRESULT Close() override;
    HRESULT get_Errors(Variant* errors) override;
    HRESULT get_ServerTime(Variant* time) override;
    HRESULT PutRzm(const Variant& containerGuid, const Variant& discipline,
                   const Variant& insertAfter, const Variant& rzmFileName,
                   Variant* rzmGuid) override;
    HRESULT CreateDiscipline(const Variant& containerGuid, const Variant& disciplineName,
                             Variant* newDiscipline) override;
    HRESULT GetOwnedVaults(Variant* ownedVaults) override;
    HRESULT SyncExchangeXml(const Variant& clientXml, const Variant& serverXml) override;
    HRESULT ConvertRzmToMini(const Variant& rzmGuid, Variant* txtTime) override;
    HRESULT PutTransferRzm(const Variant& rzmGuid, const Variant& transferRzm) override;
    // IQLNSSession2
    HRESULT PutSfd(const Variant& containerGuid, const Variant& sfdFileName, const Variant& meta,
                   Variant* sfdGuid) override;
    HRESULT GetSfDocumentList(const Variant& containerGuid, Variant* sfDocuments) override;
    HRESULT SyncPutSfd(const Variant& containerGuid, const Variant& sfdFileName,
                       const Variant& meta, Variant* sfdTime, Variant* sfdGuid) override;
    HRESULT SyncGetSfd(const Variant& sfdGuid, const Variant& localPath, Variant* meta) override;
    HRESULT CreateContainer(const Variant& parentGuid, const Variant& description,
                            Variant* newContainer) override;
    HRESULT GetSfDocument(const Variant& documentId, Variant* document) override;
    HRESULT InviteUser(const Variant& containerGuid, const Variant& inviteeName,
                       const Variant& inviteeMailto, const Variant& inviteeClass) override;
    HRESULT DeleteContainer(const Variant& containerId) override;
    HRESULT DeleteDiscipline(const Variant& disciplineId) override;
    HRESULT DeleteDocument(const Variant& documentId) override;
    // IQLNSSession3
    HRESULT GetDropBoxList(const Variant& id, Variant* stream) override;
    HRESULT GetWorkRequestResource(const Variant& id, const Variant& resource,
                                   Variant* stream) override;
    HRESULT SendWorkRequest(const Variant& id, const Variant& workRequest,
                            const Variant& files) override;
    HRESULT SyncGetWorkRequestList(const Variant& id, Variant* stream) override;
    HRESULT SyncGetWorkRequest(const Variant& id, const Variant& requestId, const Variant& what,
                               Variant* stream) override;
    HRESULT get_UserInfo(Variant* stream) override;
    HRESULT SyncGetWorkRequestSources(Variant* stream) override;
    // IQLNSSession4
    HRESULT SendWorkRequest2(const Variant& id, const Variant& workRequest, const Variant& files,
                             Variant* stream) override;

    HRESULT FindConnectionPoint(const Guid& iid, IConnectionPoint** point) override;
    HRESULT InterfaceSupportsErrorInfo(const Guid& iid) override;

private:
    Ptr<IQLNSSessionInfo2> Info();
    /// A property of the session info, forwarded; E_UNEXPECTED without one.
    template <class Arg>
    HRESULT Forward(HRESULT (IQLNSSessionInfo::*member)(Arg), std::type_identity_t<Arg> value)
    {
        const auto info = Info();
        return info ? (info.Get()->*member)(value) : platform::E_UNEXPECTED;
    }
    /// A call whose reply is the closing int32 alone.
    HRESULT SimpleCall(std::string_view op, const std::function<void(QlnsValueStream&)>& fields);
    /// A call whose reply is one value, as `read` takes it, before the closing int32.
    HRESULT ValueCall(std::string_view op, const std::function<void(QlnsValueStream&)>& fields,
                      const std::function<Variant(QlnsValueStream&)>& read, Variant* out,
                      bool gzip = false);
    /// A call whose closing int32 is followed by the rest of the body, handed out as a stream.
    HRESULT ReplyStreamCall(std::string_view op,
                            const std::function<void(QlnsValueStream&)>& fields, Variant* out);
    /// A call whose reply is a text and a whole file stored at `localPath`.
    HRESULT DownloadCall(std::string_view op, const Variant& id, const Variant& localPath,
                         Variant* text);
    /// A call whose reply is a parent identifier and one container or document record.
    HRESULT RecordCall(std::string_view op, bool gzip,
                       const std::function<void(QlnsValueStream&)>& fields, bool document,
                       Variant* out);
    /// A listing of containers (0), disciplines (1), documents (2) or small-format documents (3)
    /// under one container.
    HRESULT ListCall(std::string_view op, const Variant& containerGuid, int listing, Variant* out);
    /// A page's thumbnail or preview in the forms that the caller asks for.
    HRESULT PageImageCall(std::string_view op, const Variant& page, bool pageOnly, Variant* picture,
                          Variant* dibPicture, Variant* olePicture);
    /// Both phases send their number, phase 2 the upload's identifier after it, and then the
    /// texts they share, followed by each phase's own fields.
    struct UploadPhases {
        std::string_view op;
        std::vector<std::string> shared;
        std::function<void(QlnsValueStream&)> first;
        std::function<void(QlnsValueStream&)> second;
        /// The texts that phase 2's reply holds before its closing int32.
        int replyTexts = 0;
        /// Takes the rest of the reply after the closing int32, in place of its end check.
        std::function<void(QlnsValueStream&)> takeRest;
    };
    /// Phase 1, the chunked upload of the file, phase 2; a failed phase 2 aborts the upload.
    /// Gives the texts of phase 2's reply.
    std::vector<std::string> TwoPhaseUpload(const std::string& path, const UploadPhases& phases);
    /// A small-format document's two phases under `op`, whose reply holds `replyTexts` texts.
    std::vector<std::string> UploadSmallFormat(std::string_view op, const Variant& containerGuid,
                                               const Variant& sfdFileName, const Variant& meta,
                                               int replyTexts);

    std::mutex mutex_; // for the two fields below, which members on several threads share
    Ptr<IQLNSSessionInfo2> info_;
    LastErrorPlace lastError_;
    Ptr<SessionEvents> events_;
};

} // namespace qlnsclient
