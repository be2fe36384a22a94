// What the picture window of an output sheet shows, against the printer model's picture that the
// sheet was given.
#pragma once

#include "support/folders.h"
#include "support/shell.h"
#include "support/ui/windows.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <fmt/format.h>

namespace test {

/// A picture wider and taller than any picture window, its rows all of different colours.
inline std::string WriteTallModelPicture(const std::string& name)
{
    Shell(fmt::format("mkdir -p \"$(dirname '{0}')\" && convert -size 160x700 gradient:red-blue "
                      "-type TrueColor BMP3:'{0}'",
                      name));
    return Scratch(name).string();
}

/// The sheet's picture window has `window`'s size and shows the top left part of the picture at
/// `path`, or is blank when there is no such picture.
inline void ExpectModelPicture(QWidget& sheet, const std::string& path, QSize window)
{
    auto& frame = Child<QLabel>(sheet, "picture");
    ASSERT_TRUE(frame.isVisible());
    const QImage shown = frame.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), window);
    if (!std::filesystem::exists(path)) {
        const QRgb blank = shown.pixel(0, 0);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                ASSERT_EQ(shown.pixel(x, y), blank) << x << ", " << y;
        return;
    }
    ASSERT_TRUE(shown.save(QString::fromStdString(Scratch("shown.png").string())));
    Shell(fmt::format("convert '{}' -crop {}x{}+0+0 +repage expected.png", path, window.width(),
                      window.height()));
    EXPECT_EQ(DifferingPixels(Scratch("shown.png"), Scratch("expected.png")), 0);
}

} // namespace test
