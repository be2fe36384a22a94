#include "jvx/attributes.h"

namespace jvx {
namespace {

rpc::ValueReader Request(const JvxSession& session, Procedure procedure, rpc::Values arguments,
                         AttributeIds ids)
{
    const AttributeLists lists(ids);
    arguments.insert(arguments.end(), {lists.integers, lists.texts});
    return session.Call(procedure, std::move(arguments));
}

} // namespace

AttributeIds RequireIds(int count, const int* ids)
{
    Require(count > 0 && ids);
    return {ids, static_cast<std::size_t>(count)};
}

AttributeRequest::AttributeRequest(int count, const int* idArray, void* const* valueArray,
                                   int* resultArray)
    : ids(RequireIds(count, idArray)), values(valueArray), results(resultArray)
{
    Require(values && results);
}

AttributeLists::AttributeLists(AttributeIds ids, const rpc::Integers& keys)
{
    for (const int id : ids) {
        rpc::Integers& list = IsTextAttribute(id) ? texts : integers;
        if (list.empty())
            list = keys;
        list.push_back(id);
        ++(IsTextAttribute(id) ? textCount : integerCount);
    }
}

Descriptor Descriptor::ReadFrom(rpc::ValueReader& reply)
{
    return {reply.Integer(), reply.Integer(), reply.Integer(),
            reply.Integer(), reply.Integer(), reply.Integer()};
}

ResultSet::ResultSet(const JvxSession& session, const Descriptor& descriptor, int rows,
                     AttributeIds ids)
    : ids_(ids.begin(), ids.end())
{
    Require(rows >= 0 && rows <= INT32_MAX / std::ssize(ids), JVX_EFAIL);
    if (rows == 0)
        return;
    const AttributeLists lists(ids);
    const int allIntegers = lists.integerCount * rows;
    const int allTexts = lists.textCount * rows;
    const auto [characters, r2, r3, r4, r5, r6] = descriptor;
    rpc::Values arguments = {r3,        r4, r5, r6, r2, rows, lists.integerCount, lists.textCount,
                             characters};
    const bool newer = session.connection->HasNewerTransfers();
    if (newer)
        arguments.insert(arguments.end(), {allIntegers, allTexts});
    auto reply = session.Call(newer ? Procedure::Fetch : Procedure::OldFetch, std::move(arguments));

    const auto textLengths = reply.List();
    const auto integerResults = reply.List();
    const auto textResults = reply.List();
    const auto integerValues = reply.List();
    const auto units = reply.Units();
    Require(std::ssize(textLengths) == allTexts && std::ssize(textResults) == allTexts &&
                std::ssize(integerResults) == allIntegers &&
                std::ssize(integerValues) == allIntegers,
            JVX_EFAIL);

    std::u16string_view pool = units;
    std::size_t integer = 0;
    std::size_t text = 0;
    for (int i = 0; i < allIntegers + allTexts; ++i) {
        if (!IsTextAttribute(ids[i % ids.size()])) {
            cells_.push_back({integerResults[integer], integerValues[integer]});
            ++integer;
            continue;
        }
        Cell& cell = cells_.emplace_back(Cell{textResults[text]});
        if (const int length = textLengths[text++]; cell.result == JVX_OK) {
            Require(length >= 0 && length <= std::ssize(pool), JVX_EFAIL);
            cell.text = pool.substr(0, length);
            pool.remove_prefix(length);
        }
    }
}

int ResultSet::Deliver(int row, void* const* values, int* results, Missing missing,
                       std::size_t first) const
{
    int outcome = JVX_OK;
    for (std::size_t column = first; column < ids_.size(); ++column, ++values, ++results) {
        const Cell& cell = cells_[row * ids_.size() + column];
        *results = *values ? cell.result : JVX_EPARAM;
        if (*results != JVX_OK) {
            if (*results != NoValue || missing == Missing::Fails)
                outcome = JVX_EATTR_RESULT;
        } else if (IsTextAttribute(ids_[column])) {
            CopyText(cell.text.c_str(), static_cast<char16_t*>(*values),
                     CapacityOfAttribute(ids_[column]));
        } else {
            *static_cast<int*>(*values) = cell.integer;
        }
    }
    return outcome;
}

int ReadAttributes(const JvxSession& session, Procedure procedure, rpc::Values subject,
                   const AttributeRequest& request)
{
    auto reply = Request(session, procedure, std::move(subject), request.ids);
    return ResultSet(session, Descriptor::ReadFrom(reply), 1, request.ids)
        .Deliver(0, request.values, request.results, Missing::IsFine);
}

ResultSet Enumerate(const JvxSession& session, Procedure procedure, rpc::Values subject,
                    AttributeIds ids)
{
    auto reply = Request(session, procedure, std::move(subject), ids);
    const int rows = reply.Integer();
    return {session, Descriptor::ReadFrom(reply), rows, ids};
}

int ReadLocationAttributes(const JvxSession& session, std::u16string_view path,
                           const AttributeRequest& request)
{
    // Attribute 0 in front asks for the location itself.
    rpc::Integers ids(request.ids.begin(), request.ids.end());
    ids.insert(ids.begin(), 0);
    const ResultSet rows =
        Enumerate(session, Procedure::EnumerateLocation, {Terminated(path)}, ids);
    if (rows.Rows() == 0)
        return JVX_ENUMEND;
    rows.Deliver(0, request.values, request.results, Missing::IsFine, 1);
    return JVX_OK;
}

void ReadSessionsOfUser(const JvxSession& session, int user, std::span<int> sessions)
{
    auto reply = session.Call(Procedure::UserSessions, {user, static_cast<int>(sessions.size())});
    const Descriptor descriptor = {.r3 = reply.Integer(), .r5 = reply.Integer()};
    std::vector<void*> values;
    for (int& entry : sessions)
        values.push_back(&entry);
    rpc::Integers results(sessions.size());
    ResultSet(session, descriptor, 1, rpc::Integers(sessions.size()))
        .Deliver(0, values.data(), results.data(), Missing::IsFine);
}

int SetJobAttributes(const JvxSession& session, int job, const AttributeRequest& request)
{
    rpc::Integers integerValues, integerResults, slotLengths, textResults;
    std::u16string slots;
    for (std::size_t i = 0; i < request.ids.size(); ++i) {
        const void* value = request.values[i];
        if (!IsTextAttribute(request.ids[i])) {
            integerValues.push_back(value ? *static_cast<const int*>(value) : 0);
            integerResults.push_back(value ? JVX_EUNKNOWN : JVX_EPARAM);
            continue;
        }
        std::u16string text = value ? static_cast<const char16_t*>(value) : u"";
        const bool sent = value && std::ssize(text) < TextCapacity;
        text.resize(sent ? TextCapacity : 0);
        slots += text;
        slotLengths.push_back(static_cast<int>(text.size()));
        textResults.push_back(sent ? JVX_EUNKNOWN : JVX_EPARAM);
    }
    const AttributeLists lists(request.ids);
    auto reply = session.Call(Procedure::SetJobAttributes,
                              {job, lists.integerCount, lists.integers, integerValues,
                               integerResults, lists.textCount, static_cast<int>(slots.size()),
                               slotLengths, lists.texts, slots, textResults});
    return DeliverStoreResults(reply, request, 1);
}

int DeliverStoreResults(rpc::ValueReader& reply, const AttributeRequest& request, int instances)
{
    const auto integerResults = reply.List();
    const auto textResults = reply.List();
    const AttributeLists lists(request.ids);
    Require(std::ssize(integerResults) == lists.integerCount * instances &&
                std::ssize(textResults) == lists.textCount * instances,
            JVX_EFAIL);

    auto integer = integerResults.begin();
    auto text = textResults.begin();
    int outcome = JVX_OK;
    for (std::size_t i = 0; i < request.ids.size() * instances; ++i) {
        const int result =
            IsTextAttribute(request.ids[i % request.ids.size()]) ? *text++ : *integer++;
        request.results[i] = request.values[i] ? result : JVX_EPARAM;
        if (request.results[i] != JVX_OK)
            outcome = JVX_EATTR_RESULT;
    }
    return outcome;
}

} // namespace jvx
