// xml_roundtrip: reads an XML file with the engine's reader and writes the tree it got back
// with the engine's writer, to check a hand-written data file. The output is what the game
// sees: one tag or text per line, attributes sorted by name, entities where needed.
//
//   xml_roundtrip <in.xml> [<out.xml>]
//
// Without <out.xml> the result goes to standard output. <out.xml> is replaced the way the game
// saves: all at once, following a symbolic link to its file; a folder, device or read-only
// file is refused. Exit status: 0 when the file is one complete element, 1 when it is not
// (the reason goes to standard error, and whatever tree was read is still written), 2 for a
// usage error or a failed write.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "ceng/utils/logger/loglistenerforfile.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlstreamhandler.h"

int main( int argc, char** argv )
{
    if( argc < 2 || argc > 3 )
    {
        std::fprintf( stderr, "usage: %s <in.xml> [<out.xml>]\n", argc > 0 ? argv[ 0 ] : "xml_roundtrip" );
        return 2;
    }
    ceng::CLogListenerForFile log;
    const std::string input = argv[ 1 ];

    std::string problem;
    std::unique_ptr<ceng::CXmlNode> root = ceng::XmlParseFile( input, problem );
    if( !problem.empty() )
        std::fprintf( stderr, "%s: %s\n", input.c_str(), problem.c_str() );
    if( root == nullptr )
        return 1;

    if( argc == 3 )
    {
        if( !ceng::XmlWriteFile( root.get(), argv[ 2 ] ) )
            return 2;
    }
    else
    {
        ceng::CXmlStreamHandler writer;
        writer.ParseOpen( root.get(), std::cout );
    }
    return problem.empty() ? 0 : 1;
}
