// Layered documents arrive from outside: opening one, reading every block, and changing it may
// fail, but must neither crash nor hang, whatever its sizes and offsets claim.
#include "platform/file.h"
#include "platform/files.h"
#include "rzm/container/rzm_document.h"

#include <filesystem>

namespace {

void Take(std::uint8_t* bytes)
{
    CRZM::RZMFree(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::TemporaryPath file =
        platform::TemporaryPath::NewFile(".rzm", std::filesystem::temp_directory_path());
    platform::ReplaceFile(file.Path(), platform::ByteView(data, size));
    CRZM document(file.Path().c_str(), nullptr, 0);
    if (!document.m_bOpen)
        return 0;
    std::uint32_t length = 0;
    for (std::uint32_t page = 0; page < document.GetNumPages(); ++page) {
        Take(document.GetDrawing(page, nullptr, &length));
        Take(document.GetPreview(page, nullptr, &length));
        Take(document.GetThumbnail(page, nullptr, &length));
        Take(document.GetTitleBlock(page, nullptr, &length));
        Take(document.GetInfoBlock(page, nullptr, &length));
        document.GetDrawingName(page);
        document.GetInfoAuthor(page);
        for (std::uint32_t n = 0; n < document.GetNumRedLines(page); ++n)
            Take(document.GetRedLine(page, n, nullptr, &length));
        for (std::uint32_t n = 0; n < document.GetNumStamps(page); ++n) {
            Take(document.GetStamp(page, n, nullptr, &length));
            Take(document.GetStampPreview(page, n, nullptr, &length));
            document.GetStampPreviewXOffset(page, n);
        }
        for (std::uint32_t n = 0; n < document.GetNumUserBlocks(page); ++n)
            Take(document.GetUserBlock(page, n, nullptr, &length));
    }
    for (std::uint32_t n = 0; n < document.GetNumUserBlocks(); ++n)
        Take(document.GetUserBlock(n, nullptr, &length));
    // Pen sets have no count: the walk ends at "", or at null for a header that cannot be read.
    for (std::uint32_t n = 0; n < 1000; ++n) {
        const char* name = document.GetPenSetName(n);
        if (!name || !*name)
            break;
        Take(document.GetPenSet(n, nullptr, &length));
    }
    Take(document.GetPlovigrapherGraphic(nullptr, &length));
    Take(document.GetCustomerGraphic(nullptr, &length));
    document.GetCustomerName();
    Take(document.CreateTimeSnapShot(nullptr, &length));

    document.Close();

    // Opened for writing, changed and closed, it may fail but must stay within the file.
    CRZM writer(file.Path().c_str(), nullptr, 1);
    if (writer.m_bOpen) {
        writer.SetDirProject("fuzz");
        writer.SetDrawingName(0, "fuzz");
        writer.SetInfoAuthor(0, "fuzz");
        const std::uint8_t bytes[] = {'P', 'D', ';'};
        writer.SetRedLine(0, writer.GetNumRedLines(0), nullptr, bytes, sizeof bytes, 1, 0);
        writer.DeleteUserBlock(0u);
        writer.AddNewPageToFile();
        writer.Close();
    }
    return 0;
}
