// Parses the input, reads its first attribute and writes it out again. Seed: any XML document.
#include "platform/bytes.h"
#include "xml/markupread/xml_memory_read.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    markupread::XMLMemoryRead reader;
    reader.ProcessXml(platform::AsText({data, size}).data(), size);
    if (const auto* top = reader.FindTag("/"); top && top->firstAttribute) {
        std::string text;
        reader.GetAttribute(nullptr, top->firstAttribute->name.bytes, &text);
    }
    reader.DetachFile();
    reader.SetWriteCallback([](void*, std::string_view) { return platform::S_OK; }, nullptr);
    reader.Save();
    return 0;
}
