#pragma once
// A curve set (resource kind 5, ".curve" files): named curves in folders, read from an xml
// document or from a binary file that starts with "BCRV". A curve's full name is its folders'
// lower-cased names, each followed by ".", then its own lower-cased name. Controls keep plain
// pointers to curves, so reload re-reads existing curves in place.
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/Resource.h"
#include "core/String.h"
#include "core/Types.h"
#include "media/Curve.h"

class iFile;
class iXml;

class cCurveSet : public iResource {
public:
    enum eFormat : u32 { FORMAT_XML = 0, FORMAT_BINARY = 1 };

    // Reads the file at once; the first 4 bytes decide the format. Throws Debug::Exception on a
    // missing file or a damaged one.
    explicit cCurveSet(const LMH::String& fileName);
    ~cCurveSet() override;
    cCurveSet(const cCurveSet&) = delete;
    cCurveSet& operator=(const cCurveSet&) = delete;

    // The curve of that full name (any case), or null.
    iCurve* getCurve(const LMH::String& name) const;
    u32 getFormat() const { return m_format; }
    u32 getCurveCount() const { return u32(m_curves.size()); }
    // Appends every full name in name order.
    void getCurveNames(std::vector<LMH::String>& names) const;

    u32 getType() const override { return 5; }
    const LMH::String& getName() const override { return m_name; }
    // Existing curves are re-read in place, new ones added, and curves the file no longer has
    // destroyed. A failure keeps what was read so far and every old curve.
    void reload() override;
    void onDeviceLost() override {}
    void onDeviceReset() override {}

private:
    void read();
    // Folders nest at most kMaxFolderDepth deep: a damaged file could otherwise exhaust the stack.
    static const u32 kMaxFolderDepth = 64;
    void readXmlFolders(const iXml& element, const LMH::String& prefix, u32 depth = 0);
    void readXmlCurves(const iXml& element, const LMH::String& prefix);
    void readBinary();
    void readBinaryFolders(iFile& file, const LMH::String& prefix, u32 depth = 0);
    void readBinaryCurves(iFile& file, const LMH::String& prefix);
    // The curve stored under the full name, reset, or a new one in fresh. A new curve enters
    // the set only once it is read whole; a kept one stops being stale.
    cCurve& beginCurve(const LMH::String& fullName, std::unique_ptr<cCurve>& fresh);
    void endCurve(const LMH::String& fullName, std::unique_ptr<cCurve>& fresh);
    u32 readCount(iFile& file) const;
    LMH::String readEntryName(iFile& file) const;
    [[noreturn]] void throwBadFile() const;

    LMH::String m_name;
    u32 m_format = FORMAT_XML;
    std::map<LMH::String, std::unique_ptr<cCurve>> m_curves;
    std::set<LMH::String> m_stale;
};
