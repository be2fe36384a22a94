#include "controllerlink/control/attribute_slots.h"

#include "controllerlink/control/call_log.h"
#include "jvx/codes.h"
#include "platform/text.h"

#include <algorithm>

namespace controllerlink {

AttributeSlots::AttributeSlots(std::initializer_list<int> ids)
    : ids_(ids), results_(ids.size(), JVX_EFAIL)
{
    for (const int id : ids_) {
        if (jvx::IsTextAttribute(id))
            values_.push_back(texts_[id].assign(jvx::CapacityOfAttribute(id), u'\0').data());
        else
            values_.push_back(&integers_[id]);
    }
}

std::string AttributeSlots::Text(int id) const
{
    const std::u16string_view text = texts_.at(id).c_str();
    return platform::FromUtf16(text.substr(0, jvx::TextCapacity - 1));
}

int AttributeSlots::Result(int id) const
{
    return results_.at(std::ranges::find(ids_, id) - ids_.begin());
}

void AttributeSlots::LogRequest(CallLog& log, std::string_view idName) const
{
    log.Field("attr_cnt", Count());
    log.Fields(idName, ids_);
}

void AttributeSlots::LogAnswer(CallLog& log, std::string_view valueName,
                               std::string_view resultName) const
{
    log.Output();
    for (std::size_t i = 0; i < ids_.size(); ++i) {
        const std::string name = fmt::format("{}[{}]", valueName, i);
        if (!jvx::IsTextAttribute(ids_[i]))
            log.Field(name, Integer(ids_[i]));
        else if (results_[i] != JVX_ENOTSUP)
            log.Field(name, Text(ids_[i]));
    }
    log.Fields(resultName, results_);
}

bool Answered(int result)
{
    return result == JVX_OK || result == JVX_EATTR_RESULT;
}

} // namespace controllerlink
