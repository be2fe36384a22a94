// Runs a fuzz target without libFuzzer, so that GCC and the `sanitize` preset can build it.
//
//     fuzzer [-runs=N] SEED...
//
// Each seed file is run as it is, and then N times cut or mutated. The mutations are the same on
// every run, and the input being tried is in "last-input" when the target crashes.
#include "platform/bytes.h"
#include "platform/text.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <random>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

platform::Bytes Mutate(platform::Bytes input, std::mt19937& random)
{
    constexpr std::uint8_t Extremes[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, '9', '-'};
    constexpr std::size_t HeaderSize = 256;
    for (auto edits = 1 + random() % 8; edits > 0 && !input.empty(); --edits) {
        // Headers hold the sizes and counts, so they get half of the attention.
        const auto at =
            random() % (random() % 2 ? input.size() : std::min(input.size(), HeaderSize));
        const auto length = std::min<std::size_t>(1 + random() % 4, input.size() - at);
        switch (random() % 8) {
        case 0: input.resize(at); break;
        case 1: input.erase(input.begin() + at, input.begin() + at + length); break;
        case 2: input.insert(input.begin() + at, 4 * length, std::uint8_t(input[at])); break;
        case 3:
        case 4:
            std::fill_n(input.begin() + at, length, Extremes[random() % std::size(Extremes)]);
            break;
        default: input[at] = static_cast<std::uint8_t>(random()); break;
        }
    }
    return {input.begin(), input.end()}; // no spare capacity, so that reading past the end is seen
}

void Run(const platform::Bytes& input)
{
    std::ofstream("last-input", std::ios::binary) << platform::AsText(input);
    LLVMFuzzerTestOneInput(input.data(), input.size());
}

} // namespace

int main(int argc, char** argv)
{
    constexpr std::string_view RunsOption = "-runs=";
    int runs = 0;
    for (const std::string_view argument : std::span(argv + 1, argv + argc)) {
        if (argument.starts_with(RunsOption)) {
            runs = platform::LeadingInteger(argument.substr(RunsOption.size()));
            continue;
        }
        std::ifstream file(argument.data(), std::ios::binary);
        if (!file) {
            std::cerr << "Cannot read " << argument << '\n';
            return 1;
        }
        const platform::Bytes seed(std::istreambuf_iterator<char>(file), {});
        std::mt19937 random;
        Run(seed);
        for (int run = 0; run < runs; ++run)
            Run(Mutate(seed, random));
    }
    std::remove("last-input");
}
