// Information header of a page. Older files also kept document properties here.
#include "rzm/format/typed_headers.h"

namespace rzm {

namespace {
enum Tag : std::uint16_t {
    OldRelease = 0,
    OldAccount = 1,
    OldClient = 2,
    OldProject = 3,
    OldIssue = 4,
    Author = 5,
    RedLineFlag = 6,
    DigitallyCreated = 7,
    StampFlag = 8,
    ShopScan = 9,
    OldSheet = 10,
    OldDescription = 11,
    OldParentDate = 12,
    OldSeed = 13,
    OldPrintSequence = 14,
    OldDiscipline = 15,
    OldModifiedDate = 16,
    OldModifiedTime = 17,
    OldCDSerialNum = 18,
    Modified = 19,
    OldParentTime = 20,
    Created = 21,
    ParentModified = 22,
    OldVault = 23,
    BlockGuid = 24,
};

// A stored byte is read as signed into a 32-bit flag.
int Flag(FieldReader& reader)
{
    return static_cast<std::int8_t>(reader.U8());
}
} // namespace

std::uint32_t InfoHeaderSize(const tagRZMInfoBlock& info)
{
    return static_cast<std::uint32_t>(66 + TextFieldSize(info.Name) + info.Extra.size());
}

void EncodeInfoHeader(const tagRZMInfoBlock& info, FieldWriter& out)
{
    out.Text(Author, info.Name)
        .U8(RedLineFlag, static_cast<std::uint8_t>(info.RedLineFlag))
        .U8(DigitallyCreated, static_cast<std::uint8_t>(info.DigitallyCreated))
        .U8(StampFlag, static_cast<std::uint8_t>(info.StampFlag))
        .U8(ShopScan, static_cast<std::uint8_t>(info.ShopScan))
        .Time(Modified, info.Modified)
        .Time(Created, info.Created)
        .Time(ParentModified, info.ParentModified)
        .Guid(BlockGuid, info.Guid);
}

HeaderNotes DecodeInfoHeader(platform::ByteView fields, tagRZMInfoBlock& info,
                             InfoLegacyFields& legacy)
{
    HeaderNotes notes;
    std::string parentDate, parentTime, modifiedDate, modifiedTime;
    ReadFields(fields, info.Extra, [&](std::uint16_t tag, FieldReader& reader) {
        switch (tag) {
        case OldRelease: legacy.Release = reader.Text(); break;
        case OldAccount: legacy.Account = reader.Text(); break;
        case OldClient: legacy.Client = reader.Text(); break;
        case OldProject: legacy.Project = reader.Text(); break;
        case OldIssue: legacy.Issue = reader.Text(); break;
        case Author: info.Name = reader.Text(); break;
        case RedLineFlag: info.RedLineFlag = Flag(reader); break;
        case DigitallyCreated: info.DigitallyCreated = Flag(reader); break;
        case StampFlag: info.StampFlag = Flag(reader); break;
        case ShopScan: info.ShopScan = Flag(reader); break;
        case OldSheet: legacy.Sheet = reader.Text(); break;
        case OldDescription: legacy.Description = reader.Text(); break;
        case OldParentDate: parentDate = reader.Text(); break;
        case OldSeed: legacy.Seed = reader.Text(); break;
        case OldPrintSequence: legacy.PrintSequence = reader.U32(); break;
        case OldDiscipline: legacy.Discipline = reader.Text(); break;
        case OldModifiedDate: modifiedDate = reader.Text(); break;
        case OldModifiedTime: modifiedTime = reader.Text(); break;
        case OldCDSerialNum: legacy.CDSerialNum = reader.Text(); break;
        case Modified: info.Modified = reader.Time(); break;
        case OldParentTime: parentTime = reader.Text(); break;
        case Created: info.Created = reader.Time(); break;
        case ParentModified: info.ParentModified = reader.Time(); break;
        case OldVault: legacy.Vault = reader.Text(); break;
        case BlockGuid: info.Guid = reader.Guid(); break;
        default: return false;
        }
        return true;
    });
    if (!parentDate.empty() || !parentTime.empty()) {
        if (const auto time = FromOldDateTime(parentDate, parentTime))
            info.ParentModified = *time;
        notes.oldForm = true;
    }
    if (!modifiedDate.empty() || !modifiedTime.empty()) {
        if (const auto time = FromOldDateTime(modifiedDate, modifiedTime))
            info.Modified = *time;
        notes.oldForm = true;
    }
    if (legacy.Any())
        notes.oldForm = true;
    return notes;
}

} // namespace rzm
