// The work-order data that comes from outside: a working directory's WOINFO.XML, as the work-order
// library prepares it for the full or the short form; the shop's field definitions (WOCust.ini);
// and a job file's order, through the library's job-information object and back. The first byte
// picks the reader; the rest is the file. Nothing is written outside the working directory, and
// the order comes back from the object as it went in.
#include "orderforms/interfaces.h"
#include "platform/class_table.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/messenger.h"
#include "platform/module.h"
#include "records/codec.h"
#include "records/job_header.h"
#include "shopfloor/workorders/field_definitions.h"
#include "shopfloor/workorders/job_info_fields.h"

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace shopfloor::workorders;

/// The library's boxes, answered and forgotten.
class NoBoxes final : public platform::MessageSink {
public:
    platform::Answer Show(const platform::Box&) override { return platform::Answer::Ok; }
};

platform::TemporaryPath NewFolder()
{
    return platform::TemporaryPath::NewFolder(fs::temp_directory_path().string());
}

/// As the main program and the installation tools call it, on a form file of the input's making.
void PrepareWorkingDirectory(platform::ByteView form, bool shortForm)
{
    static const auto library = platform::Module::Load("OrderForms");
    static auto* const init =
        library ? library->Find<orderforms::WorkOrderInitFunction>(orderforms::WorkOrderInitName)
                : nullptr;
    if (!init)
        std::abort();
    const platform::TemporaryPath work = NewFolder();
    const fs::path folder = fs::path(work.Path()) / "orders";
    platform::CreateFolders(folder.string());
    platform::File((folder / "WOINFO.XML").string(), platform::OpenMode::CreateNew).Write(form);
    static_cast<void>(init(folder.c_str(), shortForm ? 1 : 0));
    for (const auto& entry : fs::directory_iterator(work.Path()))
        if (entry.path() != folder)
            std::abort();
}

void LoadDefinitions(std::string_view text)
{
    const platform::TemporaryPath work = NewFolder();
    const std::string path = work.Path() + "/WOCust.ini";
    platform::File(path, platform::OpenMode::CreateNew)
        .Write(platform::AsBytes(ComplementText(text)));
    FieldDefinitions definitions;
    LoadCustomFieldDefinitions(path, definitions);
    static_cast<void>(DefaultTexts(definitions));
}

/// The stored header without the due date and time, which the object holds in parts and which a
/// text that is no date may not survive whole.
std::vector<std::uint8_t> WithoutDueDate(records::JobHeader header)
{
    header.DateDue.clear();
    header.TimeDue.clear();
    return records::Encode(std::move(header));
}

/// A second trip through the object changes nothing.
void OrderTrip(platform::ByteView stored)
{
    platform::Ptr<orderforms::IKzwVuJobInfo> jobInfo;
    if (platform::CreateInstance(orderforms::CLSID_KzwVuJobInfo, jobInfo) != platform::S_OK)
        std::abort();
    records::JobHeader header = records::DecodePadded<records::JobHeader>(stored);
    FillJobInfoObject(header, *jobInfo);
    if (ReadJobInfoObject(*jobInfo, header) != platform::S_OK)
        std::abort();
    const auto once = WithoutDueDate(header);
    FillJobInfoObject(header, *jobInfo);
    if (ReadJobInfoObject(*jobInfo, header) != platform::S_OK || WithoutDueDate(header) != once)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static NoBoxes boxes;
    platform::SetMessageSink(&boxes);
    if (size == 0)
        return 0;
    const platform::ByteView rest(data + 1, size - 1);
    switch (data[0] % 4) {
    case 0: PrepareWorkingDirectory(rest, false); break;
    case 1: PrepareWorkingDirectory(rest, true); break;
    case 2: LoadDefinitions(platform::AsText(rest)); break;
    default: OrderTrip(rest); break;
    }
    return 0;
}
