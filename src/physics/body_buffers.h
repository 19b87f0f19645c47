// Filling the frame's body and joint buffers from the world layer, at the start of every frame.
#pragma once

#include <vector>

class Body;
class Joint;
class Node;

// Where the walk over a layer's children went last time: per child, the address of its place in the
// child list and the child. The walk asks for the places and children some way ahead of it from there,
// since a list gives the next place only once the one before has come from memory. The addresses are
// only asked for, never read: a child may have gone since.
struct ChildTrail {
    std::vector<const void*> places;
    std::vector<const void*> children;
    // The same for the walk over the buffered bodies' joints: per joint, its place in its body's joint
    // list, the joint and its second body.
    std::vector<const void*> joint_places, joints, joint_ends;
    void clear();
};

// Writes up to capacity bodies among the layer's children into out, marking each active. With only in
// view, a body is taken only when it lies in the simulated rectangle around g_sim_centre. A trail, when
// given, is followed ahead of the walk and then made again from it (the result is the same without).
int fill_bodies_buffer(Node* layer, Body** out, int capacity, bool only_in_view, ChildTrail* trail = nullptr);
// Writes the joints of the buffered bodies into out, up to capacity; a joint to an idle body is left out
// and makes both bodies idle; a joint with a missing body is dropped by the layer. A trail is followed
// and made again as by fill_bodies_buffer.
int fill_joints_buffer(Node* layer, Joint** out, int capacity, Body* const* bodies, int body_count,
                       ChildTrail* trail = nullptr);
