#include "core/Xml.h"

#include <climits>
#include <cstddef>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <utility>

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

// Documents made with new: shared by every one; built on first use (thread-safe) and never
// destroyed, so that a document released late in the program's exit still finds it.
Utils::FixedPool& nodePool() {
    static Utils::FixedPool* pool = new Utils::FixedPool(kNodeChunkSize, u32(sizeof(cXml)), kNodeAlignment);
    return *pool;
}

// Handles in a document's arena hold borrowed bodies (in the same arena) and are dropped with
// it, never destroyed: one body serves every node that holds it, so handles are placed bit for
// bit. A copy a caller makes of one gets a body of its own and outlives the document.
static_assert(sizeof(LMH::String) == sizeof(void*), "a string is one pointer to its body");

void placeHandle(LMH::String& handle, const LMH::String& borrowed) {
    std::memcpy(static_cast<void*>(&handle), static_cast<const void*>(&borrowed), sizeof(LMH::String));
}

// Becomes a handle only where a map builds its element, once the element's memory is there.
struct sPlaced {
    const LMH::String& borrowed;
    operator LMH::String() const {
        LMH::String handle;
        placeHandle(handle, borrowed);
        return handle;
    }
};

// Whether text (as a borrowed string holds it) is these bytes; only ASCII is compared, which is
// where units and bytes are alike.
bool sameAscii(const LMH::String& text, const char* bytes, std::size_t length) {
    if (!text.hasBody() || text.length() != length) return false;
    const LMH::Unit* units = text.data();
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x80 || units[i] != b) return false;
    }
    return true;
}

// The same for zero-terminated bytes, which it measures: the length when they match, else -1.
std::ptrdiff_t sameAscii(const LMH::String& text, const char* bytes) {
    if (!text.hasBody()) return -1;
    const LMH::Unit* units = text.data();
    const std::size_t length = text.length();
    for (std::size_t i = 0;; ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (!b) return i == length ? std::ptrdiff_t(i) : -1;
        if (i >= length || b >= 0x80 || units[i] != b) return -1;
    }
}

u32 clampedLength(std::size_t length) {
    // Past the longest string the decode refuses the text (Debug::Exception).
    return length > LMH::String::maxLength ? LMH::String::maxLength + 1 : u32(length);
}

}  // namespace

// A document's arena: its nodes, maps, names, values and texts.
struct cXml::sStore {
    // A name as read, with its one string: names recur on every row of a table.
    struct sName {
        const char* bytes;  // zero-terminated
        std::size_t length;
        u32 hash;
        LMH::String text;  // borrowed from the arena
        // What an element of this name last held: the name of a child, and its attribute names
        // by position. Rows of a table repeat them.
        mutable const sName* child;
        mutable const sName* attributes[4];
        // And the values it last held by position, and its last text: a table's rows repeat
        // most of them (types, styles, the blanks between cells).
        mutable LMH::String values[4];
        mutable LMH::String lastText;

        bool is(const char* other) const {
            // A shorter other differs at its terminator (a name holds no zero byte), so this
            // never reads past the end of either.
            for (std::size_t i = 0; i < length; ++i) {
                if (bytes[i] != other[i]) return false;
            }
            return !other[length];
        }
    };

    Utils::Arena arena;

    sStore() {}
    ~sStore() { release(); }
    sStore(const sStore&) = delete;
    sStore& operator=(const sStore&) = delete;

    // UTF-8 decoded into the arena; the handle is to be placed, not copied (placeHandle).
    LMH::String borrow(const char* bytes, std::size_t length) {
        const u32 n = clampedLength(length);
        return LMH::String::borrowUtf8(bytes, n, arena.allocate(LMH::String::borrowedSize(n), alignof(void*)));
    }
    const sName& name(const char* bytes);
    // Drops the arena and everything in it.
    void release() noexcept;

private:
    static const u32 kMaxProbes = 32;
    static const u32 kHashSeed = 2166136261u;
    static const u32 kHashFactor = 16777619u;

    void growNames();

    const sName** m_names = nullptr;  // open addressing, at most half full
    u32 m_nameSlots = 0;
    u32 m_nameCount = 0;
};

const cXml::sStore::sName& cXml::sStore::name(const char* bytes) {
    // FNV-1a, measuring the length on the way.
    u32 hash = kHashSeed;
    std::size_t length = 0;
    for (; bytes[length]; ++length) hash = (hash ^ u8(bytes[length])) * kHashFactor;
    if (m_nameCount + 1 > m_nameSlots / 2) growNames();
    const u32 mask = m_nameSlots - 1;
    u32 i = hash & mask;
    u32 probes = 0;
    for (; probes < kMaxProbes && m_names[i]; ++probes, i = (i + 1) & mask) {
        const sName& known = *m_names[i];
        if (known.hash == hash && known.length == length && std::memcmp(known.bytes, bytes, length) == 0) return known;
    }
    char* copy = static_cast<char*>(arena.allocate(length + 1, 1));
    std::memcpy(copy, bytes, length + 1);
    sName* added = static_cast<sName*>(arena.allocate(sizeof(sName), alignof(sName)));
    ::new (added) sName{copy, length, hash, borrow(bytes, length), nullptr, {nullptr, nullptr, nullptr, nullptr}, {}, {}};
    // Names made to collide (a hostile file's) stay unshared rather than make every search longer.
    if (probes < kMaxProbes) {
        m_names[i] = added;
        ++m_nameCount;
    }
    return *added;
}

void cXml::sStore::growNames() {
    if (m_nameSlots > 0x40000000u) throw std::bad_alloc();
    const u32 slots = m_nameSlots ? m_nameSlots * 2 : 64;
    const sName** names = static_cast<const sName**>(arena.allocate(sizeof(sName*) * slots, alignof(sName*)));
    for (u32 i = 0; i < slots; ++i) names[i] = nullptr;
    u32 count = 0;
    for (u32 j = 0; j < m_nameSlots; ++j) {
        if (!m_names[j]) continue;
        u32 i = m_names[j]->hash & (slots - 1);
        u32 probes = 0;
        for (; probes < kMaxProbes && names[i]; ++probes) i = (i + 1) & (slots - 1);
        if (probes < kMaxProbes) {
            names[i] = m_names[j];
            ++count;
        }
    }
    m_names = names;
    m_nameSlots = slots;
    m_nameCount = count;
}

void cXml::sStore::release() noexcept {
    m_names = nullptr;
    m_nameSlots = m_nameCount = 0;
    arena.release();
}

// Builds a document's tree from expat's callbacks. Handlers run inside XML_Parse, a C library:
// nothing may be thrown through it, so a handler keeps its exception, stops the parser, and the
// exception is thrown again once XML_Parse has returned.
class cXmlBuilder {
public:
    explicit cXmlBuilder(cXml& document) : m_document(document), m_store(*document.m_store) {}

    void parse(const char* bytes, std::size_t size);

private:
    // An element being read, with the bytes of its last run of character data so far. A node's
    // text is decoded once, when the element ends, not each time a run replaces another (pretty
    // printed files put a run between every two children). Pieces of a run are joined as bytes:
    // expat never splits a character between pieces.
    // Bytes of a run; kept per depth and reused, so it grows only a few times a document.
    struct sRun {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
        std::size_t capacity = 0;

        const char* data() const { return bytes.get(); }
        void append(const char* piece, std::size_t length) {
            if (length > capacity - size) grow(size + length);
            if (length) std::memcpy(bytes.get() + size, piece, length);
            size += length;
        }
        void grow(std::size_t needed);
    };

    struct sOpenNode {
        cXml* node;
        const cXml::sStore::sName* name;  // null above the root element
        sRun run;
        bool hasRun;   // the element has had character data
        bool runOpen;  // and nothing has started or ended since: a piece extends the run
    };

    static void XMLCALL onStart(void* user, const XML_Char* name, const XML_Char** attributes);
    static void XMLCALL onEnd(void* user, const XML_Char* name);
    static void XMLCALL onText(void* user, const XML_Char* text, int length);

    void start(const XML_Char* name, const XML_Char** attributes);
    void end();
    void text(const XML_Char* piece, int length);
    void push(cXml* node, const cXml::sStore::sName* name);
    // Gives the node its text when it has any.
    void storeText(sOpenNode& open);
    void fail();

    cXml& m_document;
    cXml::sStore& m_store;
    XML_Parser m_parser = nullptr;
    // The open elements; entries past m_depth are kept for their buffers.
    std::vector<sOpenNode> m_stack;
    std::size_t m_depth = 0;
    bool m_rootPending = true;
    std::exception_ptr m_error;
};

void cXmlBuilder::parse(const char* bytes, std::size_t size) {
    std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr), &XML_ParserFree);
    if (!parser) throw std::bad_alloc();
    m_parser = parser.get();
    XML_SetElementHandler(m_parser, &onStart, &onEnd);
    XML_SetCharacterDataHandler(m_parser, &onText);
    XML_SetUserData(m_parser, this);
    push(&m_document, nullptr);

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

void cXmlBuilder::push(cXml* node, const cXml::sStore::sName* name) {
    if (m_depth == m_stack.size()) m_stack.push_back(sOpenNode{nullptr, nullptr, sRun(), false, false});
    sOpenNode& open = m_stack[m_depth];
    open.node = node;
    open.name = name;
    open.hasRun = false;
    open.runOpen = false;
    ++m_depth;
}

void cXmlBuilder::start(const XML_Char* name, const XML_Char** attributes) {
    typedef cXml::sStore::sName sName;
    sOpenNode& parent = m_stack[m_depth - 1];
    parent.runOpen = false;
    const sName* seenChild = parent.name ? parent.name->child : nullptr;
    const sName& element = seenChild && seenChild->is(name) ? *seenChild : m_store.name(name);
    if (parent.name) parent.name->child = &element;
    cXml* node = &m_document;
    if (m_rootPending) {
        // The document stands for the root element and keeps its file name.
        m_rootPending = false;
    } else {
        node = ::new (m_store.arena.allocate(sizeof(cXml), alignof(cXml))) cXml(&m_store.arena);
        placeHandle(node->m_name, element.text);
        // A multimap inserts after the equal keys already there: document order within a name.
        parent.node->m_children.emplace_hint(parent.node->m_children.end(), sPlaced{element.text}, node);
    }
    cXml::AttributeMap& map = node->m_attributes;
    for (std::size_t i = 0; attributes[2 * i]; ++i) {
        const XML_Char* bytes = attributes[2 * i];
        const sName* seenKey = i < 4 ? element.attributes[i] : nullptr;
        const sName& key = seenKey && seenKey->is(bytes) ? *seenKey : m_store.name(bytes);
        if (i < 4) element.attributes[i] = &key;
        const XML_Char* valueBytes = attributes[2 * i + 1];
        LMH::String fresh;
        const LMH::String* value = &fresh;
        if (i < 4 && sameAscii(element.values[i], valueBytes) >= 0) {
            value = &element.values[i];
        } else {
            fresh = m_store.borrow(valueBytes, std::strlen(valueBytes));
            if (i < 4) placeHandle(element.values[i], fresh);
        }
        // A later equal name overwrites (the document's own, when it is parsed again).
        cXml::AttributeMap::iterator at = map.empty() ? map.end() : map.lower_bound(key.text);
        if (at != map.end() && at->first == key.text) {
            placeHandle(at->second, *value);
        } else {
            map.emplace_hint(at, sPlaced{key.text}, sPlaced{*value});
        }
    }
    push(node, &element);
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
        open.run.size = 0;
        open.run.append(piece, std::size_t(length));
        open.hasRun = open.runOpen = true;
    }
}

void cXmlBuilder::sRun::grow(std::size_t needed) {
    std::size_t fresh = capacity < 64 ? 64 : capacity;
    while (fresh < needed) fresh = fresh > std::size_t(-1) / 2 ? needed : fresh * 2;
    std::unique_ptr<char[]> larger(new char[fresh]);
    if (size) std::memcpy(larger.get(), bytes.get(), size);
    bytes = std::move(larger);
    capacity = fresh;
}

void cXmlBuilder::storeText(sOpenNode& open) {
    if (!open.hasRun) return;
    if (open.node == &m_document) {
        // The document's own text is an ordinary string: reload clears it.
        open.node->m_text = LMH::String::fromUtf8(open.run.data(), clampedLength(open.run.size));
    } else if (sameAscii(open.name->lastText, open.run.data(), open.run.size)) {
        placeHandle(open.node->m_text, open.name->lastText);
    } else {
        open.node->m_text = m_store.borrow(open.run.data(), open.run.size);
        placeHandle(open.name->lastText, open.node->m_text);
    }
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

cXml::cXml() : cXml(std::unique_ptr<sStore>(new sStore())) {}

cXml::cXml(std::unique_ptr<sStore> store)
    : m_children(ChildMap::allocator_type(&store->arena)),
      m_attributes(AttributeMap::allocator_type(&store->arena)),
      m_store(std::move(store)) {}

cXml::cXml(Utils::Arena* arena)
    : m_children(ChildMap::allocator_type(arena)), m_attributes(AttributeMap::allocator_type(arena)) {}

// Once the delegated constructor is done a throw runs the destructor, which takes what was
// built so far.
cXml::cXml(const LMH::String& fileName) : cXml() {
    m_name = fileName;
    loadFile();
}

cXml::~cXml() { clear(); }

void cXml::clear() {
    m_text.clear();
    // Entries of arena maps are never destroyed: this only forgets them. Below the document
    // nothing is destroyed at all; the store's release drops it with the arena.
    m_children.clear();
    m_attributes.clear();
    if (m_store) m_store->release();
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
    // expat's message gives the line, not the file.
    Debug::namingFile(m_name, [&] { parse(buffer.data(), buffer.size()); });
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
