#include "shopfloor/settings/contact_defaults.h"

#include "platform/text.h"
#include "shopfloor/settings/exchange.h"
#include "uistrings/shopfloor_settings.h"

namespace shopfloor {

namespace {

using records::JobHeader;
using records::PostalAddress;

constexpr std::size_t LineCount = 4;
constexpr std::size_t LineSize = 256;
constexpr std::size_t InstructionsSize = 1024;
constexpr std::size_t MergedAddressSize = 256;
constexpr std::size_t DueSize = 20;
constexpr std::string_view LineEnd = "\r\n";
constexpr std::string_view TicketSectionName = "INFO";

/// A field's key is its ticket entry in capitals, below one of the groups of job defaults.
Key KeyOf(const char* group, const std::string& entry)
{
    return {std::string("JOB/DEFAULTS/") + group + "/" + platform::ToUpper(entry), entry};
}

struct TextField {
    std::string JobHeader::*field;
    std::size_t size;
    const char* group;
    const char* entry;
    const char* customId;
};

constexpr TextField Texts[] = {
    {&JobHeader::Contact, 80, "CONTACT", "UserName", "IDC_USER_NAME"},
    {&JobHeader::Company, 80, "CONTACT", "Company", "IDC_COMPANY"},
    {&JobHeader::Project, 80, "JOBINFO", "Project", "IDC_PROJECT"},
    {&JobHeader::PONumber, 80, "JOBINFO", "PONumber", "IDC_PO_NUMBER"},
    {&JobHeader::DeliveryMethod, 40, "JOBINFO", "Method", "IDC_METHOD"},
    {&JobHeader::AccountNumber, 40, "CONTACT", "AccountNumber", "IDC_ACCT_NUMBER"},
    {&JobHeader::PhoneNumber1, 20, "CONTACT", "Phone", "IDC_PHONE"},
    {&JobHeader::PhoneNumber2, 20, "CONTACT", "Phone2", "IDC_PHONE2"},
    {&JobHeader::FaxNumber, 20, "CONTACT", "Fax", "IDC_FAX"},
    {&JobHeader::EmailAddress, 79, "CONTACT", "EMail", "IDC_EMAIL"},
    {&JobHeader::DryMountSpecs, 80, "FINISHING", "DrymountSpecs", "IDC_DRYMOUNT_SPECS"},
    {&JobHeader::DryMountTrim, 80, "FINISHING", "DrymountTrim", "IDC_FINAL_TRIM"},
    {&JobHeader::DryMountEdging, 40, "FINISHING", "OtherEdging", "IDC_OTHER_EDGE_EDIT2"},
    {&JobHeader::LaminateSpecs, 80, "FINISHING", "LaminateSpecs", "IDC_LAMINATE_SPECS"},
};

/// Kept as four numbered lines.
constexpr TextField Instructions[] = {
    {&JobHeader::AdditionalInstructions, InstructionsSize, "JOBINFO", "AdditionalInstructions",
     "IDC_SPECIAL_INSTRUCTIONS_JOBINFO"},
    {&JobHeader::ContactInformation, InstructionsSize, "CONTACT", "ContactInstructions",
     "IDC_SPECIAL_INSTRUCTIONS_CONTACT"},
    {&JobHeader::FinishingInstructions, InstructionsSize, "FINISHING", "FinishingInstructions",
     "IDC_SPECIAL_INSTRUCTIONS_FINISHING"},
};

/// Likewise, but never in a ticket. The delivery text goes with the other two: without it a job
/// after a restart would be booked with the customer's delivery lines but no delivery address.
constexpr TextField MergedAddresses[] = {
    {&JobHeader::DeliveryAddressMerged, MergedAddressSize, "CONTACT", "Delivery", "IDC_DELIVERY"},
    {&JobHeader::BillingAddressMerged, MergedAddressSize, "CONTACT", "Billing", "IDC_BILLING"},
    {&JobHeader::SplitAddressMerged, MergedAddressSize, "CONTACT", "SplitDelivery",
     "IDC_SPLIT_DELIVERY"},
};

constexpr struct {
    bool JobHeader::*field;
    const char* group;
    const char* entry;
    const char* customId;
} Flags[] = {
    {&JobHeader::ArchiveJob, "JOBINFO", "Archive", "IDC_JOB_ARCHIVE"},
    {&JobHeader::UseCopies, "JOBINFO", "UseCopies", ""},
    {&JobHeader::MediaFormat, "FINISHING", "PC", ""},
    {&JobHeader::DryMountJob, "FINISHING", "Drymount", "IDC_DRYMOUNT"},
    {&JobHeader::LaminateJob, "FINISHING", "Laminate", "IDC_LAMINATE"},
    {&JobHeader::LaminateBothSides, "FINISHING", "LaminateBoth", "IDC_BOTH_SIDES"},
    {&JobHeader::PrintBothSides, "SMALLFORMAT", "PrintBothSides", "IDC_2SIDED"},
};

// The names of an address's part are those of the address followed by those of the part.
constexpr struct {
    PostalAddress JobHeader::*field;
    const char* entry;
    const char* key;
} Addresses[] = {
    {&JobHeader::DeliveryAddress, "Delivery", "DELIVERY"},
    {&JobHeader::BillingAddress, "Billing", "BILLING"},
    {&JobHeader::SplitAddress, "SplitDelivery", "SPLIT"},
};

constexpr struct {
    std::string PostalAddress::*field;
    std::size_t size;
    const char* entry;
    const char* key;
    const char* customId;
} AddressParts[] = {
    {&PostalAddress::Line1, 41, "Addr1", "ADDR1", "_1"},
    {&PostalAddress::Line2, 41, "Addr2", "ADDR2", "_2"},
    {&PostalAddress::Line3, 41, "Addr3", "ADDR3", "_3"},
    {&PostalAddress::City, 41, "City", "CITY", "_CITY"},
    {&PostalAddress::State, 41, "State", "STATE", "_STATE"},
    {&PostalAddress::Country, 41, "Country", "COUNTRY", "_COUNTRY"},
    {&PostalAddress::PostalCode, 10, "Postal", "PCODE", "_PCODE"},
};

/// Lays the shop's own work-order defaults over what was loaded.
class Overrides {
public:
    explicit Overrides(const CustomFieldDefaults& defaults) : defaults_(defaults) {}

    void Text(std::string_view id, std::string& value, std::size_t size) const
    {
        if (const auto found = defaults_.find(id); found != defaults_.end())
            value = platform::CutUtf8(found->second, size - 1);
    }

    void Flag(std::string_view id, bool& value) const
    {
        if (defaults_.contains(id))
            value = IsOn(id);
    }

    void Platform(bool& isPc) const { isPc = IsOn("IDC_PC") || (isPc && !IsOn("IDC_MACINTOSH")); }

    void Grid(records::Binding& grid) const
    {
        if (defaults_.contains("IDC_BIND"))
            grid = DefaultGrid();
    }

private:
    [[nodiscard]] bool IsOn(std::string_view id) const
    {
        const auto found = defaults_.find(id);
        return found != defaults_.end() && !found->second.empty();
    }

    [[nodiscard]] records::Binding DefaultGrid() const
    {
        using enum records::Binding;
        if (!IsOn("IDC_BIND"))
            return None;
        if (IsOn("IDC_SCREW"))
            return Screw;
        if (IsOn("IDC_STAPLE"))
            return Staple;
        return IsOn("IDC_OTHER") ? Other : Gbc;
    }

    const CustomFieldDefaults& defaults_;
};

/// Every field that is kept as a single value.
void ListContact(Exchange& exchange, const Overrides& overrides, JobHeader& job)
{
    const auto text = [&](const Key& key, std::string_view customId, std::string& value,
                          std::size_t size) {
        exchange.Text(key, value, size);
        overrides.Text(customId, value, size);
    };
    const auto overlaid = [&](const char* entry, const char* customId,
                              records::OverlaidText& field) {
        std::string value = field.Whole();
        text(KeyOf("SMALLFORMAT", entry), customId, value, records::OverlaidText::StoredSize);
        field.SetWhole(value);
    };

    for (const TextField& row : Texts)
        text(KeyOf(row.group, row.entry), row.customId, job.*row.field, row.size);
    for (const auto& address : Addresses) {
        for (const auto& part : AddressParts) {
            const Key key = {std::string("JOB/DEFAULTS/CONTACT/") + address.key + part.key,
                             std::string(address.entry) + part.entry,
                             KeyDefinition{"STRING | <EMPTY> | VIEW_NEVER | "}};
            text(key, std::string("IDC_") + address.key + part.customId,
                 job.*address.field.*part.field, part.size);
        }
    }
    text({"", "DateDue"}, "IDC_DATE_DUE", job.DateDue, DueSize);
    overrides.Text("IDC_TIME_DUE", job.TimeDue, DueSize);
    overlaid("OtherGrid", "IDC_OTHER", job.GridOrAdditionalMedia);
    overlaid("CoverColor", "IDC_COLOR", job.CoverOrFirstMedia);

    for (const auto& row : Flags) {
        exchange.Flag(KeyOf(row.group, row.entry), job.*row.field);
        overrides.Flag(row.customId, job.*row.field);
    }
    overrides.Platform(job.MediaFormat);

    exchange.Number(KeyOf("JOBINFO", "FirstMedia"), job.FirstMedia);
    exchange.Number(KeyOf("JOBINFO", "AddlMedia"), job.AddlMedia);
    exchange.Number(KeyOf("JOBINFO", "AddlCount"), job.AdditionalSetCount);
    exchange.Number(KeyOf("SMALLFORMAT", "Grid"), job.Grid);
    overrides.Grid(job.Grid);
}

void LoadSingleValues(Exchange&& loader, Settings& settings, WorkingValues& values, JobHeader& job)
{
    ListContact(loader, Overrides(values.CustomDefaults), job);
    job.EmailNotices = LoadQueueEmailSettings(settings);
    values.Job.DryMount = job.DryMountJob;
    values.Job.Laminate = job.LaminateJob;
    loader.Flag({"GENERAL/SETTINGS/PLOVIWEB", "PloviWeb"}, values.General.PloviWeb);
}

} // namespace

void LoadJobContactDefaults(Settings& settings, WorkingValues& values, JobHeader& job)
{
    LoadSingleValues(TreeLoader(settings), settings, values, job);
    for (const auto rows : {std::span<const TextField>(Instructions), {MergedAddresses}}) {
        for (const TextField& row : rows) {
            job.*row.field =
                LoadTextLinesSetting(settings, KeyOf(row.group, row.entry).path, row.size);
            Overrides(values.CustomDefaults).Text(row.customId, job.*row.field, row.size);
        }
    }
}

void LoadJobContactDefaults(Settings& settings, WorkingValues& values,
                            const platform::IniFile& ticket, JobHeader& job)
{
    LoadSingleValues(IniLoader(ticket, TicketSectionName), settings, values, job);
    for (const TextField& row : Instructions) {
        // Unlike those of the settings, a ticket's empty lines stay.
        std::vector<std::string> lines;
        for (std::size_t number = 1; number <= LineCount; ++number)
            lines.push_back(
                ticket.GetString(TicketSectionName, row.entry + std::to_string(number)));
        job.*row.field = platform::CutUtf8(platform::Join(lines, LineEnd), row.size - 1);
        Overrides(values.CustomDefaults).Text(row.customId, job.*row.field, row.size);
    }
    // A ticket has no merged addresses; the job that it starts from may hold those of the last
    // customer sent, which must not stand beside this ticket's.
    for (const TextField& row : MergedAddresses) {
        (job.*row.field).clear();
        Overrides(values.CustomDefaults).Text(row.customId, job.*row.field, row.size);
    }
}

void SaveJobContactDefaults(Settings& settings, JobHeader job)
{
    TreeSaver saver(settings);
    ListContact(saver, Overrides({}), job);
    // The merged addresses too: a load reads them, and must not pair this job's customer with
    // the billing text of another.
    for (const auto rows : {std::span<const TextField>(Instructions), {MergedAddresses}}) {
        for (const TextField& row : rows)
            SaveTextLinesSetting(settings, KeyOf(row.group, row.entry).path, job.*row.field);
    }
}

void ClearCustomer(const CustomFieldDefaults& defaults, JobHeader& job)
{
    const Overrides overrides(defaults);
    for (const auto rows : {std::span<const TextField>(Texts), {Instructions}, {MergedAddresses}}) {
        for (const TextField& row : rows) {
            (job.*row.field).clear();
            overrides.Text(row.customId, job.*row.field, row.size);
        }
    }
    for (const auto& address : Addresses) {
        for (const auto& part : AddressParts) {
            std::string& value = job.*address.field.*part.field;
            value.clear();
            overrides.Text(std::string("IDC_") + address.key + part.customId, value, part.size);
        }
    }
}

JobHeader EmptyContactDefaults()
{
    JobHeader empty;
    empty.Version = 1;
    empty.EdgingMark = JobHeader::EdgingByName;
    return empty;
}

void TakeJobContactDefaults(Configuration& configuration, const JobHeader& job)
{
    SaveJobContactDefaults(configuration.Tree, job);
    WorkingValues& values = configuration.Values;
    values.Contact = EmptyContactDefaults();
    LoadJobContactDefaults(configuration.Tree, values, values.Contact);
    // The upgrade file, written with it, carries the contact and company that the next start
    // takes over the tree's.
    configuration.Keep();
}

records::EmailNotices LoadQueueEmailSettings(Settings& settings)
{
    using enum records::EmailNotices;
    static constexpr struct {
        const char* key;
        TextNumber description;
        records::EmailNotices notice;
    } Notices[] = {
        {"QUEUE/EMAIL/PRINT", msg::SettingEmailPrintedHelp, Printed},
        {"QUEUE/EMAIL/FOUND", msg::SettingEmailFoundHelp, Received},
        {"QUEUE/EMAIL/ERROR", msg::SettingEmailErrorHelp, Error},
    };

    settings.SetValues("QUEUE/EMAIL", {"KEY | <EMPTY> | VIEW_NEVER", 0, msg::SettingEmailNotices,
                                       msg::SettingEmail});
    records::EmailNotices notices = None;
    for (const auto& [key, description, notice] : Notices) {
        settings.GetValues(
            key, {"CHECK | <EMPTY> | VIEW_NEVER | FALSE", 0, msg::SettingEmail, description});
        SetBits(notices, notice, settings.GetSettingBool(key));
    }
    return notices;
}

std::string LoadTextLinesSetting(const Settings& settings, const std::string& baseKey,
                                 std::size_t size)
{
    std::vector<std::string> lines;
    for (std::size_t number = 1; number <= LineCount; ++number)
        lines.push_back(
            settings.GetSettingStringBuffer(baseKey + std::to_string(number), LineSize));
    std::erase(lines, "");
    return std::string(platform::CutUtf8(platform::Join(lines, LineEnd), size - 1));
}

void SaveTextLinesSetting(Settings& settings, const std::string& baseKey, std::string_view text)
{
    std::vector<std::string> lines = platform::Lines(platform::CutUtf8(text, InstructionsSize - 1));
    lines.resize(LineCount);
    for (std::size_t i = 0; i < LineCount; ++i)
        settings.SetSettingString(baseKey + std::to_string(i + 1), lines[i]);
}

} // namespace shopfloor
