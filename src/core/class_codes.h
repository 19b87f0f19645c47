// Every class code of the game in one place. A code is both the class's number in .seria files (the
// class factory makes objects by it) and its inheritance bit mask: is_a (object, code) holds for the
// class and every class derived from it.
#pragma once

constexpr int SERIALIZABLE_CODE = 0x3; // ISerializable, and the plain records built on it (SLink)
constexpr int SLINK_CODE = 0x3;
constexpr int NODE_CODE = 0x7;
constexpr int GRAPHICS_CODE = 0xf;
constexpr int BODY_CODE = 0x1f;
constexpr int CREATURE_CODE = 0x3f;
constexpr int POLYPOD_CODE = 0x7f;
constexpr int FLOATER_CODE = 0xbf;
constexpr int PC_CODE = 0x1bf;
constexpr int NPC_CODE = 0x2bf;
constexpr int BONUS_CODE = 0x81f;
constexpr int WEAPON_CODE = 0x281f;
constexpr int HUMAN_CODE = 0x1003f;
constexpr int BUTTON_CODE = 0x2001f;
constexpr int FLAG_CODE = 0x40281f;
constexpr int REPLICA_CODE = 0x6001f;
constexpr int LABLE_CODE = 0xa001f;
constexpr int SLIDER_CODE = 0x12001f;
constexpr int FRAME_CODE = 0x80001f;
constexpr int REPLAYER_CODE = 0x4003;
constexpr int CHARACTER_CODE = 0x200003;
constexpr int SCRIPT_ID_CODE = 0x1000003;
constexpr int KEYBIND_CODE = 0x2000003;
constexpr int DIALOG_CODE = 0x4000003;
// The dialog manager's file is read by its property list alone; its code is checked by no reader.
constexpr int DM_CODE = 0x800003;
constexpr int IMPROVEMENT_CODE = 0x8000003;
constexpr int MESH_CODE = 0x10000003;
constexpr int JOINT_CODE = 0x20000003;
constexpr int PH_STATE_CODE = 0x40000003;
constexpr int BIOGRAPHY_CODE = static_cast<int>(0x80000003u);
