// SHA-256 of a byte stream fed in pieces, for the provenance lines of the summary, the report and
// the audit log: each input's digest is taken from the same bytes the check reads, so that a pipe
// needs no second read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvadelin::qa {

class Sha256 {
 public:
  Sha256();
  void update(std::string_view bytes);
  // The digest as 64 lowercase hexadecimal digits. Ends the stream: call once.
  std::string hex_digest();

 private:
  void compress(const unsigned char* block);

  std::array<std::uint32_t, 8> state_;
  std::array<unsigned char, 64> block_{};
  std::size_t filled_ = 0;
  std::uint64_t length_ = 0;  // bytes fed so far
};

}  // namespace korvadelin::qa
