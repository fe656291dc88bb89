#pragma once
// Queries of the running system. The host layer stands on POSIX and the C++ library only.
