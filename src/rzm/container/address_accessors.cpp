// CRZM: the shop's address card (Plovigrapher) and the customer's. Each holds ten texts and a
// logo picture, stored plain.
#include "rzm/container/accessors.h"
#include "rzm/container/page_blocks.h"
#include "rzm/container/rzm_document.h"

using rzm::DataArgs;
using Co = tagRZMCompany;
using Fe = tagRZMFileEntry;

namespace {

int SetGraphic(rzm::Accessors& access, const rzm::Block& block, const char* path,
               const std::uint8_t* buffer, std::uint32_t size)
{
    rzm::DocumentCore& core = access.Core();
    if (!core.Writable())
        return 0;
    auto& company = static_cast<tagRZMCompany&>(*block->record);
    const rzm::RecordBackup before(*block);
    if (!company.Exists()) {
        access.Fresh(company, false);
        company.HeaderModified = company.Created;
        company.HeaderModifiedSet = true;
    } else if (!core.Load(*block)) {
        return 0;
    }
    company.Modified = core.Now();
    company.ModifiedSet = true;
    DataArgs args{path, buffer, size};
    args.plain = true;
    args.detect = false;
    if ((!(path && *path) && size == 0) || !access.Store(*block, args)) {
        before.Restore();
        return 0;
    }
    access.Changed(*block);
    return 1;
}

// A text of a card that cannot be read is emptied.
const char* CardText(rzm::Accessors& access, const rzm::Block& block, std::string Co::*field)
{
    if (!access.Ready(block)) {
        (static_cast<Co&>(*block->record).*field).clear();
        return rzm::EmptyText;
    }
    return (static_cast<Co&>(*block->record).*field).c_str();
}

} // namespace

const char* CRZM::GetPlovigrapherName()
{
    return access_->Text(access_->Shop(), &Fe::Name);
}
int CRZM::SetPlovigrapherName(const char* text)
{
    return access_->SetText(access_->Shop(), &Fe::Name, text);
}
const char* CRZM::GetPlovigrapherAddress()
{
    return CardText(*access_, access_->Shop(), &Co::Address);
}
int CRZM::SetPlovigrapherAddress(const char* text)
{
    return access_->SetText(access_->Shop(), &Co::Address, text);
}
const char* CRZM::GetPlovigrapherCity()
{
    return CardText(*access_, access_->Shop(), &Co::City);
}
int CRZM::SetPlovigrapherCity(const char* text)
{
    return access_->SetText(access_->Shop(), &Co::City, text);
}
const char* CRZM::GetPlovigrapherState()
{
    return CardText(*access_, access_->Shop(), &Co::State);
}
int CRZM::SetPlovigrapherState(const char* text)
{
    return access_->SetText(access_->Shop(), &Co::State, text);
}
const char* CRZM::GetPlovigrapherZip()
{
    return CardText(*access_, access_->Shop(), &Co::Zip);
}
int CRZM::SetPlovigrapherZip(const char* text)
{
    return access_->SetText(access_->Shop(), &Co::Zip, text);
}
const char* CRZM::GetPlovigrapherCountry()
{
    return CardText(*access_, access_->Shop(), &Co::Country);
}
int CRZM::SetPlovigrapherCountry(const char* text)
{
    return access_->SetText(access_->Shop(), &Co::Country, text);
}
const char* CRZM::GetPlovigrapherPhone()
{
    return CardText(*access_, access_->Shop(), &Co::Phone);
}
int CRZM::SetPlovigrapherPhone(const char* text)
{
    return access_->SetText(access_->Shop(), &Co::Phone, text);
}
const char* CRZM::GetPlovigrapherFax()
{
    return CardText(*access_, access_->Shop(), &Co::Fax);
}
int CRZM::SetPlovigrapherFax(const char* text)
{
    return access_->SetText(access_->Shop(), &Co::Fax, text);
}
const char* CRZM::GetPlovigrapherEMail()
{
    return CardText(*access_, access_->Shop(), &Co::EMail);
}
int CRZM::SetPlovigrapherEMail(const char* text)
{
    return access_->SetText(access_->Shop(), &Co::EMail, text);
}
const char* CRZM::GetPlovigrapherWebSite()
{
    return CardText(*access_, access_->Shop(), &Co::WebSite);
}
int CRZM::SetPlovigrapherWebSite(const char* text)
{
    return access_->SetText(access_->Shop(), &Co::WebSite, text);
}
CRZM::u32 CRZM::GetPlovigrapherGraphicSize()
{
    return access_->Get(access_->Shop(), &Fe::DataSize);
}
CRZM::u8* CRZM::GetPlovigrapherGraphic(u8* buffer, u32* size)
{
    return access_->Data(access_->Shop(), buffer, size, true);
}
int CRZM::SavePlovigrapherGraphicToFile(const char* path)
{
    return access_->SaveData(access_->Shop(), path, true);
}
int CRZM::SetPlovigrapherGraphic(const char* path, const u8* buffer, u32 size)
{
    return SetGraphic(*access_, access_->Shop(), path, buffer, size);
}
int CRZM::GetPlovigrapherCreationFileTime(FileTime& time)
{
    return access_->GetTime(access_->Shop(), &Fe::Created, time);
}
int CRZM::SetPlovigrapherCreationFileTime(const FileTime& time)
{
    return access_->SetTime(access_->Shop(), &Fe::Created, time);
}
int CRZM::GetPlovigrapherModifiedFileTime(FileTime& time)
{
    return access_->GetTime(access_->Shop(), &Fe::Modified, time);
}
int CRZM::SetPlovigrapherModifiedFileTime(const FileTime& time)
{
    return access_->SetTime(access_->Shop(), &Fe::Modified, time, &Fe::ModifiedSet);
}
int CRZM::GetPlovigrapherHeaderModifiedFileTime(FileTime& time)
{
    return access_->GetTime(access_->Shop(), &Co::HeaderModified, time);
}
int CRZM::SetPlovigrapherHeaderModifiedFileTime(const FileTime& time)
{
    return access_->SetTime(access_->Shop(), &Co::HeaderModified, time, &Co::HeaderModifiedSet);
}

const char* CRZM::GetCustomerName()
{
    return access_->Text(access_->Customer(), &Fe::Name);
}
int CRZM::SetCustomerName(const char* text)
{
    return access_->SetText(access_->Customer(), &Fe::Name, text);
}
const char* CRZM::GetCustomerAddress()
{
    return CardText(*access_, access_->Customer(), &Co::Address);
}
int CRZM::SetCustomerAddress(const char* text)
{
    return access_->SetText(access_->Customer(), &Co::Address, text);
}
const char* CRZM::GetCustomerCity()
{
    return CardText(*access_, access_->Customer(), &Co::City);
}
int CRZM::SetCustomerCity(const char* text)
{
    return access_->SetText(access_->Customer(), &Co::City, text);
}
const char* CRZM::GetCustomerState()
{
    return CardText(*access_, access_->Customer(), &Co::State);
}
int CRZM::SetCustomerState(const char* text)
{
    return access_->SetText(access_->Customer(), &Co::State, text);
}
const char* CRZM::GetCustomerZip()
{
    return CardText(*access_, access_->Customer(), &Co::Zip);
}
int CRZM::SetCustomerZip(const char* text)
{
    return access_->SetText(access_->Customer(), &Co::Zip, text);
}
const char* CRZM::GetCustomerCountry()
{
    return CardText(*access_, access_->Customer(), &Co::Country);
}
int CRZM::SetCustomerCountry(const char* text)
{
    return access_->SetText(access_->Customer(), &Co::Country, text);
}
const char* CRZM::GetCustomerPhone()
{
    return CardText(*access_, access_->Customer(), &Co::Phone);
}
int CRZM::SetCustomerPhone(const char* text)
{
    return access_->SetText(access_->Customer(), &Co::Phone, text);
}
const char* CRZM::GetCustomerFax()
{
    return CardText(*access_, access_->Customer(), &Co::Fax);
}
int CRZM::SetCustomerFax(const char* text)
{
    return access_->SetText(access_->Customer(), &Co::Fax, text);
}
const char* CRZM::GetCustomerEMail()
{
    return CardText(*access_, access_->Customer(), &Co::EMail);
}
int CRZM::SetCustomerEMail(const char* text)
{
    return access_->SetText(access_->Customer(), &Co::EMail, text);
}
const char* CRZM::GetCustomerWebSite()
{
    return CardText(*access_, access_->Customer(), &Co::WebSite);
}
int CRZM::SetCustomerWebSite(const char* text)
{
    return access_->SetText(access_->Customer(), &Co::WebSite, text);
}
CRZM::u32 CRZM::GetCustomerGraphicSize()
{
    return access_->Get(access_->Customer(), &Fe::DataSize);
}
CRZM::u8* CRZM::GetCustomerGraphic(u8* buffer, u32* size)
{
    return access_->Data(access_->Customer(), buffer, size, true);
}
int CRZM::SaveCustomerGraphicToFile(const char* path)
{
    return access_->SaveData(access_->Customer(), path, true);
}
int CRZM::SetCustomerGraphic(const char* path, const u8* buffer, u32 size)
{
    return SetGraphic(*access_, access_->Customer(), path, buffer, size);
}
int CRZM::GetCustomerCreationFileTime(FileTime& time)
{
    return access_->GetTime(access_->Customer(), &Fe::Created, time);
}
int CRZM::SetCustomerCreationFileTime(const FileTime& time)
{
    return access_->SetTime(access_->Customer(), &Fe::Created, time);
}
int CRZM::GetCustomerModifiedFileTime(FileTime& time)
{
    return access_->GetTime(access_->Customer(), &Fe::Modified, time);
}
int CRZM::SetCustomerModifiedFileTime(const FileTime& time)
{
    return access_->SetTime(access_->Customer(), &Fe::Modified, time, &Fe::ModifiedSet);
}
int CRZM::GetCustomerHeaderModifiedFileTime(FileTime& time)
{
    return access_->GetTime(access_->Customer(), &Co::HeaderModified, time);
}
int CRZM::SetCustomerHeaderModifiedFileTime(const FileTime& time)
{
    return access_->SetTime(access_->Customer(), &Co::HeaderModified, time, &Co::HeaderModifiedSet);
}
