/*
 * Converts the special-user lists between their JSON form and memory, and looks users up by exact,
 * linear comparison of ids.
 */
#include "player/league_list_info.h"

#include <algorithm>

#include "platform/codec/json_record.h"

namespace Brevik {

LeagueListInfo::LeagueListInfo(const DTO& dto)
    : loadList_(dto.load_as), userList_(dto.fenn), leagueList_(dto.league_as) {}

LeagueListInfo LeagueListInfo::FromJsonText(std::string_view text) {
    // Blank text is not valid JSON and would make the parser throw, so it is answered before
    // parsing.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return LeagueListInfo();
    return LeagueListInfo(eng::codec::ParseJson<DTO>(text));
}

LeagueListInfo::DTO LeagueListInfo::ToDto() const {
    return DTO{loadList_, userList_, leagueList_};
}

bool LeagueListInfo::ContainsUser(std::string_view uid) const {
    return std::find(userList_.begin(), userList_.end(), uid) != userList_.end();
}

const Data::DataLeagueAS* LeagueListInfo::FindLeagueEntry(std::string_view uid) const {
    auto it = std::find_if(leagueList_.begin(), leagueList_.end(),
                           [&](const Data::DataLeagueAS& entry) { return entry.uid == uid; });
    // Points into leagueList_, so it must not be used after this object is destroyed or assigned
    // to; with duplicate ids the first entry wins.
    return it == leagueList_.end() ? nullptr : &*it;
}

}  // namespace Brevik
