// SHA-256 of a byte stream fed in pieces, for the provenance lines of the summary, the report and
// the audit log: each input's digest is taken from the same bytes the check reads, so that a pipe
// needs no second read. The digest is OpenSSL's libcrypto on Linux, which uses the processor's SHA
// instructions where it has them, and the system's CNG provider (bcrypt.dll) on Windows.
#pragma once

#include <string>
#include <string_view>

#ifndef _WIN32
struct evp_md_ctx_st;
#endif

namespace korvadelin::qa {

class Sha256 {
 public:
  // Throws std::bad_alloc when the provider cannot set up a digest.
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void update(std::string_view bytes);
  // The digest as 64 lowercase hexadecimal digits. Ends the stream: call once.
  std::string hex_digest();

 private:
#ifdef _WIN32
  void* algorithm_ = nullptr;  // BCRYPT_ALG_HANDLE
  void* hash_ = nullptr;       // BCRYPT_HASH_HANDLE
#else
  evp_md_ctx_st* context_;
#endif
};

}  // namespace korvadelin::qa
