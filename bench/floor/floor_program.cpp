#include "picture_floor.h"

#include <cstdlib>

// The floor of a batch of diagram files as a process of its own: the count of pictures is its argument, so that a
// run of many less a run of one leaves what each picture costs, the start of a process left out.
int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1;
    for (int i = 0; i < count; ++i) {
        DrawPictureFloor();
    }
    return 0;
}
