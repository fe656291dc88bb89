// Save-file images through the preferences loader, then every read operation over what was
// loaded. The loader must reject or take any bytes without crashing or allocating from a count
// the bytes cannot back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/LogHook.h"
#include "core/Prefs.h"

#define SAVE_CHECK(condition) \
    do {                      \
        if (!(condition)) __builtin_trap(); \
    } while (0)

namespace {
void silentLog(const char*, eLogLevel, const LMH::String&) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        Debug::setLogHook(&silentLog);
        return true;
    }();
    (void)ready;
    if (size > (1u << 24)) return 0;

    cPrefs prefs(false);  // disabled: no file is read or written
    const bool loaded = prefs.loadData(data, u32(size));
    SAVE_CHECK(loaded != prefs.isCorrupted());
    if (!loaded) SAVE_CHECK(prefs.getUserCount() == 0 && prefs.getCurrentUser() == -1);

    // A current user out of range names nobody; the keyed reads go to the common record.
    prefs.getUserName(-2);
    prefs.getUserId(-2);
    prefs.getSoundVolume(-2);
    const LMH::String keys[] = {LMH::String("seq"), LMH::String("k"), LMH::String("block")};
    std::vector<u8> buffer;
    for (i32 user = -2; user < i32(prefs.getUserCount()); ++user) {
        prefs.getUserName(user);
        prefs.getMusicVolume(user);
        prefs.getAmbientVolume(user);
        for (const LMH::String& key : keys) {
            if (!prefs.hasKey(key, user)) continue;
            buffer.assign(prefs.getBinarySize(key, user), 0);
            prefs.get(key, buffer.data(), u32(buffer.size()), user);
            prefs.getString(key, user);
        }
    }
    while (prefs.getUserCount() > 0) prefs.removeUser(0);
    return 0;
}
