// The resource manager: textures, sprites, fonts and sounds declared by the resource script.
#pragma once

class ResourceManager {
  public:
    explicit ResourceManager(const char* script = nullptr);
    ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // Makes every entry of the group ready.
    bool precache(int group);
};
