// Text from outside the program (a script, the command line, a path) shown
// in a message: a terminal must not take any of it as a command, and an
// endless word must not flood it.
#pragma once

#include <string>
#include <string_view>

namespace host {

// The most characters of one word a message quotes.
inline constexpr size_t kQuotedWord_chars = 40;

// The text with every control character (C0 and C1), every invisible mark
// that would hide or reorder text, and every byte that is not part of a
// UTF-8 character written as \xNN, byte by byte.
std::string Printable(std::string_view text);

// A word to quote in a message: Printable, and cut after kQuotedWord_chars
// characters with "..." to say so.
std::string Quoted(std::string_view word);

}  // namespace host
