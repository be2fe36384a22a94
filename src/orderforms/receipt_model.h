// The receipt layout and the three settings blocks of the order form: colours, the print shop's
// own block, and the transfer settings.
#pragma once

#include "orderforms/form_fields.h"

namespace orderforms {

class WocReceiptField {
public:
    std::string name, title;
    std::uint16_t titleWidth = 0, dataWidth = 0;
    std::int32_t spacer = 0, visible = 0;

    HRESULT Write(FormXml& xml, bool withDefaults) const;
    HRESULT Read(FormXml& xml);
    void ApplyCustomization(const PostedValues& posted);
    std::string RenderReceiptCell(int visibleCount) const;
};

class WocReceiptSubGroup {
public:
    std::string name;
    std::vector<WocReceiptField> fields;

    HRESULT Write(FormXml& xml, bool withDefaults) const;
    HRESULT Read(FormXml& xml);
    void ApplyCustomization(const PostedValues& posted);
    bool IsVisible() const;
    std::string RenderReceiptRow() const;
};

class WocReceiptGroup {
public:
    std::string name, title, defaultTitle;
    std::uint16_t index = 0;
    std::int32_t shown = 1, defaultShown = 1, showAlways = 0;
    std::vector<WocReceiptSubGroup> rows;

    HRESULT Write(FormXml& xml, bool withDefaults) const;
    HRESULT Read(FormXml& xml);
    void ApplyCustomization(const PostedValues& posted);
    bool TakesPart() const;
    HRESULT RenderReceiptSection(std::string& out) const;
    std::string CustomizerRow(bool& colourFlag) const;
};

struct ColorScheme {
    std::string_view name;
    std::array<std::string_view, 5> colours;
    std::string_view formStyle;
};
const std::array<ColorScheme, 5>& ColorSchemes();

class WocColors {
public:
    std::uint16_t current = 3, defaults = 3;
    HRESULT Write(FormXml& xml, bool withDefaults) const;
    HRESULT Read(FormXml& xml);
    void ApplyCustomization(const PostedValues& posted);
    const ColorScheme& Scheme() const;
};

class WocPloviInfo {
public:
    struct Values {
        std::string contact, name, address, cityState, phone;
        std::uint16_t logoWidth = 85, logoHeight = 70;
        std::string logo;
    };
    Values current, defaults;
    HRESULT Write(FormXml& xml, bool withDefaults) const;
    HRESULT Read(FormXml& xml);
    /// Copies a new logo into the working directory through a temporary file; a failure keeps
    /// the old logo and its name.
    HRESULT ApplyCustomization(const PostedValues& posted, const std::string& workingDirectory);
};

class WocPqzInfo {
public:
    std::int32_t modem = 1;
    std::string modemCompany, modemServerPhone, modemLoginFirst, modemLoginLast, modemPassword;
    std::int32_t modemEncrypt = 0, ftp = 1;
    std::string ftpServer, ftpUserId, ftpPassword, ftpDirectory;
    std::int32_t ftpToQueue = 0, ftpExtraStatus = 0, ftpLogToFile = 0, ftpPassive = 0;

    HRESULT Write(FormXml& xml, bool withDefaults) const;
    HRESULT Read(FormXml& xml);
    /// E_INVALIDARG, storing nothing, for a value that would add a line to the transfer files.
    HRESULT ApplyCustomization(const PostedValues& posted);
    /// E_INVALIDARG when a stored value cannot go into the transfer files unchanged.
    HRESULT CheckForFiles() const;
};

/// The dial-script record of a text: type, length, then each byte masked.
inline constexpr char ScriptMask = 0x7F;
std::string EncodeScriptRecord(int type, std::string_view text);
std::string DecodeScriptRecord(int type, std::string_view record);

} // namespace orderforms
