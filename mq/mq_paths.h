#ifndef MQ_MQ_PATHS_H
#define MQ_MQ_PATHS_H

#include <string>

// Where the engine's files are, and the small device queries around them.
//
// Path rules of every loader: a name beginning with "/" is a full path used unchanged; one
// beginning with "data/" is a resource of the read-only bundle (relativePathToFullResourcePath);
// any other is a file of the player (getDataDirectoryPassOfiPhone). Files are always saved
// through getDataDirectoryPassOfiPhone, so every saved file lies directly in the player's
// folder. A bundle name with a ".." component is refused (logged as a warning): nothing
// outside the bundle is reached through it.
//
// Returned C strings made by these calls belong to the calling thread's release pool: they
// stay valid until that thread's releaseAutoreleasePool ends the pool (strings made while no
// pool is open wait for the next pool to end). Bracket file work with a CAutoreleasePoolScope.

/// Makes the calling thread's release pool when none is open; otherwise does nothing.
void makeAutoreleasePool();

/// Ends the calling thread's pool, if one is open, freeing the strings it holds; pools do not
/// nest, so the first release ends the pool.
void releaseAutoreleasePool();

/// The pool pair as a scope: makeAutoreleasePool when made, releaseAutoreleasePool when it
/// dies, however the work between ends (an exception included), so no pool is left open.
class CAutoreleasePoolScope
{
public:
    CAutoreleasePoolScope() { makeAutoreleasePool(); }
    ~CAutoreleasePoolScope() { releaseAutoreleasePool(); }
    CAutoreleasePoolScope( const CAutoreleasePoolScope& ) = delete;
    CAutoreleasePoolScope& operator=( const CAutoreleasePoolScope& ) = delete;
};

/// Full path of a bundle resource. Carriage returns and line feeds around the name are
/// dropped (blanks stay). Returns path itself when the trimmed name is empty, absolute or not
/// in the bundle; "" for a refused name (a ".." component); null for null. A file found in the
/// bundle once is taken as there for the rest of the run (the bundle is read-only).
const char* relativePathToFullResourcePath( const char* path );

/// For a full path that passes through a folder named like the bundle's own folder: the
/// bundle resource named by the rest after that folder. Line ends around the path are dropped.
/// Null when the path is null or empty, has no such folder, or the resource does not exist.
const char* appPathToFullResourcePath( const char* path );

/// Path of the player's file: the player's folder + "/" + the path's components run together,
/// so "temp/x.xml" is "<folder>/tempx.xml" and "/a/b" is "<folder>//ab". A name that would run
/// together to ".." is refused (warning) and gives "". Null is taken as "".
const char* getDataDirectoryPassOfiPhone( const char* path );

/// True when the file exists: in the player's folder when inDocuments is non-zero, else where
/// relativePathToFullResourcePath puts it (a "data/..." name only in the bundle, never in the
/// working folder; a file the bundle was found to hold once is there without a new look).
/// False for null.
bool isExistFile( const char* path, int inDocuments );

/// Creates an empty file in the player's folder (an existing one is emptied). A failure is
/// logged as a warning.
void createFile( const char* path );

/// The "_retina" variant of path: "_retina" inserted before the last "." ("data/gfx/ball.png"
/// gives "data/gfx/ball_retina.png"). When path has a "." and the variant exists in the bundle,
/// out = the variant and the result is true; otherwise out = path and the result is false.
bool getRetinaFilePathIfExists( std::string& out, const char* path );

/// The text after the last "." of name, or null when there is none (or name is null).
const char* getExtension( const char* name );

/// The main screen's scale (1.0, or 2.0 on a double-density screen), fixed at the first call.
float getMainScreenScale();

/// True when getMainScreenScale() is 2.0.
bool isRetina();

/// Memory free for new allocations, in bytes, capped at 4294967295; a reading up to 250 ms old.
unsigned int getFreeMemorySize();

/// The bundle's version ("0.1.0"); "" when it has none. Valid for the whole run.
const char* getBundleVersionString();

/// The localized text of key from the bundle's strings table; the key itself when missing.
std::string getLocalizedString( const std::string& key );

/// Sleeps the calling thread for ms milliseconds (none when ms <= 0). Returns ms.
int mq_sleep( int ms );

#endif
