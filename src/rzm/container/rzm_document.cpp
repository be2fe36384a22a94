// CRZM: opening and closing, and the document's own times, identifiers and passwords.
#include "rzm/container/rzm_document.h"

#include "imaging/rasterdecode/detect.h"
#include "platform/files.h"
#include "platform/posix.h"
#include "rzm/cipher/key_token.h"
#include "rzm/container/accessors.h"

#include <fmt/format.h>

#include <algorithm>

CRZM::CRZM(const char* fileName, const char* password, int openFlags)
    : core_(std::make_unique<rzm::DocumentCore>(fileName, password, openFlags)),
      access_(std::make_unique<rzm::Accessors>(*core_))
{
    m_bOpen = core_->IsOpen() ? 1 : 0;
    m_bNewFile = core_->IsNew() ? 1 : 0;
}

CRZM::~CRZM() = default;

void* CRZM::operator new(std::size_t size)
{
    return ::operator new(size);
}

void CRZM::operator delete(void* pointer)
{
    ::operator delete(pointer);
}

void CRZM::RZMFree(void* pointer)
{
    rzm::CountedFree(pointer);
}

int CRZM::Close()
{
    const bool whole = core_->Close();
    m_bOpen = 0;
    return whole ? 1 : 0;
}

void CRZM::DontDeleteOnClose()
{
    core_->DontDeleteOnClose();
}

CRZM::u32 CRZM::GetRZMFileSize()
{
    try {
        return static_cast<u32>(core_->RefreshFileSize());
    } catch (const std::exception&) {
        rzm::ReportRZMError(rzm::Status::IoError, core_->FileName());
        return 0;
    }
}

CRZM::u32 CRZM::GetNumPages() const
{
    return core_->IsOpen() ? static_cast<u32>(core_->pages.size()) : 0;
}

std::string CRZM::GetTempFileNameA()
{
    const std::string& folder = core_->TempFolder();
    if (folder.empty())
        return {};
    // The library's own name form, so that its temporary files are told from others'.
    try {
        const platform::File file(folder + "RZM" + platform::posix::RandomName() + ".tmp",
                                  platform::OpenMode::CreateNew);
        return file.Path();
    } catch (const std::exception&) {
        return {};
    }
}

// Reopening the handle mattered only to one old network client, which this platform never is.
void CRZM::FlushFileBuffer() {}

CRZM::u32 CRZM::FileSize(const char* fileName)
{
    if (!fileName)
        return 0;
    const auto info = platform::GetFileInfo(fileName);
    return info && !info->isFolder
               ? static_cast<u32>(std::min<std::uint64_t>(info->size, 0xFFFFFFFFu))
               : 0;
}

CRZM::u16 CRZM::DetectFileType(const char* fileName, const u8* buffer, u32 size)
{
    constexpr std::size_t reach = 12'000;
    try {
        platform::Bytes head;
        if (fileName && *fileName)
            head = platform::ReadFileHead(fileName, reach);
        else if (buffer)
            head.assign(buffer, buffer + std::min<std::size_t>(size, reach));
        else
            return static_cast<u16>(records::FileFormat::Unknown);
        return static_cast<u16>(imaging::DetectFormat(head));
    } catch (const std::exception&) {
        return static_cast<u16>(records::FileFormat::Unknown);
    }
}

std::string CRZM::RZMDate(const FileTime& time)
{
    const auto point = platform::FromFileTime(time);
    return RZMDate(point ? platform::ToUtc(*point) : platform::SystemTime{});
}

std::string CRZM::RZMDate(const platform::SystemTime& time)
{
    return fmt::format("{:02d}-{:02d}-{}", time.month, time.day, time.year);
}

std::string CRZM::RZMTime(const FileTime& time)
{
    const auto point = platform::FromFileTime(time);
    return RZMTime(point ? platform::ToUtc(*point) : platform::SystemTime{});
}

std::string CRZM::RZMTime(const platform::SystemTime& time)
{
    const int hour = time.hour % 12 == 0 ? 12 : time.hour % 12;
    return fmt::format("{:02d}:{:02d}:{:02d} {}", hour, time.minute, time.second,
                       time.hour < 12 ? "AM" : "PM");
}

int CRZM::AddNewPageToFile()
{
    return core_->AddPage() ? 1 : 0;
}

int CRZM::SetImageBlock()
{
    return 0;
}
