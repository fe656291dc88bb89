/*
 * Maps the configured input language tag to a numeric language id through a table that is rebuilt
 * on each load, and derives a layout name from that id. The constructor runs load once. load
 * resets the state, fills m_languages from languageTags, reads the tag through the injected
 * reader, lower-cases it and looks it up. For an empty or unknown tag it logs a message and
 * returns with no requested layout. Otherwise it records the layout name and logs that the
 * session's layout stays in force. m_layout is left null, so unload only clears the table and
 * reactivate has nothing to do.
 */
#include "platform/KeyboardLayout.h"

#include <utility>

#include "core/Exception.h"
#include "core/LogHook.h"

namespace {

void notice(const LMH::String& text) { Debug::logLine("game", LEVEL_NOTICE, text); }

}  // namespace

cKeyboardLayout::cKeyboardLayout(std::function<LMH::String()> readInputLanguage)
    : m_readInputLanguage(std::move(readInputLanguage)) {
    load();
}

cKeyboardLayout::~cKeyboardLayout() {}

const std::vector<cKeyboardLayout::sLanguageTag>& cKeyboardLayout::languageTags() {
    // This is a function-local static, so the vector is built on the first call and shared by
    // every later call and every instance.
    static const std::vector<sLanguageTag> tags = {
        {"af-za", 0x0436},
        {"sq-al", 0x041C},
        {"ar-sa", 0x0401},
        {"ar-iq", 0x0801},
        {"ar-eg", 0x0C01},
        {"ar-ly", 0x1001},
        {"ar-dz", 0x1401},
        {"ar-ma", 0x1801},
        {"ar-tn", 0x1C01},
        {"ar-om", 0x2001},
        {"ar-ye", 0x2401},
        {"ar-sy", 0x2801},
        {"ar-jo", 0x2C01},
        {"ar-lb", 0x3001},
        {"ar-kw", 0x3401},
        {"ar-ae", 0x3801},
        {"ar-bh", 0x3C01},
        {"ar-qa", 0x4001},
        {"hy-am", 0x042B},
        {"az-latn-az", 0x042C},
        {"az-cyrl-az", 0x082C},
        {"eu-es", 0x042D},
        {"be-by", 0x0423},
        {"br-fr", 0x047E},
        {"bg-bg", 0x0402},
        {"ca-es", 0x0403},
        {"zh-hans", 0x0004},
        {"zh-tw", 0x0404},
        {"zh-cn", 0x0804},
        {"zh-hk", 0x0C04},
        {"zh-sg", 0x1004},
        {"zh-mo", 0x1404},
        {"zh-hant", 0x7C04},
        {"hr-hr", 0x041A},
        {"cs-cz", 0x0405},
        {"da-dk", 0x0406},
        {"gbz-af", 0x048C},
        {"div-mv", 0x0465},
        {"nl-nl", 0x0413},
        {"nl-be", 0x0813},
        {"en-us", 0x0409},
        {"en-gb", 0x0809},
        {"en-au", 0x0C09},
        {"en-ca", 0x1009},
        {"en-nz", 0x1409},
        {"en-ie", 0x1809},
        {"en-za", 0x1C09},
        {"en-ja", 0x2009},
        {"en-029", 0x2409},
        {"en-bz", 0x2809},
        {"en-tt", 0x2C09},
        {"en-zw", 0x3009},
        {"en-ph", 0x3409},
        {"et-ee", 0x0425},
        {"fo-fo", 0x0438},
        {"fi-fi", 0x040B},
        {"fr-fr", 0x040C},
        {"fr-be", 0x080C},
        {"fr-ca", 0x0C0C},
        {"fr-ch", 0x100C},
        {"fr-lu", 0x140C},
        {"fr-mc", 0x180C},
        {"gl-es", 0x0456},
        {"de-de", 0x0407},
        {"de-ch", 0x0807},
        {"de-at", 0x0C07},
        {"de-lu", 0x1007},
        {"de-li", 0x1407},
        {"el-gr", 0x0408},
        {"gu-in", 0x0447},
        {"he-il", 0x040D},
        {"hi-in", 0x0439},
        {"hu-hu", 0x040E},
        {"is-is", 0x040F},
        {"id-id", 0x0421},
        {"iu-latn-ca", 0x085D},
        {"it-it", 0x0410},
        {"it-ch", 0x0810},
        {"ja-jp", 0x0411},
        {"kn-in", 0x044B},
        {"kk-kz", 0x043F},
        {"kok-in", 0x0457},
        {"ko-kr", 0x0412},
        {"ky-kg", 0x0440},
        {"lv-lv", 0x0426},
        {"lt-lt", 0x0427},
        {"mk-mk", 0x042F},
        {"ms-my", 0x043E},
        {"ms-bn", 0x083E},
        {"mr-in", 0x044E},
        {"mn-mn", 0x0450},
        {"nb-no", 0x0414},
        {"nn-no", 0x0814},
        {"oc-fr", 0x0482},
        {"or-in", 0x0448},
        {"fa-ir", 0x0429},
        {"pl-pl", 0x0415},
        {"pt-br", 0x0416},
        {"pt-pt", 0x0816},
        {"pa-in", 0x0446},
        {"ro-ro", 0x0418},
        {"ru-ru", 0x0419},
        {"sa-in", 0x044F},
        {"sk-sk", 0x041B},
        {"sl-si", 0x0424},
        {"es-es_tradnl", 0x040A},
        {"es-mx", 0x080A},
        {"es-es", 0x0C0A},
        {"es-gt", 0x100A},
        {"es-cr", 0x140A},
        {"es-pa", 0x180A},
        {"es-do", 0x1C0A},
        {"es-ve", 0x200A},
        {"es-co", 0x240A},
        {"es-pe", 0x280A},
        {"es-ar", 0x2C0A},
        {"es-ec", 0x300A},
        {"es-cl", 0x340A},
        {"es-ur", 0x380A},
        {"es-py", 0x3C0A},
        {"es-bo", 0x400A},
        {"es-sv", 0x440A},
        {"es-hn", 0x480A},
        {"es-ni", 0x4C0A},
        {"es-pr", 0x500A},
        {"sw-ke", 0x0441},
        {"sv-se", 0x041D},
        {"sv-fi", 0x081D},
        {"syr-sy", 0x045A},
        {"ta-in", 0x0449},
        {"tt-ru", 0x0444},
        {"te-in", 0x044A},
        {"th-th", 0x041E},
        {"tr-tr", 0x041F},
        {"uk-ua", 0x0422},
        {"ur-pk", 0x0420},
        {"tr-in", 0x0820},
        {"uz-latn-uz", 0x0443},
        {"uz-cyrl-uz", 0x0843},
        {"vi-vn", 0x042A},
    };
    return tags;
}

void cKeyboardLayout::load() {
    // The state is reset first, so a repeated load starts clean and requestedLayout stays empty
    // unless this load selects a language.
    m_layout = nullptr;
    m_loadedHere = false;
    m_requestedLayout.clear();
    notice(LMH::String("  create a list of language names"));
    m_languages.clear();
    // operator[] overwrites, so if a tag appeared twice the later id would win.
    for (const sLanguageTag& entry : languageTags()) m_languages[LMH::String(entry.tag)] = entry.id;

    notice(LMH::String("  load an input language id..."));
    // The tag is lower-cased because the table keys are lower case, which lets "EN-US" match
    // "en-us". Only exact tags match: "en" has no entry and is not widened to a region.
    const LMH::String tag = readLanguage().toLower();
    if (tag.isEmpty()) {
        notice(LMH::String("  the input language is not defined, the system settings are used"));
        return;
    }
    u32 id = 0;
    // id stays 0 on a miss, but that path returns before the id is used.
    if (!findLanguageId(tag, id)) {
        Debug::logLine("game", LEVEL_WARNING,
                       "  unknown input language: '" + tag + "', the system settings are used");
        return;
    }
    // %08x pads with zeros: the id 0x0409 is logged as "00000409".
    notice(LMH::String::format("  the input language is '%s' (id = %08x)", tag.toUtf8().c_str(), id));
    notice(LMH::String("  activate an appropriate keyboard layout"));
    // This is the same eight-digit text, so for 0x0409 requestedLayout becomes "00000409".
    m_requestedLayout = layoutName(id);
    // Layouts belong to the whole desktop session; a program can't load or switch one, so no
    // handle is ever held and nothing needs undoing at shut-down.
    notice(LMH::String("  switching the keyboard layout is not supported on this platform, "
                       "the system settings are used"));
}

void cKeyboardLayout::unload() {
    if (m_loadedHere) {
        notice(LMH::String("  unload the previously loaded layout"));
        m_loadedHere = false;
    }
    // After unload, languages() is empty and findLanguageId fails for every tag until load runs
    // again.
    m_layout = nullptr;
    m_languages.clear();
}

void cKeyboardLayout::reactivate() {
    // Only a held layout could be put back in force, and none is ever held here.
}

bool cKeyboardLayout::findLanguageId(const LMH::String& lowerTag, u32& id) const {
    // The key must match exactly; the caller is expected to have lower-cased it.
    const auto found = m_languages.find(lowerTag);
    if (found == m_languages.end()) return false;
    id = found->second;
    return true;
}

// The cast to unsigned matches the unsigned int that %08x reads from the variadic arguments.
LMH::String cKeyboardLayout::layoutName(u32 id) { return LMH::String::format("%08x", unsigned(id)); }

LMH::String cKeyboardLayout::readLanguage() const {
    // An empty reader function counts the same as a language that isn't defined.
    if (!m_readInputLanguage) return LMH::String();
    try {
        // Only Debug::Exception is caught here; an exception of any other type passes out through
        // load and the constructor.
        return m_readInputLanguage();
    } catch (const Debug::Exception&) {
        // The exception has logged its message; the language then counts as not defined.
        return LMH::String();
    }
}
