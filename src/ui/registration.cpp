#include "ui/registration.h"

#include "ui/ui_input.h"

void register_ui_classes() {
    // Stand-in: nothing of this folder is made by class code yet; Button, Replica, Lable, Slider, Dialog and
    // Keybind join here as they are built.
    install_ui_input_hooks();
}
