// The two description objects that web publishing hands to its callers and takes back: one page
// of a layered document being published, and one container of the document service. They only
// store values: a put converts the value to the property's type with the standard conversion
// (a text of digits becomes a number, a number its text) and keeps the old value when it cannot.
#pragma once

#include "platform/object.h"
#include "platform/variant.h"

#include <cstdint>

namespace netpublish {

using platform::HRESULT;
using platform::Ptr;
using platform::Variant;

#define NETPUB_PROPERTY(Name)                                                                      \
    virtual HRESULT get_##Name(Variant* value) = 0;                                                \
    virtual HRESULT put_##Name(const Variant& value) = 0

/// One page of a layered document. Texts are VT_BSTR, "integer" properties VT_I4 and the three
/// sizes VT_R8; a new object holds 0 and empty texts.
struct IKzwRZMInfo : platform::IDispatch {
    static constexpr platform::Guid Iid =
        platform::Guid::Of("{42769D54-67F0-11D4-871D-00B0D0235AEA}");
    using Base = platform::IDispatch;
    NETPUB_PROPERTY(TransRZMFilename);
    NETPUB_PROPERTY(PreviewGuid);
    NETPUB_PROPERTY(ThumbnailGuid);
    NETPUB_PROPERTY(DrawingGuid);
    NETPUB_PROPERTY(RzmGuid);
    NETPUB_PROPERTY(ContainerGuid);
    NETPUB_PROPERTY(Discipline);
    NETPUB_PROPERTY(Rotation);    ///< integer
    NETPUB_PROPERTY(PaperWidth);  ///< double
    NETPUB_PROPERTY(PaperHeight); ///< double
    NETPUB_PROPERTY(Alignment);   ///< integer
    NETPUB_PROPERTY(PenSetFullPath);
    NETPUB_PROPERTY(PenSetName);
    NETPUB_PROPERTY(PageGuid);
    NETPUB_PROPERTY(PenSetGuid);
    NETPUB_PROPERTY(ThumbnailHeight);     ///< integer
    NETPUB_PROPERTY(PenSetDelete);        ///< integer: non-zero deletes the pen file after use
    NETPUB_PROPERTY(LowDateTime);         ///< integer: low half of the drawing's file time
    NETPUB_PROPERTY(HighDateTime);        ///< integer: high half
    NETPUB_PROPERTY(CreationApp);         ///< integer: CreationApp
    NETPUB_PROPERTY(CreationAppVerMajor); ///< integer
    NETPUB_PROPERTY(CreationAppVerMinor); ///< integer
    NETPUB_PROPERTY(RzmPlotPrefsFilename);
    NETPUB_PROPERTY(IsRepublish); ///< integer
    NETPUB_PROPERTY(OrigDrawingFilename);
    NETPUB_PROPERTY(DisciplineGuid);
    NETPUB_PROPERTY(BorderRemoval);  ///< integer
    NETPUB_PROPERTY(PaperUnits);     ///< integer
    NETPUB_PROPERTY(DrawingXOffset); ///< integer
    NETPUB_PROPERTY(DrawingYOffset); ///< integer
    NETPUB_PROPERTY(HorzPixels);     ///< integer
    NETPUB_PROPERTY(VertPixels);     ///< integer
    NETPUB_PROPERTY(HorzDPI);        ///< integer
    NETPUB_PROPERTY(VertDPI);        ///< integer
    NETPUB_PROPERTY(CurrentPage);    ///< integer
    NETPUB_PROPERTY(BorderSize);     ///< double
    NETPUB_PROPERTY(RZMGuidBefore);
};

/// One container of the document service: the names of the issue and its four ancestors, and
/// three values that are kept as they were put (arrays are copied on the way in and out).
struct IKzwQLNSInfo : platform::IDispatch {
    static constexpr platform::Guid Iid =
        platform::Guid::Of("{92F0DDA6-EB3B-11D4-8775-00B0D0235AEA}");
    using Base = platform::IDispatch;
    NETPUB_PROPERTY(ContainerGuid);
    NETPUB_PROPERTY(VaultName);
    NETPUB_PROPERTY(AccountName);
    NETPUB_PROPERTY(ClientName);
    NETPUB_PROPERTY(ProjectName);
    NETPUB_PROPERTY(IssueName);
    NETPUB_PROPERTY(DisciplineNames);
    NETPUB_PROPERTY(DisciplineGuids);
    NETPUB_PROPERTY(Documents);
};

#undef NETPUB_PROPERTY

/// The values of CreationApp; any other counts as Unknown.
enum class CreationApp : std::int32_t {
    Unknown = 0,
    BatchConversion = 1,
    PartnerDocumentServer = 2,
    CadPlugIn = 3,
    CalsPrinterDriver = 4,
    JobProgram = 5,
};

Ptr<IKzwRZMInfo> NewRzmInfo();
Ptr<IKzwQLNSInfo> NewQlnsInfo();

} // namespace netpublish
