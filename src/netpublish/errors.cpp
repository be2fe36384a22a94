#include "netpublish/errors.h"

#include <algorithm>
#include <utility>

namespace netpublish {
namespace {

#define NETPUB_CODE(name)                                                                          \
    std::pair<HRESULT, std::string_view>                                                           \
    {                                                                                              \
        name, #name                                                                                \
    }

constexpr std::pair<HRESULT, std::string_view> Names[] = {
    NETPUB_CODE(NETPUB_E_QLNSINIT),         NETPUB_CODE(NETPUB_E_ABORTWIZARD),
    NETPUB_CODE(NETPUB_E_RZMFILENAME),      NETPUB_CODE(NETPUB_E_RZMFILEOPEN),
    NETPUB_CODE(NETPUB_E_INVALID_DOCUMENT), NETPUB_CODE(NETPUB_E_INVALID_CONTAINER),
    NETPUB_CODE(NETPUB_E_TMP_PATH),         NETPUB_CODE(NETPUB_E_PENFILEOPEN),
    NETPUB_CODE(NETPUB_E_PENFILEWRITE),     NETPUB_CODE(NETPUB_E_PENFILEFULLWRITE),
    NETPUB_CODE(NETPUB_E_PENWRITE),         NETPUB_CODE(NETPUB_E_NODISCIPLINES),
    NETPUB_CODE(NETPUB_E_BADPTR),           NETPUB_CODE(NETPUB_E_BADTHUMBNAILCLICK),
    NETPUB_CODE(NETPUB_E_BADQLNSNAV),       NETPUB_CODE(NETPUB_E_TREEINSERT),
    NETPUB_CODE(NETPUB_E_BADIMAGELIST),     NETPUB_CODE(NETPUB_E_ZEROSIZETHUMB),
    NETPUB_CODE(NETPUB_E_CONTAINER_SA),     NETPUB_CODE(NETPUB_E_GUIDNOTFOUND),
    NETPUB_CODE(NETPUB_E_RZM_ERROR),        NETPUB_CODE(NETPUB_E_BAD_PARAM),
    NETPUB_CODE(NETPUB_S_CANCELWIZARD),     NETPUB_CODE(NETPUB_S_ZEROSIZEPEN),
    NETPUB_CODE(NETPUB_S_PENSAFEARRAY),     NETPUB_CODE(NETPUB_E_UNKNOWN),
    NETPUB_CODE(NETPUB_E_PLOTPREFSFILE),
};

#undef NETPUB_CODE

} // namespace

std::optional<std::string_view> ErrorName(HRESULT code)
{
    const auto found = std::ranges::find(Names, code, &std::pair<HRESULT, std::string_view>::first);
    if (found == std::end(Names))
        return std::nullopt;
    return found->second;
}

} // namespace netpublish
