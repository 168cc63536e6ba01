// The installed stb_image compiled into the fuzz targets, so that the decoder is instrumented
// like our own code (coverage and sanitizers). Its functions take the place of those of the
// shared library the engine links otherwise.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
