// The numbers of the printer controller's interface.
#pragma once

// clang-format off
#define JVX_RESULT_CODES(X) \
    X(JVX_OK, 0) \
    X(JVX_ENUMEND, 1) \
    X(JVX_EFAIL, 2) \
    X(JVX_ECONN, 3) \
    X(JVX_ESESSIONID, 4) \
    X(JVX_EDEVICEID, 5) \
    X(JVX_EEXISTS, 6) \
    X(JVX_ECONNFAILED, 7) \
    X(JVX_EUSER, 8) \
    X(JVX_EPASS, 9) \
    X(JVX_EPARAM, 10) \
    X(JVX_ECONNLOST, 11) \
    X(JVX_EAUTH, 12) \
    X(JVX_EJOBID, 13) \
    X(JVX_EATTRID, 14) \
    X(JVX_EENUMTYPE, 15) \
    X(JVX_EHANDLE, 16) \
    X(JVX_EFEED, 17) \
    X(JVX_ENOTIFICATION, 18) \
    X(JVX_EVALUE, 19) \
    X(JVX_EMODE, 20) \
    X(JVX_EMEM, 21) \
    X(JVX_ENOTSUP, 22) \
    X(JVX_ENOPROTOCOL, 23) \
    X(JVX_EHOSTUNKNOWN, 24) \
    X(JVX_ETOOMANYSESSIONS, 25) \
    X(JVX_EATTR_RESULT, 26) \
    X(JVX_EUNKNOWN, 27) \
    X(JVX_EBUSY, 28) \
    X(JVX_EREQUEST, 29) \
    X(JVX_ELANGID, 30) \
    X(JVX_EJOBTYPE, 31) \
    X(JVX_EINSTANCE, 32) \
    X(JVX_EDEPEND, 33) \
    X(JVX_EPEN, 34) \
    X(JVX_EVERSION, 35) \
    X(JVX_ETRANSAC, 36) \
    X(JVX_ENETWORK, 37) \
    X(JVX_ESEGMENTID, 38) \
    X(JVX_ETYPE, 39) \
    X(JVX_ETOOMANYDATA, 40) \
    X(JVX_EEOF, 41) \
    X(JVX_ESPACELEFT, 42)

#define JVX_NAMED_VALUES(X) \
    X(JVX_RESTART_CTRL, 60) \
    X(JVX_REBOOT_PC, 61) \
    X(JVX_TRUE, 80) \
    X(JVX_FALSE, 81) \
    X(JVX_ENABLED, 82) \
    X(JVX_EMUL_HP7440, 1910) \
    X(JVX_EMUL_HP7475A, 1911) \
    X(JVX_EMUL_HP7550A, 1912) \
    X(JVX_EMUL_HP7570A, 1913) \
    X(JVX_EMUL_HP7580A, 1914) \
    X(JVX_EMUL_HP7580B, 1915) \
    X(JVX_EMUL_HP7585B, 1916) \
    X(JVX_EMUL_HP7586B, 1917) \
    X(JVX_EMUL_HP7595B, 1918) \
    X(JVX_EMUL_HP7596A, 1919) \
    X(JVX_EMUL_HP7600, 1920) \
    X(JVX_EMUL_DESIGNJET, 1921) \
    X(JVX_EMUL_HP650C, 1922) \
    X(JVX_EMUL_HP750C, 1923) \
    X(JVX_EDITING_INVERT, 12026) \
    X(JVX_EDITING_MIRROR, 12027) \
    X(JVX_EDITING_EXPOSURE, 2065) \
    X(JVX_EDGES_LEADINGEDGEADD, 2028) \
    X(JVX_EDGES_LEADINGEDGEREMOVE, 2029) \
    X(JVX_EDGES_TRAILINGEDGEADD, 2030) \
    X(JVX_EDGES_TRAILINGEDGEREMOVE, 2031) \
    X(JVX_EDGES_LEADINGEDGEADD_CORRECTION, 2084) \
    X(JVX_EDGES_TRAILINGEDGEADD_CORRECTION, 2085) \
    X(JVX_KJELMAR_FOLD, 2201) \
    X(JVX_EXACT_FIT, 2260) \
    X(JVX_EVERYONE, 12640)
// clang-format on

enum : int {
#define JVX_ENUMERATOR(name, number) name = number,
    JVX_RESULT_CODES(JVX_ENUMERATOR) JVX_NAMED_VALUES(JVX_ENUMERATOR)
#undef JVX_ENUMERATOR

        JVX_OPEN_READ = 2945,
    JVX_CONN_TEST = 10400,
    JVX_CONN_TYPE = 10401,
};

namespace jvx {

/// The name of a data item: the one text whose number lies below those of the texts.
inline constexpr int ItemNameAttribute = -1;

/// An attribute's number gives its type: an integer, or a text of up to 127 or 1023 units.
constexpr bool IsTextAttribute(int attribute)
{
    return attribute >= 20000 || attribute == ItemNameAttribute;
}

/// The size of a caller's buffer for a text, in units with the terminator.
inline constexpr int TextCapacity = 128;
constexpr int CapacityOfAttribute(int attribute)
{
    return attribute >= 30000 ? 1024 : TextCapacity;
}

/// An attribute's result that most reads do not count as a failure.
inline constexpr int NoValue = 238;

inline constexpr int ServerVersionAttribute = 20403;
inline constexpr int ClientVersionAttribute = 20404;

enum class SettingsClass : int {
    Feeds,
    Network,
    Devices,
    Languages,
    Pens,
    JobDefaults,
    General,
    DeviceList,
    DeviceTypes,
    DeviceErrors,
    DeviceWarnings,
    DeviceWaitings,
    ScannerTemplates,
};

} // namespace jvx
