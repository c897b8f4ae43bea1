#pragma once
// Document database: password-protected files of named collections of JSON objects,
// stored as SQLCipher 3 databases (the format Debian's libsqlcipher writes).
//
// - Open with (path, password, mode). A wrong password, a file that is not a document
//   database, a truncated file or a damaged first page: DatabaseError at open. Damage
//   further in fails the read that meets it, or Verify(). Never an empty success.
// - Collections by name; a missing collection reads as empty (HasCollection tells).
// - FindAll in table order (insertion order), FindOne/Find by equality on one top-level
//   field. Every top-level scalar field is indexed when a document is inserted (a table
//   of field, value, document), so a lookup is one index seek plus parsing the matches;
//   filtering in C++ would parse the whole collection (about 100 ms for 10,000 documents)
//   at every lookup. Arrays and objects as lookup values fall back to such a scan.
// - Costs here: an open is ~60 ms of key derivation (64,000 PBKDF2 rounds); reading
//   documents costs ~10 us each, nearly all of it building the JSON values.
// - Equality: same JSON type and value; numbers compare by value (1 equals 1.0), text
//   byte for byte, "1" never equals 1.
// - One thread at a time per Database (and its Collection handles); the password is
//   handed to SQLCipher and never kept, logged or reported here.
#include "platform/docdb/collection.h"
#include "platform/docdb/database.h"
#include "platform/docdb/database_error.h"
#include "platform/docdb/equality_key.h"
