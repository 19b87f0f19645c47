// Character: the record of one named fighter of the campaign, kept in the player's profile: who he
// is, what he flies, how a figure of him looks and what became of him.
#pragma once

#include "core/serializable.h"

#include <string>

class Character : public ISerializable {
  public:
    static constexpr int CODE = 0x200003;

    Character();
    Character(const Character&) = delete;
    Character& operator=(const Character&) = delete;

    void declare_properties() override;

    int m_id = 0;
    std::string m_name;
    std::string m_prefix;
    std::string m_fuseliage = "hammer";
    int m_portray = 0;
    std::string m_sign;
    std::string m_human = "human_idle1";
    int m_belongs = 0;
    int m_genre = 0;
    std::string m_voice = "war";
    int m_mantype = 0;
    float m_talkative = 0.99f;
    std::string m_prop = "prop_01";
    float m_tembr = 1.0f;
    int m_level = 1;
    int m_weap1 = 0;
    int m_weap2 = 0;
    int m_weap3 = 0;
    int m_plates = 0;
    int m_plates_type = 0;
    int m_flag1 = 0;
    int m_flag2 = 0;
    int m_flag3 = 0;
    int m_color = int(0xff888888u);
    float m_scale_x = 1.0f;
    float m_scale_y = 1.0f;
    float m_relation = 100.0f;
    bool m_dead = false;
    bool m_killed_by_player = false;
    bool m_killed_with_honor = true;
};
