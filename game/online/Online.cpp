/*
 * Holds the installed services; getServices falls back to a static instance whose calls do
 * nothing.
 */
#include "online/Online.h"

namespace online {

namespace {
iOnlineServices* g_services = nullptr;
}  // namespace

iOnlineServices& getServices() {
    static iOnlineServices none;
    return g_services ? *g_services : none;
}

void setServices(iOnlineServices* services) { g_services = services; }

}  // namespace online
