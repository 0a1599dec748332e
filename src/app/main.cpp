/*
 * Hands the command line to rb::app::run, whose result becomes the exit code.
 */
#include "app/app.h"

int main(int argc, char** argv) { return rb::app::run(argc, argv); }
