// Room for the answers to one request for attributes.
#pragma once

#include <map>
#include <span>
#include <string>
#include <vector>

namespace controllerlink {

class CallLog;

class AttributeSlots {
public:
    AttributeSlots(std::initializer_list<int> ids);
    AttributeSlots(const AttributeSlots&) = delete;
    AttributeSlots& operator=(const AttributeSlots&) = delete;

    // What the client library takes.
    int Count() const { return static_cast<int>(ids_.size()); }
    const int* Ids() const { return ids_.data(); }
    void* const* Values() { return values_.data(); }
    int* Results() { return results_.data(); }

    /// An attribute that was not delivered is 0, or empty.
    int Integer(int id) const { return integers_.at(id); }
    std::string Text(int id) const;
    int Result(int id) const;

    void LogRequest(CallLog& log, std::string_view idName) const;
    void LogAnswer(CallLog& log, std::string_view valueName, std::string_view resultName) const;

private:
    std::vector<int> ids_;
    std::map<int, int> integers_;
    std::map<int, std::u16string> texts_;
    std::vector<void*> values_;
    std::vector<int> results_;
};

/// Whether a call has answered; the attributes' own results say which of them it delivered.
[[nodiscard]] bool Answered(int result);

} // namespace controllerlink
