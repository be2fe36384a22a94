// The label fields as the work order names them, and which of them the label editor offers.
#pragma once

#include "shopfloor/labels/label_fields.h"

namespace shopfloor::workorders {

class WorkOrderObjects;
struct FieldDefinitions;

/// The order's fields get the work order's captions, and are offered when the shop's definitions
/// show them or give them a default.
void ApplyToLabelFields(const WorkOrderObjects& objects, const FieldDefinitions& definitions,
                        labels::LabelFieldChoice& choice);

} // namespace shopfloor::workorders
