#include "archpack/archpack.h"
#include "archpack/packer.h"
#include "archpack/stream_decoder.h"
#include "archpack/unpacker.h"
#include "platform/error.h"
#include "platform/mapped_file.h"
#include "platform/text.h"

using namespace archpack;
using platform::Guarded;

namespace {

thread_local TextCallback textCallback = nullptr;
thread_local ProgressCallback progressCallback = nullptr;
thread_local std::vector<ArchiveEntry> listedEntries;

Observer Callbacks()
{
    return {[](const std::string& line) {
                if (textCallback)
                    textCallback(line.c_str());
            },
            [](const ArchiveEntry& entry, const Progress& at) {
                const auto fit = [](std::uint64_t count) {
                    return static_cast<std::uint32_t>(std::min<std::uint64_t>(count, UINT32_MAX));
                };
                return !progressCallback ||
                       progressCallback(&entry, fit(at.fileDone), fit(at.fileSize), fit(at.allDone),
                                        fit(at.allSize), fit(at.filePacked), fit(at.earlierPacked));
            }};
}

std::string Text(const char* text)
{
    return text ? text : "";
}

void GiveTexts(const ArchiveDirectory& directory, char* text1, char* text2)
{
    if (!directory.textsRead)
        return;
    for (const auto& [text, buffer] :
         {std::pair{&directory.text1, text1}, {&directory.text2, text2}}) {
        if (buffer)
            buffer[platform::CutUtf8(*text, TextFieldSize - 1).copy(buffer, TextFieldSize)] = '\0';
    }
}

int Pack(const std::vector<std::string>& paths, const char* archive, std::uint32_t level,
         const char* text1, const char* text2, int notCreated)
{
    return Guarded(notCreated, [&] {
        platform::AtomicFileWriter file(AddArchiveExtension(Text(archive)));
        Packer packer(level, Callbacks());
        const int writeFailures = Guarded(1, [&] {
            packer.WriteArchive(file, paths, Text(text1), Text(text2));
            return 0;
        });
        return packer.Failures() + writeFailures;
    });
}

platform::MappedFile OpenArchive(const char* archive)
{
    const std::string path = AddArchiveExtension(Text(archive));
    platform::MappedFile file(path);
    if (!LooksLikeArchive(file.Data()))
        throw platform::FormatError(path + " is not an archive.");
    return file;
}

} // namespace

int compressFiles(const char* const* paths, const char* archive, std::uint32_t level,
                  const char* text1, const char* text2)
{
    return Guarded(1, [&] {
        std::vector<std::string> list;
        while (paths && *paths)
            list.emplace_back(*paths++);
        return Pack(list, archive, level, text1, text2, 1);
    });
}

int compressDir(const char* folder, const char* archive, std::uint32_t level, const char* text1,
                const char* text2)
{
    return Guarded(ArchiveNotCreated, [&] {
        return Pack(FilesToPack(Text(folder)), archive, level, text1, text2, ArchiveNotCreated);
    });
}

int decompressFiles(const char* archive, const char* folder, char* text1, char* text2)
{
    GiveTexts({}, text1, text2);
    return Guarded(ArchiveNotOpened, [&] {
        const platform::MappedFile file = OpenArchive(archive);
        return Guarded(UnpackingFailed, [&] {
            const ArchiveDirectory directory = ReadArchiveDirectory(file.Data());
            GiveTexts(directory, text1, text2);
            ExtractEntries(file.Data(), directory, Text(folder), Callbacks());
            return Unpacked;
        });
    });
}

const ArchiveEntry* decompressInfo(const char* archive, char* text1, char* text2)
{
    decompressInfoEnd();
    Guarded([&] {
        ArchiveDirectory directory = ReadArchiveDirectory(OpenArchive(archive).Data());
        GiveTexts(directory, text1, text2);
        listedEntries = std::move(directory.entries);
    });
    for (std::size_t i = 1; i < listedEntries.size(); ++i)
        listedEntries[i - 1].next = &listedEntries[i];
    return listedEntries.empty() ? nullptr : listedEntries.data();
}

const ArchiveEntry* decompressInfoEnd()
{
    listedEntries.clear();
    return nullptr;
}

void setDisplayFunction(void* callback, int type)
{
    if (type == TextCallbackType)
        textCallback = reinterpret_cast<TextCallback>(callback);
    else if (type == ProgressCallbackType)
        progressCallback = reinterpret_cast<ProgressCallback>(callback);
}

std::uint32_t compressOneToHandle(const char* path, platform::File* output, std::uint32_t level)
{
    return Guarded(0u, [&] {
        Packer packer(level, Callbacks());
        ArchiveEntry entry{.name = Text(path)};
        packer.CompressEntry(Text(path), entry,
                             [&](platform::ByteView bytes) { output->Write(bytes); });
        return packer.Failures() == 0 ? entry.packedSize : 0;
    });
}

std::int64_t decompressBuffer(const void* stream, std::size_t length, WriteCallback write)
{
    return Guarded(std::int64_t{-1}, [&] {
        return DecodeStream({static_cast<const std::uint8_t*>(stream), length},
                            [&](platform::ByteView block, bool last) {
                                return write(block.data(), std::uint32_t(block.size()), last) != 0;
                            });
    });
}
