// The content part of start-up: the builders' hooks that the bodies call installed.
#pragma once

// Called at start-up by the application; calling it again changes nothing.
void register_content_classes();
