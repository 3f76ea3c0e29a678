// OpenGL through GLEW; GLEW's header must come before any other GL header.
#pragma once

#include <GL/glew.h>
