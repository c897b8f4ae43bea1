#include "platform/docdb/collection.h"

#include <cmath>
#include <utility>

#include "platform/codec/json_limits.h"
#include "platform/docdb/connection.h"
#include "platform/docdb/database_error.h"
#include "platform/docdb/equality_key.h"

namespace eng::docdb {

namespace {

using detail::DocsTable;
using detail::KeysTable;
using nlohmann::json;

bool AllFinite(const json& value) {
    switch (value.type()) {
        case json::value_t::number_float:
            return std::isfinite(value.get<double>());
        case json::value_t::array:
        case json::value_t::object:
            for (const auto& item : value)
                if (!AllFinite(item)) return false;
            return true;
        default:
            return true;
    }
}

std::vector<json> ReadDocuments(detail::Connection& connection, detail::StatementUse& s) {
    std::vector<json> documents;
    while (s->Step()) {
        auto text = s->ColumnText(0);
        json document;
        try {
            document = codec::ParseJsonChecked(text);
        } catch (const codec::JsonTextError&) {
            connection.Fail("cannot read", "a stored document is damaged");
        }
        if (!document.is_object()) connection.Fail("cannot read", "a stored document is damaged");
        documents.push_back(std::move(document));
    }
    return documents;
}

struct Prepared {
    std::string text;
    std::vector<std::pair<std::string, std::string>> keys;  // field name, index key
};

[[noreturn]] void FailInsert(const detail::Connection& connection, const std::string& name,
                             std::size_t index, const std::string& cause) {
    throw DatabaseError("cannot insert into collection '" + name + "' of '" +
                        connection.Path().string() + "': document " + std::to_string(index) + " " +
                        cause);
}

// Returns the id of the last document written.
std::int64_t InsertDocuments(detail::Connection& connection, const std::string& name,
                             std::span<const json> documents) {
    connection.CheckWritable();
    // Everything is checked and encoded before the first write.
    std::vector<Prepared> prepared;
    prepared.reserve(documents.size());
    for (std::size_t i = 0; i < documents.size(); ++i) {
        const json& document = documents[i];
        if (!document.is_object()) FailInsert(connection, name, i, "is not a JSON object");
        // Before anything below recurses into it.
        if (codec::JsonDepth(document) > codec::kMaxJsonDepth)
            FailInsert(connection, name, i,
                       "nests deeper than " + std::to_string(codec::kMaxJsonDepth) + " levels");
        if (!AllFinite(document))
            FailInsert(connection, name, i, "holds a number that is not finite");
        Prepared p;
        try {
            p.text = document.dump();
        } catch (const json::exception&) {
            FailInsert(connection, name, i, "holds text that is not UTF-8");
        }
        for (const auto& [field, value] : document.items()) {
            if (auto key = EqualityKey(value)) p.keys.emplace_back(field, std::move(*key));
        }
        prepared.push_back(std::move(p));
    }

    detail::Transaction tx(connection);
    std::int64_t id = connection.EnsureCollection(name);
    std::int64_t lastId = 0;
    {
        auto insertDoc = connection.Prepare("INSERT INTO " + DocsTable(id) + " (doc) VALUES (?1)");
        auto insertKey = connection.Prepare("INSERT INTO " + KeysTable(id) +
                                            " (field, value, doc) VALUES (?1, ?2, ?3)");
        for (const auto& p : prepared) {
            insertDoc->BindText(1, p.text);
            insertDoc->Step();
            insertDoc->Reset();
            lastId = connection.LastInsertId();
            for (const auto& [field, key] : p.keys) {
                std::int64_t fieldId = connection.EnsureField(field);
                insertKey->Bind(1, fieldId);
                insertKey->BindBlob(2, key);
                insertKey->Bind(3, lastId);
                insertKey->Step();
                insertKey->Reset();
            }
        }
    }
    tx.Commit();
    return lastId;
}

}  // namespace

Collection::Collection(std::shared_ptr<detail::Connection> connection, std::string name)
    : connection_(std::move(connection)), name_(std::move(name)) {}

bool Collection::Exists() const {
    return connection_->CollectionId(name_).has_value();
}

std::size_t Collection::Count() const {
    auto id = connection_->CollectionId(name_);
    if (!id) return 0;
    auto s = connection_->Prepare("SELECT count(*) FROM " + DocsTable(*id));
    s->Step();
    return static_cast<std::size_t>(s->ColumnInt(0));
}

std::vector<json> Collection::FindAll() const {
    auto id = connection_->CollectionId(name_);
    if (!id) return {};
    auto s = connection_->Prepare("SELECT doc FROM " + DocsTable(*id) + " ORDER BY id");
    return ReadDocuments(*connection_, s);
}

std::vector<json> Collection::Find(std::string_view field, const json& value) const {
    auto id = connection_->CollectionId(name_);
    if (!id) return {};
    auto key = EqualityKey(value);
    if (!key) {
        // Arrays and objects are not indexed: compare whole values.
        std::vector<json> matches;
        for (auto& document : FindAll()) {
            auto it = document.find(field);
            if (it != document.end() && *it == value) matches.push_back(std::move(document));
        }
        return matches;
    }
    auto fieldId = connection_->FieldId(field);
    if (!fieldId) return {};
    auto s = connection_->Prepare("SELECT d.doc FROM " + KeysTable(*id) + " AS k JOIN " +
                                  DocsTable(*id) +
                                  " AS d ON d.id = k.doc WHERE k.field = ?1 AND k.value = ?2"
                                  " ORDER BY k.doc");
    s->Bind(1, *fieldId);
    s->BindBlob(2, *key);
    return ReadDocuments(*connection_, s);
}

std::optional<json> Collection::FindOne(std::string_view field, const json& value) const {
    auto id = connection_->CollectionId(name_);
    if (!id) return std::nullopt;
    auto key = EqualityKey(value);
    if (!key) {
        auto matches = Find(field, value);
        if (matches.empty()) return std::nullopt;
        return std::move(matches.front());
    }
    auto fieldId = connection_->FieldId(field);
    if (!fieldId) return std::nullopt;
    auto s = connection_->Prepare("SELECT d.doc FROM " + KeysTable(*id) + " AS k JOIN " +
                                  DocsTable(*id) +
                                  " AS d ON d.id = k.doc WHERE k.field = ?1 AND k.value = ?2"
                                  " ORDER BY k.doc LIMIT 1");
    s->Bind(1, *fieldId);
    s->BindBlob(2, *key);
    auto found = ReadDocuments(*connection_, s);
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

std::int64_t Collection::Insert(const json& document) {
    return InsertDocuments(*connection_, name_, std::span<const json>(&document, 1));
}

void Collection::InsertMany(std::span<const json> documents) {
    InsertDocuments(*connection_, name_, documents);
}

}  // namespace eng::docdb
