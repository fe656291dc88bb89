// The response header block over arbitrary bytes. Values come out without surrounding blanks or
// control characters, no name spans two lines, and a block repeated after itself parses the same
// (a name seen again keeps its first value).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "online/HttpRequest.h"

using fuzzsupport::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string block(reinterpret_cast<const char*>(data), size);
    const online::tHttpHeaders headers = online::parseHttpHeaderBlock(block);
    for (const auto& header : headers) {
        check(header.first.toUtf8().find("\r\n") == std::string::npos);
        const std::string value = header.second.toUtf8();
        if (!value.empty()) {
            check(static_cast<unsigned char>(value.front()) >= 33 && static_cast<unsigned char>(value.back()) >= 33);
        }
    }
    check(online::parseHttpHeaderBlock(block + "\r\n" + block) == headers);
    return 0;
}
