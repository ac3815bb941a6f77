#include <windows.h>
// bcrypt.h needs the types of windows.h before it.
#include <bcrypt.h>

#include <new>

#include "qa/sha256.h"

namespace korvadelin::qa {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr unsigned kNibble = 4;
constexpr unsigned kLowNibble = 0x0f;
constexpr ULONG kDigestSize = 32;

bool succeeded(NTSTATUS status) { return status >= 0; }

}  // namespace

Sha256::Sha256() {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
  if (!succeeded(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0))) {
    throw std::bad_alloc();
  }
  // The provider keeps the hash object itself (a null object buffer, Windows 7 and later).
  if (!succeeded(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0))) {
    BCryptCloseAlgorithmProvider(algorithm, 0);
    throw std::bad_alloc();
  }
  algorithm_ = algorithm;
  hash_ = hash;
}

Sha256::~Sha256() {
  BCryptDestroyHash(hash_);
  BCryptCloseAlgorithmProvider(algorithm_, 0);
}

void Sha256::update(std::string_view bytes) {
  // BCryptHashData takes at most a ULONG of bytes a call.
  constexpr std::size_t kMostAtOnce = 1u << 30;
  while (!bytes.empty()) {
    const std::size_t size = bytes.size() < kMostAtOnce ? bytes.size() : kMostAtOnce;
    // The data is only read; the signature lacks the const.
    auto* data = reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data()));
    BCryptHashData(hash_, data, static_cast<ULONG>(size), 0);
    bytes.remove_prefix(size);
  }
}

std::string Sha256::hex_digest() {
  unsigned char digest[kDigestSize] = {};
  BCryptFinishHash(hash_, digest, kDigestSize, 0);
  std::string hex;
  hex.reserve(2 * kDigestSize);
  for (unsigned char byte : digest) {
    hex += kHexDigits[byte >> kNibble];
    hex += kHexDigits[byte & kLowNibble];
  }
  return hex;
}

}  // namespace korvadelin::qa
