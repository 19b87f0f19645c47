/*
 * Hangs a round booth above the screen and makes it call out random lines. show_commentator_booth
 * builds only the pieces that are not alive, so it can be called again to change the picture, the
 * portrait and the background; the two numbers stay in the interface's level state until
 * commentator_say reads them. A call shows two boxes with the same lifetime, the face behind the
 * doors and the text at the booth. The link to the face is what keeps another line from starting
 * meanwhile.
 */
#include "ui/commentator.h"

#include "content/creatures.h"
#include "physics/body.h"
#include "physics/body_random.h"
#include "scene/sg.h"
#include "scene/sky_math.h"
#include "ui/dm.h"
#include "ui/replica.h"
#include "ui/screen_pieces.h"
#include "ui/ui_level.h"

Link& g_commentator_booth = g_ui_level.overlays.booth;
Link& g_booth_anchor = g_ui_level.overlays.booth_anchor;
Link& g_booth_backdrop = g_ui_level.overlays.booth_backdrop;
Link& g_booth_doors = g_ui_level.overlays.booth_doors;
int& g_booth_portray = g_ui_level.overlays.booth_portray;
int& g_booth_background = g_ui_level.overlays.booth_background;
bool& g_booth_doors_open = g_ui_level.overlays.booth_doors_open;
Link& g_commentator_line = g_ui_level.overlays.commentator_line;

namespace {

// Makes a loose piece at x 0. The caller still has to load it, hand it to the scene and delete it
// if the scene refuses.
Body* booth_piece(float y, float size, float density, const char* sprite, float ambient) {
    Body* b = new Body();
    b->set_shape(0, y, size, size, density, density, -1);
    b->old_position() = b->position();
    b->m_spritename = sprite;
    b->m_gui = true;
    b->m_layer = 0;
    b->m_invulnerable = true;
    b->m_ambient = ambient;
    b->m_savable = false;
    return b;
}

// The last line of each phrase group, 189 .. 198, that a call may pick.
constexpr int LAST_LINE[10] = {18, 33, 6, 16, 31, 21, 14, 18, 28, 18};

} // namespace

int commentator_last_line(int group) {
    return group >= 189 && group <= 198 ? LAST_LINE[group - 189] : 0;
}

void show_commentator_booth(const std::string& backdrop, int portrait, int background) {
    g_booth_portray = portrait;
    g_booth_background = background;
    g_booth_doors_open = false;
    SG* sg = SG::instance();
    if (!sg) return;
    // Negative y is up from the screen's centre, so the booth starts 200 units beyond the top
    // edge.
    const float yb = -(float(LOGICAL_HEIGHT) / 2 + 200);

    Body* booth = live_piece(g_commentator_booth);
    if (!booth) {
        booth = booth_piece(yb, 115, 10, "korona", 0.2f);
        booth->m_dump = booth->m_mass / 2;
        booth->load();
        // A refused piece still belongs to this code. Without the booth the other pieces have
        // nothing to hang on, so the call ends here.
        if (!sg->add(booth)) {
            delete booth;
            return;
        }
        g_commentator_booth.set(booth);
    }
    if (!live_piece(g_booth_anchor)) {
        Body* anchor = booth_piece(yb - 250, 10, 0, "empty", 0.2f);
        anchor->load();
        if (sg->add(anchor)) {
            g_booth_anchor.set(anchor);
            // The anchor stands 250 above the booth, the same length the joint gets. Joint and
            // garlands are made only with a new anchor, so a repeated call does not hang a second
            // set.
            anchor->create_joint(anchor, booth, 5, 250, 1.0f, 1.0f, 0, 0, 0, -50, 0, 0, 0, 10, false, 1000000,
                                 false, nullptr, false);
            make_garland(booth, Vec2(-50, -30), anchor, Vec2(0, 0), 6);
            make_garland(booth, Vec2(50, -30), anchor, Vec2(0, 0), 6);
        } else {
            delete anchor;
        }
    }
    if (Body* picture = live_piece(g_booth_backdrop)) {
        picture->m_spritename = backdrop;
        picture->load();
    } else {
        picture = booth_piece(yb, 115, 0, backdrop.c_str(), 1);
        picture->m_dump = picture->m_mass;
        picture->load();
        // Inserted before the booth, the picture is drawn beneath it. The doors go in later at the
        // same place and so lie between picture and booth.
        if (sg->insert(picture, booth, false))
            g_booth_backdrop.set(picture);
        else
            delete picture;
    }
    if (!live_piece(g_booth_doors)) {
        Body* doors = booth_piece(yb, 115, 0, "", 0.2f);
        doors->m_animationname = "korona_doors";
        doors->m_dump = doors->m_mass;
        doors->load();
        if (sg->insert(doors, booth, false))
            g_booth_doors.set(doors);
        else
            delete doors;
    }
}

void commentator_say(int group) {
    Body* booth = live_piece(g_commentator_booth);
    if (!booth || live_piece(g_commentator_line) || group == 0) return;
    const Vec2 p = booth->position();
    const int i = random_int(0, commentator_last_line(group));
    // A group shorter than the table's range shows nothing for a line past its end.
    DM* dm = DM::instance();
    Dialog* dialog = dm ? dm->get_dialog(group) : nullptr;
    if (!dialog || i >= int(dialog->m_lines.size())) return;
    const std::string& line = dialog->m_lines[size_t(i)];
    const float t = Dialog::line_time(line);
    SG* sg = SG::instance();
    if (!sg) return;

    Replica* face = new Replica();
    face->attach(nullptr, 0, "", t);
    face->m_text = " ";
    face->m_layer = 0;
    face->m_z = 0;
    face->m_background = g_booth_background;
    face->m_emo = 4;
    face->m_portray = g_booth_portray;
    face->m_ambient = 1;
    face->m_maxlength = 190;
    face->m_centered = 1;
    face->m_monoring = true;
    face->m_savable = false;
    face->load();
    face->position() = face->old_position() = p;
    // Going in before the doors puts the face beneath them. If the scene refuses it, the text is
    // not shown either.
    if (!sg->insert(face, live_piece(g_booth_doors), false)) {
        delete face;
        return;
    }
    g_commentator_line.set(face);

    Replica* box = new Replica();
    box->attach(nullptr, 0, "", t);
    box->m_owner.set(booth);
    box->m_text = "{backcolor=4292460416}" + line;
    box->m_layer = 0;
    box->m_z = 0;
    box->m_ambient = 1;
    box->m_maxlength = 190;
    box->m_centered = 1;
    box->m_monoring = true;
    box->m_savable = false;
    box->load();
    box->position() = box->old_position() = p;
    if (!sg->add(box)) delete box;
}
