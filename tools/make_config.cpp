// Writes the shipped "Config.ini" (default: data/Config.ini): every key at its built-in value, except
// that the render switches and the sound are on. Run from the repository root after a key changes.
#include "core/config.h"
#include "core/factory.h"
#include "core/serializable.h"

#include <cstdio>

namespace {
// The application object's configuration part: the name APP, code 3 and the 92 keys.
class ConfigFile : public ISerializable {
  public:
    ConfigFile() { declare_properties(); }
    void declare_properties() override {
        m_classname = "APP";
        m_code = 3;
        declare_config_properties(*this);
    }
};
} // namespace

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "data/Config.ini";
    config_reset_defaults();
    config_set_shipped_switches();
    ConfigFile file;
    if (!config_write(file, path)) {
        std::fprintf(stderr, "make_config: cannot write %s\n", path);
        return 1;
    }
    std::printf("make_config: wrote %s\n", path);
    return 0;
}
