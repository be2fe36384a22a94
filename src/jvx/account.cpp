#include "jvx/account.h"

#include "platform/registry.h"
#include "platform/secrets.h"

namespace jvx {
namespace {

platform::RegistryKey AccountKey()
{
    return {platform::RegistryRoot::LocalMachine, R"(SOFTWARE\ShopFloor\Controller\Account)"};
}

} // namespace

BuiltInAccount BuiltInAccount::Load()
{
    BuiltInAccount account;
    account.user = AccountKey().ReadString("User").value_or(account.user);
    if (const auto stored = AccountKey().ReadString("Password"))
        account.password = platform::UnprotectText(*stored).value_or("");
    return account;
}

void BuiltInAccount::Store() const
{
    AccountKey().WriteString("User", user);
    AccountKey().WriteString("Password", platform::ProtectText(password));
}

} // namespace jvx
