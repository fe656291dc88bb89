#pragma once
// Environment tags: names that describe the machine, language and build the program runs on.
// Standard tags (device kind, platform, language, "touch") hold with weight 1; custom tags from
// "config/tags.ini" hold with weight 0; an alias of standard tags holds with the number of its
// tags, any other alias never. The ini dialect keeps the variant whose tags weigh most.
// All names are case-sensitive.
#include <map>
#include <set>
#include <vector>

#include "core/Singleton.h"
#include "core/String.h"
#include "core/Types.h"

typedef std::set<LMH::String> TagSet;

class EnvTags : public Singleton<EnvTags> {
public:
    virtual ~EnvTags() {}
    virtual const TagSet& getStandardTags() const = 0;
    virtual const TagSet& getCustomTags() const = 0;
    // Throws "The alias '%1%' is not found." for a name that is no alias.
    virtual const TagSet& resolveAlias(const LMH::String& name) const = 0;
    virtual bool isTagSet(const LMH::String& tag) const = 0;
    // True for an empty set.
    virtual bool areTagsSet(const TagSet& tags) const = 0;
    // -1 when the tag does not hold, else its weight. "~name" inverts (an alias can't be).
    virtual i32 matchTag(const LMH::String& tag) const = 0;
    // The sum of the weights; -1 as soon as one tag does not hold; 0 for an empty set.
    virtual i32 matchTags(const TagSet& tags) const = 0;
};

class cEnvTags : public EnvTags {
public:
    // The standard tags from the Device and the language, custom tags and aliases from
    // "config/tags.ini" when it exists. Throws when a tag is defined twice.
    cEnvTags();
    ~cEnvTags() override;

    const TagSet& getStandardTags() const override { return m_standardTags; }
    const TagSet& getCustomTags() const override { return m_customTags; }
    const TagSet& resolveAlias(const LMH::String& name) const override;
    bool isTagSet(const LMH::String& tag) const override;
    bool areTagsSet(const TagSet& tags) const override;
    i32 matchTag(const LMH::String& tag) const override;
    i32 matchTags(const TagSet& tags) const override;

private:
    void readTagFile();
    // Throws "The tag '%1%' is already defined." when tag is a standard or custom tag.
    void checkNewTag(const LMH::String& tag) const;
    void addStandardTag(const LMH::String& tag);
    void addAlias(const LMH::String& name, const std::vector<LMH::String>& tags);
    void resolveAliases();

    TagSet m_standardTags;
    TagSet m_customTags;
    std::map<LMH::String, TagSet> m_aliases;
    std::map<LMH::String, i32> m_weights;  // a tag holds exactly when it is here
};
