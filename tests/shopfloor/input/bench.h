// A new station with one job, on which the tests convert.
#pragma once

#include "platform/files.h"
#include "platform/paths.h"
#include "shopfloor/input/conversion_job.h"
#include "shopfloor/input/input_processor.h"
#include "shopfloor/settings/configuration.h"
#include "support/folders.h"
#include "support/recording_sink.h"
#include "support/shell.h"

#include <gmock/gmock.h>

#include <list>

namespace shopfloor {

using records::FileFormat;
using records::Image;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class InputTest : public testing::Test, public ConversionJob {
protected:
    /// Writes a scratch file and adds it to the job.
    Image& Add(std::string_view name, std::string_view content);
    ConversionResult Convert(Image& drawing);

    void Set(const std::string& processingKey, const std::string& value);
    /// Every step is cancelled at its first report.
    void CancelSteps();
    std::vector<std::string> FileNames() const;
    std::vector<std::string> ConvertedFiles() const;

    Image* AddPage(const std::string& path, Image& after,
                   const std::string& plotControlFile) override;
    void RemovePage(Image& page) override;
    void AutoSelectPaperSize(Image& drawing) override;
    void ImportJobTicketFile(const std::string& path) override { tickets.push_back(path); }
    void DrawingChanged(Image&) override {}

    Configuration configuration = Configuration::Start();
    InputProcessor input{configuration};
    test::RecordingSink boxes;
    std::list<Image> drawings;
    std::vector<std::string> tickets;
    std::size_t roomForDrawings = 100;

private:
    Image& Insert(std::list<Image>::iterator place, const std::string& path);
};

/// A frame of `inches` by one inch, padded with blanks.
std::string HpglPlot(int inches, int left = 0, int bottom = 0);
/// A diagonal of two inches by one.
std::string VectorCode();
/// Gives its path.
std::string WriteScript(std::string_view name, std::string_view body);
void InstallConverter(std::string_view fake, std::string_view name);

} // namespace shopfloor
