/*
 * Checks cMd5 against known digests. Input goes both through the one-call cMd5::digest and through
 * update and finish, with the message cut in two at every position, empty pieces at either end
 * included. A final test feeds a million bytes in pieces that don't line up with the 64-byte
 * block.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Md5.h"

namespace {

// Each byte becomes two lowercase hex digits, high nibble first, to match the expected strings.
std::string hex(const sMd5Digest& digest) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (u8 b : digest.bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

struct Vector {
    std::string message;
    const char* digest;
};

// The RFC 1321 suite, then lengths around the padding boundaries (55/56 bytes still fit the
// length in the last block or not; 64 and 120 end exactly on a block).
const Vector kVectors[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
    {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
    {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
    {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
    {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
    {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
    {std::string(119, 'a'), "8a7bd0732ed6a28ce75f6dabc90e1613"},
    {std::string(120, 'a'), "5f61c0ccad4cac44c75ff505e1f1e537"},
};

TEST(Md5Test, KnownDigestsInOnePieceAndSplitAtEveryPoint) {
    for (const Vector& v : kVectors) {
        SCOPED_TRACE("length " + std::to_string(v.message.size()));
        EXPECT_EQ(hex(cMd5::digest(v.message.data(), v.message.size())), v.digest);
        // Split 0 and split equal to the length each hand update an empty piece, which must leave
        // the state as it was.
        for (std::size_t split = 0; split <= v.message.size(); ++split) {
            cMd5 md5;
            md5.update(v.message.data(), split);
            md5.update(v.message.data() + split, v.message.size() - split);
            ASSERT_EQ(hex(md5.finish()), v.digest) << "split at " << split;
        }
    }
}

// 997 is not a multiple of 64, so piece edges fall inside blocks. 1003 whole pieces give 999991
// bytes, and a last piece of 9 completes the million.
TEST(Md5Test, MillionBytesInOddPieces) {
    const std::string piece(997, 'a');
    cMd5 md5;
    std::size_t left = 1000000;
    while (left > 0) {
        const std::size_t n = left < piece.size() ? left : piece.size();
        md5.update(piece.data(), n);
        left -= n;
    }
    EXPECT_EQ(hex(md5.finish()), "7707d6ae4e027c70eea2a935c2296f21");
}

}  // namespace
