// Work orders in the main program: the objects made at start-up, the custom field definitions,
// and the order form of every job window with its commands.
//
// A send goes through the order form: set the mode and fill it out,
//
//     auto& form = workorders::ui::OrderFormOf(jobWindow);
//     form.SetMode(workorders::SendCode::Queue);
//     form.FillOutOrderForm(folder, workorders::NoCommand);
//
// and the confirmed form calls `WorkOrderFeature::SendJob` with the window and the command.
#pragma once

#include "shopfloor/workorders/field_definitions.h"
#include "shopfloor/workorders/order_form.h"
#include "shopfloor/workorders/work_order_objects.h"

#include <QObject>

namespace shopfloor::shell {
class Workspace;
}

namespace shopfloor::jobs {
class JobWindow;
}

namespace shopfloor::workorders::ui {

class WorkOrderFeature final : public QObject {
    Q_OBJECT
public:
    /// The workspace's one, which the first call installs.
    static WorkOrderFeature& Of(shell::Workspace& workspace);

    /// Loads the field definitions and makes and initialises the objects, asking for a work-order
    /// folder when the one set is gone. False when the program cannot start; the operator has
    /// been told why, or has cancelled.
    [[nodiscard]] bool StartUp(std::uint32_t frameWindow);

    WorkOrderObjects& Objects() { return objects_; }
    const FieldDefinitions& Definitions() const { return definitions_; }

    /// Carries out a confirmed form of a send or print mode: the job view's SendJob, which the
    /// sending feature sets. Until it does, only PrintByCommand is carried out.
    std::function<void(jobs::JobWindow&, int command)> SendJob;

private:
    explicit WorkOrderFeature(shell::Workspace& workspace);
    void AddFrameCommands();
    void AddJobCommands(jobs::JobWindow& window);
    /// Shows one of the library's customizers over the frame; a confirmed one changes the
    /// captions, which are read again.
    HRESULT Customize(HRESULT (orderforms::IKzwVuWorkOrder::*show)());

    shell::Workspace& workspace_;
    WorkOrderObjects objects_;
    FieldDefinitions definitions_;
};

/// The order form of a job window, made on first use.
JobOrderForm& OrderFormOf(jobs::JobWindow& window);

/// Runs the window's print command `command` without offering the order form again: what a
/// confirmed form of mode PrintByCommand does. NoCommand runs nothing.
void PrintByCommand(jobs::JobWindow& window, int command);

} // namespace shopfloor::workorders::ui
