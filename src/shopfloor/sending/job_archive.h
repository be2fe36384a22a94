// The files with which a job leaves the station: the list of them, and the archive they are packed
// into. Names are fixed, so they lie in the station's own temporary folder.
#pragma once

#include "platform/progress.h"
#include "shopfloor/sending/send_codes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace shopfloor {
struct TerminalSettings;
}

namespace shopfloor::sending {

/// The list file that every send rewrites, and a transfer program without compression reads.
inline constexpr const char* ListFileName = "ZIP.LOG";

/// The archive forms of the terminal settings' "CType".
inline constexpr int OwnArchiveForm = 1;

struct PackageRequest {
    SendCode code = SendCode::TransferProgram;
    /// Whether the transfer method packs its files; for other codes an archive is always made.
    bool compress = true;
    std::string name{}; ///< Of a web-project archive, without ".zip".
    /// The texts that an archive of the own form carries: by custom the contact and company.
    std::string text1{};
    std::string text2{};
};

/// Packing in the station's own form also tells the bytes that it wrote: for the file under way,
/// and for the files before it.
using PackedSizes = std::function<void(std::uint64_t filePacked, std::uint64_t earlierPacked)>;

/// The whole paths, each followed by CR LF.
[[nodiscard]] std::string FileListText(const std::vector<std::string>& files);

/// The path of the list file in the station's temporary folder.
[[nodiscard]] std::string ListFilePath();

/// The archive that a request gets in the temporary folder, such as "sjob.zip".
[[nodiscard]] std::string ArchivePathFor(const PackageRequest& request,
                                         const TerminalSettings& terminal);

/// Writes the list file and, when the send wants one, the archive; gives the path to hand on: the
/// archive, or the list file. Throws platform::Error when the archive could not be made whole
/// (nothing of it is then left), Cancelled after a cancel.
[[nodiscard]] std::string PackageJobFiles(const std::vector<std::string>& files,
                                          const PackageRequest& request,
                                          const TerminalSettings& terminal,
                                          platform::Progress* progress = nullptr,
                                          const PackedSizes& packed = {});

} // namespace shopfloor::sending
