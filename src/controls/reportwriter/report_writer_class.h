// How a browser window reaches the report control: it creates the class by its ProgID and hands
// the script object to the local pages that it shows. A host in the process that shows the
// control's button takes it as every control's window (controls/hosting/ui/hosted_control.h).
#pragma once

#include "platform/object.h"

#include <functional>

class QObject;
class QUrl;
class QWidget;

namespace controls::reportwriter {

inline constexpr platform::Guid CLSID_ReportWriterCtrl =
    platform::Guid::Of("{986979D6-5EFE-11D3-96B7-00105A2724B0}");
inline constexpr const char* ReportWriterProgId = "REPORTWRITER.ReportWriterCtrl.1";
inline constexpr platform::Guid CLSID_ReportWriterPropPage =
    platform::Guid::Of("{986979D7-5EFE-11D3-96B7-00105A2724B0}");
inline constexpr const char* ReportWriterPropPageProgId = "REPORTWRITER.ReportWriterPropPage.1";
/// The name under which pages find it.
inline constexpr const char* ReportWriterScriptName = "ReportWriter";

struct IReportWriterHost : platform::IDispatch {
    static constexpr platform::Guid Iid =
        platform::Guid::Of("{986979D4-5EFE-11D3-96B7-00105A2724B0}");
    using Base = platform::IDispatch;

    /// The object whose methods the page calls by name, and whose signal `Click` is the control's
    /// stock Click event. It lives as long as the control.
    virtual QObject* ScriptObject() = 0;
    /// Every method asks this for the URL of the page that calls, and refuses any but a local
    /// file. `owner` parents the control's dialogs.
    virtual void Host(std::function<QUrl()> pageUrl, QWidget* owner) = 0;
};

} // namespace controls::reportwriter
