#include "controls/reportwriter/report_writer_ctrl.h"

#include "controls/reportwriter/report_writer_object.h"

namespace controls::reportwriter {

CReportWriterCtrl::CReportWriterCtrl(ReportWriterObject& object, QWidget* parent)
    : QPushButton("ReportWriter", parent), object_(&object)
{
    setObjectName("reportWriter");
    connect(this, &QPushButton::clicked, this, [this] {
        if (object_)
            object_->Clicked();
    });
}

} // namespace controls::reportwriter
