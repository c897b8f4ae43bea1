#pragma once
// Codecs kit: the text and binary forms the game exchanges.
// - fields.h: describe a record's members once (ENG_FIELDS), for JSON and MessagePack.
// - json_record.h: JSON of values and records; exact 64-bit integers, errors name the member.
// - msgpack_record.h: MessagePack of values and integer-keyed records, JSON rendering.
// - base64.h, url_encoding.h: strict Base64, percent-encoding and form bodies.
// - format.h: .NET-style composite format strings, culture-invariant.
// - nrbf.h: the one string-member class record of the .NET binary record format.
// Every decoder throws a CodecError subclass with a clear message on bad input; none
// echoes decoded values (they may be secrets).
#include "platform/codec/base64.h"
#include "platform/codec/codec_error.h"
#include "platform/codec/fields.h"
#include "platform/codec/format.h"
#include "platform/codec/json_record.h"
#include "platform/codec/msgpack_record.h"
#include "platform/codec/nrbf.h"
#include "platform/codec/url_encoding.h"
