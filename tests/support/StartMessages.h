#pragma once

#include <string>
#include <vector>

#include "messages/BUILD.h"
#include "messages/KORVAN.h"
#include "messages/LOGIN.h"
#include "messages/PLAYERINFO.h"
#include "net/Frame.h"
#include "support/TestServer.h"

namespace diceboard::testing {

// What a game server sends when a login completes, as the dev server sends it: the
// completion, then the player, the balances, the board on map 1 with the pawn on cell
// 5, the dice stock and the building.
inline std::vector<ByteString> StartMessages(const std::string& playerName = "acc1") {
    std::vector<ByteString> out;
    LOGIN_SC_COMPLETE_PROTO complete;
    complete.set_player_id(7);
    out.push_back(PackSproto(complete));
    PLAYERINFO_SC_PROTO player;
    player.set_player_id(7);
    player.set_name(playerName);
    out.push_back(PackSproto(player));
    PLAYERINFO_SC_MONEY_PROTO money;
    money.set_gold(4200);
    money.set_diamond(30000);
    money.set_pp(1234);
    money.set_amz(560);
    out.push_back(PackSproto(money));
    KORVAN_SC_MAP_PROTO map;
    map.set_map_id(1);
    map.set_actor_id(2);
    map.set_theme_id(1);
    map.set_brick_id(1);
    map.set_grid_id(5);
    map.set_map_turn_num(0);
    out.push_back(PackSproto(map));
    KORVAN_SC_DICEINFO_PROTO dice;
    dice.set_dice_num(3);
    dice.set_dice_time(600);
    dice.set_dice_limit(50);
    out.push_back(PackSproto(dice));
    BUILD_SC_PROTO building;
    building.set_build_level(1);
    building.set_shield_num(2);
    out.push_back(PackSproto(building));
    return out;
}

}  // namespace diceboard::testing
