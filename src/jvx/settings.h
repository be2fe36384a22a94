// The controller's tables of settings and devices, which one shape of request serves.
#pragma once

#include "jvx/attributes.h"

namespace jvx {

enum class Access { ReadDefault, Read, Store };

/// Reads or stores attributes of the instance that the keys name; for pens, of the range.
int AccessSettings(const JvxSession& session, SettingsClass table, const rpc::Integers& keys,
                   Access access, const AttributeRequest& request);

/// The result of the read, and of the one attribute.
struct SingleRead {
    int call = JVX_OK;
    int attribute = JVX_OK;
};

SingleRead ReadSetting(const JvxSession& session, SettingsClass table, const rpc::Integers& keys,
                       int attribute, void* value);

int CountInstances(const JvxSession& session, SettingsClass table, int key = -1);

/// Fills the lists as far as they reach, and returns the server's full count.
int ListInstances(const JvxSession& session, SettingsClass table, int key, std::span<int> first,
                  std::span<int> second = {});

/// Throws Refusal unless the controller has a device of this index.
void RequireDevice(const JvxSession& session, int device);

void ReadMediaRequest(const JvxSession& session, int kind, int index,
                      const AttributeRequest& request);

/// A network setting by its single number.
int ReadNetworkSetting(const JvxSession& session, int setting, void* value);

} // namespace jvx
