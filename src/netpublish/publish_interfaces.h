// The interfaces of the publishing object, in their slot order. Every argument is a Variant
// unless said; out arguments are pointers that may be null.
#pragma once

#include "platform/object.h"
#include "platform/variant.h"

#include <cstdint>

namespace netpublish {

using platform::HRESULT;
using platform::Variant;

/// The interactive road of one drawing, and the page-by-page publication.
struct IKzwNetPublish : platform::IDispatch {
    static constexpr platform::Guid Iid =
        platform::Guid::Of("{B337EDD2-40BA-11D4-86FE-00B0D0235AEA}");
    using Base = platform::IDispatch;
    virtual HRESULT GetRZMInfo(const Variant& tarnixGuid, const Variant& shortFilename,
                               Variant* rzmInfo) = 0;
    /// Index 1 for the first page (which runs the navigation), 2, 3, ... for the others, 0 to end.
    virtual HRESULT SendFileNavigate(const Variant& filename, const Variant& index,
                                     const Variant& app, const Variant& appMajorVersion,
                                     const Variant& appMinorVersion, const Variant& rotation) = 0;
    virtual HRESULT Back() = 0;
    virtual HRESULT SetHWND(std::int32_t window) = 0;
    virtual HRESULT ViewRzm(const Variant& filename, const Variant& rzmInfo) = 0;
    virtual HRESULT WriteRzm(const Variant& plotPrefsFilename, const Variant& drawingFilename,
                             const Variant& rzmInfo, Variant* rzmFilename) = 0;
    virtual HRESULT SendRzm(const Variant& rzmFilename, const Variant& rzmInfo,
                            Variant* rzmGuid) = 0;
    /// As SendFileNavigate, with the page and the application in the caller's description.
    virtual HRESULT SendFileNavigate2(const Variant& filename, const Variant& rzmInfo) = 0;
    virtual HRESULT GetDisciplines(const Variant& containerGuid, Variant* names,
                                   Variant* guids) = 0;
};

/// Many prepared documents at once.
struct IKzwNetPublish2 : platform::IDispatch {
    static constexpr platform::Guid Iid =
        platform::Guid::Of("{FB0C0F2D-E0FD-11D4-876C-00B0D0235AEA}");
    using Base = platform::IDispatch;
    virtual HRESULT SetTarget(const Variant& tarnixGuid, const Variant& shortFilename,
                              Variant* rzmInfo) = 0;
    virtual HRESULT SetHWND2(std::int32_t window) = 0;
    virtual HRESULT GetDisciplines2(const Variant& containerGuid, Variant* names,
                                    Variant* guids) = 0;
    virtual HRESULT AddDiscipline(const Variant& containerGuid, Variant* disciplineName,
                                  Variant* disciplineGuid, const Variant& showUi) = 0;
    virtual HRESULT GetDocumentList(const Variant& containerGuid, Variant* documents) = 0;
    virtual HRESULT GetQLNSInfo(const Variant& containerGuid, Variant* qlnsInfo) = 0;
    /// Sends the described documents in order; `rzmGuids` receives, whatever the result, one text
    /// per element: the identifier it was published as, or empty when it was not.
    virtual HRESULT SendMultiRzm(const Variant& rzmInfos, Variant* rzmGuids) = 0;
};

/// The print wizard.
struct IKzwNetPublish3 : platform::IUnknown {
    static constexpr platform::Guid Iid =
        platform::Guid::Of("{0D87480B-2233-11D5-8788-00B0D0235AEA}");
    virtual HRESULT RunPrintWizard(Variant* choice) = 0;
    virtual HRESULT SetHWND3(std::int32_t window) = 0;
    virtual HRESULT EnableTarget(const Variant& targetType, Variant* success) = 0;
    virtual HRESULT SetTitle(const Variant& title) = 0;
};

/// Export 100 of the library: SendFileNavigate2 of the object given.
using SendFileNavigate2Export = HRESULT(IKzwNetPublish* publish, Variant filename, Variant rzmInfo);

} // namespace netpublish
