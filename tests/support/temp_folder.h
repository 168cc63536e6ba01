#ifndef QUILLO_TESTS_SUPPORT_TEMP_FOLDER_H
#define QUILLO_TESTS_SUPPORT_TEMP_FOLDER_H

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

/// A fresh folder under the system's temporary folder, removed with everything in it.
class CTempFolder
{
public:
    CTempFolder()
    {
        std::string pattern = ( std::filesystem::temp_directory_path() / "quillo-test-XXXXXX" ).string();
        if( mkdtemp( pattern.data() ) != nullptr )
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

    /// The folder itself.
    const std::string& Path() const { return myPath; }
    /// The folder's path joined with a file name.
    std::string Path( const std::string& name ) const { return myPath + "/" + name; }

private:
    std::string myPath;
};

} // namespace testsupport

#endif
