// The SHA-256 digests of the provenance lines: known digests, however the bytes are cut.
#include "qa/sha256.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace korvadelin::qa {
namespace {

// Feeds each message to a fresh Sha256 in pieces of 1, 63 and 65536 bytes and compares the hex
// digest with a known one, so where the bytes are cut must not change the result.
TEST(Sha256Test, KnownDigestsWhateverThePieces) {
  struct Case {
    std::string bytes;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) {
    for (const std::size_t piece : {std::size_t{1}, std::size_t{63}, std::size_t{65536}}) {
      SCOPED_TRACE(std::to_string(c.bytes.size()) + " bytes in pieces of " + std::to_string(piece));
      Sha256 hash;
      // The empty message makes no update call at all, and substr shortens the last piece: 56
      // bytes in pieces of 63 is one update of 56.
      for (std::size_t k = 0; k < c.bytes.size(); k += piece) {
        hash.update(std::string_view(c.bytes).substr(k, piece));
      }
      EXPECT_EQ(hash.hex_digest(), c.digest);
    }
  }
}

}  // namespace
}  // namespace korvadelin::qa
