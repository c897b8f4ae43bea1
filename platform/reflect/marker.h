#pragma once
// Markers on fields. A BindMarker says "fill this reference from a child object by name":
// the UI binder looks the name (or the field's own name) up below the component's object,
// inactive objects included, or scene-wide among active objects, gets or adds the field's
// component type there and stores it. A Marker is a free-form tag ("hidden", ...) other kits
// may define. Any other value type is a typed marker (a C++ attribute): found by its type.
#include <any>
#include <string>
#include <string_view>
#include <vector>

namespace eng::reflect {

struct BindMarker {
    std::string path;            // child name or slash path ("btn_ok/text")
    bool useMemberName = false;  // look the field's own name up instead of `path`
    bool searchChildren = true;  // below the component's own object; else scene-wide
    bool applyDefaults = true;   // give the found component the binder's default set-up
    bool logMissing = true;      // report a name that finds nothing

    std::string_view Target(std::string_view fieldName) const {
        return useMemberName ? fieldName : std::string_view(path);
    }
};

// Bind to the object at `path`.
inline BindMarker Bind(std::string path, bool searchChildren = true, bool logMissing = true,
                       bool applyDefaults = true) {
    return BindMarker{std::move(path), false, searchChildren, applyDefaults, logMissing};
}
// Bind to the child named like the field.
inline BindMarker BindMember(bool logMissing = true) {
    return BindMarker{{}, true, true, true, logMissing};
}

struct Marker {
    std::string kind;
    std::string value;
};

inline Marker Tag(std::string kind, std::string value = {}) {
    return Marker{std::move(kind), std::move(value)};
}

// Typed markers of one member, in the order given.
class TypedMarkers {
  public:
    template <class M>
    void Add(M marker) {
        items_.emplace_back(std::move(marker));
    }
    // The first marker of type M, null when none.
    template <class M>
    const M* Find() const {
        for (auto& a : items_)
            if (const M* m = std::any_cast<M>(&a)) return m;
        return nullptr;
    }
    template <class M>
    std::vector<const M*> FindAll() const {
        std::vector<const M*> out;
        for (auto& a : items_)
            if (const M* m = std::any_cast<M>(&a)) out.push_back(m);
        return out;
    }
    bool empty() const { return items_.empty(); }

  private:
    std::vector<std::any> items_;
};

}  // namespace eng::reflect
