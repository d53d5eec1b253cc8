#pragma once
// OpenGL ES 3.0: one dialect for the desktop (Mesa), Android and WebGL2.
#include <GLES3/gl3.h>
