#include "prefhost/settings_file.h"

#include "platform/class_table.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/files.h"
#include "prefhost/settings_format.h"
#include "prefhost/settings_reader.h"
#include "prefhost/settings_writer.h"

#include <ctime>

namespace prefhost {
namespace {

using domhelper::IXMLHelper;

constexpr std::chrono::hours BackupInterval{24};

constexpr DefStruct ModifiedSection{.tag = "MODIFIED",
                                    .defaultString = "KEY | <EMPTY> | VIEW_NEVER"};
constexpr DefStruct LastModifiedRow{
    .tag = LastModifiedPath, .defaultString = "STRING | <EMPTY> | VIEW_NEVER | New | <EMPTY>"};

/// Whether a file says what its encoding is, by a declaration or a byte order mark.
bool DeclaresEncoding(std::string_view content)
{
    return content.starts_with("<?xml") || content.starts_with("\xEF\xBB\xBF") ||
           content.starts_with("\xFF\xFE") || content.starts_with("\xFE\xFF");
}

CKeyNode Load(IXMLHelper& document, const std::string& fileName)
{
    if (document.LoadDoc(fileName) != platform::S_OK)
        throw platform::FormatError("The file is damaged.");
    return ReadSettings(document);
}

/// Files of early versions lack the header, without which their texts would be taken for UTF-8.
/// The file gets it only once it is known to load that way.
CKeyNode LoadAndAddHeader(IXMLHelper& document, const std::string& fileName,
                          std::string_view content, bool readOnly)
{
    const std::string repaired = std::string(SettingsHeader).append("\n").append(content);
    const auto trial = platform::TemporaryPath::NewFile(".xml");
    platform::ReplaceFile(trial.Path(), repaired);
    CKeyNode root = Load(document, trial.Path());
    if (!readOnly)
        platform::Guarded([&] { platform::ReplaceFile(fileName, repaired); });
    return root;
}

void RefreshBackup(const std::string& fileName)
{
    const std::string backup = BackupNameOf(fileName);
    const auto info = platform::GetFileInfo(backup);
    if (!info || platform::Now() - info->modified >= BackupInterval)
        platform::ReplaceFile(backup, platform::ReadFile(fileName));
}

/// In the user's own date and time forms.
std::string TimeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 128> text{};
    return {text.data(), std::strftime(text.data(), text.size(), "%x %X", &local)};
}

} // namespace

std::string BackupNameOf(const std::string& fileName)
{
    return fileName + ".bak";
}

CKeyNode LoadSettingsFile(const std::string& fileName)
{
    platform::Ptr<IXMLHelper> document;
    if (const auto result = platform::CreateInstance(domhelper::CLSID_XMLHelper, document);
        platform::Failed(result))
        throw platform::Error("The DomHelper library is not installed.", result);

    const auto info = platform::GetFileInfo(fileName);
    if (!info) {
        if (document->NewDoc(fileName) != platform::S_OK)
            throw platform::Error("A new document cannot be made.");
        return ReadSettings(*document);
    }

    const std::string content = platform::ReadTextFile(fileName);
    CKeyNode root = DeclaresEncoding(content)
                        ? Load(*document, fileName)
                        : LoadAndAddHeader(*document, fileName, content, info->readOnly);
    // A station without a backup can still work.
    platform::Guarded([&] { RefreshBackup(fileName); });
    return root;
}

void SaveSettingsFile(CSettingsTree& tree, const std::string& fileName)
{
    tree.DefineKey(ModifiedSection);
    tree.SetValues(LastModifiedRow, TimeStamp());
    platform::ReplaceFile(fileName, WriteSettings(tree.Root()));
}

} // namespace prefhost
