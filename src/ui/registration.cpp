#include "ui/registration.h"

void register_ui_classes() {
    // Stand-in: nothing of this folder is made by class code yet; Button, Replica, Lable, Slider and Dialog
    // join here as they are built.
}
