// Where the print wizard offers to send a document: the online service's vault, a file, a local
// document server's vault, or one of the shop's printers, which the list "printers.txt" in the
// common folder names.
//
// printers.txt is a sequence of groups of three lines (folder, name, description), each line
// ended by a line feed; trailing white space, a carriage return too, is no part of a line, and a
// line keeps at most 259 characters. There is no header, comment or escape.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace netpublish {

/// What the wizard answers: the kind of destination chosen.
enum class PrintWizardResult : std::int32_t {
    Cancelled = 0,
    Printer = 1,
    PrintToFile = 2,
    ServiceVault = 3,
    LocalVault = 4,
};

/// The pictures of the destinations, numbered in the resource library.
namespace picture {
inline constexpr std::int32_t Plotter = 318;
inline constexpr std::int32_t ServiceVault = 323;
inline constexpr std::int32_t LocalVault = 324;
inline constexpr std::int32_t Printer = 332;
} // namespace picture

struct PrintDestination {
    /// The row of the destination table; not used for a printer of printers.txt.
    std::int32_t kind = 0;
    std::int32_t bitmap = 0;
    PrintWizardResult result = PrintWizardResult::Cancelled;
    std::string name;
    std::string description;
    /// A printer's folder.
    std::string folder;

    bool operator==(const PrintDestination&) const = default;
};

/// The row that stands for the printers of printers.txt, which replace it in the list.
inline constexpr std::int32_t PrintersRow = 3;
inline constexpr std::size_t DestinationRows = 4;

/// The built-in destinations, by the row numbers that a caller enables.
const std::array<PrintDestination, DestinationRows>& DestinationTable();

inline constexpr std::string_view PrintersFileName = "printers.txt";
inline constexpr std::size_t LongestPrinterLine = 259;

/// printers.txt in the common folder of the settings.
std::string PrintersFilePath();

/// Appends the printers of the file: every whole group, the last one too when its last line has
/// no line feed; an incomplete group is dropped. When the file cannot be read, appends two
/// sample printers and answers false.
bool ReadPrintersFile(const std::string& path, std::vector<PrintDestination>& list);

/// The list of the destination page: the rows in the order enabled, each printers row replaced
/// by the printers of printers.txt.
std::vector<PrintDestination> WizardDestinations(const std::vector<std::int32_t>& rows);

} // namespace netpublish
