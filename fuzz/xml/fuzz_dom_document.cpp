// Parses the input and writes it out again. Seed: a job.xml.
#include "platform/bytes.h"
#include "xml/domhelper/xml_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    pugi::xml_document document;
    if (!domhelper::ParseDocument(platform::AsText({data, size}), document))
        domhelper::SerialiseDocument(document);
    return 0;
}
