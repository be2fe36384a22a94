#include "controls/hosting/control_classes.h"
#include "controls/reportwriter/report_writer_class.h"
#include "controls/reportwriter/report_writer_object.h"
#include "platform/class_table.h"
#include "platform/export.h"

namespace {

using namespace controls::reportwriter;

/// The served class: the control, whose script object the host hands to its page.
class ReportWriterCtrl final : public platform::Object<IReportWriterHost> {
public:
    QObject* ScriptObject() override { return &object_; }
    void Host(std::function<QUrl()> pageUrl, QWidget* owner) override
    {
        object_.Host(std::move(pageUrl), owner);
    }

private:
    ReportWriterObject object_;
};

const platform::ClassServer& Server()
{
    static const platform::ClassServer server =
        controls::ServeControl({.library = "ReportWriter",
                                .control = CLSID_ReportWriterCtrl,
                                .progId = ReportWriterProgId,
                                .create = &platform::CreateObject<ReportWriterCtrl>,
                                .programmable = true});
    return server;
}

} // namespace

SHOPFLOOR_SERVE_CLASSES(Server)
