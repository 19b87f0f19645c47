// Script_ID: one saved scenario record: which scene of the scenario script it runs (ID), in which
// level (m_level_id) and how far the player has got (m_state, m_param1). Kept in a profile; the
// records of the current level are activated into g_running_scripts, which the game task runs.
#pragma once

#include "core/class_codes.h"
#include "core/serializable.h"

#include <string>
#include <vector>

class Script_ID : public ISerializable {
  public:
    static constexpr int CODE = SCRIPT_ID_CODE;

    Script_ID();
    Script_ID(const Script_ID&) = delete;
    Script_ID& operator=(const Script_ID&) = delete;
    ~Script_ID() override;

    void declare_properties() override;
    // Its own layout: the id and name in a framed header, then the property lines.
    bool Ser(std::ostream& out) override;
    bool Deser(std::istream& in) override;

    // Appends this record to g_running_scripts when its level is the current level, the level's
    // LEVEL_ID (never for level 0).
    bool activate(int current_level_id);

    int m_master_id = 0;
    int m_level_id = 0;
    int ID = 0;
    std::string NAME = "noname";
    int m_state = 0;
    int m_step = 0; // step of the running scene's step machine; not saved
    int m_param1 = 0;
};

// The records run this frame, in activation order; not owned.
extern std::vector<Script_ID*> g_running_scripts;
