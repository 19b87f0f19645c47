// What the shop and the item tooltips say of each weapon and plate, against the weapon the catalogue
// builds: every one has a name and a description of its own, the description names its kind, its
// weight (the grade the tooltip shows beside it) and its reach, measured on the built item. The shop's
// slots show their items' pictures, gems are named by their colour, and the default profile's
// characters have names and the champions the weapons their scenes set stones into.
#include "content_world.h"

#include "actors/npc.h"
#include "content/bonus_catalogue.h"
#include "content/spawners.h"
#include "core/cp1251.h"
#include "core/dialog_lines.h"
#include "core/factory.h"
#include "scenario/campaign_table.h"
#include "ui/dm.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace weapon_texts_test {

using content_test::ContentTest;
using content_test::in_catalogue;

namespace {

class WeaponTextsTest : public ContentTest {
  protected:
    WeaponTextsTest() { EXPECT_TRUE(use_shipped_dialogs(m_dm)); }
    DM m_dm;
};

constexpr float REACH_SHORT = 57.5f, REACH_LONG = 88;

// How far the item reaches from the point its holder holds it by: the farthest edge of its parts.
float reach_of(const std::vector<Body*>& parts, const Vec2& held_at) {
    float reach = 0;
    for (Body* b : parts) {
        const Vec2 d = b->position() - held_at;
        reach = std::max(reach, std::sqrt(d.x * d.x + d.y * d.y) + (b->m_mesh ? b->m_mesh->m_radius : 0));
    }
    return reach;
}

} // namespace

// The words a description gives the weight grade the tooltip shows beside it, from the heaviest.
constexpr const char* WEIGHT_WORDS[] = {"Вес: неподъёмный.", "Вес: очень тяжёлый.", "Вес: тяжёлый.",
                                        "Вес: средний.", "Вес: лёгкий."};
// The reach a description names, by the distance from the holder to the item's farthest edge.
const char* reach_words(float reach) {
    return reach < REACH_SHORT  ? "Досягаемость: короткая."
           : reach < REACH_LONG ? "Досягаемость: средняя."
                                : "Досягаемость: длинная.";
}

TEST_F(WeaponTextsTest, EachWeaponHasANameAndADescriptionOfItsOwnThatFitsIt) {
    std::set<std::string> names, descriptions;
    for (int id = 184; id <= LAST_EQUIPMENT_ID; ++id) {
        SCOPED_TRACE(id);
        const std::string name = cp1251_to_utf8(dialog_text(dialog_lines::WEAPON_NAMES, id - 184));
        const std::string text = cp1251_to_utf8(dialog_text(dialog_lines::WEAPON_DESCRIPTIONS, id - 184));
        EXPECT_TRUE(names.insert(name).second) << "a name twice: " << name;
        EXPECT_TRUE(descriptions.insert(text).second) << "a description twice: " << text;
        EXPECT_EQ(name.find("образец"), std::string::npos) << name;
        EXPECT_EQ(text.rfind("  ", 0), 0u) << "two blanks lead a description: " << text;
        if (!in_catalogue(id)) continue;
        const std::vector<Node*> before = layer();
        const Vec2 at(100, 50);
        Weapon* w = as_weapon(create_item(at, id, nullptr, 1.0f));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(cp1251_to_utf8(w->m_name), name);
        // The kind: armour says it is armour, a gun that it shoots, a weapon neither.
        const bool armour = w->kind() == ITEM_ARMOUR, gun = w->kind() == ITEM_GUN;
        EXPECT_EQ(text.find("Броня") != std::string::npos, armour) << text;
        EXPECT_EQ(text.find("Стреляет") != std::string::npos, gun) << text;
        // The weight: the grade of the tooltip's weight line.
        std::string grade;
        w->weight_text(grade);
        const std::string grades[] = {"Неподъёмное", "Очень тяжёлое", "Тяжёлое", "Среднее", "Лёгкое"};
        const auto g = std::find(std::begin(grades), std::end(grades), cp1251_to_utf8(grade));
        ASSERT_NE(g, std::end(grades)) << cp1251_to_utf8(grade);
        EXPECT_NE(text.find(WEIGHT_WORDS[g - std::begin(grades)]), std::string::npos)
            << text << " (the tooltip: " << *g << ")";
        // The reach, for what strikes: measured on the built item from the point its holder takes.
        if (!armour) {
            const float reach = reach_of(new_bodies(before), at);
            EXPECT_NE(text.find(reach_words(reach)), std::string::npos) << text << " (reach " << reach << ")";
        }
    }
}

// Each slot of the shop shows its item's picture: the item's icon or its sprite, one that the media
// script holds; a slot whose id builds no item keeps the chest.
TEST_F(WeaponTextsTest, EachShopSlotShowsItsItemsPicture) {
    std::ifstream file(std::string(ZARVOLETH_DATA) + "/media.script");
    const std::string media((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(media.empty());
    for (int i = 0; i < dialog_lines::SHOP_SLOT_SPRITES.end; ++i) {
        const int id = i < 30 ? i + 24 : i + 154;
        SCOPED_TRACE(id);
        const std::string picture = dialog_text(dialog_lines::SHOP_SLOT_SPRITES, i);
        EXPECT_NE(media.find("\"" + picture + "\""), std::string::npos) << picture << " is no sprite";
        Body* made = id <= 53 ? create_bonus(Vec2(0, 0), id) : create_item(Vec2(0, 0), id, nullptr, 1.0f);
        Bonus* item = as_bonus(made);
        if (!item) {
            EXPECT_EQ(picture, "larec");
            continue;
        }
        // A gem is named by its colour, which its icon shows.
        static const std::map<std::string, std::string> GEM_WORDS = {{"gem_ruby", "убин"},
                                                                     {"gem_topaz", "опаз"},
                                                                     {"gem_emerald", "зумруд"},
                                                                     {"gem_saphyr", "апфир"},
                                                                     {"gem_amethyst", "метист"}};
        if (auto g = GEM_WORDS.find(item->m_spritename_icon); g != GEM_WORDS.end() && id <= 38) {
            EXPECT_NE(cp1251_to_utf8(item->m_name).find(g->second), std::string::npos)
                << cp1251_to_utf8(item->m_name) << " shows " << g->first;
        }
        const bool drawn = item->m_spritename != "empty" && !item->m_spritename.empty();
        if (drawn || !item->m_spritename_icon.empty()) {
            EXPECT_TRUE(picture == item->m_spritename_icon || (drawn && picture == item->m_spritename))
                << picture << " for " << item->m_spritename << " / " << item->m_spritename_icon;
        } else {
            EXPECT_NE(picture, "larec") << "an item shown as the chest";
        }
        if (!made->holder()) delete made;
    }
    // The gems, consumables and the chest each have a description of their own.
    std::set<std::string> descriptions;
    for (int line = 0; line < dialog_lines::ITEM_DESCRIPTIONS.end; ++line)
        EXPECT_TRUE(descriptions.insert(dialog_text(dialog_lines::ITEM_DESCRIPTIONS, line)).second)
            << "item " << line + 24 << ": "
            << cp1251_to_utf8(dialog_text(dialog_lines::ITEM_DESCRIPTIONS, line));
}

// The default profile's character records say who each one is, and a champion that his scene spawns
// carries, as his last weapon, one with a socket that takes the stone the scene sets into it.
TEST_F(WeaponTextsTest, TheDefaultProfileNamesItsCharactersAndArmsItsChampions) {
    Profile profile;
    ASSERT_TRUE(load_object(&profile, std::string(ZARVOLETH_DATA) + "/Saves/default_profile.seria"));
    std::set<std::string> names;
    for (const int id : campaign_characters()) {
        const Character* c = profile.find_character(id);
        ASSERT_NE(c, nullptr) << id;
        EXPECT_FALSE(c->m_name.empty()) << "character " << id << " has no name";
        EXPECT_TRUE(names.insert(c->m_name).second)
            << "character " << id << ": " << cp1251_to_utf8(c->m_name);
    }
    struct Champion {
        int character, stone; // the scene's stone
    };
    for (const Champion& champion : {Champion{20, 29}, Champion{9, 30}}) {
        SCOPED_TRACE(champion.character);
        NPC* npc =
            spawn_character(Vec2(0, 0), profile.find_character(champion.character), true, nullptr, false);
        ASSERT_NE(npc, nullptr);
        ASSERT_FALSE(npc->m_weapons.empty()) << "a champion without a weapon";
        Weapon* blade = as_weapon(npc->m_weapons.back().get());
        ASSERT_NE(blade, nullptr);
        Bonus* stone = as_bonus(create_bonus(Vec2(0, 0), champion.stone));
        ASSERT_NE(stone, nullptr);
        EXPECT_TRUE(blade->set_stone(stone)) << "no socket for the stone";
        if (!stone->m_owner.get()) delete stone;
    }
}

} // namespace weapon_texts_test
