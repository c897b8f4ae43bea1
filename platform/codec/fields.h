#pragma once
// Declarative description of a record's members, shared by the JSON and MessagePack codecs.
//
// A record type T is described by a constexpr function found by argument-dependent lookup:
//     constexpr auto EngFields(eng::codec::Tag<T>) { return eng::codec::Fields(...); }
// Usually it is written with a macro in T's own namespace:
//     ENG_FIELDS(Reward, id, name, count);            // JSON names = member names,
//                                                     // MessagePack keys 0, 1, 2
//     ENG_FIELDS_DERIVED(BigReward, Reward, bonus);   // Reward's members, then bonus (key 3)
// or by hand when a member needs another name, key or representation:
//     constexpr auto EngFields(eng::codec::Tag<Reward>) {
//         using eng::codec::Member;
//         return eng::codec::Fields(Member("id", &Reward::id).Key(0).AsString(),
//                                   Member("display_name", &Reward::name).Key(1));
//     }
//     ENG_CHECK_FIELDS(Reward);  // compile-time check: no name or key is used twice
// A member without a key is left out of the MessagePack form.
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace eng::codec {

template <class T>
struct Tag {
    using type = T;
};

// How a number is carried.
enum class Repr {
    Plain,           // a number
    AsString,        // written as text ("123"), read from a number or a text
    NumberOrString,  // written as a number, read from a number or a text
};

inline constexpr int kNoKey = -1;
// MessagePack keys are small: a record's keys lie in [0, kKeyLimit).
inline constexpr int kKeyLimit = 1024;

template <class Owner, class M>
struct Field {
    using owner_type = Owner;
    using member_type = M;

    std::string_view name;
    M Owner::*member;
    int key = kNoKey;
    Repr repr = Repr::Plain;

    constexpr Field Key(int k) const {
        Field f = *this;
        f.key = k;
        return f;
    }
    constexpr Field AsString() const {
        Field f = *this;
        f.repr = Repr::AsString;
        return f;
    }
    constexpr Field NumberOrString() const {
        Field f = *this;
        f.repr = Repr::NumberOrString;
        return f;
    }
};

template <class Owner, class M>
constexpr Field<Owner, M> Member(std::string_view name, M Owner::*member) {
    return Field<Owner, M>{name, member};
}

// Includes every member of the described base record B.
template <class B>
struct BaseFields {
    using base_type = B;
};
template <class B>
inline constexpr BaseFields<B> Base{};

template <class... Items>
struct FieldList {
    std::tuple<Items...> items;
};

// Items are fields, Base<B> entries and nested lists, visited in order.
template <class... Items>
constexpr FieldList<Items...> Fields(Items... items) {
    return FieldList<Items...>{std::tuple<Items...>{items...}};
}

// The fields with consecutive MessagePack keys from `first` on.
template <class... F>
constexpr FieldList<F...> Numbered(int first, F... fields) {
    // Braced initialisers are evaluated left to right, so keys follow the order given.
    return FieldList<F...>{std::tuple<F...>{fields.Key(first++)...}};
}

namespace detail {

void EngFields() = delete;  // only argument-dependent lookup may find the description

template <class T>
concept HasFields = requires {
    EngFields(Tag<T>{});
};

template <class T>
constexpr auto FieldsOf() {
    return EngFields(Tag<T>{});
}

template <class T>
struct IsFieldList : std::false_type {};
template <class... I>
struct IsFieldList<FieldList<I...>> : std::true_type {};

template <class T>
struct IsBaseFields : std::false_type {};
template <class B>
struct IsBaseFields<BaseFields<B>> : std::true_type {};

template <class Item, class Fn>
constexpr void VisitItem(const Item& item, Fn& fn);

template <class List, class Fn>
constexpr void VisitList(const List& list, Fn& fn) {
    std::apply([&](const auto&... items) { (VisitItem(items, fn), ...); }, list.items);
}

template <class Item, class Fn>
constexpr void VisitItem(const Item& item, Fn& fn) {
    if constexpr (IsFieldList<Item>::value) {
        VisitList(item, fn);
    } else if constexpr (IsBaseFields<Item>::value) {
        VisitList(FieldsOf<typename Item::base_type>(), fn);
    } else {
        fn(item);
    }
}

}  // namespace detail

// A type with a field description.
template <class T>
concept Described = detail::HasFields<T>;

// Calls fn(field) for every field of T, base members first where the description says so.
template <class T, class Fn>
constexpr void ForEachField(Fn&& fn) {
    detail::VisitList(detail::FieldsOf<T>(), fn);
}

// One past the highest MessagePack key of T (0 when it has none).
template <class T>
constexpr int NextKey() {
    int next = 0;
    ForEachField<T>([&](const auto& f) {
        if (f.key >= next) next = f.key + 1;
    });
    return next;
}

template <class T>
constexpr std::size_t FieldCount() {
    std::size_t n = 0;
    ForEachField<T>([&](const auto&) { ++n; });
    return n;
}

// True when no two fields of T share a name or a key.
template <class T>
constexpr bool FieldsAreUnique() {
    constexpr std::size_t n = FieldCount<T>();
    std::string_view names[n > 0 ? n : 1]{};
    int keys[n > 0 ? n : 1]{};
    std::size_t count = 0;
    bool unique = true;
    ForEachField<T>([&](const auto& f) {
        for (std::size_t i = 0; i < count; ++i) {
            if (names[i] == f.name) unique = false;
            if (f.key != kNoKey && keys[i] == f.key) unique = false;
        }
        names[count] = f.name;
        keys[count] = f.key;
        ++count;
    });
    return unique;
}

}  // namespace eng::codec

// Preprocessor loop over up to 256 member names.
#define ENG_CODEC_PP_PARENS ()
#define ENG_CODEC_PP_EXPAND(...) \
    ENG_CODEC_PP_EXPAND3(        \
        ENG_CODEC_PP_EXPAND3(ENG_CODEC_PP_EXPAND3(ENG_CODEC_PP_EXPAND3(__VA_ARGS__))))
#define ENG_CODEC_PP_EXPAND3(...) \
    ENG_CODEC_PP_EXPAND2(         \
        ENG_CODEC_PP_EXPAND2(ENG_CODEC_PP_EXPAND2(ENG_CODEC_PP_EXPAND2(__VA_ARGS__))))
#define ENG_CODEC_PP_EXPAND2(...) \
    ENG_CODEC_PP_EXPAND1(         \
        ENG_CODEC_PP_EXPAND1(ENG_CODEC_PP_EXPAND1(ENG_CODEC_PP_EXPAND1(__VA_ARGS__))))
#define ENG_CODEC_PP_EXPAND1(...) __VA_ARGS__
#define ENG_CODEC_PP_FOR_EACH(macro, arg, ...) \
    __VA_OPT__(ENG_CODEC_PP_EXPAND(ENG_CODEC_PP_FOR_EACH_HELPER(macro, arg, __VA_ARGS__)))
#define ENG_CODEC_PP_FOR_EACH_HELPER(macro, arg, a1, ...) \
    macro(arg, a1)                                        \
        __VA_OPT__(, ENG_CODEC_PP_FOR_EACH_AGAIN ENG_CODEC_PP_PARENS(macro, arg, __VA_ARGS__))
#define ENG_CODEC_PP_FOR_EACH_AGAIN() ENG_CODEC_PP_FOR_EACH_HELPER
#define ENG_CODEC_PP_MEMBER(Type, m) ::eng::codec::Member(#m, &Type::m)

#define ENG_CHECK_FIELDS(Type)                                              \
    static_assert(::eng::codec::FieldsAreUnique<Type>(),                    \
                  "a member name or key is used twice in " #Type);          \
    static_assert(::eng::codec::NextKey<Type>() <= ::eng::codec::kKeyLimit, \
                  "a MessagePack key of " #Type " is not below eng::codec::kKeyLimit")

// Describes Type by its members, named after themselves, keyed 0, 1, 2... in order.
#define ENG_FIELDS(Type, ...)                                                               \
    [[maybe_unused]] constexpr auto EngFields(::eng::codec::Tag<Type>) {                    \
        return ::eng::codec::Numbered(                                                      \
            0 __VA_OPT__(, ENG_CODEC_PP_FOR_EACH(ENG_CODEC_PP_MEMBER, Type, __VA_ARGS__))); \
    }                                                                                       \
    ENG_CHECK_FIELDS(Type)

// Describes Type as BaseType's members followed by its own, keyed after BaseType's keys.
#define ENG_FIELDS_DERIVED(Type, BaseType, ...)                                               \
    static_assert(::std::is_base_of_v<BaseType, Type>, #Type " must derive from " #BaseType); \
    [[maybe_unused]] constexpr auto EngFields(::eng::codec::Tag<Type>) {                      \
        return ::eng::codec::Fields(                                                          \
            ::eng::codec::Base<BaseType>,                                                     \
            ::eng::codec::Numbered(::eng::codec::NextKey<BaseType>() __VA_OPT__(              \
                , ENG_CODEC_PP_FOR_EACH(ENG_CODEC_PP_MEMBER, Type, __VA_ARGS__))));           \
    }                                                                                         \
    ENG_CHECK_FIELDS(Type)
