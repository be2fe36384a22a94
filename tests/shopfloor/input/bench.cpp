#include "bench.h"

#include "platform/module.h"
#include "platform/station.h"
#include "plugins/converter/converter.h"

namespace shopfloor {

namespace fs = std::filesystem;

Image& InputTest::Insert(std::list<Image>::iterator place, const std::string& path)
{
    Image& drawing = *drawings.emplace(place);
    drawing.Owner = this;
    drawing.FileName = path;
    drawing.PaperWidth = 14'400;
    drawing.PaperHeight = 9'600;
    drawing.PaperHorzDPI = drawing.PaperVertDPI = 400;
    drawing.Scale = 1;
    drawing.Visible = true;
    input.DetectImageFile(drawing);
    input.OCXValidatePImage(drawing);
    drawing.Close();
    return drawing;
}

Image& InputTest::Add(std::string_view name, std::string_view content)
{
    return Insert(drawings.end(), test::WriteScratch(name, content));
}

ConversionResult InputTest::Convert(Image& drawing)
{
    Image* converted = &drawing;
    return input.ConvertImage(converted);
}

void InputTest::Set(const std::string& processingKey, const std::string& value)
{
    ASSERT_TRUE(configuration.Tree.SetValues("FILE_PROCESSING/" + processingKey,
                                             {"STRING | <EMPTY> | VIEW_ALWAYS | "}, value));
}

void InputTest::CancelSteps()
{
    input.Hooks().watch = [](const ConversionStep&) {
        return std::make_unique<platform::CallbackProgress>([](const auto&) { return false; });
    };
}

std::vector<std::string> InputTest::FileNames() const
{
    std::vector<std::string> names;
    for (const Image& drawing : drawings)
        names.push_back(platform::FileNameOf(drawing.FileName));
    return names;
}

std::vector<std::string> InputTest::ConvertedFiles() const
{
    std::vector<std::string> names;
    for (const auto& file : platform::ListFolder(configuration.Values.Folders.Converted))
        names.push_back(file.name);
    return names;
}

Image* InputTest::AddPage(const std::string& path, Image& after, const std::string&)
{
    const auto place = std::ranges::find(drawings, &after, [](Image& drawing) { return &drawing; });
    return drawings.size() < roomForDrawings ? &Insert(std::next(place), path) : nullptr;
}

void InputTest::RemovePage(Image& page)
{
    drawings.remove_if([&](const Image& drawing) { return &drawing == &page; });
}

void InputTest::AutoSelectPaperSize(Image& drawing)
{
    drawing.PaperWidth = drawing.Width;
    drawing.PaperHeight = drawing.Height;
}

std::string HpglPlot(int inches, int left, int bottom)
{
    return fmt::format("IN;SP1;PW0.3;PA{},{};ER{},1016;{:100}PG;", left, bottom, inches * 1016, "");
}

std::string VectorCode()
{
    const auto plot = test::WriteScratch("sample/diagonal.plt", "IN;SP1;PA0,0;PD2032,1016;");
    std::string output = test::Scratch("sample/diagonal.juv");
    output.resize(plugins::ConverterPathSize);
    platform::Module::Load("HPGL")->Find<plugins::ProcessHpglFunction>("ProcessHpgl")(
        nullptr, plot.c_str(), output.data(), 1016, 0, 0, 0);
    return test::Slurp(output.c_str());
}

std::string WriteScript(std::string_view name, std::string_view body)
{
    const fs::path path = test::WriteScratch(name, fmt::format("#!/bin/sh\n{}\n", body));
    fs::permissions(path, fs::perms::owner_all);
    return path;
}

void InstallConverter(std::string_view fake, std::string_view name)
{
    const fs::path folder = fs::path(platform::ProgramFolder()) / "converters";
    fs::create_directories(folder);
    fs::copy_file(fmt::format("{}/lib{}.so", FAKES_FOLDER, fake),
                  folder / fmt::format("lib{}.so", name));
}

} // namespace shopfloor
