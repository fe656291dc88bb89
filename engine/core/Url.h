#pragma once
#include "core/String.h"

// A URL split into its parts, without their separators:
// scheme "://" host ":" port "/" path "?" query. The path never starts with '/'.
struct sUrl {
    LMH::String scheme;
    LMH::String host;
    LMH::String port;
    LMH::String path;
    LMH::String query;

    sUrl() {}
    explicit sUrl(const LMH::String& text);
};
