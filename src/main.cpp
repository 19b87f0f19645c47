#include "core/entry.h"

int main(int argc, char** argv) {
    return zarvoleth_main();
}
