// The configuration part of the application object on its own: named "APP", code 3, with the 92 keys,
// so "Config.ini" can be written or read without making the whole application.
#pragma once

#include "core/class_codes.h"
#include "core/config.h"
#include "core/serializable.h"

class ConfigFile : public ISerializable {
  public:
    ConfigFile() { declare_class(this); }
    void declare_properties() override {
        m_classname = "APP";
        m_code = SERIALIZABLE_CODE;
        declare_config_properties(*this);
    }
};
