// CRZM: the directory's properties, the document's times and identifiers, and its passwords.
#include "rzm/cipher/key_token.h"
#include "rzm/container/accessors.h"
#include "rzm/container/rzm_document.h"

#include <cctype>

namespace {

using rzm::DirectoryProperties;
using rzm::DocumentCore;

std::string Trimmed(const char* text)
{
    std::string_view view = text ? text : "";
    while (!view.empty() && std::isspace(static_cast<unsigned char>(view.front())))
        view.remove_prefix(1);
    while (!view.empty() && std::isspace(static_cast<unsigned char>(view.back())))
        view.remove_suffix(1);
    return std::string(view);
}

// The kinds of directory setter.
enum class Setter {
    Plain,   ///< marks the directory changed only
    Header,  ///< marks the header texts changed
    Stamped, ///< sets the property's own modified time
    Sync,    ///< keeps both the header time and the document's modified time
};

class Directory {
public:
    explicit Directory(DocumentCore& core) : core_(core), dir_(core.dir) {}

    const char* Text(std::string DirectoryProperties::*field) { return (dir_.*field).c_str(); }

    template <class T, class V>
    int Set(T DirectoryProperties::*field, V value, Setter kind = Setter::Header,
            platform::FileTime DirectoryProperties::*stampedTime = nullptr)
    {
        if (!core_.Writable())
            return 0;
        dir_.*field = static_cast<T>(value);
        core_.MarkDirectoryChanged();
        switch (kind) {
        case Setter::Plain: break;
        case Setter::Header: core_.MarkHeaderTextsChanged(); break;
        case Setter::Stamped: dir_.*stampedTime = core_.Now(); break;
        case Setter::Sync:
            core_.MarkHeaderTextsChanged();
            core_.MarkHeaderModifiedSet();
            core_.MarkModifiedSet();
            break;
        }
        return 1;
    }

    int SetText(std::string DirectoryProperties::*field, const char* text,
                Setter kind = Setter::Header,
                platform::FileTime DirectoryProperties::*stampedTime = nullptr)
    {
        if (!text || !rzm::FitsField(text))
            return 0;
        return Set(field, std::string(text), kind, stampedTime);
    }

    void GetTime(platform::FileTime DirectoryProperties::*field, platform::FileTime& time)
    {
        time = dir_.*field;
    }

    /// Stores the time only; it reaches the file with the next change that marks the directory.
    int SetTimeOnly(platform::FileTime DirectoryProperties::*field, const platform::FileTime& time)
    {
        if (!core_.Writable())
            return 0;
        dir_.*field = time;
        return 1;
    }

    const char* Date(const platform::FileTime& time, std::string& cache, bool date)
    {
        cache = date ? CRZM::RZMDate(time) : CRZM::RZMTime(time);
        return cache.c_str();
    }

private:
    DocumentCore& core_;
    DirectoryProperties& dir_;
};

// The sheet text may become a file name: what a file name cannot hold becomes the letter x.
std::string SheetText(std::string_view text)
{
    constexpr std::string_view refused = "=[\\^*/\"#@&$<>%|?:;]";
    std::string sheet(text);
    for (std::size_t n = 0; n < sheet.size(); ++n) {
        const auto byte = static_cast<unsigned char>(sheet[n]);
        if ((n == 0 && byte == '.') || byte < 0x20 || byte >= 0x80 ||
            refused.find(sheet[n]) != std::string_view::npos)
            sheet[n] = 'x';
    }
    return sheet;
}

} // namespace

using D = rzm::DirectoryProperties;

// Document times and identifiers.

const char* CRZM::GetCreationDate()
{
    return Directory(*core_).Date(core_->dir.Created, core_->texts.CreationDate, true);
}
const char* CRZM::GetCreationTime()
{
    return Directory(*core_).Date(core_->dir.Created, core_->texts.CreationTime, false);
}
const char* CRZM::GetModifiedDate()
{
    return Directory(*core_).Date(core_->dir.Modified, core_->texts.ModifiedDate, true);
}
const char* CRZM::GetModifiedTime()
{
    return Directory(*core_).Date(core_->dir.Modified, core_->texts.ModifiedTime, false);
}
double CRZM::GetCreationDateTime()
{
    return rzm::Accessors::OleDate(core_->dir.Created);
}
double CRZM::GetModifiedDateTime()
{
    return rzm::Accessors::OleDate(core_->dir.Modified);
}
void CRZM::GetCreationFileTime(FileTime& time)
{
    Directory(*core_).GetTime(&D::Created, time);
}
void CRZM::GetModifiedFileTime(FileTime& time)
{
    Directory(*core_).GetTime(&D::Modified, time);
}
int CRZM::SetCreationFileTime(const FileTime& time)
{
    return Directory(*core_).Set(&D::Created, time, Setter::Plain);
}

int CRZM::SetModifiedFileTime(const FileTime& time)
{
    if (!Directory(*core_).Set(&D::Modified, time, Setter::Plain))
        return 0;
    core_->MarkModifiedSet();
    return 1;
}

const char* CRZM::GetDBGUID()
{
    return Directory(*core_).Text(&D::DatabaseGuid);
}
const char* CRZM::GetContainerGUID()
{
    return Directory(*core_).Text(&D::ContainerGuid);
}
const char* CRZM::GetDisciplineGUID()
{
    return Directory(*core_).Text(&D::DisciplineGuid);
}

int CRZM::SetDBGUID(const char* text)
{
    const std::string trimmed = Trimmed(text);
    if (!Directory(*core_).SetText(&D::DatabaseGuid, trimmed.c_str(), Setter::Sync))
        return 0;
    return 1;
}

int CRZM::SetContainerGUID(const char* text)
{
    const std::string trimmed = Trimmed(text);
    return Directory(*core_).SetText(&D::ContainerGuid, trimmed.c_str(), Setter::Stamped,
                                     &D::ContainerGuidModified);
}

int CRZM::SetDisciplineGUID(const char* text)
{
    const std::string trimmed = Trimmed(text);
    return Directory(*core_).SetText(&D::DisciplineGuid, trimmed.c_str(), Setter::Stamped,
                                     &D::DisciplineGuidModified);
}

void CRZM::GetContainerGUIDModifiedFileTime(FileTime& time)
{
    Directory(*core_).GetTime(&D::ContainerGuidModified, time);
}
void CRZM::GetDisciplineGUIDModifiedFileTime(FileTime& time)
{
    Directory(*core_).GetTime(&D::DisciplineGuidModified, time);
}
int CRZM::SetContainerGUIDModifiedFileTime(const FileTime& time)
{
    return Directory(*core_).SetTimeOnly(&D::ContainerGuidModified, time);
}
int CRZM::SetDisciplineGUIDModifiedFileTime(const FileTime& time)
{
    return Directory(*core_).SetTimeOnly(&D::DisciplineGuidModified, time);
}

const char* CRZM::GetSecurityGUID()
{
    core_->securityText = core_->dir.Security.ToString();
    return core_->securityText.c_str();
}

// Giving the nil GUID to a document whose blocks are enciphered would leave them unreadable.
int CRZM::SetSecurityGUID(const char* text)
{
    if (!core_->Writable() || !text)
        return 0;
    const auto guid = platform::Guid::Parse(Trimmed(text));
    if (!guid)
        return 0;
    if (guid->IsNil() && !core_->dir.Security.IsNil() && core_->HasEncipheredBlocks())
        return 0;
    core_->dir.Security = *guid;
    core_->SetHeadersSecured(!guid->IsNil());
    core_->MarkDirectoryChanged();
    return 1;
}

// Passwords.

CRZM::u8 CRZM::RZMHasPassword()
{
    return core_->dir.PasswordRecord[0];
}

// Without a security GUID the record would lie in the directory as it is; it is refused.
int CRZM::EncryptPassword(const char* keyText, u8 value)
{
    if (!core_->Writable() || !keyText || core_->dir.Security.IsNil())
        return 0;
    const auto record = rzm::SealPassword(core_->Password(), value, keyText);
    if (!record)
        return 0;
    core_->dir.PasswordRecord = *record;
    core_->MarkDirectoryChanged();
    return 1;
}

int CRZM::DecryptPassword(const char* keyText)
{
    if (!core_->IsOpen() || !keyText)
        return 0;
    const auto password = rzm::OpenPassword(core_->dir.PasswordRecord, keyText);
    if (!password)
        return 0;
    core_->SetPassword(*password);
    return 1;
}

// Directory properties.

CRZM::u16 CRZM::GetDirVersionMajor()
{
    return core_->dir.HeadMajor;
}
CRZM::u16 CRZM::GetDirVersionMinor()
{
    return core_->dir.HeadMinor;
}
const char* CRZM::GetDirRelease()
{
    return Directory(*core_).Text(&D::Release);
}
const char* CRZM::GetDirVault()
{
    return Directory(*core_).Text(&D::Vault);
}
const char* CRZM::GetDirAccount()
{
    return Directory(*core_).Text(&D::Account);
}
const char* CRZM::GetDirClient()
{
    return Directory(*core_).Text(&D::Client);
}
const char* CRZM::GetDirProject()
{
    return Directory(*core_).Text(&D::Project);
}
const char* CRZM::GetDirIssue()
{
    return Directory(*core_).Text(&D::Issue);
}
const char* CRZM::GetDirDiscipline()
{
    return Directory(*core_).Text(&D::Discipline);
}
const char* CRZM::GetDirSeed()
{
    return Directory(*core_).Text(&D::Seed);
}
const char* CRZM::GetDirSheet()
{
    return Directory(*core_).Text(&D::Sheet);
}
const char* CRZM::GetDirDescription()
{
    return Directory(*core_).Text(&D::Description);
}
const char* CRZM::GetDirCDSerialNum()
{
    return Directory(*core_).Text(&D::CDSerialNum);
}
const char* CRZM::GetDirRevisionNumber()
{
    return Directory(*core_).Text(&D::RevisionNumber);
}
int CRZM::SetDirRelease(const char* text)
{
    return Directory(*core_).SetText(&D::Release, text);
}
int CRZM::SetDirVault(const char* text)
{
    return Directory(*core_).SetText(&D::Vault, text);
}
int CRZM::SetDirAccount(const char* text)
{
    return Directory(*core_).SetText(&D::Account, text);
}
int CRZM::SetDirClient(const char* text)
{
    return Directory(*core_).SetText(&D::Client, text);
}
int CRZM::SetDirProject(const char* text)
{
    return Directory(*core_).SetText(&D::Project, text);
}
int CRZM::SetDirIssue(const char* text)
{
    return Directory(*core_).SetText(&D::Issue, text);
}
int CRZM::SetDirDiscipline(const char* text)
{
    return Directory(*core_).SetText(&D::Discipline, text);
}
int CRZM::SetDirSeed(const char* text)
{
    return Directory(*core_).SetText(&D::Seed, text);
}
int CRZM::SetDirSheet(const char* text)
{
    return text ? Directory(*core_).SetText(&D::Sheet, SheetText(text).c_str(), Setter::Stamped,
                                            &D::SheetModified)
                : 0;
}
int CRZM::SetDirDescription(const char* text)
{
    return Directory(*core_).SetText(&D::Description, text, Setter::Stamped,
                                     &D::DescriptionModified);
}
int CRZM::SetDirCDSerialNum(const char* text)
{
    return core_->dir.CDSerialNum.empty() ? Directory(*core_).SetText(&D::CDSerialNum, text) : 0;
}
int CRZM::SetDirRevisionNumber(const char* text)
{
    return Directory(*core_).SetText(&D::RevisionNumber, text);
}
void CRZM::GetDirSheetModifiedFileTime(FileTime& time)
{
    Directory(*core_).GetTime(&D::SheetModified, time);
}
void CRZM::GetDirDescriptionModifiedFileTime(FileTime& time)
{
    Directory(*core_).GetTime(&D::DescriptionModified, time);
}
void CRZM::GetDirPrintSequenceModifiedFileTime(FileTime& time)
{
    Directory(*core_).GetTime(&D::PrintSequenceModified, time);
}
void CRZM::GetDirHeaderModifiedFileTime(FileTime& time)
{
    Directory(*core_).GetTime(&D::HeaderModified, time);
}
void CRZM::GetDirLastSyncFileTime(FileTime& time)
{
    Directory(*core_).GetTime(&D::LastSync, time);
}
int CRZM::SetDirSheetModifiedFileTime(const FileTime& time)
{
    return Directory(*core_).SetTimeOnly(&D::SheetModified, time);
}
int CRZM::SetDirDescriptionModifiedFileTime(const FileTime& time)
{
    return Directory(*core_).SetTimeOnly(&D::DescriptionModified, time);
}
int CRZM::SetDirPrintSequenceModifiedFileTime(const FileTime& time)
{
    return Directory(*core_).SetTimeOnly(&D::PrintSequenceModified, time);
}

int CRZM::SetDirHeaderModifiedFileTime(const FileTime& time)
{
    if (!Directory(*core_).SetTimeOnly(&D::HeaderModified, time))
        return 0;
    core_->MarkHeaderModifiedSet();
    return 1;
}

int CRZM::SetDirLastSyncFileTime(const FileTime& time)
{
    return Directory(*core_).Set(&D::LastSync, time, Setter::Sync);
}
CRZM::u32 CRZM::GetDirPrintSequence()
{
    return core_->dir.PrintSequence;
}
int CRZM::SetDirPrintSequence(u32 value)
{
    return Directory(*core_).Set(&D::PrintSequence, value, Setter::Stamped,
                                 &D::PrintSequenceModified);
}
int CRZM::GetDirKeepRevisionHistory()
{
    return static_cast<int>(core_->dir.KeepRevisionHistory);
}
int CRZM::SetDirKeepRevisionHistory(int value)
{
    return Directory(*core_).Set(&D::KeepRevisionHistory, value);
}
CRZM::u32 CRZM::GetDirActivePage()
{
    return core_->dir.ActivePage;
}
int CRZM::SetDirActivePage(u32 value)
{
    return Directory(*core_).Set(&D::ActivePage, value);
}
int CRZM::GetDirMiniRZM()
{
    return static_cast<int>(core_->dir.MiniRZM);
}
int CRZM::SetDirMiniRZM(int value)
{
    return Directory(*core_).Set(&D::MiniRZM, value, Setter::Sync);
}
CRZM::u32 CRZM::GetDirCreationApp()
{
    return core_->dir.CreationApp;
}
int CRZM::SetDirCreationApp(u32 value)
{
    return Directory(*core_).Set(&D::CreationApp, value);
}
CRZM::u16 CRZM::GetDirCreationAppVerMajor()
{
    return core_->dir.CreationAppVerMajor;
}
CRZM::u16 CRZM::GetDirCreationAppVerMinor()
{
    return core_->dir.CreationAppVerMinor;
}
int CRZM::SetDirCreationAppVerMajor(u16 value)
{
    return Directory(*core_).Set(&D::CreationAppVerMajor, value);
}
int CRZM::SetDirCreationAppVerMinor(u16 value)
{
    return Directory(*core_).Set(&D::CreationAppVerMinor, value);
}

int CRZM::GetPageGUID(u32 page, Guid& guid)
{
    guid = {};
    if (page >= GetNumPages())
        return 0;
    if (!core_->LoadPageBlock(page))
        return -1;
    guid = core_->pages[page].Guid;
    return 1;
}

int CRZM::SetPageGUID(u32 page, const Guid& guid)
{
    if (page >= GetNumPages() || !core_->LoadPageBlock(page))
        return 0;
    core_->pages[page].Guid = guid;
    core_->pages[page].Changed = true;
    core_->MarkDirectoryChanged();
    return 1;
}
