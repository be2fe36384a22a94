#include "shopfloor/jobs/ui/file_associations.h"

#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui/label.h"
#include "shopfloor/settings/profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

#include <fmt/format.h>

namespace shopfloor::jobs {
namespace {

namespace ui = platform::ui;

constexpr std::string_view AssociationSection = "FileAssociation";
constexpr std::size_t PatternLength = 5;

/// The folders of the desktop's program entries, the user's first.
QStringList ApplicationFolders()
{
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + "/.local/share";
    QString shared = qEnvironmentVariable("XDG_DATA_DIRS");
    if (shared.isEmpty())
        shared = "/usr/local/share:/usr/share";
    QStringList folders = {home + "/applications"};
    for (const QString& folder : shared.split(':', Qt::SkipEmptyParts))
        folders << folder + "/applications";
    return folders;
}

/// The icon that the desktop entry of the program names; empty when it has none.
QString DesktopEntryIcon(const std::string& program)
{
    const QString name = QFileInfo(ui::ToQt(program)).fileName();
    for (const QString& folder : ApplicationFolders()) {
        for (const QFileInfo& entry : QDir(folder).entryInfoList({"*.desktop"}, QDir::Files)) {
            QFile file(entry.filePath());
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
                continue;
            QString command, icon;
            bool inEntry = false;
            while (!file.atEnd()) {
                const QString line = QString::fromUtf8(file.readLine()).trimmed();
                if (line.startsWith('['))
                    inEntry = line == "[Desktop Entry]";
                else if (inEntry && line.startsWith("Exec="))
                    command = line.mid(5).section(' ', 0, 0).remove('"');
                else if (inEntry && line.startsWith("Icon="))
                    icon = line.mid(5);
            }
            const bool same = command == ui::ToQt(program) ||
                              (!command.isEmpty() && QFileInfo(command).fileName() == name);
            if (same && !icon.isEmpty())
                return icon;
        }
    }
    return {};
}

} // namespace

std::string AssociationPattern(const std::string& path)
{
    return ("*" + platform::ExtensionOf(path)).substr(0, PatternLength);
}

std::string AssociatedProgram(const std::string& path)
{
    const auto profile = platform::IniFile::Load(ProgramProfile);
    const std::string pattern = AssociationPattern(path);
    for (int i = 1;; ++i) {
        const auto type = profile.Find(AssociationSection, fmt::format("Type{}", i));
        if (!type)
            return {};
        if (platform::EqualsNoCase(*type, pattern))
            return profile.GetString(AssociationSection, fmt::format("Association{}", i));
    }
}

int Associate(const std::string& path, const std::string& program)
{
    const std::string pattern = AssociationPattern(path);
    int index = 0;
    platform::IniFile::Update(ProgramProfile, [&](platform::IniFile& profile) {
        for (;; ++index) {
            const auto type = profile.Find(AssociationSection, fmt::format("Type{}", index + 1));
            if (!type || platform::EqualsNoCase(*type, pattern))
                break;
        }
        profile.SetString(AssociationSection, fmt::format("Type{}", index + 1), pattern);
        profile.SetString(AssociationSection, fmt::format("Association{}", index + 1), program);
    });
    return index;
}

QIcon ProgramIcon(const std::string& program, const std::string& path)
{
    QIcon icon;
    if (!program.empty()) {
        const QString named = DesktopEntryIcon(program);
        if (QFileInfo(named).isAbsolute() && QFileInfo::exists(named))
            icon = QIcon(named);
        else if (!named.isEmpty())
            icon = QIcon::fromTheme(named);
    }
    if (icon.isNull())
        icon = QIcon::fromTheme(QMimeDatabase().mimeTypeForFile(ui::ToQt(path)).iconName());
    return icon;
}

} // namespace shopfloor::jobs
