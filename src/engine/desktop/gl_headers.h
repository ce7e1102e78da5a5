#pragma once
// OpenGL through GLEW; include this instead of any GL header.
#include <GL/glew.h>
