#include "jvx/settings.h"

#include "jvx/devices.h"

namespace jvx {
namespace {

/// A request has one word for each attribute.
constexpr int Stride = 1;

int InstancesOf(SettingsClass table, const rpc::Integers& keys, AttributeIds ids)
{
    if (table != SettingsClass::Pens)
        return 1;
    const std::int64_t pens = std::int64_t{keys[1]} - keys[0] + 1;
    Require(pens > 0 && pens <= INT32_MAX / std::ssize(ids));
    return static_cast<int>(pens);
}

int Read(const JvxSession& session, rpc::Values arguments, int instances,
         const AttributeRequest& request)
{
    auto reply = session.Call(Procedure::ReadSettings, std::move(arguments));
    const ResultSet rows(session, Descriptor::ReadFrom(reply), instances, request.ids);
    int outcome = JVX_OK;
    for (int row = 0; row < instances; ++row) {
        const std::size_t first = row * request.ids.size();
        if (rows.Deliver(row, request.values + first, request.results + first, Missing::Fails) !=
            JVX_OK)
            outcome = JVX_EATTR_RESULT;
    }
    return outcome;
}

int Store(const JvxSession& session, rpc::Values arguments, int instances,
          const AttributeRequest& request)
{
    rpc::Integers integerValues, textLengths, textResults;
    std::u16string pool;
    for (std::size_t i = 0; i < request.ids.size() * instances; ++i) {
        // The wire cannot leave a value out, and a made-up one would be stored.
        if (!request.values[i])
            return request.results[i] = JVX_EPARAM;
        const int id = request.ids[i % request.ids.size()];
        if (!IsTextAttribute(id)) {
            integerValues.push_back(*static_cast<const int*>(request.values[i]));
            continue;
        }
        const std::u16string_view text = static_cast<const char16_t*>(request.values[i]);
        const auto kept = text.substr(0, CapacityOfAttribute(id) - 1);
        pool += Terminated(kept);
        textLengths.push_back(static_cast<int>(kept.size()) + 1);
        textResults.push_back(kept.size() < text.size() ? JVX_EVALUE : JVX_OK);
    }
    const AttributeLists lists(request.ids);
    const bool newer = session.connection->HasNewerTransfers();
    if (newer)
        arguments.insert(arguments.end(),
                         {instances * lists.integerCount, instances * lists.textCount});
    arguments.insert(arguments.end(), {lists.integerCount, integerValues, pool, lists.textCount,
                                       textLengths, textResults});
    auto reply = session.Call(newer ? Procedure::StoreSettings : Procedure::OldStoreSettings,
                              std::move(arguments));
    return DeliverStoreResults(reply, request, instances);
}

struct NetworkSetting {
    int firstId;
    int lastId;
    int key = 0;       ///< 0: not supported
    int attribute = 0; ///< 0: the setting's own number
};

constexpr NetworkSetting JvxNetworkSettingMap[] = {
    {2567, 2568, 2507},
    {12563, 12564, 2507},
    {22561, 22562, 2507},
    {22565, 22565, 2507},
    {9052, 9052, 2507, 12520},
    {9054, 9054, 2507, 12520},
    {9055, 9055, 2507, 12521},
    {9056, 9056, 2507, 12522},
    {9059, 9059, 2503, 12520},
    {9062, 9062, 2502, 12520},
    {9067, 9067, 2506, 12520},
    {9075, 9075, 2505, 12520},
    {9076, 9076, 2505, 2600},
    {9057, 9057},
    {9060, 9061},
    {9063, 9065},
    {9068, 9074},
    {9077, 9078},
    {12575, 12576},
    {22552, 22554},
    {22560, 22560},
    {22585, 22589},
    {22595, 22595},
    {29053, 29053},
    {29058, 29058},
    {29066, 29066},
};

} // namespace

int AccessSettings(const JvxSession& session, SettingsClass table, const rpc::Integers& keys,
                   Access access, const AttributeRequest& request)
{
    const int instances = InstancesOf(table, keys, request.ids);
    if (table == SettingsClass::Devices)
        RequireDevice(session, keys.front());
    std::fill_n(request.results, instances * request.ids.size(), JVX_EFAIL);

    rpc::Values arguments = {static_cast<int>(table), static_cast<int>(keys.size()), Stride};
    if (access != Access::Store)
        arguments.emplace_back(access == Access::Read ? 1 : 0);
    const AttributeLists lists(request.ids, keys);
    arguments.insert(arguments.end(), {lists.integers, lists.texts, instances});
    return (access == Access::Store ? Store : Read)(session, std::move(arguments), instances,
                                                    request);
}

SingleRead ReadSetting(const JvxSession& session, SettingsClass table, const rpc::Integers& keys,
                       int attribute, void* value)
{
    SingleRead read;
    read.call = AccessSettings(session, table, keys, Access::Read,
                               {1, &attribute, &value, &read.attribute});
    return read;
}

int CountInstances(const JvxSession& session, SettingsClass table, int key)
{
    return session.Call(Procedure::CountInstances, {static_cast<int>(table), key}).Integer();
}

int ListInstances(const JvxSession& session, SettingsClass table, int key, std::span<int> first,
                  std::span<int> second)
{
    auto reply = session.Call(Procedure::ListInstances,
                              {static_cast<int>(table), key, static_cast<int>(first.size()),
                               static_cast<int>(second.size())});
    const std::pair<rpc::Integers, std::span<int>> lists[] = {{reply.List(), first},
                                                              {reply.List(), second}};
    const int count = reply.Integer();
    for (const auto& [received, target] : lists) {
        const auto wanted = std::min<std::ptrdiff_t>(std::ssize(target), count);
        Require(wanted >= 0 && wanted <= std::ssize(received), JVX_EFAIL);
        std::copy_n(received.begin(), wanted, target.begin());
    }
    return count;
}

void RequireDevice(const JvxSession& session, int device)
{
    const int count = CountInstances(session, SettingsClass::Devices);
    Require(device >= 0 && device < count, JVX_EDEVICEID);
}

void ReadMediaRequest(const JvxSession& session, int kind, int index,
                      const AttributeRequest& request)
{
    enum { OfDevice = 3100, OfJob = 3101 };
    if (kind == OfDevice) {
        int type = 0;
        ReadSetting(session, SettingsClass::Devices, {index}, DeviceAttribute::Type, &type);
        Require(type == DeviceType::Printer, JVX_EDEVICEID);
    } else {
        Require(kind == OfJob);
        Require(index >= 0, JVX_EJOBID);
    }
    auto reply = session.Call(Procedure::MediaRequest,
                              {kind, index, rpc::Integers(request.ids.begin(), request.ids.end())});
    const auto values = reply.List();
    const auto results = reply.List();
    Require(values.size() == request.ids.size() && results.size() == values.size(), JVX_EFAIL);
    for (std::size_t i = 0; i < values.size(); ++i) {
        *static_cast<int*>(request.values[i]) = values[i];
        request.results[i] = results[i];
    }
}

int ReadNetworkSetting(const JvxSession& session, int setting, void* value)
{
    const auto row =
        std::ranges::find_if(JvxNetworkSettingMap, [setting](const NetworkSetting& range) {
            return setting >= range.firstId && setting <= range.lastId;
        });
    Require(row != std::end(JvxNetworkSettingMap), JVX_EATTRID);
    Require(row->key != 0, JVX_ENOTSUP);
    return ReadSetting(session, SettingsClass::Network, {row->key, 1},
                       row->attribute ? row->attribute : setting, value)
        .call;
}

} // namespace jvx
