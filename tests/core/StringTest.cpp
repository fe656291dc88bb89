#include <gtest/gtest.h>

#include "core/String.h"

using LMH::String;

TEST(StringSmoke, CopySharesBody) {
    String a("hello world");
    String b = a;
    EXPECT_TRUE(a.sharesBodyWith(b));
    b += '!';
    EXPECT_EQ(a.toUtf8(), "hello world");
    EXPECT_EQ(b.toUtf8(), "hello world!");
}
