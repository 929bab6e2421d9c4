// The stb functions the engine calls (image decoding and writing, TrueType glyphs), compiled from the
// same Debian headers the desktop build links as a library.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
