// Items and their improvement records: saving, copying, the tooltips and the magic stone.
#include "item_world.h"

#include "core/cp1251.h"
#include "core/factory.h"
#include "core/property.h"

#include <memory>
#include <sstream>

namespace bonus_test {

using actors_test::ItemTest;

namespace {

// A failed write marks the test as failed but does not stop it; whatever was written so far is
// still returned.
std::string text_of(ISerializable& object) {
    std::ostringstream out(std::ios::binary);
    EXPECT_TRUE(object.Ser(out));
    return out.str();
}

// Literals in this source are UTF-8 while tooltip text is cp1251, so expected words must be
// converted before they are compared.
std::string w(const char* utf8) {
    return utf8_to_cp1251(utf8);
}

} // namespace

// The item is written to text, a blank one is made from the class code alone, and the text is read
// into it. This checks the factory, the property list and the nested improvement records together.
TEST(BonusRecord, SavesItsTenPropertiesAfterTheBodyOnesAndReadsThemBack) {
    Bonus item;
    EXPECT_EQ(item.m_layer, 3);
    EXPECT_EQ(item.m_scores, 5);
    EXPECT_TRUE(is_a(&item, BONUS_CODE));
    const auto& props = item.properties();
    std::vector<std::string> own;
    // A class's own properties come after the inherited ones, so the last ten keys are the item's.
    // A property added to the class shifts this window: both the count of 10 and the list below
    // must then change.
    for (size_t i = props.size() - 10; i < props.size(); ++i) own.push_back(props[i]->key());
    EXPECT_EQ(own, (std::vector<std::string>{"m_type", "m_itemcode", "m_next_id", "m_action", "m_wear_x",
                                             "m_wear_y", "m_name", "m_lockbit", "m_new", "m_improvements"}));

    item.m_type = ITEM_GEM | ITEM_MEDIUM | ITEM_WORN_IMPROVEMENTS;
    item.m_itemcode = 31;
    item.m_action = ACTION_DEFAULT;
    item.m_wear_x = 2.5f;
    item.m_name = "Topaz";
    item.m_lockbit = uint64_t(1) << 47; // weapon bits reach past bit 31
    item.m_improvements.push_back(new Improvement(IMPROVEMENT_FIRE, 2));
    item.m_improvements.push_back(new Improvement(IMPROVEMENT_FURY, 1));
    // Only the second record is switched off, so the reading below shows that the flag is kept per
    // record and that the records keep their order.
    item.m_improvements[1]->m_active = 0;
    // The flag has to be set before writing, or the check that writing clears it would prove
    // nothing.
    ASSERT_TRUE(item.m_new);
    const std::string text = text_of(item);
    EXPECT_FALSE(item.m_new); // writing clears it in memory as well as in the file
    EXPECT_NE(text.find("m_new=false"), std::string::npos);

    std::unique_ptr<ISerializable> made(create_object(BONUS_CODE));
    ASSERT_TRUE(made);
    Bonus* back = static_cast<Bonus*>(made.get());
    std::istringstream in(text);
    ASSERT_TRUE(back->Deser(in));
    EXPECT_EQ(back->m_type, item.m_type);
    EXPECT_EQ(back->m_itemcode, 31);
    EXPECT_EQ(back->m_name, "Topaz");
    EXPECT_EQ(back->m_lockbit, uint64_t(1) << 47);
    EXPECT_FALSE(back->m_new);
    ASSERT_EQ(back->m_improvements.size(), 2u);
    EXPECT_EQ(back->m_improvements[0]->m_type, IMPROVEMENT_FIRE);
    EXPECT_EQ(back->m_improvements[0]->m_value, 2);
    EXPECT_EQ(back->m_improvements[1]->m_type, IMPROVEMENT_FURY);
    EXPECT_EQ(back->m_improvements[1]->m_active, 0);
}

// Type and value must carry over while the charge and the armed flag start afresh. The source gets
// non-default values for both, so a plain member-by-member copy would be caught.
TEST(BonusRecord, ACopyOwnsItsOwnImprovementsWithFreshEffectState) {
    Bonus item;
    item.m_type = ITEM_GEM;
    item.m_itemcode = 40;
    item.m_hotkey = 3;
    item.m_improvements.push_back(new Improvement(IMPROVEMENT_HALO, 3));
    item.m_improvements[0]->m_charge = 0.7f;
    item.m_improvements[0]->m_armed = true;

    std::unique_ptr<ISerializable> copied(copy_object(&item));
    ASSERT_TRUE(copied);
    Bonus* copy = static_cast<Bonus*>(copied.get());
    EXPECT_EQ(copy->m_itemcode, 40);
    EXPECT_EQ(copy->m_hotkey, 0); // the hotkey slot stays with the holder's item
    ASSERT_EQ(copy->m_improvements.size(), 1u);
    Improvement* imp = copy->m_improvements[0];
    EXPECT_NE(imp, item.m_improvements[0]);
    EXPECT_EQ(imp->m_type, IMPROVEMENT_HALO);
    EXPECT_EQ(imp->m_value, 3);
    EXPECT_EQ(imp->m_charge, 0);
    EXPECT_FALSE(imp->m_armed);
    EXPECT_EQ(imp->m_marker_a, -1);
    // Changing the copy's record and then reading the source's shows that the two items share no
    // record.
    imp->m_value = 1;
    EXPECT_EQ(item.m_improvements[0]->m_value, 3);
}

TEST_F(ItemTest, AGemsTooltipShowsItsHeaderAndOneIconPerStartedUnit) {
    Bonus gem;
    gem.m_type = ITEM_GEM | ITEM_SMALL;
    gem.m_itemcode = 30;
    gem.m_spritename = "gem_topaz_s";
    gem.m_improvements.push_back(new Improvement(IMPROVEMENT_FIRE, 2.5f));
    std::string out, indent;
    gem.describe(out, indent, 0, true);
    // Icons are counted by rounding the value up: 2.5 gives three. The text numbers count from
    // item code 24, so code 30 gives T131.6 and T139.6. The T139 description appears because the
    // last argument is true, and the small size draws the sprite at 0.5 before the scale returns
    // to 1.
    EXPECT_EQ(out,
              "{scale=1}{align=2}@3{color=4285342985}{obj_scale=0.5f}@{sprite=gem_topaz_s}@5{obj_scale=1.0f}"
              "{font=1}T131.6@5{scale=1}{font=2}{align=0}{color=4288504640}T139.6@2{align=2}"
              "{color=4285342985}T132.1:_{sprite=ico_fire2} {sprite=ico_fire2} {sprite=ico_fire2} @5");

    // The other palette, a medium gem, no description, and the quality words.
    Bonus other;
    other.m_type = ITEM_GEM | ITEM_MEDIUM;
    other.m_itemcode = 24;
    other.m_spritename = "gem";
    other.m_improvements.push_back(new Improvement(IMPROVEMENT_HALO, 0));
    other.m_improvements.push_back(new Improvement(IMPROVEMENT_DECORATION, 2));
    out.clear();
    indent = "> ";
    other.describe(out, indent, 1, false);
    // A value of 0 still prints the halo's label, but with no icon after it. The indent stands
    // only before the quality words; the icon line takes none. Code 24 is the first text, T131.0.
    EXPECT_EQ(out,
              "{scale=1}{align=2}@3{color=4285874219}{obj_scale=0.75f}@{sprite=gem}@5{obj_scale=1.0f}{font=1}"
              "T131.0@5{scale=1}{font=2}{align=0}{color=4288504640}"
              "{color=4292196175}T132.4:_@5> " +
                  w("Дорогая отделка") + "{color=4287333238}@");
}

TEST_F(ItemTest, AConsumableHasItsOwnHeaderAndOtherKindsNone) {
    Bonus potion;
    potion.m_type = ITEM_CONSUMABLE | ITEM_THROWABLE;
    potion.m_itemcode = 46;
    potion.m_spritename = "flask_green";
    std::string out, indent;
    potion.describe(out, indent, 0, false);
    // Item code 46 gives T131.22, counted from 24 as for gems, but this header has no obj_scale
    // tags.
    EXPECT_EQ(out, "{scale=1}{align=2}@3{color=4285342985}@{sprite=flask_green}@5{font=1}T131.22@5"
                   "{scale=1}{font=2}{align=0}{color=4288504640}");
    Bonus coin;
    coin.m_type = ITEM_MONEY;
    out.clear();
    // The description is asked for here, and money still writes nothing at all.
    coin.describe(out, indent, 0, true);
    EXPECT_EQ(out, "");
}

// The lower bounds are inclusive: decoration 2 earns the middle words and 1.9 the lowest,
// sharpening 4 the middle and 3.9 the lowest. Weight goes the other way at its limit: exactly 1
// still counts as lightened, and only a value above it as heavier.
TEST_F(ItemTest, QualityWordsFollowTheirThresholds) {
    struct Case {
        int type;
        float value;
        const char* words;
    } cases[] = {
        {IMPROVEMENT_DECORATION, 3, "Отделка достойная короля"},
        {IMPROVEMENT_DECORATION, 2, "Дорогая отделка"},
        {IMPROVEMENT_DECORATION, 1.9f, "Красивый декор"},
        {IMPROVEMENT_SHARPENING, 6, "Идеальный клинок"},
        {IMPROVEMENT_SHARPENING, 4, "Превосходный клинок"},
        {IMPROVEMENT_SHARPENING, 3.9f, "Мастерская заточка"},
        {IMPROVEMENT_WEIGHT, 1.01f, "Утежеленное"},
        {IMPROVEMENT_WEIGHT, 1, "Облегченное"},
    };
    for (const Case& c : cases) {
        std::string out;
        Improvement(c.type, c.value).describe(out, "  ", 0, false);
        EXPECT_EQ(out, "  " + w(c.words) + "{color=4287333238}@") << c.type << " " << c.value;
    }
    // These types write nothing, not even the indent, although the description is asked for.
    for (int type : {5, 6, 7, 8, 12, 0}) {
        std::string out;
        Improvement(type, 3).describe(out, "  ", 0, true);
        EXPECT_EQ(out, "") << type;
    }
}

// The axe holds a socket with a gem in it, and a second gem directly. The socket prints no text of
// its own but still deepens the indent, so the gem inside it stands at 2 + 2 = 4 blanks.
TEST_F(ItemTest, NestedItemsIndentTwoBlanksMorePerLevelAndTheIndentStaysForLaterSiblings) {
    Weapon* axe = put<Weapon>(0, 0, 40, 10, 1);
    axe->m_name = "Axe";
    axe->m_itemcode = 200;
    axe->m_spritename = "axe";
    axe->m_bladeable = 1;
    axe->m_improvements.push_back(new Improvement(IMPROVEMENT_SHARPENING, 4));
    Bonus* socket = new Bonus();
    socket->m_type = ITEM_SOCKET | ITEM_SMALL;
    axe->add(socket, 0);
    Bonus* set_gem = new Bonus();
    set_gem->m_type = ITEM_GEM | ITEM_SMALL;
    set_gem->m_itemcode = 25;
    set_gem->m_spritename = "g1";
    set_gem->m_improvements.push_back(new Improvement(IMPROVEMENT_DECORATION, 1));
    socket->add(set_gem, 0);
    Bonus* loose_gem = new Bonus();
    loose_gem->m_type = ITEM_GEM;
    loose_gem->m_itemcode = 26;
    loose_gem->m_spritename = "g2";
    loose_gem->m_improvements.push_back(new Improvement(IMPROVEMENT_WEIGHT, 2));
    axe->add(loose_gem, 0);

    std::string out, indent;
    axe->describe(out, indent, 0, false);
    const std::string gem_head = "{scale=1}{align=2}@3{color=4285342985}";
    // The loose gem is only one level down, yet its words also get four blanks, because the indent
    // widened by the socket is not taken back. Having no size flag, it opens with no obj_scale tag
    // but still closes with the reset to 1.0.
    const std::string expected =
        "{scale=1}{align=2}{color=4285342985}@{sprite=axe}@10{align=2}Axe@5{color=4288504640}T130.4@3T130.14"
        "@5{align=0}{font=2}" +
        w("Превосходный клинок") + "{color=4287333238}@" + gem_head +
        "{obj_scale=0.5f}@{sprite=g1}@5{obj_scale=1.0f}{font=1}T131.1@5{scale=1}{font=2}{align=0}{color="
        "4288504640}"
        "    " +
        w("Красивый декор") + "{color=4287333238}@" + gem_head +
        "@{sprite=g2}@5{obj_scale=1.0f}{font=1}T131.2@5{scale=1}{font=2}{align=0}{color=4288504640}    " +
        w("Утежеленное") + "{color=4287333238}@";
    EXPECT_EQ(out, expected);
    // The indent is the caller's own string and comes back widened, so a caller that needs the old
    // one must restore it.
    EXPECT_EQ(indent, "    ");
}

TEST_F(ItemTest, TheTooltipOpensOnceThroughTheUserInterface) {
    // The hook below captures nothing, so it can reach the text and the box only through static
    // variables.
    static std::string s_text;
    static Body* s_box = nullptr;
    g_interface_hooks.open_tooltip = [](Body* item, const std::string& text) -> Body* {
        s_text = text;
        s_box = new Body();
        sg_add(s_box, 0);
        return s_box;
    };
    Bonus* gem = put<Bonus>(0, 0, 10, 10, 1);
    gem->m_type = ITEM_GEM;
    gem->m_itemcode = 27;
    // The item links to the box that the hook returns. While that link holds, a second call gives
    // null and opens nothing.
    EXPECT_EQ(gem->make_tooltip(0, true), s_box);
    EXPECT_NE(s_text.find("T139.3"), std::string::npos);
    EXPECT_EQ(gem->m_help_bubble.get(), s_box);
    EXPECT_EQ(gem->make_tooltip(0, true), nullptr); // one at a time
    // The static outlasts this test, so it is emptied rather than left pointing to a box from this
    // test's scene.
    s_box = nullptr;
}

// The first render starts the emitter and sets the light with the ramp at 0; later renders only
// move the ramp, up while the stone is active and down once it is not.
TEST_F(ItemTest, ALooseMagicStoneSparklesHumsAndGlows) {
    Bonus* gem = put<Bonus>(0, 0, 10, 10, 1);
    gem->m_type = ITEM_GEM;
    gem->m_effect_type = 12;
    gem->m_effect_subtype = 3;
    gem->m_effect_value = 2;
    gem->m_effect_y = 4;
    gem->m_active = 1;
    gem->render();
    const actors_test::FxRequest* fx = last_fx("Media/Particles/wic.psi");
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->sprite, "energy");
    EXPECT_EQ(fx->count, 26);
    EXPECT_EQ(fx->scale, 10);
    EXPECT_EQ(gem->m_stone_fx, 0); // the emitter took its marker
    EXPECT_EQ(gem->m_lighttype, 1);
    EXPECT_EQ(gem->m_brightness, 1000);
    EXPECT_EQ(gem->m_glow, 200);
    EXPECT_EQ(gem->m_glowdensity, 3);
    EXPECT_EQ(gem->m_glow_ramp, 0);
    // The earlier request is dropped, so an empty list afterwards means that the second render
    // asked for no new emitter.
    m_fx.clear();
    gem->render();
    EXPECT_TRUE(m_fx.empty()); // one emitter while its marker runs
    EXPECT_NEAR(gem->m_glow_ramp, 0.3f * g_game_dt, 1e-6f);

    gem->m_active = 0; // set aside: the ramp runs down and ends at -1
    // The ramp has risen by a single frame's step, so five renders are enough to bring it to its
    // floor. The exact comparison with -1 holds only if the ramp stops there instead of running
    // past.
    for (int i = 0; i < 5; ++i) gem->render();
    EXPECT_EQ(gem->m_glow_ramp, -1);
}

TEST_F(ItemTest, ACoinGlintsByItsValue) {
    Bonus* coin = put<Bonus>(0, 0, 10, 10, 1);
    coin->m_type = ITEM_MONEY;
    coin->m_meta = META_ITEM;
    coin->m_animation_speed = 0; // the pulse stands at its top
    coin->m_scale_x = 2;
    // Each pair is a coin's worth and its glint factor. The factor equals the worth for 5 and 10,
    // but a coin worth 1 gets 2. With the width scale of 2 the expected glares are 8, 20 and 40.
    for (auto [scores, k] : {std::pair{1, 2.0f}, {5, 5.0f}, {10, 10.0f}}) {
        coin->m_scores = scores;
        coin->render();
        EXPECT_FLOAT_EQ(coin->m_glare_ex, 2 * 4 * k * 0.5f) << scores;
    }
}

} // namespace bonus_test
