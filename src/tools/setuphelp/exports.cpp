// The installation support library, which the outside installer loads and calls. Texts are 8-bit
// and end in a zero byte; results are the installer's codes.
#include "platform/error.h"
#include "platform/export.h"
#include "platform/ui/application.h"
#include "tools/setuphelp/installer_services.h"
#include "tools/setuphelp/ui/wizard_pages.h"

#include <cstring>
#include <memory>

namespace {

using namespace setuphelp;

std::string Text(const char* text)
{
    return text ? std::string(text) : std::string();
}

/// Puts back what a page showed, which is what the installer passed in and so fits its buffer.
void PutBack(char* buffer, const std::string& text)
{
    if (buffer)
        std::memcpy(buffer, text.c_str(), text.size() + 1);
}

/// The pages need an application object; an installer that is no Qt program has none. Without a
/// display the pages answer as cancelled.
template <class Page>
int WithApplication(Page&& page)
{
    std::unique_ptr<platform::ui::Application> own;
    if (!QApplication::instance()) {
        static int argc = 1;
        static char name[] = "SetupHelp";
        static char* argv[] = {name, nullptr};
        own = std::make_unique<platform::ui::Application>(argc, argv, "SetupHelp");
    }
    return page();
}

} // namespace

SHOPFLOOR_EXPORT int FindPloviDesk()
{
    return platform::Guarded(0, [] { return FindMainProgram() ? 1 : 0; });
}

SHOPFLOOR_EXPORT int GetTrnxDirectory(char* buffer, const char* secondDrive)
{
    return platform::Guarded(int(FontFolderResult::NotFound), [&] {
        std::string folder;
        const FontFolderResult result =
            FindFontFolder(secondDrive && *secondDrive ? *secondDrive : '\0', folder);
        if (result == FontFolderResult::Found && buffer)
            std::memcpy(buffer, folder.c_str(), folder.size() + 1);
        return int(result);
    });
}

SHOPFLOOR_EXPORT int GetFileRegStatus(const char* progId, int* registered)
{
    const bool found = platform::Guarded(false, [&] { return IsClassRegistered(Text(progId)); });
    if (registered)
        *registered = found ? 1 : 0;
    return 0;
}

SHOPFLOOR_EXPORT int PropagateInstallPathChange()
{
    return platform::Guarded(1, [] { return setuphelp::PropagateInstallPathChange() ? 0 : 1; });
}

SHOPFLOOR_EXPORT int RunWzxInfInstallScript(int)
{
    return platform::Guarded(31, [] { return RunInfInstallScript(); });
}

SHOPFLOOR_EXPORT int Set2KExplorerShare(const char* name, const char* path)
{
    return platform::Guarded(3, [&] { return SetWin2000Share(Text(name), Text(path)); });
}

SHOPFLOOR_EXPORT int SetNtExplorerShare(const char* name, const char* path)
{
    return platform::Guarded(1, [&] { return SetNtShare(Text(name), Text(path)); });
}

SHOPFLOOR_EXPORT int GetAllFolderLocations(char* install, char* fonts, char* juv, char* common, int,
                                           int fixedCommonPath)
{
    return platform::Guarded(5, [&] {
        const std::array<std::string, 4> folders = {Text(install), Text(fonts), Text(juv),
                                                    Text(common)};
        const int code =
            WithApplication([&] { return ShowFolderLocations(folders, fixedCommonPath != 0); });
        if (code == 0) {
            PutBack(install, folders[0]);
            PutBack(fonts, folders[1]);
            PutBack(juv, folders[2]);
            PutBack(common, folders[3]);
        }
        return code;
    });
}

SHOPFLOOR_EXPORT int GetNetworkFolderLocations(char* jobProgram, char* common, int,
                                               int fixedCommonPath)
{
    return platform::Guarded(5, [&] {
        const std::array<std::string, 2> folders = {Text(jobProgram), Text(common)};
        const int code = WithApplication(
            [&] { return ShowNetworkFolderLocations(folders, fixedCommonPath != 0); });
        if (code == 0) {
            PutBack(jobProgram, folders[0]);
            PutBack(common, folders[1]);
        }
        return code;
    });
}

SHOPFLOOR_EXPORT int GetOtherInstallSettings(int* units, int* shortcutPlace, int* driver,
                                             int* foldingColumn, int* desktopShortcut,
                                             int shortcutAllowed, int shortcutAllowedToo, int, int)
{
    if (!units || !shortcutPlace || !driver || !foldingColumn || !desktopShortcut)
        return 2;
    return platform::Guarded(2, [&] {
        OtherSettings settings{*units, *shortcutPlace, *driver, *foldingColumn, *desktopShortcut};
        const int code = WithApplication([&] {
            return ShowOtherInstallSettings(settings,
                                            shortcutAllowed == 1 && shortcutAllowedToo == 1);
        });
        if (code == 0) {
            *units = settings.units;
            *shortcutPlace = settings.shortcutPlace;
            *driver = settings.driver;
            *foldingColumn = settings.foldingColumn;
            *desktopShortcut = settings.desktopShortcut;
        }
        return code;
    });
}

SHOPFLOOR_EXPORT int GetSystemConfig(int operatingSystem, int servicePack, int memoryKilobytes,
                                     int ftpMissing, const char* product, const char* suffix)
{
    return platform::Guarded(2, [&] {
        const SystemFindings findings{operatingSystem, servicePack,   memoryKilobytes,
                                      ftpMissing != 0, Text(product), Text(suffix)};
        return WithApplication([&] { return ShowSystemConfig(findings); });
    });
}
