/*
 * Collects resource names in six independent lists and merges such sets. Merging appends first and
 * removes repeats afterwards, so the earlier set decides where a shared name stands.
 */
#include "data/master_views/string_list_set.h"

#include <algorithm>
#include <unordered_set>

namespace Brevik {

namespace {

void Dedupe(std::vector<std::string>& list) {
    std::unordered_set<std::string> seen;
    std::vector<std::string> kept;
    kept.reserve(list.size());
    // The set stores its own copy of the name, which is why the original can then be moved out.
    // For a, b, a the second a fails to insert and a, b remains.
    for (auto& name : list)
        if (seen.insert(name).second) kept.push_back(std::move(name));
    list = std::move(kept);
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

void StringListSet::AddUnique(std::vector<std::string>& list, std::string_view name) {
    if (name.empty() || std::find(list.begin(), list.end(), name) != list.end()) return;
    list.emplace_back(name);
}

void StringListSet::AddAll(const StringListSet& other) {
    // Appending a vector to itself through its own iterators is not allowed, and the result would
    // be the same names anyway, so only the removal of repeats is left to do.
    if (&other == this) return RemoveDuplicates();
    Append(templates, other.templates);
    Append(skeletons, other.skeletons);
    Append(textures, other.textures);
    Append(audioClips, other.audioClips);
    Append(sprites, other.sprites);
    Append(atlases, other.atlases);
    RemoveDuplicates();
}

StringListSet StringListSet::Merge(const StringListSet& a, const StringListSet& b) {
    StringListSet merged;
    merged.AddAll(a);
    merged.AddAll(b);
    return merged;
}

void StringListSet::RemoveDuplicates() {
    for (auto* list : {&skeletons, &textures, &audioClips, &sprites, &atlases, &templates})
        Dedupe(*list);
}

std::size_t StringListSet::Count() const {
    return skeletons.size() + textures.size() + audioClips.size() + sprites.size() +
           atlases.size() + templates.size();
}

// Repeats are removed within a list, not across lists: a name that is both a texture and a sprite
// comes out twice.
std::vector<std::string> StringListSet::GetAllNames() const {
    std::vector<std::string> names;
    names.reserve(Count());
    for (const auto* list : {&templates, &skeletons, &textures, &audioClips, &sprites, &atlases})
        Append(names, *list);
    return names;
}

StringListSet StringListSet::BattlePreloads() {
    StringListSet set;
    set.templates = {
        "prefab/ui_ingame_portrait", "GoDamageTextEnemy", "GoDamageTextPlayer",
        "GoDamageTextRecovery",      "mistake",           "Battle/btn_category_gimmick",
        "GoIngameSystemTextItem"};
    return set;
}

}  // namespace Brevik
