/*
 * Reads and writes references to objects and components as JSON paths that start at a root object.
 * The fixture builds a small tree with targets at known places and a RefHolder on the root, and
 * SetField resolves each path through an ObjectContext made from that root. The tests cover paths
 * that resolve, references that must fail without touching the field, and writing back through
 * GetField and GetFields. Without a context a path cannot be resolved, and an object is written by
 * its instance id instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/reflect/reflect.h"

namespace {

using eng::GameObject;
using eng::Ref;
using eng::World;
using eng::reflect::FieldError;
using eng::reflect::Json;
using eng::reflect::ObjectContext;
using eng::reflect::Registry;
using eng::reflect::SetField;
using eng::reflect::TypeBuilder;

class RefTarget : public eng::Behaviour {};
// Derives from RefTarget, so it also fits a field of the base type and must be named by its
// component type to be singled out.
class RefSpecialTarget : public RefTarget {};

class RefHolder : public eng::Behaviour {
  public:
    // The member transformRef is registered as "transform", and the registered name is the one
    // that SetField expects.
    static void Reflect(TypeBuilder<RefHolder>& t) {
        t.Field("object", &RefHolder::object)
            .Field("target", &RefHolder::target)
            .Field("raw", &RefHolder::raw)
            .Field("transform", &RefHolder::transformRef)
            .Field("targets", &RefHolder::targets);
    }
    Ref<GameObject> object;
    Ref<RefTarget> target;
    RefTarget* raw = nullptr;
    Ref<eng::Transform> transformRef;
    std::vector<Ref<RefTarget>> targets;
};

class ReferencesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Registry::Register<RefTarget>("RefTarget");
        Registry::Register<RefSpecialTarget>("RefSpecialTarget");
        Registry::Register<RefHolder>("RefHolder");
        // Builds the path root / a / b. The root gets no RefTarget, which the failing "@" case
        // depends on, and b gets both a plain target and a special one.
        root = GameObject::Create("root");
        a = GameObject::Create("a", root->transform());
        b = GameObject::Create("b", a->transform());
        b->SetActive(false);  // inactive objects are found too
        a->AddComponent<RefTarget>();
        b->AddComponent<RefTarget>();
        special = b->AddComponent<RefSpecialTarget>();
        holder = root->AddComponent<RefHolder>();
    }
    World world;
    GameObject *root = nullptr, *a = nullptr, *b = nullptr;
    RefSpecialTarget* special = nullptr;
    RefHolder* holder = nullptr;
};

TEST_F(ReferencesTest, ResolvesPathsInsideTheRoot) {
    ObjectContext ctx(*root);
    // The path leaves out the root's own name: "@a/b" goes from the root to a and then to b, and
    // "@" alone is the root.
    SetField(*holder, "object", "@a/b", ctx);
    EXPECT_EQ(holder->object.get(), b);
    SetField(*holder, "object", "@", ctx);
    EXPECT_EQ(holder->object.get(), root);
    SetField(*holder, "target", "@a", ctx);
    // The same "@a" gives an object, a component or a transform, depending on the type of the
    // field it is read into.
    EXPECT_EQ(holder->target.get(), a->GetComponent<RefTarget>());
    SetField(*holder, "raw", "@a/b", ctx);
    EXPECT_EQ(holder->raw, b->GetComponent<RefTarget>());
    // The object form names the component type, which a bare path cannot do. Here it picks the
    // special target on b, where "@a/b" gave the plain one.
    SetField(*holder, "target", Json{{"ref", "a/b"}, {"component", "RefSpecialTarget"}}, ctx);
    EXPECT_EQ(holder->target.get(), special);
    SetField(*holder, "transform", "@a", ctx);
    EXPECT_EQ(holder->transformRef.get(), a->transform());
    SetField(*holder, "targets", Json::array({"@a", "@a/b", nullptr}), ctx);
    ASSERT_EQ(holder->targets.size(), 3u);
    EXPECT_EQ(holder->targets[1].get(), b->GetComponent<RefTarget>());
    // A null inside a list keeps its place as an empty reference, so the list still has three
    // elements.
    EXPECT_EQ(holder->targets[2].get(), nullptr);
    SetField(*holder, "target", nullptr, ctx);
    EXPECT_EQ(holder->target.get(), nullptr);
}

TEST_F(ReferencesTest, UnresolvableReferencesThrowAndChangeNothing) {
    ObjectContext ctx(*root);
    // Gives the field a valid reference first, so every failing case can be checked for leaving it
    // as it was.
    SetField(*holder, "target", "@a", ctx);
    // RefHolder is a registered type, so that case fails because a has no such component, while
    // "Nope" fails earlier as an unknown type. A string without the leading @ is not taken as a
    // path.
    const std::vector<std::pair<Json, std::string>> cases = {
        {"@a/missing", "target: no object at '@a/missing'"},
        {"@", "target: '@' has no"},  // the root has no RefTarget
        {"a", "target: expects a reference \"@path\""},
        {Json{{"ref", "a"}, {"component", "Nope"}}, "target: unknown component type 'Nope'"},
        {Json{{"ref", "a"}, {"component", "RefHolder"}}, "target: '@a' has no RefHolder"},
        {Json{{"ref", "a"}, {"extra", 1}}, "target: unknown key 'extra' in a reference"},
        {Json::array({"@a"}), "target: expects a reference"},
    };
    for (const auto& [value, message] : cases) {
        SCOPED_TRACE(value.dump());
        try {
            SetField(*holder, "target", value, ctx);
            ADD_FAILURE() << "no error";
        } catch (const FieldError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
        // Checked inside the loop, so the trace names the very value that changed the field.
        EXPECT_EQ(holder->target.get(), a->GetComponent<RefTarget>());
    }
    // Without a root nothing can be named.
    EXPECT_THROW(SetField(*holder, "object", "@a"), FieldError);
}

TEST_F(ReferencesTest, WritesReferencesAsPathsFromTheRoot) {
    ObjectContext ctx(*root);
    SetField(*holder, "object", "@a/b", ctx);
    SetField(*holder, "target", Json{{"ref", "a/b"}, {"component", "RefSpecialTarget"}}, ctx);
    // The plain object is written as a short "@path", but the special target below needs the
    // longer form with its component type to be found again.
    EXPECT_EQ(eng::reflect::GetField(*holder, "object", &ctx), "@a/b");
    EXPECT_EQ(eng::reflect::GetField(*holder, "target", &ctx),
              (Json{{"ref", "a/b"}, {"component", "RefSpecialTarget"}}));
    // Read back what was written.
    auto* other = root->AddComponent<RefHolder>();
    // The same context serves both sides, so the paths are written and resolved from the same
    // root.
    eng::reflect::SetFields(*other, eng::reflect::GetFields(*holder, &ctx), ctx);
    EXPECT_EQ(other->target.get(), special);
    // Outside a context the object is named by its id.
    Json loose = eng::reflect::GetField(*holder, "object");
    EXPECT_EQ(loose["instanceId"], b->GetInstanceID());
}

}  // namespace
