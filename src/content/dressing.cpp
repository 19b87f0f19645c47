/*
 * Gives callers two functions that return without touching their arguments.
 */
#include "content/dressing.h"

void dress_by_rank(Profile*, Node*) {}

void make_banner(Node*, Profile*, int, Node*) {}
