#include "scene/resource_manager.h"

ResourceManager::ResourceManager(const char*) {}

ResourceManager::~ResourceManager() = default;

bool ResourceManager::precache(int) {
    return true;
}
