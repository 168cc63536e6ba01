#ifndef QUILLO_TESTS_QUILLO_FULL_LEVELMAP_MAP_FIXTURE_H
#define QUILLO_TESTS_QUILLO_FULL_LEVELMAP_MAP_FIXTURE_H

// A bundle and a player's folder of their own for map tests, with a count of the files the
// XML writer writes while the fixture lives.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ceng/utils/xml/cxmlfile.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace testsupport {

class CMapFolders
{
public:
    CMapFolders()
    {
        Written().clear();
        ceng::XmlSetBeforeRenameHook( &CountWrite );
    }
    ~CMapFolders() { ceng::XmlSetBeforeRenameHook( nullptr ); }
    CMapFolders( const CMapFolders& ) = delete;
    CMapFolders& operator=( const CMapFolders& ) = delete;

    /// Puts a file into the bundle under its relative name ("data/map/x.xml").
    void WriteBundle( const std::string& name, const std::string& text ) const { bundle.Write( name, text ); }
    /// Puts a file into the player's folder as a save of name would land there.
    void WriteSaved( const std::string& name, const std::string& text ) const { documents.Write( Flat( name ), text ); }

    /// The player's copy of name ("data/map/x.xml" is "datamapx.xml" there).
    std::filesystem::path Saved( const std::string& name ) const { return documents.Path() / Flat( name ); }
    /// The text of the player's copy of name; "" when it is missing.
    std::string ReadSaved( const std::string& name ) const
    {
        std::ifstream in( Saved( name ), std::ios::binary );
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    /// Every file written since the fixture began, in order (the temporary names).
    static std::vector<std::string>& Written()
    {
        static std::vector<std::string> written;
        return written;
    }

    CTempFolder bundle;
    CTempFolder documents;
    CLogCapture log;

private:
    static std::string Flat( const std::string& name )
    {
        std::string flat;
        for( char c : name )
            if( c != '/' )
                flat += c;
        return flat;
    }
    static void CountWrite( const std::string& temporaryPath ) { Written().push_back( temporaryPath ); }

    CScopedEnv myBundleEnv{ "QUILLO_BUNDLE", bundle.Path().c_str() };
    CScopedEnv myDocumentsEnv{ "QUILLO_DOCUMENTS", documents.Path().c_str() };
};

} // namespace testsupport

#endif
