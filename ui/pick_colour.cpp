// pick_colour.cpp — the GL state of a pick pass and the read-back of one pixel.
#include "ui/pick_colour.h"

#include <GL/gl.h>

void BeginPickPass() {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_DITHER);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glShadeModel(GL_FLAT);
    glDepthFunc(GL_LESS);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

PickColour ReadPickColour(int x, int y) {
    PickColour c{0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RED, GL_UNSIGNED_BYTE, &c.red);
    glReadPixels(x, y, 1, 1, GL_GREEN, GL_UNSIGNED_BYTE, &c.green);
    glReadPixels(x, y, 1, 1, GL_BLUE, GL_UNSIGNED_BYTE, &c.blue);
    return c;
}
