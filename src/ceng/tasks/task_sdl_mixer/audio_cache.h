#ifndef CENG_TASKS_TASK_SDL_MIXER_AUDIO_CACHE_H
#define CENG_TASKS_TASK_SDL_MIXER_AUDIO_CACHE_H

#include <list>
#include <string>

#include "ceng/designpatterns/autolist.h"

namespace ceng {

// The audio task's caches are the class-wide lists of live entries (CAutoList): an entry is
// cached from its construction to its deletion. Entry classes have a public myFile and a
// constructor that loads the file.

/// The first live entry of the file (exact, case-sensitive name), in creation order, or null.
template <class Entry>
Entry* FindCachedEntry( const std::string& file )
{
    if( CAutoList<Entry>::myAutoListPointerList == nullptr )
        return nullptr;
    for( Entry* entry : *CAutoList<Entry>::myAutoListPointerList )
        if( entry->myFile == file )
            return entry;
    return nullptr;
}

/// The cached entry of the file, or a new one loaded from it (which may have failed to load).
template <class Entry>
Entry* GetCachedEntry( const std::string& file )
{
    Entry* entry = FindCachedEntry<Entry>( file );
    return entry ? entry : new Entry( file );
}

/// Deletes every live entry of the class.
template <class Entry>
void DestroyCachedEntries()
{
    while( CAutoList<Entry>::myAutoListPointerList != nullptr )
        delete CAutoList<Entry>::myAutoListPointerList->front();
}

/// The number of live entries of the class.
template <class Entry>
size_t CachedEntryCount()
{
    return CAutoList<Entry>::myAutoListPointerList ? CAutoList<Entry>::myAutoListPointerList->size() : 0;
}

} // namespace ceng

#endif
