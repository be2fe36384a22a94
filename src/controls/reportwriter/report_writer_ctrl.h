// The report control's window: a plain push button, as a container shows the control.
#pragma once

#include "platform/export.h"

#include <QPointer>
#include <QPushButton>

namespace controls::reportwriter {

class ReportWriterObject;

class SHOPFLOOR_API CReportWriterCtrl final : public QPushButton {
    Q_OBJECT
public:
    /// A click is the object's (ReportWriterObject::Clicked), while the object lives.
    explicit CReportWriterCtrl(ReportWriterObject& object, QWidget* parent = nullptr);

private:
    QPointer<ReportWriterObject> object_;
};

} // namespace controls::reportwriter
