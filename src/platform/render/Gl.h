#pragma once
// The one place that pulls in the GL API. Core-profile declarations only, so nothing from the
// fixed-function era can creep in; the entry points come from the vendor-neutral libOpenGL, which
// dispatches to whichever context (EGL or the window's) is current.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
