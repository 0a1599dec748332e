#pragma once
// The one place that includes the GL ES headers for the renderer's files.
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
