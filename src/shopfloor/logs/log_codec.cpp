#include "shopfloor/logs/log_codec.h"

#include "platform/error.h"
#include "platform/text.h"
#include "records/layout.h"

namespace shopfloor::logs {
namespace {

using platform::ByteReader;
using platform::Bytes;
using platform::ByteView;
using platform::ByteWriter;
using records::Layout;

constexpr std::uint32_t Magic = 0xED34FC91;
constexpr std::uint32_t Version = 100;

// A record starts with a "size word", which is its version and not its length.
constexpr std::uint32_t JobVersion = 4992;
constexpr std::uint32_t OlderJobVersion = 1280;
constexpr std::uint32_t DrawingVersion = 864;

constexpr std::size_t JobFieldsSize = 4779;
constexpr std::size_t OlderJobFieldsSize = 1076;
constexpr std::size_t ReservedSize = 256;
/// In place of a drawing count: the count follows in 32 bits.
constexpr std::uint16_t LongCount = 0xFFFF;

// Paths are plain texts here. Nothing opens them, and a cut one is better than an unbilled job.
void Describe(Layout layout, LogImageItem& item)
{
    layout.Text(4, 260, item.FilePath);
    layout.Text(264, 260, item.OutputName);
    layout.U32(524, item.Copies);
    layout.I32(528, item.Width);
    layout.I32(532, item.Height);
    layout.I32(536, item.OriginalWidth);
    layout.I32(540, item.OriginalHeight);
    layout.I32(544, item.SizeC[0]);
    layout.I32(548, item.SizeC[1]);
    layout.I32(552, item.MediaCode);
    layout.F64(556, item.Scale);
    layout.F64(564, item.ValueD);
    layout.U32(572, item.Flags);
    layout.U8(576, item.ByteE);
    for (std::size_t i = 0; i < item.Attributes.size(); ++i)
        layout.U32(577 + 4 * i, item.Attributes[i]);
    layout.U32(601, item.FormatCode);
}

// Contact and time are stored twice, and the second one counts.
void Describe(Layout layout, LogJobHeader& job)
{
    layout.Text(4, 80, job.JobPath);
    layout.Text(84, 80, job.Contact);
    layout.Text(164, 80, job.Company);
    layout.Text(244, 80, job.Project);
    layout.U32(324, job.JobTime);
    layout.I32(328, job.MediaCode);
    layout.U32(332, job.Sheets);
    layout.U32(336, job.Sets);
    layout.U32(340, job.EntryKind);
    layout.U32(344, job.PackedForTransfer);
    layout.U32(348, job.TransferStarted);
    layout.Text(388, 80, job.BillingAddress);
    layout.Text(468, 80, job.DeliveryAddress);
    layout.Text(548, 80, job.Instructions);
    layout.Text(628, 80, job.SplitAddress);
    layout.Text(708, 80, job.ContactCopy);
    layout.Text(788, 80, job.SpareText);
    layout.Text(868, 80, job.PONumber);
    layout.Text(948, 80, job.ContactCopy);
    layout.I32(1028, job.AddlMediaCode);
    layout.I32(1032, job.AddlSetCount);
    layout.U32(1036, job.JobValueA);
    layout.U32(1040, job.JobTime);
    layout.F64(1044, job.SquareMetres);
    layout.F64(1052, job.RoundedSquareMetres);
    layout.F64(1060, job.SquareFeet);
    layout.F64(1068, job.RoundedSquareFeet);

    layout.Text(1076, 40, job.DeliveryMethod);
    layout.Text(1116, 40, job.AccountNumber);
    layout.Text(1156, 20, job.DueDate);
    layout.Text(1176, 20, job.PhoneNumber1);
    layout.Text(1196, 20, job.PhoneNumber2);
    layout.Text(1216, 20, job.FaxNumber);
    layout.Text(1236, 80, job.EmailAddress);
    layout.Text(1316, 20, job.DueTime);
    layout.Text(1336, 1024, job.ContactInformation);
    layout.U8(2360, job.MediaFormatPC);
    layout.Text(2361, 80, job.DryMountSpecs);
    layout.Text(2441, 80, job.DryMountTrim);
    layout.U32(2521, job.JobValueB);
    layout.Text(2525, 40, job.DryMountEdging);
    layout.U8(2565, job.LaminateBothSides);
    layout.Text(2566, 80, job.LaminateSpecs);
    layout.Text(2646, 1024, job.FinishingInstructions);
    layout.U8(3670, job.JobFlagC);
    layout.I32(3671, job.JobValueC);
    layout.Part(3675, job.AddlSetMedia);
    layout.Part(3715, job.FirstSetMedia);
}

template <class Record>
Bytes EncodeFields(Record& record, std::uint32_t version, std::size_t size)
{
    Bytes stored = ByteWriter().U32(version).Seek(size).Release();
    Describe(Layout::Writing(stored), record);
    return stored;
}

[[noreturn]] void ThrowOutOfStep()
{
    throw platform::FormatError("A record of the job log is damaged.");
}

struct JobBytes {
    ByteView fields;
    std::vector<ByteView> drawings;
};

JobBytes TakeJob(ByteReader& in)
{
    const std::uint32_t version = ByteReader(in).U32();
    if (version != JobVersion && version != OlderJobVersion)
        ThrowOutOfStep();
    JobBytes job{in.Take(version == JobVersion ? JobFieldsSize : OlderJobFieldsSize), {}};

    std::uint32_t count = in.U16();
    if (count == LongCount)
        count = in.U32();
    while (job.drawings.size() < count) {
        if (ByteReader(in).U32() != DrawingVersion)
            ThrowOutOfStep();
        job.drawings.push_back(in.Take(LogImageItem::StoredSize));
    }
    in.Skip(ReservedSize);
    return job;
}

} // namespace

bool IsJobLog(ByteView start)
{
    ByteReader in(start);
    return start.size() >= sizeof Magic + sizeof Version && in.U32() == Magic &&
           in.U32() <= Version;
}

LogHead ReadHead(ByteReader& in)
{
    LogHead head;
    in.Skip(sizeof Magic + sizeof Version);
    std::ranges::copy(in.Take(head.headerBlock.size()), head.headerBlock.begin());
    head.jobCount = in.U32();
    return head;
}

Bytes Encode(const LogHead& head)
{
    return ByteWriter().U32(Magic).U32(Version).Put(head.headerBlock).U32(head.jobCount).Release();
}

LogJobHeader ReadJob(ByteReader& in)
{
    const JobBytes stored = TakeJob(in);
    Bytes fields = platform::ToBytes(stored.fields);
    fields.resize(JobFieldsSize);

    LogJobHeader job;
    Describe(Layout::Reading(fields), job);
    for (const ByteView drawing : stored.drawings)
        Describe(Layout::Reading(drawing), job.Drawings.emplace_back());
    return job;
}

void SkipJob(ByteReader& in)
{
    TakeJob(in);
}

Bytes Encode(LogJobHeader job)
{
    if (platform::TrimRight(job.Project).empty())
        job.Project = job.JobPath;

    ByteWriter out;
    out.Put(EncodeFields(job, JobVersion, JobFieldsSize));
    if (job.Drawings.size() < LongCount)
        out.U16(static_cast<std::uint16_t>(job.Drawings.size()));
    else
        out.U16(LongCount).U32(static_cast<std::uint32_t>(job.Drawings.size()));
    for (LogImageItem& item : job.Drawings)
        out.Put(EncodeFields(item, DrawingVersion, LogImageItem::StoredSize));
    return out.Fill(ReservedSize).Release();
}

} // namespace shopfloor::logs
