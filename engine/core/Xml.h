#pragma once
// Xml documents, read whole through expat into a tree of nodes. The document object is itself
// the root element's node (named after its file); every node keeps its text, its attributes by
// name and its children by name. Names, values and text are decoded from UTF-8; names compare
// case-sensitively.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/Arena.h"
#include "core/Resource.h"
#include "core/String.h"
#include "core/Types.h"

class iXml {
public:
    // Children by element name; children of one name keep document order. A document's maps
    // live in its arena; a copy of one is an ordinary map of the caller's own.
    typedef std::multimap<LMH::String, iXml*, std::less<LMH::String>,
                          Utils::ArenaAllocator<std::pair<const LMH::String, iXml*>>>
        ChildMap;
    typedef std::map<LMH::String, LMH::String, std::less<LMH::String>,
                     Utils::ArenaAllocator<std::pair<const LMH::String, LMH::String>>>
        AttributeMap;

    // The element name; for a document, its file name.
    virtual const LMH::String& getName() const = 0;
    // The last run of character data inside the element, blanks and line breaks included.
    virtual const LMH::String& getText() const = 0;
    // Children of all names.
    virtual u32 getChildCount() const = 0;
    // The first child of that name in document order, or null.
    virtual iXml* getChild(const LMH::String& name) const = 0;
    virtual const ChildMap& getChildMap() const = 0;
    // Appends every child of that name in document order; returns how many were appended.
    virtual u32 getChildren(const LMH::String& name, std::vector<iXml*>& list) const = 0;
    virtual u32 getAttributeCount() const = 0;
    virtual const LMH::String& getAttributeValue(const LMH::String& name) const = 0;
    // The value; the shared empty string when the attribute is absent.
    virtual const LMH::String& getAttribute(const LMH::String& name) const = 0;
    virtual bool hasAttribute(const LMH::String& name) const = 0;
    virtual const AttributeMap& getAttributes() const = 0;
    virtual ~iXml() {}
};

// A document (resource kind 4) or a node below one. A document's nodes, their maps and the
// bytes of its names live in one arena of the document's, released at once with it or by
// reload. Documents made with new come from one process-wide pool of node blocks.
class cXml : public iResource, public iXml {
public:
    // An empty document.
    cXml();
    // A document: reads the file at once through the file manager. A missing file or a parse
    // fault throws Debug::Exception; the parse fault's text is the parser's error text followed
    // by " line " <line> " char " <column>.
    explicit cXml(const LMH::String& fileName);
    ~cXml() override;
    cXml(const cXml&) = delete;
    cXml& operator=(const cXml&) = delete;

    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    // Builds this (empty) node's tree from an xml text in memory, as a document: the root
    // element's attributes and children become this node's. Throws as reading a file does; the
    // nodes built before a fault stay.
    void parse(const char* bytes, std::size_t size);

    // iResource
    u32 getType() const override { return 4; }
    const LMH::String& getName() const override { return m_name; }
    // Clears the node (text, attributes, every child) and reads the file again.
    void reload() override;
    void onDeviceLost() override {}
    void onDeviceReset() override {}

    // iXml
    const LMH::String& getText() const override { return m_text; }
    u32 getChildCount() const override { return u32(m_children.size()); }
    iXml* getChild(const LMH::String& name) const override;
    const ChildMap& getChildMap() const override { return m_children; }
    u32 getChildren(const LMH::String& name, std::vector<iXml*>& list) const override;
    u32 getAttributeCount() const override { return u32(m_attributes.size()); }
    const LMH::String& getAttributeValue(const LMH::String& name) const override { return getAttribute(name); }
    const LMH::String& getAttribute(const LMH::String& name) const override;
    bool hasAttribute(const LMH::String& name) const override;
    const AttributeMap& getAttributes() const override { return m_attributes; }

private:
    friend class cXmlBuilder;
    struct sStore;

    explicit cXml(std::unique_ptr<sStore> store);
    // A node below a document, in the document's arena.
    explicit cXml(Utils::Arena* arena);
    void clear();
    void loadFile();

    LMH::String m_name;
    LMH::String m_text;
    ChildMap m_children;
    AttributeMap m_attributes;
    // The document's arena and the references its tree's strings hold; null below a document.
    std::unique_ptr<sStore> m_store;
};
