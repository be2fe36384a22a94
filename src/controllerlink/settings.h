// The station's settings for its printer controller, as the installation has stored them.
#pragma once

#include "platform/registry.h"

namespace controllerlink {

[[nodiscard]] platform::RegistryKey ControllerKey();

/// The entries of the printer list that hold a scrambled text.
enum class TextSetting { PrinterName = 1, Address = 2, Klv4 = 4, CallLogPath = 6, Klv7 = 7 };

enum class SwitchSetting {
    Klv3 = 3,
    CallLog = 5,
    KlvA = 8,
    Klv8 = 9,
    /// Jobs are sent while they are rendered, not gathered in a file first. On by default.
    Streaming = 10,
    PerformanceCounters = 11,
};

/// In upper case. None when it is missing, empty, or longer than 259 characters.
[[nodiscard]] std::optional<std::string> ReadControllerPrinterSettings(TextSetting entry);
[[nodiscard]] bool ReadControllerPrinterSettings(SwitchSetting entry);

/// Throws platform::Error for a text that could not be read back.
void StoreControllerPrinterSetting(TextSetting entry, std::string_view text);
/// Switches the call log on for this file, or off for an empty path.
void StoreCallLog(std::string_view path);

/// The port of the controller's line printer daemon: 515, unless "LPRport" names another.
[[nodiscard]] std::uint16_t ReadLpdPort();
void StoreLpdPort(std::uint16_t port);

/// The stored form has two printable characters for each of the text's, the first drawn at random.
/// It hides nothing from anybody who looks: it is no place for a secret.
[[nodiscard]] std::string ScrambleControllerName(std::string_view text);
[[nodiscard]] std::string UnscrambleControllerName(std::string_view stored);

} // namespace controllerlink
