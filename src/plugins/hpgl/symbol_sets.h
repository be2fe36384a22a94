#pragma once

namespace plugins::hpgl {

/// The character that a byte of a label stands for in a symbol set, numbered as for SD.
char32_t CharacterOf(char byte, int symbolSet);

/// The symbol set that a pen plotter's CS and CA select by `number`.
int SymbolSetOfCharacterSet(int number);

} // namespace plugins::hpgl
