// Whether the station has a printer that stands behind a printer controller.
#pragma once

#include "controllerlink/settings.h"

namespace plotengine {

/// Whether the first byte of the value "KLV1", of whatever type, is not zero.
inline bool PrinterFamilyInstalled()
{
    struct FirstByteIsSet {
        bool operator()(const std::string& text) const { return !text.empty(); }
        bool operator()(std::uint32_t number) const { return (number & 0xFF) != 0; }
        bool operator()(const platform::Bytes& bytes) const { return !bytes.empty() && bytes[0]; }
        bool operator()(const std::vector<std::string>& texts) const
        {
            return !texts.empty() && !texts[0].empty();
        }
    };
    const auto value = controllerlink::ControllerKey().Read("KLV1");
    return value && std::visit(FirstByteIsSet(), *value);
}

} // namespace plotengine
