#pragma once
// One command-line text from the program's arguments, written as a user of a system that
// hands programs a single command line would have typed it.
#include <string>

namespace Host {

// argv[1..argc-1] joined by single blanks. An argument that holds a blank (any byte up to 32)
// is written name="value", quoting only what follows its first '=', or "argument" when it has
// no '='. Every '"' becomes \". The bytes are kept (UTF-8 stays UTF-8).
//
// Shapes that the option parser can't read back as they were passed:
// - a blank with no '=' ("my file"): the quotes become part of a name and the text splits;
// - a blank before the first '=' ("-a b=c"): the name splits at the blank;
// - a '"' in an argument that also holds a blank: quotes are unescaped before the text is
//   split, so the inner quote ends the value;
// - a value holding a blank and ending in '\': the '\' and the closing quote read as \";
// - an empty argument vanishes, and one that begins with '=' ends the parse of all that follows.
std::string joinCommandLine(int argc, const char* const* argv);

}  // namespace Host
