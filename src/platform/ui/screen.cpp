/*
 * Holds one screen size shared by all callers; if either new dimension is below one, both old
 * values stay.
 */
#include "platform/ui/screen.h"

namespace rb {
namespace {
int gWidth = Screen::defaultWidth;
int gHeight = Screen::defaultHeight;
}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }

void Screen::setSize(int width, int height) {
    if (width < 1 || height < 1) return;
    gWidth = width;
    gHeight = height;
}

}  // namespace rb
