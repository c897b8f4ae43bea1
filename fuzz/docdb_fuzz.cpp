// Stored documents of the document database from any bytes, as a damaged or edited file
// would hold them: every read (all documents, indexed and whole-value lookups) answers
// JSON objects or refuses with DatabaseError, nothing else.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "platform/docdb/collection.h"
#include "platform/docdb/connection.h"
#include "platform/docdb/database.h"
#include "platform/docdb/database_error.h"

using namespace eng::docdb;

namespace {

struct Fixture {
    std::shared_ptr<detail::Connection> connection;
    std::unique_ptr<Collection> collection;
    std::string update;
};

Fixture& Shared() {
    static Fixture f = [] {
        Fixture made;
        // The key is derived once per process: tens of milliseconds.
        made.connection = std::make_shared<detail::Connection>(fuzz::Scratch() / "docs.db",
                                                               "fuzz", OpenMode::Create);
        // Scratch data: no journal on disk, no syncs.
        made.connection->Execute("PRAGMA journal_mode = MEMORY");
        made.connection->Execute("PRAGMA synchronous = OFF");
        made.collection = std::make_unique<Collection>(made.connection, "fuzz");
        made.collection->Insert(nlohmann::json{{"k", 1}, {"arr", nlohmann::json::array()}});
        made.update = "UPDATE " + detail::DocsTable(*made.connection->CollectionId("fuzz")) +
                      " SET doc = ?1 WHERE id = 1";
        return made;
    }();
    return f;
}

void RequireObjects(const std::vector<nlohmann::json>& documents) {
    for (const auto& d : documents)
        if (!d.is_object()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fixture& f = Shared();
    {
        auto s = f.connection->Prepare(f.update);
        s->BindText(1, std::string_view(reinterpret_cast<const char*>(data), size));
        s->Step();
    }
    const Collection& c = *f.collection;
    try {
        RequireObjects(c.FindAll());
    } catch (const DatabaseError&) {
    }
    try {
        RequireObjects(c.Find("k", 1));  // through the index kept for the first document
        if (auto one = c.FindOne("k", 1); one && !one->is_object()) std::abort();
    } catch (const DatabaseError&) {
    }
    try {
        RequireObjects(c.Find("arr", nlohmann::json::array()));  // whole values compared
        RequireObjects(c.Find("k", nlohmann::json{{"a", 1}}));
    } catch (const DatabaseError&) {
    }
    if (c.Count() != 1) std::abort();
    return 0;
}
