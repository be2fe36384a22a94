#include "rzm/pictures/plot_prefs.h"

#include "platform/error.h"
#include "platform/files.h"

#include <cstring>

namespace rzm {
namespace {

// "RZM PPF" and its terminating zero.
constexpr std::array<std::uint8_t, 8> Signature = {'R', 'Z', 'M', ' ', 'P', 'P', 'F', 0};
constexpr std::uint16_t Version = 1;
constexpr std::uint16_t FirstFieldOffset = 14;
constexpr std::uint16_t LastKnownTag = 24;

/// The width of the value of a tag that holds no text.
std::size_t ValueWidth(std::uint16_t tag)
{
    switch (tag) {
    case 2:
    case 15:
    case 18:
    case 21:
    case 22:
    case 23: return 1;
    case 3:
    case 4:
    case 16:
    case 17:
    case 19:
    case 20: return 8;
    case 24: return 32;
    default: return 4; // 0, 1, 5, 6 and 11 to 14
    }
}

bool IsText(std::uint16_t tag)
{
    return tag >= 7 && tag <= 10;
}

std::string* TextOf(PlotPrefsValues& values, std::uint16_t tag)
{
    std::array texts = {&values.tag7, &values.tag8, &values.tag9, &values.tag10};
    return texts[tag - 7];
}

void ReadValue(platform::ByteReader& field, std::uint16_t tag, PlotPrefsValues& values)
{
    switch (tag) {
    case 2: values.tag2 = field.U8() != 0; break;
    case 3: values.tag3 = field.F64(); break;
    case 4: values.tag4 = field.F64(); break;
    case 5: values.tag5 = field.I32(); break;
    case 6: values.tag6 = field.I32(); break;
    case 15: values.tag15 = field.U8(); break;
    case 16: values.tag16 = field.F64(); break;
    case 17: values.tag17 = field.F64(); break;
    case 22: values.tag22 = field.U8() != 0; break;
    case 23: values.tag23 = field.U8() != 0; break;
    case 24:
        for (double& value : values.tag24)
            value = field.F64();
        break;
    default: field.Skip(ValueWidth(tag)); // tags whose values are ignored
    }
}

} // namespace

CRZMPlotPrefs::CRZMPlotPrefs(platform::ByteView block)
{
    (void)SetPlotPrefs(block);
}

void CRZMPlotPrefs::InitPlotPrefs()
{
    values_ = {};
    tail_.reset();
}

std::optional<std::size_t> CRZMPlotPrefs::ReadPPFString(platform::ByteReader& source,
                                                        std::string& target, std::size_t room)
{
    if (source.Remaining() < 2)
        return std::nullopt;
    const std::size_t length = source.U16();
    if (length >= room || length > source.Remaining())
        return std::nullopt;
    const platform::ByteView text = source.Take(length);
    target.assign(text.begin(), text.end());
    return length;
}

std::size_t CRZMPlotPrefs::WritePPFString(platform::ByteWriter& target, std::string_view text,
                                          std::uint16_t tag)
{
    if (text.empty())
        return 0;
    // A block holds no longer text, and no reader would take one.
    text = text.substr(0, PlotPrefsValues::MaxText);
    target.U16(tag).U16(static_cast<std::uint16_t>(text.size())).Put(text);
    return text.size() + 4;
}

bool CRZMPlotPrefs::SetPlotPrefs(platform::ByteView block)
{
    if (block.size() < FirstFieldOffset || !std::ranges::equal(block.first(8), Signature))
        return false;
    PlotPrefsValues values = values_;
    std::optional<platform::Bytes> tail = tail_;
    try {
        platform::ByteReader reader(block, 12);
        const std::size_t first = reader.U16();
        if (first < FirstFieldOffset || first > block.size())
            return false;
        reader.Seek(first);
        while (!reader.AtEnd()) {
            const std::size_t start = reader.Position();
            const std::uint16_t tag = reader.U16();
            if (tag > LastKnownTag) {
                // A later version's fields: kept with their first tag, so that the block is
                // written again as it was read.
                const platform::ByteView rest = block.subspan(start);
                tail.emplace(rest.begin(), rest.end());
                break;
            }
            if (IsText(tag)) {
                std::string text;
                if (!ReadPPFString(reader, text, PlotPrefsValues::MaxText + 1))
                    return false;
                if (!text.empty())
                    *TextOf(values, tag) = std::move(text);
            } else {
                ReadValue(reader, tag, values);
            }
        }
    } catch (const platform::Error&) {
        return false; // a field runs past the end of the block
    }
    values_ = std::move(values);
    tail_ = std::move(tail);
    return true;
}

std::size_t CRZMPlotPrefs::GetPlotPrefsSize() const
{
    std::size_t size = 112 + (tail_ ? tail_->size() : 0);
    for (const std::string* text : {&values_.tag7, &values_.tag8, &values_.tag9, &values_.tag10})
        size += text->empty() ? 0 : std::min(text->size(), PlotPrefsValues::MaxText) + 4;
    return size;
}

platform::Bytes CRZMPlotPrefs::GetPlotPrefs() const
{
    platform::ByteWriter block;
    block.Put(Signature).U16(Version).U16(0).U16(FirstFieldOffset);
    block.U16(2).U8(values_.tag2);
    block.U16(3).F64(values_.tag3);
    block.U16(4).F64(values_.tag4);
    block.U16(5).I32(values_.tag5);
    block.U16(6).I32(values_.tag6);
    WritePPFString(block, values_.tag7, 7);
    WritePPFString(block, values_.tag8, 8);
    WritePPFString(block, values_.tag9, 9);
    WritePPFString(block, values_.tag10, 10);
    block.U16(15).U8(values_.tag15);
    block.U16(16).F64(values_.tag16);
    block.U16(17).F64(values_.tag17);
    block.U16(22).U8(values_.tag22);
    block.U16(23).U8(values_.tag23);
    block.U16(24);
    for (const double value : values_.tag24)
        block.F64(value);
    if (tail_)
        block.Put(*tail_);
    return block.Release();
}

bool CRZMPlotPrefs::GetPlotPrefs(platform::ByteSpan buffer) const
{
    if (buffer.size() < GetPlotPrefsSize())
        return false;
    const platform::Bytes block = GetPlotPrefs();
    std::ranges::copy(block, buffer.begin());
    return true;
}

bool CRZMPlotPrefs::ReadPlotPrefsFromFile(const std::string& path)
{
    try {
        return SetPlotPrefs(platform::ReadFile(path));
    } catch (const platform::Error&) {
        return false;
    }
}

bool CRZMPlotPrefs::SavePlotPrefsToFile(const std::string& path) const
{
    try {
        platform::ReplaceFile(path, platform::ByteView(GetPlotPrefs()));
        return true;
    } catch (const platform::Error&) {
        return false;
    }
}

} // namespace rzm
