#include "host/HostInfo.h"
