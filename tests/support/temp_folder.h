#ifndef QUILLO_TESTS_SUPPORT_TEMP_FOLDER_H
#define QUILLO_TESTS_SUPPORT_TEMP_FOLDER_H

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace testsupport {

/// A fresh folder under the system's temporary folder, removed with everything in it when
/// the object dies.
class CTempFolder
{
public:
    CTempFolder()
    {
        std::string pattern = ( std::filesystem::temp_directory_path() / "quillo-test-XXXXXX" ).string();
        if( mkdtemp( pattern.data() ) )
            myPath = pattern;
    }
    ~CTempFolder()
    {
        std::error_code ignored;
        if( !myPath.empty() )
            std::filesystem::remove_all( myPath, ignored );
    }
    CTempFolder( const CTempFolder& ) = delete;
    CTempFolder& operator=( const CTempFolder& ) = delete;

    /// The folder's absolute path ("" when it could not be made).
    const std::filesystem::path& Path() const { return myPath; }

    /// Writes a file below the folder, making its folders; returns its full path.
    std::filesystem::path Write( const std::string& relative, const std::string& contents = "" ) const
    {
        const std::filesystem::path full = myPath / relative;
        std::filesystem::create_directories( full.parent_path() );
        std::ofstream( full, std::ios::binary ) << contents;
        return full;
    }

private:
    std::filesystem::path myPath;
};

/// The whole file as text, byte for byte ("" when it cannot be read).
inline std::string ReadText( const std::filesystem::path& file )
{
    std::ifstream in( file, std::ios::binary );
    return std::string( ( std::istreambuf_iterator<char>( in ) ), std::istreambuf_iterator<char>() );
}

/// Sets (or, with null, unsets) an environment variable while it lives, then restores it.
class CScopedEnv
{
public:
    CScopedEnv( const char* name, const char* value ) : myName( name )
    {
        const char* old = std::getenv( name );
        myHadValue = old != nullptr;
        if( old )
            myOldValue = old;
        if( value )
            setenv( name, value, 1 );
        else
            unsetenv( name );
    }
    ~CScopedEnv()
    {
        if( myHadValue )
            setenv( myName.c_str(), myOldValue.c_str(), 1 );
        else
            unsetenv( myName.c_str() );
    }
    CScopedEnv( const CScopedEnv& ) = delete;
    CScopedEnv& operator=( const CScopedEnv& ) = delete;

private:
    std::string myName;
    std::string myOldValue;
    bool myHadValue = false;
};

} // namespace testsupport

#endif
