/*
 * Reads a curve set, xml or binary, into a map of curves keyed by lower-cased full name,
 * descending folders recursively. Both formats walk a level the same way: each folder's nested
 * folders, then that folder's curves, and finally the level's own curves. Every curve goes through
 * beginCurve, a load, bake and endCurve, which lets reload() reuse existing curve objects and
 * afterwards drop the names left in m_stale.
 */
#include "media/CurveSet.h"

#include <map>
#include <cstring>
#include <utility>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/File.h"
#include "core/FileManager.h"
#include "core/Format.h"
#include "core/Xml.h"

namespace {

// Checked when the constructor picks the format and again when readBinary starts.
const char kMagic[4] = {'B', 'C', 'R', 'V'};

// The children stem + i for i = 1 .. count that exist, in order of i, each the first of its
// name. Found from the children themselves, so a damaged count of billions costs nothing.
void numberedChildren(const iXml& element, const char* stem, unsigned count, std::vector<const iXml*>& list) {
    // With count 3, children Curve1, Curve3, Curve03 and Curve4 give Curve1 then Curve3: Curve03
    // fails the round trip to text and Curve4 exceeds the count.
    const LMH::String prefix(stem);
    std::map<unsigned, const iXml*> found;
    for (const auto& child : element.getChildMap()) {
        const LMH::String& name = child.first;
        if (!name.startsWith(prefix)) continue;
        const LMH::String digits = name.substr(prefix.length());
        unsigned i = 0;
        if (!LMH::fromString(digits, i) || i == 0 || i > count || LMH::toString(i) != digits) continue;
        found.emplace(i, child.second);  // the multimap keeps document order: the first stays
    }
    for (const auto& entry : found) list.push_back(entry.second);
}

}  // namespace

// The probe sits in its own scope so the file is closed before read() opens it again; a short or
// different header leaves the format xml.
cCurveSet::cCurveSet(const LMH::String& fileName) : m_name(fileName) {
    {
        std::unique_ptr<iFile> file = iFileManager::getInstance()->open(m_name, 0);
        char magic[4];
        if (file->read(magic, 4) == 4 && std::memcmp(magic, kMagic, 4) == 0) m_format = FORMAT_BINARY;
    }
    read();
}

cCurveSet::~cCurveSet() {}

iCurve* cCurveSet::getCurve(const LMH::String& name) const {
    // Keys are stored lower-cased, so lowering the query makes the lookup ignore case.
    std::map<LMH::String, std::unique_ptr<cCurve>>::const_iterator found = m_curves.find(name.toLower());
    return found == m_curves.end() ? nullptr : found->second.get();
}

void cCurveSet::getCurveNames(std::vector<LMH::String>& names) const {
    for (const auto& entry : m_curves) names.push_back(entry.first);
}

// Every existing name starts stale and endCurve clears each one the file still has; if read()
// throws, the erase is skipped and all old curves stay.
void cCurveSet::reload() {
    m_stale.clear();
    for (const auto& entry : m_curves) m_stale.insert(entry.first);
    read();
    for (const LMH::String& name : m_stale) m_curves.erase(name);
    m_stale.clear();
}

void cCurveSet::read() {
    if (m_format == FORMAT_BINARY) {
        readBinary();
        return;
    }
    cXml document(m_name);
    readXmlFolders(document, LMH::String());
    readXmlCurves(document, LMH::String());
}

// Reusing the stored curve keeps pointers from getCurve valid. A name read twice in one file lands
// in the same curve, the later entry winning.
cCurve& cCurveSet::beginCurve(const LMH::String& fullName, std::unique_ptr<cCurve>& fresh) {
    std::map<LMH::String, std::unique_ptr<cCurve>>::iterator found = m_curves.find(fullName);
    if (found == m_curves.end()) {
        fresh.reset(new cCurve());
        return *fresh;
    }
    found->second->reset();
    return *found->second;
}

// fresh is null only when beginCurve reused a curve. If the load or bake throws, this never runs
// and a new curve is destroyed with fresh.
void cCurveSet::endCurve(const LMH::String& fullName, std::unique_ptr<cCurve>& fresh) {
    if (fresh) m_curves[fullName] = std::move(fresh);
    else m_stale.erase(fullName);
}

void cCurveSet::readXmlFolders(const iXml& element, const LMH::String& prefix, u32 depth) {
    if (!element.hasAttribute(LMH::String("folder_count"))) return;
    unsigned count = 0;
    LMH::fromString(element.getAttribute(LMH::String("folder_count")), count);
    // An empty level may sit at the limit; only descending past it throws.
    if (count > 0 && depth >= kMaxFolderDepth) throwBadFile();
    std::vector<const iXml*> folders;
    numberedChildren(element, "Folder", count, folders);
    for (const iXml* folder : folders) {
        const LMH::String& name = folder->getAttribute(LMH::String("name"));
        if (name.isEmpty()) continue;
        // Folder UI holding curve Fade gives the full name ui.fade.
        const LMH::String inner = prefix + name.toLower() + ".";
        readXmlFolders(*folder, inner, depth + 1);
        readXmlCurves(*folder, inner);
    }
}

void cCurveSet::readXmlCurves(const iXml& element, const LMH::String& prefix) {
    unsigned count = 0;
    LMH::fromString(element.getAttribute(LMH::String("count")), count);
    std::vector<const iXml*> curves;
    numberedChildren(element, "Curve", count, curves);
    for (const iXml* child : curves) {
        const LMH::String& name = child->getAttribute(LMH::String("name"));
        if (name.isEmpty()) continue;
        const LMH::String fullName = prefix + name.toLower();
        std::unique_ptr<cCurve> fresh;
        cCurve& curve = beginCurve(fullName, fresh);
        curve.load(*child);
        curve.bake();
        endCurve(fullName, fresh);
    }
}

void cCurveSet::throwBadFile() const {
    throw Debug::Exception(LMH::format(LMH::String("Invalid curve file format: '%1%'"), m_name));
}

u32 cCurveSet::readCount(iFile& file) const {
    unsigned char b[4];
    if (file.read(b, 4) != 4) throwBadFile();
    return u32(b[0]) | (u32(b[1]) << 8) | (u32(b[2]) << 16) | (u32(b[3]) << 24);
}

LMH::String cCurveSet::readEntryName(iFile& file) const {
    LMH::String name;
    file.readString(name);
    // An entry without a name has no body to skip, so the rest of the file can't be trusted.
    if (name.isEmpty()) throwBadFile();
    return name;
}

void cCurveSet::readBinary() {
    std::unique_ptr<iFile> file = iFileManager::getInstance()->open(m_name, 0);
    char magic[4];
    if (file->read(magic, 4) != 4 || std::memcmp(magic, kMagic, 4) != 0) throwBadFile();
    // Two bytes after the signature are skipped, as two are after each folder name.
    file->seek(2, 1);
    readBinaryFolders(*file, LMH::String());
    readBinaryCurves(*file, LMH::String());
}

void cCurveSet::readBinaryFolders(iFile& file, const LMH::String& prefix, u32 depth) {
    const u32 count = readCount(file);
    if (count > 0 && depth >= kMaxFolderDepth) throwBadFile();
    for (u32 i = 0; i < count; ++i) {
        const LMH::String inner = prefix + readEntryName(file).toLower() + ".";
        file.seek(2, 1);
        readBinaryFolders(file, inner, depth + 1);
        readBinaryCurves(file, inner);
    }
}

void cCurveSet::readBinaryCurves(iFile& file, const LMH::String& prefix) {
    const u32 count = readCount(file);
    for (u32 i = 0; i < count; ++i) {
        const LMH::String fullName = prefix + readEntryName(file).toLower();
        std::unique_ptr<cCurve> fresh;
        cCurve& curve = beginCurve(fullName, fresh);
        curve.loadBinary(file);
        curve.bake();
        endCurve(fullName, fresh);
    }
}
