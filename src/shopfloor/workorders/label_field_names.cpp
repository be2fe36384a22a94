#include "shopfloor/workorders/label_field_names.h"

#include "shopfloor/workorders/field_definitions.h"
#include "shopfloor/workorders/work_order_objects.h"

namespace shopfloor::workorders {
namespace {

/// The label fields that show an order field, and the section that defines it. The others (the
/// file, the clock, the page, the set, the job, the project and the media) are always offered.
constexpr std::pair<std::size_t, std::string_view> OrderLabelFields[] = {
    {8, "IDC_COMPANY"},
    {10, "IDC_USER_NAME"},
    {11, "IDC_PO_NUMBER"},
    {12, "IDC_DELIVERY"},
    {13, "IDC_BILLING"},
    {14, "IDC_SPLIT_DELIVERY"},
    {15, "IDC_SPECIAL_INSTRUCTIONS_JOBINFO"},
    {19, "IDC_JOB_ARCHIVE"},
    {20, "IDC_METHOD"},
    {21, "IDC_ACCT_NUMBER"},
    {22, "IDC_PHONE"},
    {23, "IDC_PHONE2"},
    {24, "IDC_FAX"},
    {25, "IDC_EMAIL"},
    {26, "IDC_DATE_DUE"},
    {27, "IDC_TIME_DUE"},
};

} // namespace

void ApplyToLabelFields(const WorkOrderObjects& objects, const FieldDefinitions& definitions,
                        labels::LabelFieldChoice& choice)
{
    for (std::size_t field = 0; field < labels::LabelFieldCount; ++field)
        choice.SetDisplayName(field, objects.LabelNames()[field]);
    for (const auto& [field, section] : OrderLabelFields) {
        const WorkOrderFieldDef* definition = definitions.Find(section);
        choice.SetOffered(field, definition && definition->IsOffered());
    }
}

} // namespace shopfloor::workorders
