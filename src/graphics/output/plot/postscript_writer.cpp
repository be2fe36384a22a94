#include "graphics/output/plot/postscript_writer.h"

#include "graphics/output/encode/band_encoder.h"
#include "platform/text.h"

#include <cmath>

namespace graphics {
namespace {

constexpr double PointsPerInch = 72;
constexpr std::string_view RunLengthEndOfData = "\x80";

constexpr std::string_view Procedures = "/l{lineto} bind def\n"
                                        "/m{moveto} bind def\n"
                                        "/w{setlinewidth} bind def\n"
                                        "/c{setrgbcolor} bind def\n"
                                        "/s{stroke} bind def\n"
                                        "/f{fill} bind def\n"
                                        "/a{setlinecap} bind def\n"
                                        "/p{closepath} bind def\n"
                                        "/e{eofill} bind def\n"
                                        "/gs{gsave} bind def\n"
                                        "/gr{grestore} bind def\n";

int Rounded(double points)
{
    return static_cast<int>(std::floor(points + 0.5));
}

int LineCapCode(LineEnd end)
{
    return end == LineEnd::Flat ? 0 : end == LineEnd::Square ? 2 : 1;
}

std::string Components(Colour colour)
{
    constexpr double Full = 255;
    return fmt::format("{:.2f} {:.2f} {:.2f}", RedOf(colour) / Full, GreenOf(colour) / Full,
                       BlueOf(colour) / Full);
}

void WriteRequests(const PrinterRequests& printer, CommandBuffer& out)
{
    // With a chosen tray the page goes out unscaled on whatever is in it.
    if (printer.tray != 0)
        out.Print("statusdict begin {}  setpapertray end\n", printer.tray);
    out.Print("<</Policies << /PageSize {}>> >> setpagedevice\n", printer.tray != 0 ? 7 : 3);
    out.Print("<<\n/Duplex {} \n/Tumble {}\n>> setpagedevice\n", printer.duplex, printer.tumble);
    out.Print("\n<<\n/Staple {}\n>> setpagedevice\n", printer.staple ? 2 : 0);
    out.Print("<<\n/NumCopies {}\n/Collate {}\n>> setpagedevice\n", printer.copies,
              printer.collate);
}

} // namespace

PostScriptWriter::PostScriptWriter(ByteSink& out, const PostScriptOptions& options, int pages,
                                   std::string_view title)
    : out_(out), options_(options), margin_(Rounded(options.margin * PointsPerInch))
{
    out_.Print("%!PS-Adobe-3.0\n\n%%Pages: {}\n%%Creator: Plovi Desk\n%%Title: {}\n", pages,
               platform::WithoutControlCharacters(title));
    if (options.printer)
        WriteRequests(*options.printer, out_);
    out_.WriteText(Procedures);
}

void PostScriptWriter::BeginPage(const PlotPage& page)
{
    page_ = page;
    rowsLeft_ = page.length;
    sent_ = {};
    const Size size{Rounded(Points(page.width)), Rounded(Points(page.length))};
    if (std::exchange(size_, size) != size)
        RequestPageSize();
    out_.WriteText("180 rotate\ngs\n");
    WriteOrigin();
}

void PostScriptWriter::RequestPageSize()
{
    const int right = size_.width - margin_;
    const int top = size_.length - margin_;
    const bool file = !options_.printer;
    out_.Print("%%BoundingBox: {0} {0} {1} {2}\n%%EndComment\n", margin_, file ? right : top,
               file ? top : right);
    out_.Print("<<\n/PageSize [{} {}]\n", size_.width, size_.length);
    if (file)
        out_.Print("/ImagingBBox [{0} {0} {1} {2}]\n", margin_, right, top);
    out_.WriteText(">> setpagedevice\n");
}

// After a half turn this puts the origin at the top right of the page, moved by the margin. Both
// steps once more lead back to the bottom left.
void PostScriptWriter::WriteOrigin()
{
    out_.Print("{} {} translate\n", -(size_.width + margin_), -(size_.length - margin_));
}

void PostScriptWriter::SelectPen(const DevicePen& pen)
{
    pen_ = pen;
    if (pen.fromPenSet && std::exchange(sent_.end, pen.end) != pen.end)
        out_.Print("{} a\n", LineCapCode(pen.end));
    SetColour(options_.lines.ColourOf(pen));
    const int width = options_.lines.onePixel ? 0 : PlotWidthOf(pen);
    if (std::exchange(sent_.width, width) != width)
        out_.Print("{:f} w\n", Points(width));
}

void PostScriptWriter::Polyline(std::span<const PathPoint> points)
{
    WritePath(points);
    out_.WriteText("s\n");
}

void PostScriptWriter::Dot(Point at)
{
    // A line without length shows only with round ends.
    const bool round = sent_.end == LineEnd::Round;
    if (!round)
        out_.Print("{} a\n", LineCapCode(LineEnd::Round));
    WritePoint(at, "m ");
    WritePoint(at, "l s\n");
    if (!round)
        out_.Print("{} a\n", LineCapCode(sent_.end));
}

void PostScriptWriter::FillPolygon(std::span<const PathPoint> points)
{
    const std::string colour = Components(options_.lines.ColourOf(pen_));
    const char fill = pen_.fillRule == FillRule::EvenOdd ? 'e' : 'f';
    out_.WriteText("gs\n");
    WritePath(points);
    out_.WriteText("p\n");
    if (pen_.fill) {
        patterns_.Make(*pen_.fill, out_);
        out_.Print("[\n /Pattern\n /DeviceRGB\n] setcolorspace\n{} Patt{} setcolor\n{}\n\ngr\n\n",
                   colour, pen_.fill->number, fill);
    } else {
        out_.Print("{} c\n{}\n", colour, fill);
    }
    out_.WriteText("gr\n");
}

void PostScriptWriter::WriteBand(const records::BitmapHead& band)
{
    // An image mask paints in the current colour.
    if (sent_.colour)
        SetColour(Black);
    const int width = band.rowBytes * 8;
    rowsLeft_ -= band.height;
    out_.WriteText("gs\n180 rotate\n");
    WriteOrigin();
    out_.Print("gs\n{:f} {:f} translate\n{:f} {:f} scale\n", static_cast<double>(margin_),
               Points(rowsLeft_) - margin_, Points(width), Points(band.height));
    const bool runLength = options_.bands == Compression::PackBits;
    out_.Print("<<\n/ImageType 1\n/Width {0}\n/Height {1}\n{2}/BitsPerComponent 1\n"
               "/ImageMatrix [ {0} 0 0 -{1} 0 {1} ]\n",
               width, band.height, runLength ? "" : " ");
    // A set bit of a band is white, and the fax code keeps it white: the decoded image has 0 for
    // black, which is what an image mask with these decode values paints.
    if (runLength)
        out_.WriteText("/DataSource currentfile /RunLengthDecode filter\n");
    else
        out_.Print("/DataSource currentfile\n<< /K -1 /Columns {} /Rows {} /BlackIs1 false >>\n"
                   "/CCITTFaxDecode filter\n",
                   width, band.height);
    out_.WriteText("/Decode [ 0 1 ]\n>>\nimagemask\n");
    // The end code of the fax data is its filter's end of data, and the zero bits after it are
    // white space.
    const auto encoder = MakeBandEncoder(runLength ? Compression::PackBits : Compression::Group4,
                                         width, out_, EndPadding::Short);
    encoder->Write(band);
    encoder->Finish();
    if (runLength)
        out_.WriteText(RunLengthEndOfData);
    out_.WriteText("\ngr\ngr\n");
}

void PostScriptWriter::EndPage()
{
    out_.WriteText("\ngr\nshowpage\n");
    out_.Flush();
}

void PostScriptWriter::AbandonPage()
{
    out_.WriteText("\ngr\nerasepage initgraphics\n");
}

void PostScriptWriter::EndDocument()
{
    out_.WriteText("%%EOF\n");
    out_.Flush();
}

void PostScriptWriter::WritePath(std::span<const PathPoint> points)
{
    if (!points.empty() && !points.front().move)
        WritePoint(points.front().at, "m\n");
    for (const PathPoint& point : points)
        WritePoint(point.at, point.move ? "m\n" : "l\n");
}

void PostScriptWriter::WritePoint(Point at, std::string_view command)
{
    out_.Print("{:.2f} {:.2f} {}", Points(page_.width - at.x), Points(at.y), command);
}

void PostScriptWriter::SetColour(Colour colour)
{
    if (std::exchange(sent_.colour, colour) != colour)
        out_.Print("{} c\n", Components(colour));
}

double PostScriptWriter::Points(double dots) const
{
    return dots / page_.resolution * PointsPerInch;
}

} // namespace graphics
