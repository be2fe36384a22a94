// Drawings, sets and a waiting queue for the tests of the print engine.
#pragma once

#include "graphics/drawing/drawing_file.h"
#include "platform/message_window.h"
#include "plotengine/queue/set_printing.h"
#include "records/printing_set.h"
#include "support/folders.h"
#include "support/shell.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <thread>

namespace test {

/// A Group 4 TIFF of 400 dpi in the scratch folder, which no turn or mirroring leaves the same.
inline std::string Picture(const std::string& name, int width, int height)
{
    std::string bits = fmt::format("P4 {} {}\n", width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < (width + 7) / 8; ++x)
            bits += static_cast<char>((x * x + y / 3 + name.front()) % 23 == 0 ? 0xD3 : 0);
    }
    WriteScratch(name + ".pbm", bits);
    Shell(
        fmt::format("ppm2tiff -c g4 -R 400 -r {0} '{1}.pbm' '{1}' && rm '{1}.pbm'", height, name));
    return Scratch(name);
}

inline records::Image Drawing(const std::string& name, int width = 640, int height = 480)
{
    records::Image drawing = graphics::DrawingOfFile(Picture(name, width, height));
    drawing.Media = records::Media::Bond;
    return drawing;
}

/// Whether `sheet` is `source`, after ImageMagick's `operations`, in the top left of white paper.
inline bool Shows(const std::string& sheet, const std::string& source, int width, int length,
                  const std::string& operations = {})
{
    Shell(fmt::format("convert '{}' {} -background white -extent {}x{} -depth 8 expected.pgm",
                      source, operations, width, length));
    Shell(fmt::format("convert -quiet '{}' -depth 8 got.pgm", sheet));
    return Slurp(Scratch("expected.pgm")) == Slurp(Scratch("got.pgm"));
}

[[nodiscard]] bool Eventually(auto condition)
{
    for (int tries = 0; tries < 12'000 && !condition(); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return condition();
}

/// Stands for the queue that submits jobs, each as an item of its own.
class WaitingQueue {
public:
    using Notice = std::pair<std::int64_t, std::int64_t>; ///< The result and the item.

    /// One pass, unattended, on any roll or to files in "out".
    records::PRINTING_SET NewSet()
    {
        records::PRINTING_SET set;
        set.SetCopies = 1;
        set.Unattended = true;
        set.BandMemory = 1 << 20;
        set.JobPath = Scratch("ORDER.JOB");
        set.Options.DrawerMode = 8;
        set.Options.CalsOutMode = records::OutputMode::File;
        set.Options.CalsOutDirectory = Scratch("out");
        set.Options.CalsOutResolution = 400;
        set.Options.NotifyWindow = window_.Id();
        set.Options.NotifyMessage = 10624;
        set.Options.NotifyItem = ++lastItem_;
        return set;
    }

    plotengine::SetId Post(const records::PRINTING_SET& set,
                           const std::vector<records::Image>& drawings, bool end = true)
    {
        const plotengine::SetId id = producer.StartSet(set);
        for (const records::Image& drawing : drawings)
            EXPECT_TRUE(producer.AddImage(drawing, id));
        EXPECT_TRUE(!end || producer.EndSet(id));
        return id;
    }

    /// Posts the set and gives the first argument of the next notice.
    std::int64_t Print(const records::PRINTING_SET& set,
                       const std::vector<records::Image>& drawings)
    {
        Post(set, drawings);
        return NextResult();
    }

    std::int64_t NextResult()
    {
        if (!Eventually([&] { return Notices().size() > seen_; }))
            throw std::runtime_error("the queue was never told");
        return notices_[seen_++].first;
    }

    const std::vector<Notice>& Notices()
    {
        window_.Dispatch();
        return notices_;
    }

    plotengine::CSetPrinting producer;

private:
    std::vector<Notice> notices_;
    std::size_t seen_ = 0;
    std::uint32_t lastItem_ = 0;
    platform::MessageWindow window_{[this](const platform::WindowMessage& message) {
        notices_.emplace_back(message.wParam, message.lParam);
        return 0;
    }};
};

} // namespace test
