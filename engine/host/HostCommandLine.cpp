/*
 * Joins the arguments into one command-line text, quoting any argument that holds a blank and
 * escaping every double quote.
 */
#include "host/HostCommandLine.h"

namespace Host {

namespace {

bool holdsBlank(const std::string& argument) {
    // Bytes are read as unsigned, so UTF-8 bytes (128 and above) never count as blanks, while
    // control bytes do.
    for (unsigned char c : argument)
        if (c <= 32) return true;
    return false;
}

void appendEscaped(std::string& out, const std::string& text) {
    for (char c : text) {
        if (c == '"') out += '\\';
        out += c;
    }
}

}  // namespace

std::string joinCommandLine(int argc, const char* const* argv) {
    std::string out;
    for (int i = 1; i < argc; ++i) {
        // A null argv, or a null entry in it, ends the join early.
        if (!argv || !argv[i]) break;
        const std::string argument(argv[i]);
        if (i > 1) out += ' ';
        if (!holdsBlank(argument)) {
            appendEscaped(out, argument);
            continue;
        }
        // An argument such as name=a b is written as name="a b", with the quotes placed after its
        // first '='.
        const std::size_t equals = argument.find('=');
        if (equals == std::string::npos) {
            out += '"';
            appendEscaped(out, argument);
            out += '"';
        } else {
            appendEscaped(out, argument.substr(0, equals + 1));
            out += '"';
            appendEscaped(out, argument.substr(equals + 1));
            out += '"';
        }
    }
    return out;
}

}  // namespace Host
