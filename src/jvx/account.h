#pragma once

#include <string>

namespace jvx {

/// The controller account with which the client logs in at every connect. It is a setting of the
/// station, and its password is stored protected.
struct BuiltInAccount {
    std::string user = "ShopFloor";
    std::string password;

    static BuiltInAccount Load();
    void Store() const;
};

} // namespace jvx
