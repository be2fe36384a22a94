#include "controls/hosting/control_classes.h"
#include "controls/hosting/ui/control_window.h"
#include "controls/hosting/ui/hosted_control.h"
#include "controls/reportwriter/report_writer_class.h"
#include "controls/reportwriter/report_writer_ctrl.h"
#include "controls/reportwriter/report_writer_object.h"
#include "platform/class_table.h"
#include "platform/export.h"

namespace {

using namespace controls::reportwriter;

/// The served class: the control, whose script object the host hands to its page, and whose
/// button a host in the process may show.
class ReportWriterCtrl final
    : public platform::Object<IReportWriterHost, controls::IHostedControl> {
public:
    ~ReportWriterCtrl() override
    {
        if (button_ && !button_->parent())
            delete button_.data();
    }

    QObject* ScriptObject() override { return &object_; }
    void Host(std::function<QUrl()> pageUrl, QWidget* owner) override
    {
        object_.Host(std::move(pageUrl), owner);
    }
    QWidget* Control() override
    {
        if (!button_)
            button_ = new CReportWriterCtrl(object_);
        return button_;
    }

private:
    ReportWriterObject object_;
    QPointer<QWidget> button_;
};

const platform::ClassServer& Server()
{
    static const platform::ClassServer server = controls::ServeControl(
        {.library = "ReportWriter",
         .control = CLSID_ReportWriterCtrl,
         .progId = ReportWriterProgId,
         .create = &platform::CreateObject<ReportWriterCtrl>,
         .programmable = true,
         .page = CLSID_ReportWriterPropPage,
         .pageProgId = ReportWriterPropPageProgId,
         .createPage = &controls::CreateHostedControl<&controls::MakeEmptyPropertyPage>});
    return server;
}

} // namespace

SHOPFLOOR_SERVE_CLASSES(Server)
