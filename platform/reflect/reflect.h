#pragma once
// Reflection: a process-wide registry of component (and plain struct) types, each with a
// factory by type name and a table of serialised fields (name, field type, access,
// markers such as "bind to child"). Object templates use it to build components and set
// their fields from JSON; the UI binder uses the bind markers. Contract:
//  - Registry::Register<T>("Name") is idempotent and thread-safe; entries live for the
//    process (types are code, not run state). Registry::Create adds a component by name.
//  - A type may declare a registered base: its fields come first.
//  - Field values read from JSON all-or-nothing; a value that does not fit, an unknown
//    field or enum name throws FieldError naming the field path and the reason.
//  - References to objects resolve through a ReadContext (a template's tree), assets too.
//  - EnumNames<E> maps enum names both ways (ENG_REFLECT_ENUM declares the table).
//  - Method tables: methods of none or one argument, invocable by name with a boxed Value
//    or JSON; read-only properties; boxed get/set of fields and properties; typed markers
//    on fields, properties and methods; Registry::Of reaches a polymorphic object as its
//    most derived registered type (invoke.h).
#include "platform/reflect/enum_names.h"
#include "platform/reflect/field_error.h"
#include "platform/reflect/field_info.h"
#include "platform/reflect/field_type.h"
#include "platform/reflect/fields.h"
#include "platform/reflect/invoke.h"
#include "platform/reflect/marker.h"
#include "platform/reflect/method_info.h"
#include "platform/reflect/read_context.h"
#include "platform/reflect/registry.h"
#include "platform/reflect/type_builder.h"
#include "platform/reflect/type_info.h"
#include "platform/reflect/type_name.h"
#include "platform/reflect/value.h"
