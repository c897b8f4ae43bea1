#pragma once
// Storage kit: files under the persistent data path.
// - WriteFileAtomic / ReadFile: atomic, durable whole-file writes (temporary file, fsync,
//   rename, fsync of the folder) and reads that tell "not there" (nullopt) from "cannot be
//   read" (StorageError, naming the path and the OS error).
// - PlayerPrefs: stored preferences (int32, float, text, int64), saved atomically.
// - SaveStore / SaveStores: named key -> JSON stores, one "<name>.json" file each.
// A file that exists but cannot be read is kept aside as "<file>.corrupt-<timestamp>",
// reported, and never overwritten or deleted. StorageFaults lets tests fail or interrupt
// a write at any step.
#include "platform/storage/atomic_file.h"
#include "platform/storage/player_prefs.h"
#include "platform/storage/save_store.h"
#include "platform/storage/save_stores.h"
#include "platform/storage/storage_error.h"
#include "platform/storage/storage_faults.h"
#include "platform/storage/storage_options.h"
