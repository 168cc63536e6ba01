#ifndef MYSDL_SDL_VERSION_H
#define MYSDL_SDL_VERSION_H

/// A library version as SDL reports it: major, minor, patch.
struct SDL_version
{
    unsigned char major;
    unsigned char minor;
    unsigned char patch;
};

#endif
