// The publishing object: its three interfaces over one Publisher.
#pragma once

#include "netpublish/publish_interfaces.h"
#include "netpublish/publisher.h"

namespace netpublish {

class KzwNetPublish final
    : public platform::Object<IKzwNetPublish, IKzwNetPublish2, IKzwNetPublish3> {
public:
    // IKzwNetPublish
    HRESULT GetRZMInfo(const Variant& tarnixGuid, const Variant& shortFilename,
                       Variant* rzmInfo) override
    {
        return publisher_.GetRZMInfo(tarnixGuid, shortFilename, rzmInfo);
    }
    HRESULT SendFileNavigate(const Variant& filename, const Variant& index, const Variant& app,
                             const Variant& appMajorVersion, const Variant& appMinorVersion,
                             const Variant& rotation) override
    {
        return publisher_.SendFileNavigate(filename, index, app, appMajorVersion, appMinorVersion,
                                           rotation);
    }
    HRESULT Back() override { return publisher_.Back(); }
    HRESULT SetHWND(std::int32_t window) override { return publisher_.SetHWND(window); }
    HRESULT ViewRzm(const Variant& filename, const Variant& rzmInfo) override
    {
        return publisher_.ViewRzm(filename, rzmInfo);
    }
    HRESULT WriteRzm(const Variant& plotPrefsFilename, const Variant& drawingFilename,
                     const Variant& rzmInfo, Variant* rzmFilename) override
    {
        return publisher_.WriteRzm(plotPrefsFilename, drawingFilename, rzmInfo, rzmFilename);
    }
    HRESULT SendRzm(const Variant& rzmFilename, const Variant& rzmInfo, Variant* rzmGuid) override
    {
        return publisher_.SendRzm(rzmFilename, rzmInfo, rzmGuid);
    }
    HRESULT SendFileNavigate2(const Variant& filename, const Variant& rzmInfo) override
    {
        return publisher_.SendFileNavigate2(filename, rzmInfo);
    }
    HRESULT GetDisciplines(const Variant& containerGuid, Variant* names, Variant* guids) override
    {
        return publisher_.GetDisciplines(containerGuid, names, guids);
    }

    // IKzwNetPublish2
    HRESULT SetTarget(const Variant& tarnixGuid, const Variant& shortFilename,
                      Variant* rzmInfo) override
    {
        return publisher_.SetTarget(tarnixGuid, shortFilename, rzmInfo);
    }
    HRESULT SetHWND2(std::int32_t window) override { return publisher_.SetHWND2(window); }
    HRESULT GetDisciplines2(const Variant& containerGuid, Variant* names, Variant* guids) override
    {
        return publisher_.GetDisciplines2(containerGuid, names, guids);
    }
    HRESULT AddDiscipline(const Variant& containerGuid, Variant* disciplineName,
                          Variant* disciplineGuid, const Variant& showUi) override
    {
        return publisher_.AddDiscipline(containerGuid, disciplineName, disciplineGuid, showUi);
    }
    HRESULT GetDocumentList(const Variant& containerGuid, Variant* documents) override
    {
        return publisher_.GetDocumentList(containerGuid, documents);
    }
    HRESULT GetQLNSInfo(const Variant& containerGuid, Variant* qlnsInfo) override
    {
        return publisher_.GetQLNSInfo(containerGuid, qlnsInfo);
    }
    HRESULT SendMultiRzm(const Variant& rzmInfos, Variant* rzmGuids) override
    {
        return publisher_.SendMultiRzm(rzmInfos, rzmGuids);
    }

    // IKzwNetPublish3
    HRESULT RunPrintWizard(Variant* choice) override { return publisher_.RunPrintWizard(choice); }
    HRESULT SetHWND3(std::int32_t window) override { return publisher_.SetHWND3(window); }
    HRESULT EnableTarget(const Variant& targetType, Variant* success) override
    {
        return publisher_.EnableTarget(targetType, success);
    }
    HRESULT SetTitle(const Variant& title) override { return publisher_.SetTitle(title); }

private:
    Publisher publisher_;
};

} // namespace netpublish
