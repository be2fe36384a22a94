// Reading a keyword ticket whose one output lists every block, by the count of blocks. The names
// are listed in another case than they are defined, so that each is looked up twice. Ten times as
// many blocks must cost no more than 20 times as much.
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

void ReadTicketOfBlocks(benchmark::State& state)
{
    const std::string text = TicketOfBlocks(static_cast<int>(state.range(0)));
    for ([[maybe_unused]] auto iteration : state) {
        tickets::CJobTicket ticket;
        if (tickets::ReadJobTicket(ticket, text, "t.jt") != tickets::ReadResult::Complete ||
            ticket.CountEntries() != 1) {
            state.SkipWithError("the ticket was not read whole");
            return;
        }
    }
}

} // namespace

BENCHMARK(ReadTicketOfBlocks)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
