// The campaign table's chapters: each region's level rows in a file of its own (menus, modes, GAIAR,
// MELKA, AZID, KADISH, KELETE), joined by campaign_levels() into the one table the tools read.
#pragma once

#include "core/class_codes.h"
#include "scenario/campaign_table.h"

#include <array>
#include <cstddef>
#include <span>

// Each chapter's level rows, in the order the table lists them.
std::span<const CampaignLevel> menus_levels();
std::span<const CampaignLevel> modes_levels();
std::span<const CampaignLevel> gaiar_levels();
std::span<const CampaignLevel> melka_levels();
std::span<const CampaignLevel> azid_levels();
std::span<const CampaignLevel> kadish_levels();
std::span<const CampaignLevel> kelete_levels();

// Grounds two chapters share: the MELKA hub, which the hall mode's merchants' yard also is, and the
// hammer-ball team field of the match of several players and of KADISH's series.
std::span<const CampaignObject> hub_objects();
std::span<const CampaignObject> hammerball_team_objects();
// MELKA's coin pit, which is also the main road's champion ground.
std::span<const CampaignObject> coin_pit_objects();

namespace campaign_rows {

inline constexpr int B = BODY_CODE;
inline constexpr const char* ARENA = "crowd_arena";
inline constexpr const char* MEDIUM = "crowd_medium";

// The objects of a level's other form (an arena's form for several players): the arena's own list with
// the form's changes applied, an object of the same id replaced, the others added at the end. One list
// is kept per arena, so that both files place what they share alike.
template <std::size_t N> struct ObjectList {
    std::array<CampaignObject, N> items{};
    std::size_t size = 0;
    constexpr std::span<const CampaignObject> view() const { return {items.data(), size}; }
};
template <std::size_t B_SIZE, std::size_t C_SIZE>
constexpr ObjectList<B_SIZE + C_SIZE> with_changes(const CampaignObject (&base)[B_SIZE],
                                                   const CampaignObject (&changes)[C_SIZE]) {
    ObjectList<B_SIZE + C_SIZE> out;
    for (const CampaignObject& object : base) {
        CampaignObject kept = object;
        for (const CampaignObject& change : changes)
            if (change.id == object.id) kept = change;
        out.items[out.size++] = kept;
    }
    for (const CampaignObject& change : changes) {
        bool replaces = false;
        for (const CampaignObject& object : base) replaces = replaces || object.id == change.id;
        if (!replaces) out.items[out.size++] = change;
    }
    return out;
}

} // namespace campaign_rows
