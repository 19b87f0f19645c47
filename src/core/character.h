// The records of named fighters and of the player's history, kept in the profile: a Character says who
// a fighter is, what he flies and wears and what became of him; a Biography is one entry of the
// player's history (a rank reached, an item won, a mode unlocked), shown by the score screen.
#pragma once

#include "core/class_codes.h"
#include "core/serializable.h"

#include <string>

class Character : public ISerializable {
  public:
    static constexpr int CODE = CHARACTER_CODE;

    Character();
    Character(const Character&) = delete;
    Character& operator=(const Character&) = delete;
    ~Character() override;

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
    // ARGB; the file keeps it as a signed int (0xff888888 is -7829368).
    int m_color = static_cast<int>(0xff888888u);
    float m_scale_x = 1.0f;
    float m_scale_y = 1.0f;
    float m_relation = 100.0f;
    bool m_dead = false;
    bool m_killed_by_player = false;
    bool m_killed_with_honor = true;
};

class Biography : public ISerializable {
  public:
    static constexpr int CODE = BIOGRAPHY_CODE;

    Biography();
    Biography(int type, int param1, const char* param2, const char* text);
    Biography(const Biography&) = delete;
    Biography& operator=(const Biography&) = delete;
    ~Biography() override;

    void declare_properties() override;

    // One entry per (m_param1, m_param2) of the same class: m_type and m_text are not compared.
    bool equals(const Biography& other) const;

    int m_type = 0;
    std::string m_text;
    int m_param1 = 0;
    std::string m_param2;
};
