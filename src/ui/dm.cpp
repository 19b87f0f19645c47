#include "ui/dm.h"

#include "core/log.h"

#include <string>

DM::DM() {
    Log::write(1, 2, "DM created successful.");
}

DM::~DM() = default;
bool DM::load() {
    return true;
}

void DM::get_text(std::string& out, int line, int) const {
    out = std::to_string(line);
}
