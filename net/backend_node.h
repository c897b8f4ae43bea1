#pragma once
// BackendNode: the top-level nodes of the cloud backend's database. A node path is always
// built from the value's name (BackendNodeName), never from its number.
namespace Brevik {

enum class BackendNode {
    userinfo,
    pvp_score,
    pvp_user,
    data_continue,
    gamecenter_key,
    log,
    dungeon_data,
    dungeon_score,
    chat,
    chat_report,
};

const char* BackendNodeName(BackendNode node);

}  // namespace Brevik
