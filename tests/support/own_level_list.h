#ifndef QUILLO_TESTS_SUPPORT_OWN_LEVEL_LIST_H
#define QUILLO_TESTS_SUPPORT_OWN_LEVEL_LIST_H

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_folder.h"

namespace testsupport {

/// The game's level list is the bundle's alone (the player's file holds results only), so a
/// test that plays levels of its own gives the game a bundle of its own: the game's bundle
/// with its files hard-linked (copied where that cannot be; symbolic links would lead out of
/// the bundle, which the game does not take as its own), but for "data/level_list.xml", which holds the bundle's records with
/// those given put in by position (a position past the end lengthens the list). While the
/// object lives QUILLO_BUNDLE names it, for this process and the game processes it starts.
class COwnLevelList
{
public:
    /// bundle is the game's bundle folder; records are (position, level file name).
    COwnLevelList( const std::filesystem::path& bundle, const std::vector<std::pair<int, std::string> >& records )
    {
        namespace fs = std::filesystem;
        std::map<int, std::string> files = Records( bundle / "data" / "level_list.xml" );
        for( const auto& record : records )
            files[ record.first ] = record.second;

        const fs::path own = myFolder.Path();
        std::error_code linked;
        fs::copy( bundle, own, fs::copy_options::recursive | fs::copy_options::create_hard_links, linked );
        if( linked )
            fs::copy( bundle, own, fs::copy_options::recursive | fs::copy_options::overwrite_existing );
        fs::remove( own / "data" / "level_list.xml" );

        std::string text = "<LevelList>\n";
        for( const auto& file : files )
            text += "<Level position=\"" + std::to_string( file.first ) + "\" filename=\"" + file.second + "\">\n</Level>\n";
        myFolder.Write( "data/level_list.xml", text + "</LevelList>\n" );
    }

    /// The bundle's folder.
    const std::filesystem::path& Path() const { return myFolder.Path(); }

private:
    // Position to file name of every "Level" element of a level list.
    static std::map<int, std::string> Records( const std::filesystem::path& list )
    {
        std::ifstream in( list );
        const std::string text( ( std::istreambuf_iterator<char>( in ) ), std::istreambuf_iterator<char>() );
        const std::regex element( "<Level\\b[^>]*>" );
        const std::regex position( "position=\"([0-9]+)\"" );
        const std::regex filename( "filename=\"([^\"]*)\"" );
        std::map<int, std::string> files;
        for( std::sregex_iterator it( text.begin(), text.end(), element ), end; it != end; ++it )
        {
            const std::string tag = it->str();
            std::smatch number;
            std::smatch name;
            if( std::regex_search( tag, number, position ) && std::regex_search( tag, name, filename ) )
                files[ std::stoi( number[ 1 ] ) ] = name[ 1 ];
        }
        return files;
    }

    CTempFolder myFolder;
    CScopedEnv myBundleEnv{ "QUILLO_BUNDLE", myFolder.Path().c_str() };
};

} // namespace testsupport

#endif
