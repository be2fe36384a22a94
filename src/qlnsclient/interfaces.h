// The interfaces of the document service client, in their slot order, and their identifiers.
// Every argument is a Variant unless said; an optional one that was left out is Variant::Missing().
#pragma once

#include "platform/object.h"
#include "platform/variant.h"

#include <cstdint>
#include <string>

namespace qlnsclient {

using platform::Failed;
using platform::Guid;
using platform::HRESULT;
using platform::IDispatch;
using platform::IUnknown;
using platform::Ptr;
using platform::Variant;

// Standard interfaces that the library's objects answer.

struct ISequentialStream : IUnknown {
    static constexpr Guid Iid = Guid::Of("{0C733A30-2A1C-11CE-ADE5-00AA0044773D}");
    using Base = IUnknown;
    virtual HRESULT Read(void* buffer, std::uint32_t count, std::uint32_t* read) = 0;
    virtual HRESULT Write(const void* buffer, std::uint32_t count, std::uint32_t* written) = 0;
};

/// A stream that can be wound back; of its members beyond reading and writing, only Seek is used.
struct IStream : ISequentialStream {
    static constexpr Guid Iid = Guid::Of("{0000000C-0000-0000-C000-000000000046}");
    using Base = ISequentialStream;
    /// Origins of Seek: the start, the current place, the end.
    enum SeekOrigin : std::uint32_t { SeekSet = 0, SeekCur = 1, SeekEnd = 2 };
    virtual HRESULT Seek(std::int64_t move, std::uint32_t origin, std::uint64_t* position) = 0;
};

struct IConnectionPoint : IUnknown {
    static constexpr Guid Iid = Guid::Of("{B196B286-BAB4-101A-B69C-00AA00341D07}");
    virtual HRESULT Advise(IUnknown* sink, std::uint32_t* cookie) = 0;
    virtual HRESULT Unadvise(std::uint32_t cookie) = 0;
};

struct IConnectionPointContainer : IUnknown {
    static constexpr Guid Iid = Guid::Of("{B196B284-BAB4-101A-B69C-00AA00341D07}");
    virtual HRESULT FindConnectionPoint(const Guid& iid, IConnectionPoint** point) = 0;
};

/// A web server's request, as a source of an order: its size and its bytes.
struct IRequest : IDispatch {
    static constexpr Guid Iid = Guid::Of("{D97A6DA0-A861-11CF-93AE-00A0C90C2BD8}");
    using Base = IDispatch;
    virtual HRESULT get_TotalBytes(std::int32_t* total) = 0;
    /// In: the number of bytes wanted; out: how many came. `bytes` is a byte array.
    virtual HRESULT BinaryRead(Variant* count, Variant* bytes) = 0;
};

// The session info that a connection shares with its sessions.

struct IQLNSSessionInfo : IDispatch {
    static constexpr Guid Iid = Guid::Of("{D3DF4833-AE0D-11D3-A2FA-00C0DF4234CE}");
    using Base = IDispatch;
    virtual HRESULT get_Host(Variant* value) = 0;
    virtual HRESULT put_Host(const Variant& value) = 0;
    virtual HRESULT get_Object(Variant* value) = 0;
    virtual HRESULT put_Object(const Variant& value) = 0;
    virtual HRESULT get_SessionID(Variant* value) = 0;
    virtual HRESULT put_SessionID(const Variant& value) = 0;
    virtual HRESULT get_Port(Variant* value) = 0;
    virtual HRESULT put_Port(const Variant& value) = 0;
    virtual HRESULT get_UserID(Variant* value) = 0;
    virtual HRESULT put_UserID(const Variant& value) = 0;
    virtual HRESULT Close() = 0;
};

struct IQLNSSessionInfo2 : IQLNSSessionInfo {
    static constexpr Guid Iid = Guid::Of("{7D92A17C-609F-4F34-BF06-6689A4BAE6F0}");
    using Base = IQLNSSessionInfo;
    virtual HRESULT get_SSL(Variant* value) = 0;
    virtual HRESULT put_SSL(const Variant& value) = 0;
    virtual HRESULT SetProxyInfo(const Variant& type, const Variant& server, const Variant& port,
                                 const Variant& username, const Variant& password) = 0;
    /// The kept connections stand where the two network handles stood: 1 while they exist, 0
    /// when none; a put of 0 drops them, so that the next call connects anew.
    virtual HRESULT get_hInternet(std::int32_t* value) = 0;
    virtual HRESULT put_hInternet(std::int32_t value) = 0;
    virtual HRESULT get_hSession(std::int32_t* value) = 0;
    virtual HRESULT put_hSession(std::int32_t value) = 0;
    virtual HRESULT get_ProxyType(std::int32_t* value) = 0;
    virtual HRESULT get_ProxyPort(std::int32_t* value) = 0;
    virtual HRESULT get_ProxyServer(std::string* value) = 0;
    virtual HRESULT get_ProxyUsername(std::string* value) = 0;
    virtual HRESULT get_ProxyPassword(std::string* value) = 0;
};

// The connection, which logs on and hands out sessions.

struct IQLNSConnection : IDispatch {
    static constexpr Guid Iid = Guid::Of("{51A698E3-CA70-11D2-9008-00105A2724FD}");
    using Base = IDispatch;
    virtual HRESULT Open(const Variant& host, const Variant& object, const Variant& username,
                         const Variant& password, const Variant& port, const Variant& ssl,
                         Variant* session) = 0;
    virtual HRESULT OpenByUserID(const Variant& host, const Variant& object, const Variant& userId,
                                 const Variant& port, const Variant& ssl, Variant* session) = 0;
    virtual HRESULT OpenBySessionID(const Variant& host, const Variant& object,
                                    const Variant& sessionId, const Variant& port,
                                    const Variant& ssl, Variant* session) = 0;
    virtual HRESULT SetProxyInfo(const Variant& type, const Variant& server, const Variant& port,
                                 const Variant& username, const Variant& password) = 0;
    virtual HRESULT DbgPrint(const Variant& message) = 0;
    virtual HRESULT DbgPrintLn(const Variant& message) = 0;
    virtual HRESULT GetUrl(const Variant& host, const Variant& object, const Variant& urlId,
                           Variant* url) = 0;
    virtual HRESULT GetVersionInfo(const Variant& host, const Variant& object,
                                   Variant* clientVersion, Variant* serverVersion,
                                   Variant* currentClientVersion) = 0;
    virtual HRESULT get_Errors(Variant* errors) = 0;
};

struct IQLNSConnection2 : IQLNSConnection {
    static constexpr Guid Iid = Guid::Of("{A19D9852-8068-48FC-B5EC-08141688076B}");
    using Base = IQLNSConnection;
};

struct IQLNSConnection3 : IQLNSConnection2 {
    static constexpr Guid Iid = Guid::Of("{E3C835F8-31D6-4263-BEAB-FB55B5AAC6B1}");
    using Base = IQLNSConnection2;
};

// The session and its events.

struct IQLNSSessionEvents : IUnknown {
    static constexpr Guid Iid = Guid::Of("{C309D1BE-EB74-4B45-87C3-4338453E2A1D}");
    virtual HRESULT DataAvailable() = 0;
    virtual HRESULT Progress(std::int32_t current, std::int32_t total) = 0;
};

struct IQLNSSession : IDispatch {
    static constexpr Guid Iid = Guid::Of("{51A698E6-CA70-11D2-9008-00105A2724FD}");
    using Base = IDispatch;
    virtual HRESULT get_Host(Variant* value) = 0;
    virtual HRESULT put_Host(const Variant& value) = 0;
    virtual HRESULT get_Object(Variant* value) = 0;
    virtual HRESULT put_Object(const Variant& value) = 0;
    virtual HRESULT get_SessionID(Variant* value) = 0;
    virtual HRESULT put_SessionID(const Variant& value) = 0;
    virtual HRESULT get_timeout(Variant* value) = 0;
    virtual HRESULT put_timeout(const Variant& value) = 0;
    virtual HRESULT UpdateRzm(const Variant& document, Variant* lastModifiedTime) = 0;
    virtual HRESULT UpdateStamp(const Variant& stampPreview) = 0;
    virtual HRESULT get_SessionInfo(Variant* value) = 0;
    virtual HRESULT put_SessionInfo(const Variant& value) = 0;
    virtual HRESULT Test() = 0;
    virtual HRESULT SubmitOrder(const Variant& orderPad) = 0;
    virtual HRESULT get_UserID(Variant* value) = 0;
    virtual HRESULT put_UserID(const Variant& value) = 0;
    virtual HRESULT OpenRequest(const Variant& serverObject, Variant* request) = 0;
    virtual HRESULT GetContainer(const Variant& containerId, Variant* container) = 0;
    virtual HRESULT GetFile(const Variant& name, const Variant& localPath) = 0;
    virtual HRESULT PutFile(const Variant& name) = 0;
    virtual HRESULT GetDocument(const Variant& documentId, Variant* document) = 0;
    virtual HRESULT GetDocumentList(const Variant& containerGuid, Variant* documents) = 0;
    virtual HRESULT GetThumbnail(const Variant& page, Variant* picture, Variant* dibPicture,
                                 Variant* olePicture) = 0;
    virtual HRESULT GetPreview(const Variant& page, Variant* picture, Variant* dibPicture,
                               Variant* olePicture) = 0;
    virtual HRESULT OpenContainer(const Variant& containerId) = 0;
    virtual HRESULT GetContainerList(const Variant& containerGuid, Variant* containers) = 0;
    virtual HRESULT DbgPrint(const Variant& message) = 0;
    virtual HRESULT DbgPrintLn(const Variant& message) = 0;
    virtual HRESULT GetDiscipline(const Variant& containerId, Variant* container) = 0;
    virtual HRESULT SyncPutRzm(const Variant& containerGuid, const Variant& discipline,
                               const Variant& rzmFileName, Variant* txtTime, Variant* rzmGuid) = 0;
    virtual HRESULT SyncExchangeTransferRzm(const Variant& rzmGuid, const Variant& localPath,
                                            const Variant& transferRzm, Variant* txtTime) = 0;
    virtual HRESULT SyncPutTransferRzm(const Variant& rzmGuid, const Variant& transferRzm,
                                       Variant* txtTime) = 0;
    virtual HRESULT SyncConfig(const Variant& vaultGuid, const Variant& localPath) = 0;
    virtual HRESULT SyncGetRzm(const Variant& rzmGuid, const Variant& localPath,
                               Variant* txtTime) = 0;
    virtual HRESULT SyncRequestDelta(const Variant& containerGuid, const Variant& whence,
                                     const Variant& ploviOnly, const Variant& localPath) = 0;
    virtual HRESULT SyncPutXml(const Variant& fileName) = 0;
    virtual HRESULT SyncPrintOrderPending(const Variant& vaultGuid, Variant* count) = 0;
    virtual HRESULT SyncPrintOrderGetNext(const Variant& vaultGuid, const Variant& localPath,
                                          Variant* trackingId) = 0;
    virtual HRESULT SyncPrintOrderSetComplete(const Variant& trackingId, const Variant& date) = 0;
    virtual HRESULT SubmitXmlOrder(const Variant& issueGuid, const Variant& trackingId,
                                   const Variant& xmlOrder) = 0;
    virtual HRESULT SetRzmSearchCriteria(const Variant& rzmGuid, const Variant& fileName,
                                         const Variant& fileGuid, const Variant& layout,
                                         const Variant& view) = 0;
    virtual HRESULT SearchRzm(const Variant& rzmGuid, const Variant& fileName,
                              const Variant& fileGuid, const Variant& layout, const Variant& view,
                              Variant* documents) = 0;
    virtual HRESULT GetDisciplineList(const Variant& containerGuid, Variant* containers) = 0;
    virtual HRESULT Close() = 0;
    virtual HRESULT get_Errors(Variant* errors) = 0;
    virtual HRESULT get_ServerTime(Variant* time) = 0;
    virtual HRESULT PutRzm(const Variant& containerGuid, const Variant& discipline,
                           const Variant& insertAfter, const Variant& rzmFileName,
                           Variant* rzmGuid) = 0;
    virtual HRESULT CreateDiscipline(const Variant& containerGuid, const Variant& disciplineName,
                                     Variant* newDiscipline) = 0;
    virtual HRESULT GetOwnedVaults(Variant* ownedVaults) = 0;
    virtual HRESULT SyncExchangeXml(const Variant& clientXml, const Variant& serverXml) = 0;
    virtual HRESULT ConvertRzmToMini(const Variant& rzmGuid, Variant* txtTime) = 0;
    virtual HRESULT PutTransferRzm(const Variant& rzmGuid, const Variant& transferRzm) = 0;
};

struct IQLNSSession2 : IQLNSSession {
    static constexpr Guid Iid = Guid::Of("{9BD22B51-4F16-4A5F-8B76-2561A1FC17A7}");
    using Base = IQLNSSession;
    virtual HRESULT PutSfd(const Variant& containerGuid, const Variant& sfdFileName,
                           const Variant& meta, Variant* sfdGuid) = 0;
    virtual HRESULT GetSfDocumentList(const Variant& containerGuid, Variant* sfDocuments) = 0;
    virtual HRESULT SyncPutSfd(const Variant& containerGuid, const Variant& sfdFileName,
                               const Variant& meta, Variant* sfdTime, Variant* sfdGuid) = 0;
    virtual HRESULT SyncGetSfd(const Variant& sfdGuid, const Variant& localPath, Variant* meta) = 0;
    virtual HRESULT CreateContainer(const Variant& parentGuid, const Variant& description,
                                    Variant* newContainer) = 0;
    virtual HRESULT GetSfDocument(const Variant& documentId, Variant* document) = 0;
    virtual HRESULT InviteUser(const Variant& containerGuid, const Variant& inviteeName,
                               const Variant& inviteeMailto, const Variant& inviteeClass) = 0;
    virtual HRESULT DeleteContainer(const Variant& containerId) = 0;
    virtual HRESULT DeleteDiscipline(const Variant& disciplineId) = 0;
    virtual HRESULT DeleteDocument(const Variant& documentId) = 0;
};

struct IQLNSSession3 : IQLNSSession2 {
    static constexpr Guid Iid = Guid::Of("{A50A1268-636B-4F9E-8FA7-3429C735013C}");
    using Base = IQLNSSession2;
    virtual HRESULT GetDropBoxList(const Variant& id, Variant* stream) = 0;
    virtual HRESULT GetWorkRequestResource(const Variant& id, const Variant& resource,
                                           Variant* stream) = 0;
    virtual HRESULT SendWorkRequest(const Variant& id, const Variant& workRequest,
                                    const Variant& files) = 0;
    virtual HRESULT SyncGetWorkRequestList(const Variant& id, Variant* stream) = 0;
    virtual HRESULT SyncGetWorkRequest(const Variant& id, const Variant& requestId,
                                       const Variant& what, Variant* stream) = 0;
    virtual HRESULT get_UserInfo(Variant* stream) = 0;
    virtual HRESULT SyncGetWorkRequestSources(Variant* stream) = 0;
};

struct IQLNSSession4 : IQLNSSession3 {
    static constexpr Guid Iid = Guid::Of("{EFE183AC-7D0C-4DE7-BC94-8A75382719DB}");
    using Base = IQLNSSession3;
    virtual HRESULT SendWorkRequest2(const Variant& id, const Variant& workRequest,
                                     const Variant& files, Variant* stream) = 0;
};

// The sequential file stream.

struct IQLNSSequentialFileStream : IDispatch {
    static constexpr Guid Iid = Guid::Of("{A91FF684-D1C6-4B4C-8AEF-3BF79C01CEF4}");
    using Base = IDispatch;
    virtual HRESULT Create(const std::string& fileName, std::int32_t desiredAccess,
                           std::int32_t shareMode, std::int32_t createDisposition,
                           std::int32_t flagsAndAttributes) = 0;
    virtual HRESULT Close() = 0;
    virtual HRESULT ReadBinary(std::int32_t count, Variant* bytes) = 0;
    virtual HRESULT WriteBinary(const Variant& buffer) = 0;
    /// Takes a file descriptor, closing the one held before.
    virtual HRESULT SetHandle(std::uint32_t descriptor) = 0;
};

// The type library that the class keys name.
inline constexpr Guid LIBID_QLNSCLIENTLib = Guid::Of("{A5138844-C4EF-11D2-8FF8-00105A2724FD}");

// Class identifiers.

inline constexpr Guid CLSID_QLNSConnection = Guid::Of("{51A698E4-CA70-11D2-9008-00105A2724FD}");
inline constexpr Guid CLSID_QLNSConnection2 = Guid::Of("{A19D9853-8068-48FC-B5EC-08141688076B}");
inline constexpr Guid CLSID_QLNSConnection3 = Guid::Of("{E3C835F9-31D6-4263-BEAB-FB55B5AAC6B1}");
inline constexpr Guid CLSID_QLNSSession = Guid::Of("{51A698E7-CA70-11D2-9008-00105A2724FD}");
inline constexpr Guid CLSID_QLNSSession2 = Guid::Of("{9BD22B52-4F16-4A5F-8B76-2561A1FC17A7}");
inline constexpr Guid CLSID_QLNSSessionInfo = Guid::Of("{D3DF4834-AE0D-11D3-A2FA-00C0DF4234CE}");
inline constexpr Guid CLSID_QLNSSessionInfo2 = Guid::Of("{7D92A17D-609F-4F34-BF06-6689A4BAE6F0}");
inline constexpr Guid CLSID_QLNSSequentialFileStream =
    Guid::Of("{442F660C-4ECB-4596-983F-685BFF054C2F}");

} // namespace qlnsclient
