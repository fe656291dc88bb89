#include "core/Xml.h"

#include <climits>
#include <cstring>
#include <exception>
#include <iterator>
#include <memory>
#include <new>
#include <string>

#include <expat.h>

#include "core/Exception.h"
#include "core/FileManager.h"
#include "core/FixedPool.h"

namespace {

const u32 kNodeChunkSize = 32768;
const u32 kNodeAlignment = 8;

// Blocks are exactly one node; the pool rounds its block size up to the alignment, so a node
// whose size is a multiple of it is what the pool hands out.
static_assert(sizeof(cXml) % kNodeAlignment == 0, "an xml node must fill its pool block exactly");
static_assert(alignof(cXml) <= kNodeAlignment, "xml nodes need a stricter pool alignment");
static_assert(sizeof(cXml) <= kNodeChunkSize, "an xml node must fit a pool chunk");

// Shared by every document; built on first use (thread-safe) and never destroyed, so that a
// document released late in the program's exit still finds it.
Utils::FixedPool& nodePool() {
    static Utils::FixedPool* pool = new Utils::FixedPool(kNodeChunkSize, u32(sizeof(cXml)), kNodeAlignment);
    return *pool;
}

}  // namespace

// Builds a document's tree from expat's callbacks. Handlers run inside XML_Parse, a C library:
// nothing may be thrown through it, so a handler keeps its exception, stops the parser, and the
// exception is thrown again once XML_Parse has returned.
class cXmlBuilder {
public:
    explicit cXmlBuilder(cXml& document) : m_document(document) {}

    void parse(const char* bytes, std::size_t size);

private:
    // An element being read, with the bytes of its last run of character data so far. A node's
    // text is decoded once, when the element ends, not each time a run replaces another (pretty
    // printed files put a run between every two children). Pieces of a run are joined as bytes:
    // expat never splits a character between pieces.
    struct sOpenNode {
        cXml* node;
        std::string run;
        bool hasRun;   // the element has had character data
        bool runOpen;  // and nothing has started or ended since: a piece extends the run
    };

    static void XMLCALL onStart(void* user, const XML_Char* name, const XML_Char** attributes);
    static void XMLCALL onEnd(void* user, const XML_Char* name);
    static void XMLCALL onText(void* user, const XML_Char* text, int length);

    void start(const XML_Char* name, const XML_Char** attributes);
    void end();
    void text(const XML_Char* piece, int length);
    void push(cXml* node);
    // Gives the node its text when it has any.
    void storeText(sOpenNode& open);
    // Names, short values and indentation recur on every row of a table; decoding each once and
    // sharing the string spares allocations per element and per attribute.
    LMH::String decodeShared(const XML_Char* text);
    LMH::String share(const char* text, std::size_t length, u32 hash);
    void fail();

    cXml& m_document;
    XML_Parser m_parser = nullptr;
    // The open elements; entries past m_depth are kept for their buffers.
    std::vector<sOpenNode> m_stack;
    std::size_t m_depth = 0;
    bool m_rootPending = true;
    static const u32 kSharedSlots = 256;
    static const u32 kHashSeed = 2166136261u;
    static const u32 kHashFactor = 16777619u;
    static const std::size_t kMaxSharedLength = 31;
    // Kept inside the builder (12 KB), so that small documents pay nothing to set it up.
    struct sSharedText {
        u8 length = 0xFF;  // free while 0xFF
        char bytes[kMaxSharedLength];
        LMH::String text;
    };
    sSharedText m_shared[kSharedSlots];
    std::exception_ptr m_error;
};

void cXmlBuilder::parse(const char* bytes, std::size_t size) {
    std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr), &XML_ParserFree);
    if (!parser) throw std::bad_alloc();
    m_parser = parser.get();
    XML_SetElementHandler(m_parser, &onStart, &onEnd);
    XML_SetCharacterDataHandler(m_parser, &onText);
    XML_SetUserData(m_parser, this);
    push(&m_document);

    XML_Status status = XML_STATUS_OK;
    std::size_t done = 0;
    do {
        const std::size_t piece = size - done < std::size_t(INT_MAX) ? size - done : std::size_t(INT_MAX);
        const bool last = done + piece == size;
        status = XML_Parse(m_parser, bytes + done, int(piece), last ? XML_TRUE : XML_FALSE);
        done += piece;
    } while (status == XML_STATUS_OK && done < size);

    if (m_error) std::rethrow_exception(m_error);
    // Text gathered up to a fault stays, as the nodes do.
    for (std::size_t i = 0; i < m_depth; ++i) storeText(m_stack[i]);
    if (status != XML_STATUS_OK) {
        const char* reason = XML_ErrorString(XML_GetErrorCode(m_parser));
        LMH::String message(reason ? reason : "unknown error");
        message += " line ";
        message += std::to_string(static_cast<unsigned long long>(XML_GetCurrentLineNumber(m_parser))).c_str();
        message += " char ";
        message += std::to_string(static_cast<unsigned long long>(XML_GetCurrentColumnNumber(m_parser))).c_str();
        throw Debug::Exception(message);
    }
}

void XMLCALL cXmlBuilder::onStart(void* user, const XML_Char* name, const XML_Char** attributes) {
    cXmlBuilder* self = static_cast<cXmlBuilder*>(user);
    if (self->m_error) return;
    try {
        self->start(name, attributes);
    } catch (...) {
        self->fail();
    }
}

void XMLCALL cXmlBuilder::onEnd(void* user, const XML_Char*) {
    cXmlBuilder* self = static_cast<cXmlBuilder*>(user);
    if (self->m_error) return;
    try {
        self->end();
    } catch (...) {
        self->fail();
    }
}

void XMLCALL cXmlBuilder::onText(void* user, const XML_Char* text, int length) {
    cXmlBuilder* self = static_cast<cXmlBuilder*>(user);
    if (self->m_error) return;
    try {
        self->text(text, length);
    } catch (...) {
        self->fail();
    }
}

void cXmlBuilder::fail() {
    m_error = std::current_exception();
    XML_StopParser(m_parser, XML_FALSE);
}

void cXmlBuilder::push(cXml* node) {
    if (m_depth == m_stack.size()) m_stack.push_back(sOpenNode{nullptr, std::string(), false, false});
    sOpenNode& open = m_stack[m_depth];
    open.node = node;
    open.hasRun = false;
    open.runOpen = false;
    ++m_depth;
}

void cXmlBuilder::start(const XML_Char* name, const XML_Char** attributes) {
    sOpenNode& parent = m_stack[m_depth - 1];
    parent.runOpen = false;
    cXml* node = &m_document;
    if (m_rootPending) {
        // The document stands for the root element and keeps its file name.
        m_rootPending = false;
    } else {
        std::unique_ptr<cXml> child(new cXml());
        child->m_name = decodeShared(name);
        // A multimap inserts after the equal keys already there: document order within a name.
        parent.node->m_children.emplace_hint(parent.node->m_children.end(), child->m_name, child.get());
        node = child.release();
    }
    for (const XML_Char** pair = attributes; pair[0]; pair += 2) {
        node->m_attributes.insert_or_assign(decodeShared(pair[0]), decodeShared(pair[1]));
    }
    push(node);
}

void cXmlBuilder::end() {
    if (m_depth <= 1) return;
    storeText(m_stack[m_depth - 1]);
    --m_depth;
    m_stack[m_depth - 1].runOpen = false;
}

void cXmlBuilder::text(const XML_Char* piece, int length) {
    sOpenNode& open = m_stack[m_depth - 1];
    if (open.runOpen) {
        open.run.append(piece, std::size_t(length));
    } else {
        // A new run replaces the one before the last child.
        open.run.assign(piece, std::size_t(length));
        open.hasRun = open.runOpen = true;
    }
}

void cXmlBuilder::storeText(sOpenNode& open) {
    if (!open.hasRun) return;
    const std::string& run = open.run;
    // Indentation between the children of pretty-printed files: the same few runs everywhere.
    if (run.size() <= kMaxSharedLength) {
        u32 hash = kHashSeed;
        std::size_t i = 0;
        for (; i < run.size() && (run[i] == ' ' || run[i] == '\n' || run[i] == '\t' || run[i] == '\r'); ++i) {
            hash = (hash ^ u8(run[i])) * kHashFactor;
        }
        if (i == run.size()) {
            open.node->m_text = share(run.data(), run.size(), hash);
            return;
        }
    }
    // Past the longest string the decode refuses the run (Debug::Exception).
    const u32 length = run.size() > LMH::String::maxLength ? LMH::String::maxLength + 1 : u32(run.size());
    open.node->m_text = LMH::String::fromUtf8(run.data(), length);
}

LMH::String cXmlBuilder::decodeShared(const XML_Char* text) {
    // FNV-1a, measuring the length on the way.
    u32 hash = kHashSeed;
    std::size_t length = 0;
    for (; text[length]; ++length) hash = (hash ^ u8(text[length])) * kHashFactor;
    // Long values rarely repeat.
    if (length > kMaxSharedLength) return LMH::String::fromUtf8(text, u32(length));
    return share(text, length, hash);
}

LMH::String cXmlBuilder::share(const char* text, std::size_t length, u32 hash) {
    // Open addressing with a bounded probe; a full neighbourhood (a hostile file's thousands of
    // names) just decodes without sharing.
    for (u32 probe = 0; probe < 8; ++probe) {
        sSharedText& slot = m_shared[(hash + probe) & (kSharedSlots - 1)];
        if (slot.length == 0xFF) {
            slot.text = LMH::String::fromUtf8(text, u32(length));
            std::memcpy(slot.bytes, text, length);
            slot.length = u8(length);
            return slot.text;
        }
        if (slot.length == length && std::memcmp(slot.bytes, text, length) == 0) return slot.text;
    }
    return LMH::String::fromUtf8(text, u32(length));
}

// ---- cXml ----

void* cXml::operator new(std::size_t size) {
    // A class derived from cXml does not fit a node block.
    if (size != sizeof(cXml)) return ::operator new(size);
    void* block = nodePool().allocate();
    if (!block) throw std::bad_alloc();
    return block;
}

void cXml::operator delete(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size != sizeof(cXml)) {
        ::operator delete(block);
        return;
    }
    nodePool().free(block);
}

cXml::cXml() {}

cXml::cXml(const LMH::String& fileName) : m_name(fileName) {
    try {
        loadFile();
    } catch (...) {
        // No destructor runs for a constructor that throws; the nodes built so far go here.
        clear();
        throw;
    }
}

cXml::~cXml() { clear(); }

namespace {
// Every key counts as equal: a list that takes the nodes of a ChildMap at its end in constant time.
struct sAnyOrder {
    bool operator()(const LMH::String&, const LMH::String&) const { return false; }
};
typedef std::multimap<LMH::String, iXml*, sAnyOrder> DoomedNodes;

void moveChildren(iXml::ChildMap& children, DoomedNodes& doomed) {
    while (!children.empty()) doomed.insert(doomed.end(), children.extract(children.begin()));
}

// Below this many levels children are released by plain recursion.
const u32 kRecursionLimit = 64;
}  // namespace

void cXml::clear() {
    m_text.clear();
    m_attributes.clear();
    releaseChildren(0);
}

void cXml::releaseChildren(u32 depth) {
    if (depth < kRecursionLimit) {
        for (auto& child : m_children) {
            cXml* node = static_cast<cXml*>(child.second);
            node->releaseChildren(depth + 1);
            delete node;
        }
        m_children.clear();
        return;
    }
    // Nesting as deep as the input allows must not exhaust the stack: deeper levels go through
    // a work list. Map nodes are moved, not allocated, so this cannot fail.
    DoomedNodes doomed;
    moveChildren(m_children, doomed);
    while (!doomed.empty()) {
        DoomedNodes::iterator last = std::prev(doomed.end());
        cXml* node = static_cast<cXml*>(last->second);
        doomed.erase(last);
        moveChildren(node->m_children, doomed);
        delete node;
    }
}

void cXml::reload() {
    clear();
    loadFile();
}

void cXml::loadFile() {
    std::vector<char> buffer;
    {
        std::unique_ptr<iFile> file = iFileManager::getInstance()->open(m_name, 0);
        buffer.resize(file->getSize());
        const u32 got = buffer.empty() ? 0 : file->read(buffer.data(), u32(buffer.size()));
        buffer.resize(got);
    }
    parse(buffer.data(), buffer.size());
}

void cXml::parse(const char* bytes, std::size_t size) {
    cXmlBuilder builder(*this);
    builder.parse(bytes, size);
}

iXml* cXml::getChild(const LMH::String& name) const {
    // find() may land on any of several equal keys; the first in document order is lower_bound.
    ChildMap::const_iterator it = m_children.lower_bound(name);
    return it != m_children.end() && it->first == name ? it->second : nullptr;
}

u32 cXml::getChildren(const LMH::String& name, std::vector<iXml*>& list) const {
    u32 count = 0;
    auto range = m_children.equal_range(name);
    for (auto it = range.first; it != range.second; ++it, ++count) list.push_back(it->second);
    return count;
}

const LMH::String& cXml::getAttribute(const LMH::String& name) const {
    AttributeMap::const_iterator it = m_attributes.find(name);
    return it != m_attributes.end() ? it->second : LMH::String::empty();
}

bool cXml::hasAttribute(const LMH::String& name) const { return m_attributes.find(name) != m_attributes.end(); }
