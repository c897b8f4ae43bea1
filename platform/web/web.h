#pragma once
// Web kit: HTTP(S) requests over libcurl's multi interface, advanced by the frame loop.
//  - WebRequest: Get/Head/Post(form or raw body)/Put/Patch/Delete, request headers, a time
//    limit, redirects, a response size cap, body to memory or to a file (replaced only on
//    success). SendWebRequest() returns a WebRequestOperation to co_await.
//  - result() tells a network failure (ConnectionError, TimedOut, Aborted) from a server
//    that answered with status >= 400 (ProtocolError, body readable) and from a body that
//    could not be taken (DataProcessingError).
//  - WebClient: one per Runtime (Runtime::Service<WebClient>()), one curl multi handle,
//    no threads of its own; polled in the Input phase of every Tick, so completions run on
//    the frame loop. Time limits run on the Runtime's clock (a ManualClock in tests).
//  - Reachability: the device's network reachability, per Runtime, scriptable.
// Use all of it from the frame loop's thread only.
#include "platform/web/reachability.h"
#include "platform/web/web_client.h"
#include "platform/web/web_form.h"
#include "platform/web/web_request.h"
#include "platform/web/web_request_operation.h"
