#pragma once
// The program's command line, parsed once into options: name, or name=value, or
// name="value with blanks"; \" stands for a plain quote. Names are compared without case;
// the first occurrence of an option wins. Nothing in it is an error.
#include <map>

#include "core/Singleton.h"
#include "core/String.h"
#include "core/Types.h"

class cCommandLine : public Singleton<cCommandLine> {
public:
    // A second instance throws "Object already exists."
    explicit cCommandLine(const LMH::String& commandLine);
    virtual ~cCommandLine();

    bool hasOption(const LMH::String& name) const;
    // The option's value; empty when the option is absent or has none. Valid while the service
    // lives.
    const LMH::String& getOption(const LMH::String& name) const;

    // The text after unescaping.
    const LMH::String& getText() const { return m_text; }

    // The command-line text of the program's arguments (argv[1..]), decoded from UTF-8.
    static LMH::String fromArguments(int argc, const char* const* argv);

private:
    void parse();

    LMH::String m_text;
    std::map<LMH::String, LMH::String> m_options;  // lower-cased name -> value
    std::map<u32, LMH::String> m_order;            // token index of first appearance -> name
};
