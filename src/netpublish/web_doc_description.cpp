#include "netpublish/web_doc_description.h"

#include "netpublish/text_buffer.h"
#include "platform/paths.h"

namespace netpublish {
namespace {

class Element {
public:
    explicit Element(std::string_view name)
    {
        buffer_.Append("<");
        buffer_.Append(name);
        buffer_.Append(" ");
    }
    void Text(std::string_view name, std::string_view value)
    {
        Name(name);
        buffer_.AppendEscaped(value);
        buffer_.Append("\"");
    }
    void Number(std::string_view name, std::int64_t value)
    {
        Name(name);
        buffer_.AppendNumber(value);
        buffer_.Append("\"");
    }
    std::string Close()
    {
        buffer_.Append("/>");
        return std::string(buffer_.View());
    }

private:
    void Name(std::string_view name)
    {
        buffer_.Append(" ");
        buffer_.Append(name);
        buffer_.Append("=\"");
    }

    TextBuffer buffer_;
};

} // namespace

std::string SmallFormatDocXml(const WebDocDescription& d)
{
    Element element("small-format-doc");
    element.Text("filename", platform::FileNameOf(d.pdfPath));
    element.Text("sheetname", d.sheetName);
    element.Text("description", d.description);
    element.Number("totalpages", d.totalPages);
    element.Text("author", d.author);
    element.Number("printsequence", d.printSequence);
    element.Text("revisionnumber", d.revisionNumber);
    element.Number("PixelWidth", d.pixelWidth);
    element.Number("PixelHeight", d.pixelHeight);
    element.Number("MediaHorzDPI", d.mediaHorzDpi);
    element.Number("MediaVertDPI", d.mediaVertDpi);
    element.Number("UnitType", d.unitType);
    element.Number("creation-app", d.creationApp);
    element.Number("creation-app-major", d.creationAppVerMajor);
    element.Number("creation-app-minor", d.creationAppVerMinor);
    element.Text("container-guid", d.containerGuid);
    if (d.guid)
        element.Text("guid", *d.guid);
    return element.Close();
}

} // namespace netpublish
