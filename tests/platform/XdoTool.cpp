/*
 * Runs xdotool, then an XSync round trip on the window's display when one is given.
 */
#include "platform/XdoTool.h"

#include <X11/Xlib.h>

namespace graphicsfixture {

int xdotool(_XDisplay* windowDisplay, const std::vector<std::string>& arguments) {
    const int status = xdotool(arguments);
    if (windowDisplay) XSync(windowDisplay, False);
    return status;
}

}  // namespace graphicsfixture
