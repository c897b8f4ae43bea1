#pragma once
// Crypto kit: primitives over OpenSSL, nothing game-specific. Keys, salts and IVs always
// come from callers; nothing here stores or logs them.
// - aes.h: AES-128/192/256 in CBC mode with PKCS #7, ISO 10126 or no padding.
// - pbkdf2.h: PBKDF2-HMAC-SHA1 key derivation (RFC 2898).
// - hash.h: MD5, SHA-1 (and SHA-256) of bytes and of files (streamed), raw or as hex.
// - big_integer.h: modular exponentiation of big-endian unsigned integers.
// - random.h, guid.h: random bytes from OpenSSL's generator, random version-4 GUIDs.
// - hex.h: hexadecimal text of bytes and back.
// Bad arguments and bad input throw CryptoError.
#include "platform/crypto/aes.h"
#include "platform/crypto/big_integer.h"
#include "platform/crypto/crypto_error.h"
#include "platform/crypto/guid.h"
#include "platform/crypto/hash.h"
#include "platform/crypto/hex.h"
#include "platform/crypto/pbkdf2.h"
#include "platform/crypto/random.h"
