#pragma once
// Cloud kit: the game's cloud backend behind interfaces (Backend: Auth, Database,
// Storage, RemoteConfig, Analytics, Messaging), with LocalBackend, an embedded
// implementation kept in a folder, that the game runs on by default and tests script.
// - Every request completes later, never before the call returns; completions reach the
//   caller through the backend's executor (post them to the frame loop) or on the thread
//   that answered. Failures are Error values, never exceptions.
// - The database is a JSON tree with references by path, push keys, single reads,
//   set / update / delete, ordered and bounded queries, child-added listeners and
//   online / offline, ordered as hosted realtime databases order (node_order.h).
// - FrameLoopExecutor(runtime) marshals completions to the frame loop.
// - TimeLimits gives callers time limits for requests that never answer.
#include "platform/cloud/backend.h"
#include "platform/cloud/frame_loop_executor.h"
#include "platform/cloud/local_backend.h"
#include "platform/cloud/local_backend_settings.h"
#include "platform/cloud/node_order.h"
#include "platform/cloud/push_id.h"
#include "platform/cloud/time_limit.h"
