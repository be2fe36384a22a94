// The interfaces of the objects that describe the service's folders and stored documents: the
// container, the document and its pages, and under each page its drawing, preview, thumbnail and
// stamps. Plain properties are a get and a put of a Variant each.
#pragma once

#include "qlnsclient/interfaces.h"
#include "qlnsclient/property_members.h"

namespace qlnsclient {

struct IQLNSContainer : IDispatch {
    static constexpr Guid Iid = Guid::Of("{D0B59BD5-26C9-11D4-9091-00105A2724FD}");
    using Base = IDispatch;
    QLNS_PROPERTY(ID);
    QLNS_PROPERTY(Parent);
    QLNS_PROPERTY(Type);
    QLNS_PROPERTY(Name);
    QLNS_PROPERTY(UserDefinedID);
    QLNS_PROPERTY(SessionInfo);
    QLNS_PROPERTY(Visible);
    QLNS_PROPERTY(DiskQuota);
    QLNS_PROPERTY(DiskUsed);
    QLNS_PROPERTY(ParentGuid);
    QLNS_PROPERTY(UserRights);
    QLNS_PROPERTY(Memo);
    QLNS_PROPERTY(CanPublish);
    QLNS_PROPERTY(CanPrint);
    QLNS_PROPERTY(SyncType);
    QLNS_PROPERTY(Address1);
    QLNS_PROPERTY(Address2);
    QLNS_PROPERTY(City);
    QLNS_PROPERTY(State);
    QLNS_PROPERTY(PostalCode);
    QLNS_PROPERTY(Phone);
    QLNS_PROPERTY(Fax);
    QLNS_PROPERTY(Country);
    QLNS_PROPERTY(WebAddress);
    QLNS_PROPERTY(RefAcctNumber);
    QLNS_PROPERTY(TrackChanges);
    virtual HRESULT SubmitChanges(Variant* lastModifiedTime) = 0;
    QLNS_PROPERTY(CreationDate);
    QLNS_PROPERTY(ModifiedDate);
    QLNS_PROPERTY(LeafModifiedDate);
    QLNS_PROPERTY(ChildModifiedDate);
    virtual HRESULT Remove() = 0;
};

struct IQLNSContainer2 : IQLNSContainer {
    static constexpr Guid Iid = Guid::Of("{C1574EDE-7716-4833-8B22-569A6B003EDA}");
    using Base = IQLNSContainer;
    QLNS_PROPERTY(ViewSfd);
};

struct IQLNSDocument : IDispatch {
    static constexpr Guid Iid = Guid::Of("{958267F3-51B7-11D3-904F-00105A2724FD}");
    using Base = IDispatch;
    QLNS_PROPERTY(Type);
    QLNS_PROPERTY(Name);
    QLNS_PROPERTY(Description);
    QLNS_PROPERTY(Vault);
    QLNS_PROPERTY(Account);
    QLNS_PROPERTY(Client);
    QLNS_PROPERTY(Project);
    QLNS_PROPERTY(Issue);
    QLNS_PROPERTY(Discipline);
    QLNS_PROPERTY(PrintSequence);
    QLNS_PROPERTY(CDSerialNumber);
    QLNS_PROPERTY(Seed);
    QLNS_PROPERTY(Sheet);
    QLNS_PROPERTY(ActivePage);
    QLNS_PROPERTY(ModifiedDate);
    QLNS_PROPERTY(CreationDate);
    QLNS_PROPERTY(CacheID);
    QLNS_PROPERTY(IsValid);
    QLNS_PROPERTY(Parent);
    QLNS_PROPERTY(SessionInfo);
    QLNS_PROPERTY(ID);
    QLNS_PROPERTY(DisciplineID);
    virtual HRESULT AddRefParent() = 0;
    QLNS_PROPERTY(TrackChanges);
    virtual HRESULT SubmitChanges(Variant* lastModifiedTime) = 0;
    QLNS_INDEXED_PROPERTY(UserBlock);
    QLNS_PROPERTY(ParentGuid);
    QLNS_INDEXED_PROPERTY(UserBlockGuid);
    QLNS_PROPERTY(IsMini);
    virtual HRESULT get_Errors(Variant* errors) = 0;
    QLNS_INDEXED_PROPERTY(Page);
};

struct IQLNSDocument2 : IQLNSDocument {
    static constexpr Guid Iid = Guid::Of("{B2DCDC3F-3E34-4591-8BF0-25C5C2733B4A}");
    using Base = IQLNSDocument;
    QLNS_PROPERTY(Revision);
};

struct IQLNSPage : IDispatch {
    static constexpr Guid Iid = Guid::Of("{98FD49E3-0C90-11D3-9026-00105A2724FD}");
    using Base = IDispatch;
    QLNS_PROPERTY(Type);
    QLNS_PROPERTY(Name);
    QLNS_PROPERTY(Description);
    QLNS_PROPERTY(PloviScan);
    QLNS_PROPERTY(StampFlag);
    QLNS_PROPERTY(DigitallyCreated);
    QLNS_PROPERTY(RedlineFlag);
    QLNS_PROPERTY(Author);
    QLNS_PROPERTY(Page);
    QLNS_PROPERTY(CreationDate);
    QLNS_PROPERTY(ModifiedDate);
    QLNS_PROPERTY(Parent);
    QLNS_PROPERTY(Preview);
    QLNS_PROPERTY(Thumbnail);
    QLNS_INDEXED_PROPERTY(Stamp);
    QLNS_PROPERTY(SessionInfo);
    QLNS_PROPERTY(Drawing);
    QLNS_PROPERTY(Guid);
    QLNS_PROPERTY(PensetName);
    QLNS_PROPERTY(PensetGuid);
    QLNS_PROPERTY(Penset);
    QLNS_PROPERTY(InfoGuid);
};

struct IQLNSDrawing : IDispatch {
    static constexpr Guid Iid = Guid::Of("{46C541F4-0A50-11D4-9085-00105A2724FD}");
    using Base = IDispatch;
    QLNS_PROPERTY(Width);
    QLNS_PROPERTY(Height);
    QLNS_PROPERTY(MediaWidth);
    QLNS_PROPERTY(MediaHeight);
    QLNS_PROPERTY(HorzDPI);
    QLNS_PROPERTY(VertDPI);
    QLNS_PROPERTY(Parent);
    QLNS_PROPERTY(SessionInfo);
    QLNS_PROPERTY(Guid);
    QLNS_PROPERTY(Alignment);
    QLNS_PROPERTY(ModifiedDate);
    QLNS_PROPERTY(CreationDate);
    QLNS_PROPERTY(Rotation);
    QLNS_PROPERTY(X);
    QLNS_PROPERTY(Y);
    QLNS_PROPERTY(ExcludeBorder);
    QLNS_PROPERTY(ExcludeBorderSize);
    QLNS_PROPERTY(PaperHorzDPI);
    QLNS_PROPERTY(PaperVertDPI);
    QLNS_PROPERTY(UnitType);
    QLNS_PROPERTY(MediaUnitType);
};

struct IQLNSDrawing2 : IQLNSDrawing {
    static constexpr Guid Iid = Guid::Of("{746366E2-E3B5-4316-9234-F19711916AF8}");
    using Base = IQLNSDrawing;
    QLNS_PROPERTY(MediaHorzDPI);
    QLNS_PROPERTY(MediaVertDPI);
};

/// The members that a page's preview and its thumbnail both have, in their slot order. It has no
/// identifier of its own: a caller asks for the preview or the thumbnail.
struct IQLNSPageImage : IDispatch {
    QLNS_PROPERTY(Width);
    QLNS_PROPERTY(Height);
    QLNS_PROPERTY(SessionInfo);
    QLNS_INDEXED_PROPERTY(Image);
    QLNS_PROPERTY(Parent);
    QLNS_PROPERTY(Guid);
};

struct IQLNSPreview : IQLNSPageImage {
    static constexpr Guid Iid = Guid::Of("{80797053-E8BB-11D3-A37D-00A0C9815944}");
    using Base = IDispatch;
};

struct IQLNSThumbnail : IQLNSPageImage {
    static constexpr Guid Iid = Guid::Of("{80797051-E8BB-11D3-A37D-00A0C9815944}");
    using Base = IDispatch;
};

struct IQLNSStamp : IDispatch {
    static constexpr Guid Iid = Guid::Of("{80797055-E8BB-11D3-A37D-00A0C9815944}");
    using Base = IDispatch;
    QLNS_PROPERTY(SessionInfo);
    QLNS_PROPERTY(Name);
    QLNS_PROPERTY(Author);
    QLNS_PROPERTY(DateCreated);
    QLNS_PROPERTY(DateModified);
    QLNS_PROPERTY(DateModifiedHeader);
    QLNS_PROPERTY(Description);
    QLNS_PROPERTY(Active);
    QLNS_PROPERTY(HorzDPI);
    QLNS_PROPERTY(VertDPI);
    QLNS_PROPERTY(X);
    QLNS_PROPERTY(Y);
    QLNS_PROPERTY(Width);
    QLNS_PROPERTY(Height);
    QLNS_INDEXED_PROPERTY(Image);
    QLNS_PROPERTY(Parent);
    QLNS_PROPERTY(Index);
    QLNS_PROPERTY(Preview);
    virtual HRESULT SubmitChanges() = 0;
};

struct IQLNSStampPreview : IDispatch {
    static constexpr Guid Iid = Guid::Of("{18091423-25C5-11D3-903A-00105A2724FD}");
    using Base = IDispatch;
    QLNS_PROPERTY(X);
    QLNS_PROPERTY(Y);
    QLNS_PROPERTY(Width);
    QLNS_PROPERTY(Height);
    QLNS_INDEXED_PROPERTY(Image);
    QLNS_PROPERTY(Parent);
    QLNS_PROPERTY(SessionInfo);
    virtual HRESULT SubmitChanges() = 0;
    QLNS_PROPERTY(Index);
};

struct IQLNSSfDocument : IDispatch {
    static constexpr Guid Iid = Guid::Of("{5C65B8A8-F6DC-4731-8536-CDB5870B9AB4}");
    using Base = IDispatch;
    QLNS_PROPERTY(ID);
    QLNS_PROPERTY(Name);
    QLNS_PROPERTY(Description);
    QLNS_PROPERTY(PrintSequence);
    QLNS_PROPERTY(PageCount);
    QLNS_PROPERTY(CreationDate);
    QLNS_PROPERTY(ModifiedDate);
    QLNS_PROPERTY(Author);
    QLNS_PROPERTY(Revision);
    QLNS_PROPERTY(Type);
    QLNS_PROPERTY(CacheID);
    QLNS_PROPERTY(Parent);
    QLNS_PROPERTY(Width);
    QLNS_PROPERTY(Height);
    QLNS_PROPERTY(MediaHorzDPI);
    QLNS_PROPERTY(MediaVertDPI);
    QLNS_PROPERTY(SessionInfo);
    QLNS_PROPERTY(ParentGuid);
    virtual HRESULT get_Errors(Variant* errors) = 0;
    QLNS_PROPERTY(TrackChanges);
    virtual HRESULT SubmitChanges(Variant* lastModifiedTime) = 0;
    QLNS_PROPERTY(UnitType);
    QLNS_PROPERTY(FileName);
};

/// Raw access to one exchange with the service: the caller writes and reads the fields itself.
struct IQLNSRequest : IDispatch {
    static constexpr Guid Iid = Guid::Of("{9A07D5D3-E0BF-11D3-907C-00105A2724FD}");
    using Base = IDispatch;
    QLNS_PROPERTY(SessionInfo);
    /// The number of bytes that the caller writes itself once the request is sent.
    virtual HRESULT ContentLength(std::int32_t length) = 0;
    /// Adds header lines, or replaces those of their names.
    virtual HRESULT AddHeader(const char* header) = 0;
    /// The flags (header_flags) say how a header of the same name is treated; the last argument
    /// is not used.
    virtual HRESULT AddHeaderEx(const char* header, std::uint32_t flags, std::int32_t unused) = 0;
    /// The tag byte and the bytes, straight onto a request that was sent already.
    virtual HRESULT write(const char* buffer, std::int32_t count) = 0;
    /// The tag byte and the bytes, onto the body that Send posts.
    virtual HRESULT writeq(const char* buffer, std::int32_t count) = 0;
    /// A reply field of `count` bytes after its status byte.
    virtual HRESULT read(char* buffer, std::int32_t count) = 0;
    /// Posts the body and waits for the reply; with a ContentLength announced it only starts the
    /// request, and EndRequest waits once the caller has written its bytes.
    virtual HRESULT Send() = 0;
    virtual HRESULT EndRequest() = 0;
};

/// A payment of the service, which has no members of its own.
struct IQLNSPayment : IDispatch {
    static constexpr Guid Iid = Guid::Of("{EBBF705B-EB53-4130-898D-1E8A3F27EE09}");
    using Base = IDispatch;
};

inline constexpr Guid CLSID_QLNSContainer = Guid::Of("{D0B59BD8-26C9-11D4-9091-00105A2724FD}");
inline constexpr Guid CLSID_QLNSContainer2 = Guid::Of("{C1574EDF-7716-4833-8B22-569A6B003EDA}");
inline constexpr Guid CLSID_QLNSDocument = Guid::Of("{958267F4-51B7-11D3-904F-00105A2724FD}");
inline constexpr Guid CLSID_QLNSDocument2 = Guid::Of("{B2DCDC40-3E34-4591-8BF0-25C5C2733B4A}");
inline constexpr Guid CLSID_QLNSPage = Guid::Of("{98FD49E4-0C90-11D3-9026-00105A2724FD}");
inline constexpr Guid CLSID_QLNSDrawing = Guid::Of("{46C541F5-0A50-11D4-9085-00105A2724FD}");
inline constexpr Guid CLSID_QLNSDrawing2 = Guid::Of("{746366E3-E3B5-4316-9234-F19711916AF8}");
inline constexpr Guid CLSID_QLNSPreview = Guid::Of("{80797054-E8BB-11D3-A37D-00A0C9815944}");
inline constexpr Guid CLSID_QLNSThumbnail = Guid::Of("{80797052-E8BB-11D3-A37D-00A0C9815944}");
inline constexpr Guid CLSID_QLNSStamp = Guid::Of("{80797056-E8BB-11D3-A37D-00A0C9815944}");
inline constexpr Guid CLSID_QLNSSfDocument = Guid::Of("{D235440B-C3EE-414E-A4D5-C5A215BECC17}");
inline constexpr Guid CLSID_QLNSRequest = Guid::Of("{9A07D5D4-E0BF-11D3-907C-00105A2724FD}");
inline constexpr Guid CLSID_QLNSPayment = Guid::Of("{17FB4146-CDD6-443B-86AE-B17E29C9D60D}");
inline constexpr Guid CLSID_QLNSStampPreview = Guid::Of("{18091424-25C5-11D3-903A-00105A2724FD}");

} // namespace qlnsclient
