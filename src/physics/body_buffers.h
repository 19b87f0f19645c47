// Filling the frame's body and joint buffers from the world layer, at the start of every frame.
#pragma once

class Body;
class Joint;
class Node;

// Writes up to capacity bodies among the layer's children into out, marking each active. With only in
// view, a body is taken only when it lies in the simulated rectangle around g_sim_centre.
int fill_bodies_buffer(Node* layer, Body** out, int capacity, bool only_in_view);
// Writes the joints of the buffered bodies into out, up to capacity; a joint to an idle body is left out
// and makes both bodies idle; a joint with a missing body is dropped by the layer.
int fill_joints_buffer(Node* layer, Joint** out, int capacity, Body* const* bodies, int body_count);
