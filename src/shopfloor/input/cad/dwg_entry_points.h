// What an outside converter of CAD drawings is written against. There are two kinds.
#pragma once

#include <cstdint>

namespace records {
class Image;
struct TarnixPlotSettings;
} // namespace records

namespace shopfloor::dwg {

/// Nonzero is set. The libraries read and write them during a conversion.
struct Flags {
    std::uint8_t quiet = 0;   ///< Ask the operator nothing.
    std::uint8_t skipAll = 0; ///< Go on without any file that is missing.
    std::uint8_t failed = 0;
};

// "DWGtoJUV.dll" converts by itself, to the `OutputPath` of the plot settings.

inline constexpr double ConverterVersion = 1.0;

struct Context {
    std::uint8_t* quiet = nullptr;
    std::uint8_t* skipAll = nullptr;
    std::uint8_t* failed = nullptr;
    std::int32_t unattended = 0;
    std::int32_t resolution = 0;
    std::int32_t oversizePercent = 0;
    std::int32_t undersizePercent = 0;
};

/// Receives what the library tells of a drawing: views, layouts, fonts and other facts.
class InfoPage {
public:
    /// The codes that `Fill` is called with.
    enum Code : int {
        FirstFact = 0, ///< 0 to 3: the four facts of the information page.
        LastFact = 3,
        View = 6,
        ListA = 7,
        ListB = 8,
        Choice = 9,
        Layout = 10,
        CurrentLayout = 11,
    };

    virtual void Fill(int code, const char* text) = 0;

protected:
    ~InfoPage() = default;
};

enum FindResult : int { Found = 0, NotFound = 1, GiveUp = 2 };
inline constexpr int PathSize = 260;

// The library is given these through its Set... entries.
using CreateProgress = int();
using DestroyProgress = void();
using Progress = void(int percent);
/// `result` has `PathSize` bytes; `folders` is separated by ";".
using FindFile = int(const char* name, char* result, const char* folders);
using SettingsSheet = int(records::Image* drawing, records::TarnixPlotSettings* settings);
using RotateDrawing = int(records::Image* drawing);
using FixExtents = void(records::Image* drawing, int resizeToWindow);
using FillPage = void(InfoPage* page, int code, const char* text);

using DWGtoJUV = void(records::Image* drawing, records::TarnixPlotSettings* settings,
                      Context* context);
using GetTarnixInfo = void(const char* path, InfoPage* page, int withLists);
/// Draws a preview of the drawing into 32-bit pixels (0xAARRGGBB), `stride` bytes a row. Nonzero
/// when it drew one.
using GetDWGPreview = int(const char* path, std::uint32_t* pixels, int width, int height,
                          int stride);

// "ProcessDWG2004.dll" or "ProcessDWG.dll" drives the CAD program. It works on ImageKit records,
// and writes their intermediate file. There is no window handle to give: `window` is null.

using StartUp = int(void* window);
using GetFormatInformation = int(void* image);
using ProcessImage = int(void* image, void* window, std::uint8_t* skipAll, int unattended);

} // namespace shopfloor::dwg
