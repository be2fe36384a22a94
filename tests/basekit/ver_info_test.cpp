#include "basekit/ver_info.h"
#include "platform/class_table.h"
#include "platform/text.h"
#include "support/folders.h"
#include "support/shell.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

constexpr const char* OldStamp = "0001, 0002, 0003, 0004";
constexpr const char* NewStamp = "0009, 0008, 0007, 0006";

std::string Wide(std::string_view text)
{
    ByteWriter out;
    for (const char16_t unit : ToUtf16(text))
        out.Write(unit);
    return std::string(AsText(out.U16(0).View()));
}

std::string Block(std::string_view key, std::string_view value, std::string_view children = {})
{
    ByteWriter out;
    const auto align = [&]() -> ByteWriter& { return out.Fill(-out.Size() % 4); };
    out.U16(0).U16(std::uint16_t(value.size())).U16(0).Put(Wide(key));
    align().Put(value);
    align().Put(children);
    return std::string(AsText(out.Seek(0).U16(std::uint16_t(out.Size())).View()));
}

/// A PE32 file whose one section holds a version resource.
std::string Program(std::string_view stamp, std::uint32_t language = 1033)
{
    const std::string strings =
        Block("ProductName", Wide("Plot")) + Block("FileVersion", Wide(stamp));
    const std::string resource =
        Block("VS_VERSION_INFO", std::string(52, '\0'),
              Block("StringFileInfo", "", Block("040904B0", "", strings)) +
                  Block("VarFileInfo", "", Block("Translation", "\x09\x04\xB0\x04")));
    constexpr std::uint32_t Address = 0x1000, Offset = 0x200, TreeSize = 88;
    const auto size = std::uint32_t(resource.size());

    ByteWriter out;
    out.Put("MZ").Seek(0x3C).U32(0x40).Put("PE").U16(0);
    out.U16(0x14C).U16(1).Fill(12).U16(224).U16(0x102);
    out.U16(0x10B).Fill(90).U32(16).Fill(16).U32(Address).U32(TreeSize + size).Fill(104);
    out.Field(".rsrc", 8).U32(TreeSize + size).U32(Address).U32(TreeSize + size).U32(Offset);
    out.Seek(Offset);
    out.Fill(14).U16(1).U32(16).U32(0x80000018);
    out.Fill(14).U16(1).U32(1).U32(0x80000030);
    out.Fill(14).U16(1).U32(language).U32(0x48);
    out.U32(Address + TreeSize).U32(size).Fill(8).Put(resource);
    return std::string(AsText(out.View()));
}

Ptr<basekit::IVerInfo> VerInfo()
{
    Ptr<basekit::IVerInfo> object;
    EXPECT_EQ(CreateInstance("Util.VerInfo.1", object), S_OK);
    return object;
}

TEST(VerInfo, RewritesTheStampAndNothingElse)
{
    const std::string path = test::WriteScratch("a.exe", Program(OldStamp));
    ASSERT_EQ(VerInfo()->SetFileVersionStamp(path, NewStamp), S_OK);
    EXPECT_EQ(test::Slurp(path), Program(NewStamp));
    // Another reader of programs finds the new stamp where Windows would look for it.
    EXPECT_EQ(test::Shell("/usr/bin/python3 -c \"import pefile; print(*[value.decode() "
                          "for info in pefile.PE('a.exe').FileInfo for block in info "
                          "if block.Key == b'StringFileInfo' for table in block.StringTable "
                          "for key, value in table.entries.items() if key == b'FileVersion'])\""),
              std::string(NewStamp) + "\n");
    Variant stamp;
    ASSERT_EQ(VerInfo()->GetFileVersionStamp(path, &stamp), S_OK);
    EXPECT_EQ(stamp, Variant(NewStamp));
}

TEST(VerInfo, AFailureLeavesTheFile)
{
    const struct {
        std::string file;
        const char* stamp;
        HRESULT result;
    } cases[] = {
        {Program(OldStamp), "0009, 0008, 0007, 006", E_FAIL},
        {Program("1.0"), NewStamp, E_FAIL},
        {Program(OldStamp, 1031), NewStamp, HResultFromWin32(1815)},
        {Program(OldStamp).substr(0, 700), NewStamp, HResultFromWin32(193)},
        {"not a program", NewStamp, HResultFromWin32(193)},
    };
    for (const auto& [file, stamp, result] : cases) {
        const std::string path = test::WriteScratch("a.exe", file);
        EXPECT_EQ(VerInfo()->SetFileVersionStamp(path, stamp), result);
        EXPECT_EQ(test::Slurp(path), file);
    }
    Variant stamp = "old";
    EXPECT_EQ(VerInfo()->GetFileVersionStamp(test::Scratch("none").string(), &stamp),
              HResultFromWin32(2));
    EXPECT_TRUE(stamp.IsEmpty());
}

} // namespace
