#include "content/items.h"

#include "actors/bonus.h"
#include "actors/weapon.h"
#include "scene/sg.h"

Bonus* create_item(const Vec2& position, int id, Node* sibling, float scale, int) {
    SG* sg = SG::instance();
    if (!sg) return nullptr;
    Weapon* item = new Weapon();
    item->set_shape(position.x, position.y, 24 * scale, 8 * scale, 1, 0, -1);
    item->m_itemcode = id;
    item->m_type = 64;
    // A one-piece weapon hangs by itself.
    item->m_joineer1.set(item);
    if (id >= 199 && id <= 244) item->m_lockbit = uint64_t(1) << (id - 198);
    item->load();
    if (!sg->insert(item, sibling, false)) {
        delete item;
        return nullptr;
    }
    return item;
}
