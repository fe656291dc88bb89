#pragma once
// Puts the keyboard layout of the game's input language ("COMMON"/"input_language" of
// config/language.ini) in force for typed text. On Linux the layouts belong to the desktop
// session, so the service maps the configured tag, logs what it found and leaves the session's
// layout in force: no layout is ever held, and reactivate and unload have nothing to do.
#include <functional>
#include <map>
#include <vector>

#include "core/String.h"
#include "core/Types.h"
#include "platform/PlatformServices.h"

class cKeyboardLayout : public iPlatformKeyboardLayout {
public:
    struct sLanguageTag {
        const char* tag;  // lower case
        u32 id;           // language identifier
    };

    // The reader returns the raw configured value, empty when the file or the key is missing; a
    // Debug::Exception it throws counts as an empty value. Loads right away and never throws.
    explicit cKeyboardLayout(std::function<LMH::String()> readInputLanguage);
    ~cKeyboardLayout() override;
    cKeyboardLayout(const cKeyboardLayout&) = delete;
    cKeyboardLayout& operator=(const cKeyboardLayout&) = delete;

    // Builds the language table and selects the layout of the configured language.
    void load();
    void unload() override;
    void reactivate() override;

    // The 140 tags the language table is filled from, in that order.
    static const std::vector<sLanguageTag>& languageTags();
    // The language table; empty once unloaded.
    const std::map<LMH::String, u32>& languages() const { return m_languages; }
    // Exact match of an already lower-cased tag; false (id untouched) when it isn't in the table.
    bool findLanguageId(const LMH::String& lowerTag, u32& id) const;
    // The name a layout is asked for by: the id as eight lower-case hex digits.
    static LMH::String layoutName(u32 id);

    // The layout name asked for by the last load; empty when no language was selected.
    const LMH::String& requestedLayout() const { return m_requestedLayout; }
    // True while a layout handle is held.
    bool hasLayout() const { return m_layout != nullptr; }

private:
    // Empty when the reader throws.
    LMH::String readLanguage() const;

    void* m_layout = nullptr;   // the layout loaded and activated; null when none
    bool m_loadedHere = false;  // loading it added a layout to the system's list
    std::map<LMH::String, u32> m_languages;
    std::function<LMH::String()> m_readInputLanguage;
    LMH::String m_requestedLayout;
};
