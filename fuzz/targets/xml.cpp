// Xml documents from outside bytes: the parse either builds a tree or throws the engine's
// exception, and every node of what was built (also before a fault) can be walked.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "FuzzSupport.h"
#include "core/Exception.h"
#include "core/Xml.h"

namespace {

using fuzzsupport::check;

// Iterative: inputs nest as deep as their size allows.
void walk(const iXml& document) {
    std::vector<const iXml*> pending(1, &document);
    while (!pending.empty()) {
        const iXml& node = *pending.back();
        pending.pop_back();
        check(node.getAttributeCount() == node.getAttributes().size());
        for (const auto& attribute : node.getAttributes()) {
            check(node.hasAttribute(attribute.first));
            check(&node.getAttribute(attribute.first) == &attribute.second);
        }
        u32 children = 0;
        const iXml::ChildMap& map = node.getChildMap();
        for (auto it = map.begin(); it != map.end();) {
            // One name at a time: the first of its range is what getChild gives.
            const auto range = map.equal_range(it->first);
            check(node.getChild(it->first) == range.first->second);
            std::vector<iXml*> sameName;
            const u32 count = node.getChildren(it->first, sameName);
            for (it = range.first; it != range.second; ++it, ++children) {
                check(it->second != nullptr && it->second->getName() == it->first);
                pending.push_back(it->second);
            }
            check(count == sameName.size() && count == u32(std::distance(range.first, range.second)));
        }
        check(children == node.getChildCount());
        node.getText().toUtf8();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::silenceLog();

    cXml document;
    try {
        document.parse(reinterpret_cast<const char*>(data), size);
    } catch (const Debug::Exception&) {
    }
    walk(document);
    return 0;
}
