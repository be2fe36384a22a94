#include "graphics/pens/pen_document.h"

#include "graphics/pens/patterns.h"
#include "graphics/pens/pen_table.h"
#include "platform/bytes.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/messenger.h"
#include "uistrings/common.h"
#include "uistrings/pens.h"

namespace graphics {

using records::PenSetRecord;

PenSetRecord NewPenSet(bool scalePens, records::PenMapping mapping)
{
    PenSetRecord set;
    set.ScalePens = scalePens ? 0xFFFF : 0;
    set.MappingFlags = mapping;
    for (int number = 0; number < PenSetRecord::MaxPens; ++number) {
        records::PenRecord& pen = set.Pens[number];
        pen.Number = number;
        pen.WidthUnit = records::PenWidthUnit::Millimetres;
        pen.Width = DefaultPenWidth;
        pen.PatternName = BuiltInPatterns().Patterns[SolidPattern].Name;
        pen.Colour = DefaultPenColour(std::uint8_t(number));
    }
    return set;
}

bool CPenDoc::OnOpenDocument(const std::string& path)
{
    platform::Bytes file;
    try {
        file = platform::ReadFileHead(path, PenSetRecord::StoredSize);
    } catch (const platform::Error& error) {
        platform::Tell(msg::FailedToOpenDocument(error.what()));
        return false;
    }
    if (file.size() < sizeof PenSetRecord::FileMagic ||
        platform::ByteReader(file).U32() != PenSetRecord::FileMagic)
        return false;

    Load(file);
    BecomeFile(path);
    return true;
}

void CPenDoc::Load(std::span<const std::uint8_t> file)
{
    // What a short file lacks stays as it is.
    platform::Bytes whole = records::Encode(set_);
    std::ranges::copy(file, whole.begin());
    PenSetRecord loaded = records::Decode<PenSetRecord>(whole);

    if (loaded.Version > PenSetRecord::FileVersion)
        platform::Tell(msg::PenSetIsNewer());
    const bool tooMany = loaded.PenCount > PenSetRecord::MaxPens;
    if (tooMany)
        loaded.Pens = set_.Pens;
    if (tooMany || file.size() < PenSetRecord::StoredSize) {
        platform::Tell(msg::PenSetIsDamaged());
        loaded.PenCount = 0;
    }
    loaded.Version = PenSetRecord::FileVersion;
    set_ = std::move(loaded);
}

bool CPenDoc::OnSaveDocument(const std::string& path)
{
    try {
        platform::ReplaceFile(path, records::Encode(set_));
    } catch (const platform::Error& error) {
        platform::Tell(msg::FailedToSaveDocument(error.what()));
        return false;
    }
    BecomeFile(path);
    return true;
}

void CPenDoc::BecomeFile(const std::string& path)
{
    path_ = path;
    modified_ = false;
    if (onFileUsed)
        onFileUsed(path);
}

} // namespace graphics
