// Save-file images through the preferences loader, then every read operation over what was
// loaded. The loader must reject or take any bytes without crashing or allocating from a count
// the bytes cannot back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "core/Prefs.h"

using fuzzsupport::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::silenceLog();
    if (size > (1u << 24)) return 0;

    cPrefs prefs(false);  // disabled: no file is read or written
    const bool loaded = prefs.loadData(data, u32(size));
    check(loaded != prefs.isCorrupted());
    if (!loaded) check(prefs.getUserCount() == 0 && prefs.getCurrentUser() == -1);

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
