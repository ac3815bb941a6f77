/*
 * Wraps a libcrypto digest context that the object owns from constructor to destructor: update()
 * feeds it, and hex_digest() finalises it and spells the bytes in hexadecimal.
 */
#include "qa/sha256.h"

#include <openssl/evp.h>

#include <new>

namespace korvadelin::qa {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr unsigned kNibble = 4;
constexpr unsigned kLowNibble = 0x0f;

}  // namespace

Sha256::Sha256() : context_(EVP_MD_CTX_new()) {
  if (context_ == nullptr || EVP_DigestInit_ex(context_, EVP_sha256(), nullptr) != 1) {
    // A constructor that throws gets no destructor call, so the context is freed here; freeing
    // null is harmless.
    EVP_MD_CTX_free(context_);
    throw std::bad_alloc();
  }
}

Sha256::~Sha256() { EVP_MD_CTX_free(context_); }

void Sha256::update(std::string_view bytes) {
  // libcrypto's update of a digest set up as SHA-256 fails only on a null context.
  EVP_DigestUpdate(context_, bytes.data(), bytes.size());
}

std::string Sha256::hex_digest() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(context_, digest, &length);
  std::string hex;
  hex.reserve(2 * length);
  for (unsigned int n = 0; n < length; ++n) {
    // High half first, so the byte 0xa5 becomes "a5".
    hex += kHexDigits[digest[n] >> kNibble];
    hex += kHexDigits[digest[n] & kLowNibble];
  }
  return hex;
}

}  // namespace korvadelin::qa
