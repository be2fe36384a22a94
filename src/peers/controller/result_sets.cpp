#include "peers/controller/result_sets.h"

#include "platform/text.h"

namespace peers {
namespace {

template <class Type>
const Type* Find(const Attributes& row, int id)
{
    const auto found = row.find(id);
    return found == row.end() ? nullptr : std::get_if<Type>(&found->second);
}

} // namespace

jvx::rpc::Values ResultSets::Keep(const std::vector<Attributes>& rows,
                                  std::span<const int> integerIds, std::span<const int> textIds)
{
    jvx::rpc::Integers lengths, integerResults, textResults, integers;
    std::u16string pool;
    for (const Attributes& row : rows) {
        for (const int id : integerIds) {
            const int* value = Find<int>(row, id);
            integerResults.push_back(value ? JVX_OK : JVX_EATTRID);
            integers.push_back(value ? *value : 0);
        }
        for (const int id : textIds) {
            const std::string* text = Find<std::string>(row, id);
            const std::u16string units =
                text ? platform::ToUtf16(*text).substr(0, jvx::CapacityOfAttribute(id) - 1) + u'\0'
                     : u"";
            textResults.push_back(text ? JVX_OK : JVX_EATTRID);
            lengths.push_back(static_cast<int>(units.size()));
            pool += units;
        }
    }
    // Nobody fetches a set without rows.
    if (!rows.empty())
        waiting_[++lastKey_] = {lengths, integerResults, textResults, integers, pool, JVX_OK};
    return {static_cast<int>(pool.size()), 0, lastKey_, 0, 0, 0, JVX_OK};
}

jvx::rpc::Values ResultSets::Fetch(int key)
{
    auto set = waiting_.extract(key);
    return set ? std::move(set.mapped()) : jvx::rpc::Values{JVX_EHANDLE};
}

} // namespace peers
