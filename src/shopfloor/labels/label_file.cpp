#include "shopfloor/labels/label_file.h"

#include "platform/error.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "uistrings/labels.h"
#include "uistrings/output.h"

namespace shopfloor::labels {
namespace {

using records::LABEL_INFO;

constexpr std::size_t FileSize = sizeof LABEL_INFO::FileMagic + LABEL_INFO::StoredSize;

platform::Error CannotOpen(const std::string& path)
{
    return platform::Error(msg::CannotOpenFolderCounter('"' + path + '"'));
}

} // namespace

LABEL_INFO NewLabel()
{
    LABEL_INFO label;
    label.Size = 360;
    label.Font.FaceName = "Times New Roman";
    label.Font.Height = -48;
    label.Font.OutPrecision = 3;
    label.Font.ClipPrecision = 2;
    label.Font.Quality = 1;
    label.Font.PitchAndFamily = 18;
    label.OwnSettings = true;
    return label;
}

LABEL_INFO ReadLabelFile(const std::string& path)
{
    if (!platform::CanReadFile(path))
        throw CannotOpen(path);
    const platform::Bytes bytes = platform::ReadFileHead(path, FileSize);
    platform::ByteReader file(bytes);
    if (bytes.size() < FileSize || file.U32() != LABEL_INFO::FileMagic)
        throw platform::FormatError(msg::NotALabelFile(path));

    auto label =
        records::Decode<LABEL_INFO>(platform::ByteView(bytes).last(LABEL_INFO::StoredSize));
    if (!label.OwnSettings) {
        label.Position = 0;
        label.XOffset = label.YOffset = 0;
    }
    return label;
}

void WriteLabelFile(const std::string& path, const LABEL_INFO& label)
{
    platform::ByteWriter file;
    file.U32(LABEL_INFO::FileMagic);
    file.Put(records::Encode(label));
    try {
        platform::ReplaceFile(path, file.View());
    } catch (const platform::Error&) {
        throw CannotOpen(path);
    }
}

std::string LabelPath(std::string name, const std::string& folder)
{
    if (platform::ExtensionOf(name).empty())
        name += ".LBL";
    return platform::IsAbsolutePath(name) ? name : platform::JoinPath(folder, name);
}

bool CanOpenOrCreateFile(const std::string& path)
{
    return platform::CanReadFile(path) ||
           (platform::File::TryOpen(path, platform::OpenMode::CreateNew) &&
            platform::RemoveFile(path));
}

std::string WithLabelLineEnds(std::string_view text)
{
    return platform::ReplaceAll(platform::ReplaceAll(text, "\r\n", "\n"), "\n", "\r\n");
}

} // namespace shopfloor::labels
