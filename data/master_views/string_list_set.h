#pragma once
// The names of resources to preload, by kind. Lists keep their order; AddUnique and
// RemoveDuplicates keep the first occurrence of a name.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Brevik {

class StringListSet {
  public:
    std::vector<std::string> skeletons;
    std::vector<std::string> textures;
    std::vector<std::string> audioClips;
    std::vector<std::string> sprites;
    std::vector<std::string> atlases;
    std::vector<std::string> templates;

    virtual ~StringListSet() = default;

    // Adds the name unless it is empty or already in the list.
    static void AddUnique(std::vector<std::string>& list, std::string_view name);
    // Appends the other set's lists to these, then removes duplicates.
    void AddAll(const StringListSet& other);
    // a's names, then b's, each once per list.
    static StringListSet Merge(const StringListSet& a, const StringListSet& b);
    void RemoveDuplicates();
    std::size_t Count() const;
    // templates, skeletons, textures, audioClips, sprites, atlases, in that order.
    std::vector<std::string> GetAllNames() const;

    // What a battle preloads.
    static StringListSet BattlePreloads();
};

class EmptyStringListSet : public StringListSet {};

}  // namespace Brevik
