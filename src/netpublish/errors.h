// The result codes of web publishing. A cancel travels inside the module as AbortWizard, so that
// every layer unwinds, and reaches the callers of the interactive operations as CancelWizard.
#pragma once

#include "platform/hresult.h"

namespace netpublish {

using platform::HRESULT;

inline constexpr HRESULT NETPUB_E_QLNSINIT = platform::MakeHResult(0xC0020001);
inline constexpr HRESULT NETPUB_E_ABORTWIZARD = platform::MakeHResult(0xC0020002);
inline constexpr HRESULT NETPUB_E_RZMFILENAME = platform::MakeHResult(0xC0020003);
inline constexpr HRESULT NETPUB_E_RZMFILEOPEN = platform::MakeHResult(0xC0020004);
inline constexpr HRESULT NETPUB_E_INVALID_DOCUMENT = platform::MakeHResult(0xC0020005);
inline constexpr HRESULT NETPUB_E_INVALID_CONTAINER = platform::MakeHResult(0xC0020006);
inline constexpr HRESULT NETPUB_E_TMP_PATH = platform::MakeHResult(0xC0020007);
inline constexpr HRESULT NETPUB_E_PENFILEOPEN = platform::MakeHResult(0xC0020008);
inline constexpr HRESULT NETPUB_E_PENFILEWRITE = platform::MakeHResult(0xC0020009);
inline constexpr HRESULT NETPUB_E_PENFILEFULLWRITE = platform::MakeHResult(0xC002000A);
inline constexpr HRESULT NETPUB_E_PENWRITE = platform::MakeHResult(0xC002000B);
inline constexpr HRESULT NETPUB_E_NODISCIPLINES = platform::MakeHResult(0xC002000C);
inline constexpr HRESULT NETPUB_E_BADPTR = platform::MakeHResult(0xC002000D);
inline constexpr HRESULT NETPUB_E_BADTHUMBNAILCLICK = platform::MakeHResult(0xC002000E);
inline constexpr HRESULT NETPUB_E_BADQLNSNAV = platform::MakeHResult(0xC002000F);
inline constexpr HRESULT NETPUB_E_TREEINSERT = platform::MakeHResult(0xC0020010);
inline constexpr HRESULT NETPUB_E_BADIMAGELIST = platform::MakeHResult(0xC0020011);
inline constexpr HRESULT NETPUB_E_ZEROSIZETHUMB = platform::MakeHResult(0xC0020012);
inline constexpr HRESULT NETPUB_E_CONTAINER_SA = platform::MakeHResult(0xC0020013);
inline constexpr HRESULT NETPUB_E_GUIDNOTFOUND = platform::MakeHResult(0xC0020014);
inline constexpr HRESULT NETPUB_E_RZM_ERROR = platform::MakeHResult(0xC0020015);
inline constexpr HRESULT NETPUB_E_BAD_PARAM = platform::MakeHResult(0xC0020016);
/// A success: the user cancelled or declined, and nothing was published.
inline constexpr HRESULT NETPUB_S_CANCELWIZARD = platform::MakeHResult(0x40020017);
// These two carry the failure bit although their names say success; callers test them so.
inline constexpr HRESULT NETPUB_S_ZEROSIZEPEN = platform::MakeHResult(0x80020018);
inline constexpr HRESULT NETPUB_S_PENSAFEARRAY = platform::MakeHResult(0x80020019);
inline constexpr HRESULT NETPUB_E_UNKNOWN = platform::MakeHResult(0xC002001A);
inline constexpr HRESULT NETPUB_E_PLOTPREFSFILE = platform::MakeHResult(0xC002001C);

/// What the container navigator answers for a container without child containers; it has no
/// name of its own.
inline constexpr HRESULT NoChildContainers = platform::MakeHResult(0x8002001D);

/// The public form of a cancel: AbortWizard becomes CancelWizard, every other code stays.
constexpr HRESULT PublicResult(HRESULT code)
{
    return code == NETPUB_E_ABORTWIZARD ? NETPUB_S_CANCELWIZARD : code;
}

} // namespace netpublish
