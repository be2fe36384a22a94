#include "tickets/keywords.h"

#include "platform/text.h"
#include "tickets/choices.h"
#include "tickets/grammars.h"
#include "tickets/value_text.h"

#include <algorithm>

namespace tickets {
namespace {

using Id = TicketAttribute;
using Effect = void (*)(std::string_view value, Section& section);

template <Id... ids>
void Text(std::string_view value, Section& section)
{
    (section.Give(ids, UnescapeTicketText(value)), ...);
}

template <Id... ids>
void Bool(std::string_view value, Section& section)
{
    (section.Give(ids, ParseTicketBool(value)), ...);
}

template <Id id, auto lookup>
void Code(std::string_view value, Section& section)
{
    if (const auto code = lookup(value))
        section.Give(id, *code);
}

template <Id id>
void BlockList(std::string_view value, Section& section)
{
    section.Replace(id, section.Text(id).append(value) + ' ');
}

template <auto grammar, Id... ids>
void Into(std::string_view value, Section& section)
{
    grammar(value, section, ids...);
}

std::string FolderText(std::string_view value)
{
    return platform::ReplaceAll(UnescapeTicketText(value), "/", "\\");
}

void OrigDirectory(std::string_view value, Section& section)
{
    section.Give(Id::OrigDirectory, FolderText(value));
}

void Copies(std::string_view value, Section& section)
{
    if (const int copies = platform::LeadingInteger(value); copies >= 1) {
        section.Give(Id::JobCopies, copies);
        section.Give(Id::Copies, copies);
    }
}

void Matrix(std::string_view, Section& section)
{
    section.Give(Id::Matrix, true);
}

void Feed(std::string_view value, Section& section)
{
    const auto code = LookupMediaFeed(value);
    if (code == static_cast<int>(MediaFeed::Manual)) {
        section.Give(Id::ManualFeed, true);
    } else if (code && !section.Has(Id::MediaFeed)) {
        section.Give(Id::MediaFeed, *code);
        section.Replace(Id::ManualFeed, false);
    }
}

void OutputSize(std::string_view value, Section& section)
{
    section.Give(Id::SizeAutomatic, value == "auto" || value == "automatic");
    if (const auto code = LookupOutputSize(value); code && !section.Has(Id::OutputSize)) {
        section.Replace(Id::SizeAutomatic, false);
        section.Give(Id::OutputSize, *code);
    }
}

void Rotate(std::string_view value, Section& section)
{
    if (const auto rotation = LookupRotation(value)) {
        section.Give(Id::Rotation, rotation->code);
        section.Give(Id::Rotate180, rotation->turned);
    }
}

struct TicketKeyword {
    std::string_view word;
    Effect effect;
};

constexpr TicketKeyword Keywords[] = {
    {"account", Text<Id::Account>},
    {"addstrip", Into<ParseTicketStrip, Id::AddLeadingStrip, Id::AddTrailingStrip>},
    {"ascii", ParseTicketAscii},
    {"calcomp", ParseTicketCalcomp},
    {"collate", Bool<Id::JobCollate, Id::Collate>},
    {"convertedname", Text<Id::ConvertedName>},
    {"copies", Copies},
    {"copymatrix", ParseTicketCopyMatrix},
    {"cutmethod", ParseTicketCutMethod},
    {"distribution", Text<Id::JobDistribution, Id::Distribution>},
    {"emulation", Code<Id::Emulation, LookupEmulation>},
    {"fold", ParseTicketFold},
    {"hpgl", Into<ParseTicketHpgl, Id::HpglSpEof, Id::HpglOrigin, Id::HpglPlotterType>},
    {"hpgl/2", Into<ParseTicketHpgl, Id::Hpgl2SpEof, Id::Hpgl2Origin, Id::Hpgl2PlotterType>},
    {"includeblock", BlockList<Id::IncludedBlocks>},
    {"jobcollate", Bool<Id::JobCollate, Id::Collate>},
    {"jobcopies", Copies},
    {"jobflagsheet", ParseTicketFlagSheet},
    {"jobname", Text<Id::JobName, Id::Name>},
    {"matrix", Matrix},
    {"mediafeed", Feed},
    {"mediatype", Code<Id::MediaType, LookupMediaType>},
    {"mirror", Bool<Id::Mirror>},
    {"name", Text<Id::JobName, Id::Name>},
    {"notes", Text<Id::Notes>},
    {"origdirectory", OrigDirectory},
    {"origname", Text<Id::OrigName>},
    {"outputsize", OutputSize},
    {"overlayblock", BlockList<Id::OverlayBlocks>},
    {"pens", ParseTicketPens},
    {"printdistribution", Bool<Id::PrintDistribution>},
    {"punch", Bool<Id::Punch>},
    {"reinforce", Bool<Id::Reinforce>},
    {"removestrip", Into<ParseTicketStrip, Id::RemoveLeadingStrip, Id::RemoveTrailingStrip>},
    {"rotate", Rotate},
    {"scalepens", Bool<Id::ScalePens>},
    {"shift", ParseTicketShift},
    {"stamp", ParseTicketStamp},
    {"user", Text<Id::UserName>},
    {"username", Text<Id::UserName>},
    {"zoom", ParseTicketZoom},
};

} // namespace

void CommitTicketKeyword(std::string_view keyword, const std::string& value,
                         const std::string& ticketFolder, Section& section)
{
    if (keyword == "directory") {
        const std::string folder = FolderText(value);
        section.Give(Id::Directory, folder.empty() ? ticketFolder + "\\PRFILES" : folder);
        return;
    }
    const auto* found = std::ranges::find(Keywords, keyword, &TicketKeyword::word);
    if (found != std::end(Keywords))
        found->effect(value, section);
}

} // namespace tickets
