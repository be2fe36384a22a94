#include "records/fill_pattern.h"

#include "records/layout.h"

namespace records {

namespace {

constexpr int Wrap = FillPattern::Side - 1;

std::size_t ByteOf(int column, int row)
{
    return static_cast<std::size_t>((row & Wrap) * FillPattern::RowBytes + (column & Wrap) / 8);
}

unsigned MaskOf(int column)
{
    return 0x80U >> (column & 7);
}

} // namespace

bool FillPattern::Ink(int column, int row) const
{
    return (Cell[ByteOf(column, row)] & MaskOf(column)) != 0;
}

void FillPattern::SetInk(int column, int row, bool ink)
{
    std::uint8_t& bits = Cell[ByteOf(column, row)];
    bits = static_cast<std::uint8_t>(ink ? bits | MaskOf(column) : bits & ~MaskOf(column));
}

void FillPattern::Describe(Layout& layout)
{
    layout.Raw(0, Cell);
    layout.Text(128, 32, Name);
}

void FillPatternTable::Describe(Layout& layout)
{
    layout.Parts(0, Patterns);
}

} // namespace records
