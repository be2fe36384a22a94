// Reading keyword tickets that are large only in one way, by their size; ten times as large must
// cost no more than 20 times as much. One output lists every block, in another case than they are
// defined, so that each name is looked up twice; or one value is continued in quoted pieces.
#include "tickets/reader.h"

#include <benchmark/benchmark.h>

namespace {

std::string TicketOfBlocks(int count)
{
    std::string text = "BeginTicket\n";
    for (int block = 0; block < count; ++block)
        text += "BeginBlock plan" + std::to_string(block) + "\nName plan.plt\nEndBlock\n";
    text += "BeginOutput\nIncludeBlock";
    for (int block = 0; block < count; ++block)
        text += (block % 20 == 0 ? "\n+ PLAN" : " PLAN") + std::to_string(block);
    return text + "\nEndOutput\nEndTicket\n";
}

/// Reads `text` once an iteration; `whole` says whether the ticket came out as it should.
template <typename Whole>
void ReadTicket(benchmark::State& state, const std::string& text, Whole whole)
{
    for ([[maybe_unused]] auto iteration : state) {
        tickets::CJobTicket ticket;
        if (tickets::ReadJobTicket(ticket, text, "t.jt") != tickets::ReadResult::Complete ||
            !whole(ticket)) {
            state.SkipWithError("the ticket was not read whole");
            return;
        }
    }
}

void ReadTicketOfBlocks(benchmark::State& state)
{
    ReadTicket(state, TicketOfBlocks(static_cast<int>(state.range(0))),
               [](const tickets::CJobTicket& ticket) { return ticket.CountEntries() == 1; });
}

std::string TicketOfPieces(int count)
{
    std::string text = "BeginTicket\nNotes \"";
    for (int piece = 0; piece < count; ++piece)
        text += piece % 20 == 19 ? "\"\n+ \"" : "piece\" \"";
    return text + "end\"\nEndTicket\n";
}

void ReadTicketOfPieces(benchmark::State& state)
{
    ReadTicket(state, TicketOfPieces(static_cast<int>(state.range(0))),
               [](const tickets::CJobTicket& ticket) {
                   return ticket.GetTicketValue(tickets::TicketAttribute::Notes)
                       .Text()
                       .ends_with("pieceend");
               });
}

} // namespace

BENCHMARK(ReadTicketOfPieces)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(ReadTicketOfBlocks)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
