#include "tickets/reader.h"

#include "platform/error.h"
#include "platform/log.h"
#include "platform/mapped_file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "tickets/keywords.h"
#include "tickets/resolution.h"
#include "tickets/statements.h"
#include "tickets/value_text.h"

#include <fmt/format.h>

#include <set>

namespace tickets {
namespace {

using Id = TicketAttribute;

constexpr std::string_view Begin = "begin";

enum class TicketReadState { TicketLevel, InBlock, InOutput, Ignoring, Ended };

/// Sorts statements into their sections, which do not nest.
class SectionBuilder {
public:
    explicit SectionBuilder(std::string ticketFolder) : folder_(std::move(ticketFolder)) {}

    void Take(const Statement& statement)
    {
        using enum TicketReadState;
        const std::string& word = statement.keyword;
        const std::string value = NormaliseTicketValue(statement.value);
        if (word == "endticket") {
            state_ = Ended;
        } else if (word == "beginticket" || word == "endblock" || word == "endoutput" ||
                   word == endWord_) {
            state_ = TicketLevel;
        } else if (word == "beginblock") {
            if (state_ == TicketLevel)
                OpenBlock(value);
        } else if (word == "beginoutput") {
            if (state_ == TicketLevel)
                OpenOutput();
        } else if (word.starts_with(Begin)) {
            endWord_ = "end" + word.substr(Begin.size());
            state_ = Ignoring;
        } else if (state_ != Ignoring) {
            CommitTicketKeyword(word, value, folder_, Current());
        }
    }

    bool HasEnded() const { return state_ == TicketReadState::Ended; }
    TicketSections Finish() { return std::move(sections_); }

private:
    void OpenBlock(const std::string& name)
    {
        if (name.empty() || !blockNames_.insert(name).second) {
            state_ = TicketReadState::Ignoring;
            return;
        }
        sections_.blocks.emplace_back().Replace(Id::BlockName, name);
        state_ = TicketReadState::InBlock;
    }

    void OpenOutput()
    {
        sections_.outputs.emplace_back();
        state_ = TicketReadState::InOutput;
    }

    Section& Current()
    {
        return state_ == TicketReadState::InBlock    ? sections_.blocks.back()
               : state_ == TicketReadState::InOutput ? sections_.outputs.back()
                                                     : sections_.ticket;
    }

    std::string folder_;
    TicketSections sections_;
    std::set<std::string> blockNames_;
    TicketReadState state_ = TicketReadState::TicketLevel;
    std::optional<std::string> endWord_; ///< Of the last section of an unknown kind.
};

std::string FolderOfTicket(const std::string& path)
{
    const std::string folder = platform::FolderOf(path);
    return folder.empty() ? "." : folder;
}

void DescribeSinglePlot(CJobTicket& ticket, const std::string& path)
{
    ticket.SetTicketValue(Id::UserName, "checkplot");
    ticket.SetTicketValue(Id::JobName, platform::FileNameOf(path));
    ticket.SetTicketValue(Id::Notes, "");
    ticket.SetTicketValue(Id::JobDistribution, "");
    const int entry = ticket.AddEntry();
    for (const Id name : {Id::OrigName, Id::Name})
        ticket.SetBlockValue(entry, 0, name, platform::FileNameOf(path));
    for (const Id folder : {Id::OrigDirectory, Id::Directory})
        ticket.SetBlockValue(entry, 0, folder, FolderOfTicket(path));
}

bool FitsInAMatrix(const TicketSections& sections)
{
    return !sections.ticket.Has(Id::Matrix) || sections.outputs.empty() ||
           sections.blocks.size() <= MaxMatrixCells / sections.outputs.size();
}

bool EndsHeader(const std::string& word)
{
    return word == "endticket" || word == "endblock" || word == "endoutput" ||
           (word.starts_with(Begin) && word != "beginticket");
}

/// A file may be a large plot, of which only the first lines are looked at.
std::optional<platform::MappedFile> TryMap(const std::string& path)
{
    try {
        return platform::MappedFile(path);
    } catch (const platform::Error&) {
        return std::nullopt;
    }
}

} // namespace

ReadResult ReadJobTicket(CJobTicket& ticket, std::string_view text, const std::string& path)
{
    StatementReader statements(text);
    SectionBuilder builder(FolderOfTicket(path));
    while (const auto statement = statements.Next())
        builder.Take(*statement);
    TicketSections sections = builder.Finish();
    if (!FitsInAMatrix(sections)) {
        platform::LogError(platform::WithoutControlCharacters(fmt::format(
            "The ticket {} asks for a matrix of {} blocks by {} outputs, more than {} cells.", path,
            sections.blocks.size(), sections.outputs.size(), MaxMatrixCells)));
        return ReadResult::NotOpened;
    }

    // The ticket is read in millimetres, and handed back in its own units.
    const int units = ticket.GetTicketValue(Id::Units).Int();
    ticket.Clear();
    ticket.SetTicketValue(Id::Units, 0);
    ReadResult result = ReadResult::SinglePlot;
    if (statements.HasTicket()) {
        ResolveJobTicket(std::move(sections), ticket);
        result = builder.HasEnded() ? ReadResult::Complete : ReadResult::CutShort;
    } else {
        DescribeSinglePlot(ticket, path);
    }
    ticket.SetTicketValue(Id::Units, units);
    return result;
}

ReadResult ReadJobTicketFile(CJobTicket& ticket, const std::string& path)
{
    const auto file = TryMap(path);
    return file ? ReadJobTicket(ticket, platform::AsText(file->Data()), path)
                : ReadResult::NotOpened;
}

ReadResult LookupTicketValue(LookupRequest request, std::string& value, const std::string& path)
{
    const auto file = TryMap(path);
    if (!file)
        return ReadResult::NotOpened;
    value.clear();
    StatementReader statements(platform::AsText(file->Data()));
    while (const auto statement = statements.Next()) {
        const std::string& word = statement->keyword;
        if (request == LookupRequest::Copies && (word == "copies" || word == "jobcopies"))
            value = statement->value;
        else if (request == LookupRequest::Matrix && word == "matrix")
            value = "1";
        else if (!EndsHeader(word))
            continue;
        return ReadResult::Complete;
    }
    return statements.HasTicket() ? ReadResult::CutShort : ReadResult::SinglePlot;
}

ReadResult LookupTicketInt(LookupRequest request, int& value, const std::string& path)
{
    std::string text;
    const ReadResult result = LookupTicketValue(request, text, path);
    value = platform::LeadingInteger(text);
    return result;
}

} // namespace tickets
