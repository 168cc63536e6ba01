#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <istream>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/work/workmeter.h"
#include "ceng/utils/xml/xmlattributes.h"
#include "ceng/utils/xml/xmlhandler.h"
#include "ceng/utils/xml/xmlnode.h"
#include "ceng/utils/xml/xmlparser.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

using ceng::CXmlNode;

namespace {

// A tree in one line: name{content}[attribute=value;...](child,child). Names and contents
// are shown exactly, trailing blanks included.
std::string Describe( const CXmlNode* node )
{
    if( node == nullptr )
        return "(null)";
    std::string text = node->GetName() + "{" + node->GetContent() + "}";
    if( node->GetAttributeCount() > 0 )
    {
        text += "[";
        for( int i = 0; i < node->GetAttributeCount(); ++i )
        {
            text += ( i > 0 ? ";" : "" ) + node->GetAttributeName( i ) + "="
                    + ceng::CAnyContainerCast<std::string>( node->GetAttributeValue( i ) );
        }
        text += "]";
    }
    if( node->GetChildCount() > 0 )
    {
        text += "(";
        for( int i = 0; i < node->GetChildCount(); ++i )
            text += ( i > 0 ? "," : "" ) + Describe( node->GetChild( i ) );
        text += ")";
    }
    return text;
}

std::string ParseAndDescribe( const std::string& xml )
{
    std::string problem;
    std::unique_ptr<CXmlNode> root = ceng::XmlParseText( xml, problem );
    return Describe( root.get() );
}

// Records the handler calls in order.
class CRecordingHandler : public ceng::CXmlHandlerInterface
{
public:
    void StartDocument() override { calls.push_back( "start-document" ); }
    void EndDocument() override { calls.push_back( "end-document" ); }
    void Characters( std::string_view text ) override { calls.push_back( "text:" + std::string( text ) ); }
    void StartElement( std::string_view name, ceng::CXmlAttributes& attributes ) override
    {
        std::string call = "start:" + std::string( name );
        for( size_t i = 0; i < attributes.Size(); ++i )
            call += " " + attributes[ i ].name + "=" + attributes[ i ].value;
        calls.push_back( call );
    }
    void EndElement( std::string_view name ) override { calls.push_back( "end:" + std::string( name ) ); }

    std::vector<std::string> calls;
};

} // namespace

TEST( XmlParser, ReadsTheSubsetTheWriterProduces )
{
    struct Case { const char* xml; const char* tree; const char* why; };
    const Case cases[] = {
        { "<a>\n  <b>1</b>\n</a>", "a{  }(b{1})", "indentation is content of the parent" },
        { "<a>\nhello\nworld\n</a>", "a{helloworld}", "lines are joined without a separator" },
        { "<a>x<b/>y</a>", "a{y}(b{})", "each text run replaces the previous one" },
        { "<a >\n</a>", "a {}", "a blank before > stays in the name" },
        { "<a />", "a{}", "a self-closing name is trimmed" },
        { "<a x=\"1\" x=\"2\"/>", "a{}[x=1]", "a repeated attribute keeps its first value" },
        { "<a v=\"x y/z\" w=3/>", "a{}[v=x y/z;w=3]", "double quotes protect blanks and slashes" },
        { "<a v='x y'>\n</a>", "a y'{}[v=x]", "single quotes are stripped but protect nothing" },
        { "<?xml version=\"1.0\"?>\n<r>\n</r>", "?xml{}[version=1.0\"?](r{})", "a declaration is an unclosed element" },
        { "<a><!-- note --></a>", "a{}", "a comment makes no call" },
        { "<a><!-- a > b --></a>", "a{ b -->}", "a comment ends at its first >" },
        { "<a>a &amp;lt; b</a>", "a{a &lt; b}", "entities are replaced once, left to right" },
        { "<a>&lt;&gt;&amp;&apos;&quot;&#10;&x;</a>", "a{<>&'\"\n&x;}", "the known entities in content" },
        { "<a v=\"a &amp; b\" w=\"&lt;&quot;&gt;\"/>", "a{}[v=a & b;w=<\">]", "entities in attribute values" },
        { "<a v=\"x>y\" w=\"<z>\"/>", "a{}[v=x>y;w=<z>]", "a quoted > does not end the tag" },
        { "<a v=\"x\n>y\" w=\"2\"\n/>", "a{}[v=x>y;w=2]", "a quoted value may go on on the next line" },
        { "<r>\n<a>\n1\n</a>\n<b c=\"2\" >\n</b>\n</r>", "r{}(a{1},b{}[c=2])", "the writer's own layout" },
        { "<a>\r\n</a>", "a{\r}", "a carriage return stays in the line" },
        { "<a>b</a>tail", "a{b}", "text after the last tag is dropped" },
        { "<a  x = \"1\"\t y=\"2\"  />", "a{}[x=1;y=2]", "blanks and tabs around names and values" },
        { "<a b c x=\"1\">\n</a b c>", "a b c{}[x=1]", "words before an attribute stay in the name" },
        { "<a x=1 y>\n</a>", "a y{}[x=1]", "words after a value stay in the name" },
        { "<a x= >\n</a>", "a{}[x=]", "an empty value" },
        { "<a x=\"1\"y=\"2\">\n</a>", "a{}[x=1\"y=\"2]", "a value runs to the next blank, tab or slash" },
    };
    for( const Case& c : cases )
        EXPECT_EQ( ParseAndDescribe( c.xml ), c.tree ) << c.why << "\n" << c.xml;
}

TEST( XmlParser, HandlerCallsComeInDocumentOrder )
{
    CRecordingHandler handler;
    ceng::CXmlParser parser;
    parser.SetHandler( &handler );
    parser.ParseLine( "<r b=\"2\" a=\"1\" >" );
    parser.ParseLine( "text<!-- x --><e/>" );
    parser.ParseLine( "</r>" );

    const std::vector<std::string> expected = {
        "start:r a=1 b=2", "text:text", "start:e", "end:e", "end:r",
    };
    EXPECT_EQ( handler.calls, expected );
}

// These took time growing with the square of their size; now they read in linear time (the
// test's time limit catches a return to the old way). The tags hold as many attributes as a
// tag may.
TEST( XmlParser, LargeTagsAndTextsReadInLinearTime )
{
    const int entities = 100000;
    std::string manyAttributes = "<a";
    std::string tagOverManyLines = "<a";
    int count = 0;
    for( ;; ++count )
    {
        const std::string attribute = " x" + std::to_string( count ) + "=\"" + std::to_string( count ) + "\"";
        // The tag's text: all but its "<", and a "/" for its end.
        if( manyAttributes.size() + attribute.size() > ceng::max_xml_tag_bytes )
            break;
        manyAttributes += attribute;
        tagOverManyLines += attribute + "\n";
    }
    manyAttributes += "/>";
    tagOverManyLines += "/>";
    std::string manyEntities = "<a>";
    for( int i = 0; i < entities; ++i )
        manyEntities += "&lt;";
    manyEntities += "</a>";

    ASSERT_GT( count, 4000 );
    for( const std::string* xml : { &manyAttributes, &tagOverManyLines } )
    {
        std::string problem;
        const std::unique_ptr<CXmlNode> root = ceng::XmlParseText( *xml, problem );
        ASSERT_NE( root, nullptr ) << problem;
        ASSERT_EQ( root->GetAttributeCount(), count );
        EXPECT_EQ( root->GetAttributeName( 1 ), "x1" ) << "attributes keep their order (the map's, by name)";
        EXPECT_EQ( root->GetAttributeName( count - 1 ), "x999" );
        EXPECT_EQ( ceng::CAnyContainerCast<int>( root->GetAttributeValue( "x1234" ) ), 1234 );
        // Written back, sorted by name.
        const std::string head = "<a x0=\"0\" x1=\"1\" x10=\"10\" ";
        EXPECT_EQ( ceng::XmlWriteText( root.get() ).compare( 0, head.size(), head ), 0 );
    }
    std::string problem;
    const std::unique_ptr<CXmlNode> text = ceng::XmlParseText( manyEntities, problem );
    ASSERT_NE( text, nullptr );
    EXPECT_EQ( text->GetContent(), std::string( entities, '<' ) );
}

// Blanks, however many, read as one: between attributes, around "=", before the tag's end and
// over lines; inside quotes they are the value's. Each blank costs a scan of it, the longest
// run a tag may hold included.
TEST( XmlParser, WideTagsReadAsTheirNarrowForms )
{
    const std::string b( 12000, ' ' );
    const std::string t( 12000, '\t' );
    struct Case { std::string xml; std::string tree; const char* why; };
    const Case cases[] = {
        { "<a" + b + "x=\"1\"" + t + "y=\"2\"" + b + "/>", "a{}[x=1;y=2]", "between attributes and before />" },
        { "<a" + b + "x" + b + "=" + t + "\"1\"" + b + ">\n</a>", "a" + b.substr( 1 ) + "{}[x=1]",
          "around = and before >; as in \"<a  x=1>\", all but one blank before the name stay in an unclosed one" },
        { "<a" + b + "\n" + t + "x=\"1\"\n" + b + "/>", "a{}[x=1]", "over lines" },
        { "<a v=\"" + b + ">\"" + b + "/>", "a{}[v=" + b + ">]", "a quoted run and > are the value's" },
        { "<r><a/></r" + b + "><!--" + b + "-->", "r{}(a{})", "an end tag and a comment" },
    };
    for( const Case& c : cases )
    {
        std::string problem;
        const std::unique_ptr<CXmlNode> root = ceng::XmlParseText( c.xml, problem );
        EXPECT_EQ( Describe( root.get() ), c.tree ) << c.why;
        EXPECT_EQ( problem, "" ) << c.why;
    }
}

TEST( XmlParser, TagsItCannotSplitAreCutShortWithAWarning )
{
    testsupport::CLogCapture log;
    EXPECT_EQ( ParseAndDescribe( "<a=\"1\">\n</a>" ), "a{}" );
    EXPECT_EQ( ParseAndDescribe( "<node a=\"1\"/b=\"2\">\n</node>" ), "node/b{}[a=1]" );
    EXPECT_TRUE( log.Contains( "[WARNING] XML tag could not be read" ) );
}

TEST( XmlParser, MissingFileGivesAnEmptyDocument )
{
    testsupport::CLogCapture log;
    CRecordingHandler handler;
    ceng::CXmlParser parser;
    parser.SetHandler( &handler );
    testing::internal::CaptureStdout();
    parser.ParseFile( "/nonexistent/quillo/missing.xml" );
    EXPECT_EQ( testing::internal::GetCapturedStdout(), "" ) << "the log says it; standard output is the program's";

    const std::vector<std::string> expected = { "start-document", "end-document" };
    EXPECT_EQ( handler.calls, expected );
    EXPECT_TRUE( log.Contains( "[WARNING]" ) );
    EXPECT_TRUE( log.Contains( "missing.xml" ) );

    std::string problem;
    EXPECT_EQ( ceng::XmlParseFile( "/nonexistent/quillo/missing.xml", problem ), nullptr );
}

// A pipe with no writer, a folder and a device are refused at once: an empty document and a
// warning saying why, the pipe never waited on.
TEST( XmlParser, WhatIsNoRegularFileGivesAnEmptyDocument )
{
    testsupport::CTempFolder folder;
    const std::string pipe = ( folder.Path() / "pipe.xml" ).string();
    ASSERT_EQ( mkfifo( pipe.c_str(), 0600 ), 0 );
    for( const std::string& name : { pipe, folder.Path().string(), std::string( "/dev/zero" ) } )
    {
        testsupport::CLogCapture log;
        CRecordingHandler handler;
        ceng::CXmlParser parser;
        parser.SetHandler( &handler );
        parser.ParseFile( name );
        EXPECT_EQ( handler.calls, ( std::vector<std::string>{ "start-document", "end-document" } ) ) << name;
        EXPECT_TRUE( log.Contains( "[WARNING] Could not read the XML file \"" + name +
                                   "\": it is not a regular file" ) )
            << name;
    }
}

TEST( XmlHandler, NotesWhyADocumentIsNotOneWholeElement )
{
    struct Case { std::string xml; std::string tree; std::string problem; };
    const std::string utf16( "\xFF\xFE<\0a\0>\0\n\0", 10 );
    const std::string longName( 300, 'n' );
    const Case cases[] = {
        { "<a>\n<b>\n</b>\n</a>", "a{}(b{})", "" },
        { utf16, std::string( "\0a\0{}", 5 ), "element <\\x00a\\x00> is not closed" },
        { "<" + longName + ">", longName + "{}", "element <" + std::string( 191, 'n' ) + "..." },
        { "", "(null)", "no element" },
        { "just text", "(null)", "no element" },
        { "<a>\n<b>1</b>", "a{}(b{1})", "element <a> is not closed" },
        { "<a/>\n<b/>", "b{}", "a second top-level element <b>" },
        { "</x>\n<a/>", "a{}", "an end tag </x> outside every element" },
    };
    for( const Case& c : cases )
    {
        std::string problem = "unset";
        std::unique_ptr<CXmlNode> root = ceng::XmlParseText( c.xml, problem );
        EXPECT_EQ( Describe( root.get() ), c.tree ) << c.xml;
        EXPECT_EQ( problem, c.problem ) << c.xml;
    }
}

// A file of ever more elements stops being read at the bound: the tree is refused with the
// reason, whatever state the document is in when the bound is passed.
TEST( XmlHandler, ADocumentOfMoreElementsThanTheBoundIsRefused )
{
    struct Case
    {
        std::string why;
        std::string xml;
    };
    std::string empties;
    for( int i = 0; i < ceng::max_xml_elements + 10; ++i )
        empties += "<e/>";
    std::string lines;
    for( int i = 0; i < ceng::max_xml_elements; ++i )
        lines += "<e>\n</e>\n";
    const std::vector<Case> cases = {
        { "one line of empty elements", "<Level>" + empties + "</Level>" },
        { "one element a line, the root left open", "<Level>\n" + lines + "<e/>\n<e/>\n" },
        { "top-level elements only", empties },
    };
    for( const Case& c : cases )
    {
        std::string problem;
        const std::unique_ptr<CXmlNode> root = ceng::XmlParseText( c.xml, problem );
        EXPECT_EQ( problem, "more than 100000 elements, the most a file may hold" ) << c.why;
    }
    testsupport::CLogCapture log;
    EXPECT_EQ( ceng::XmlLoadTreeFromText( "<Level>" + empties + "</Level>" ), nullptr );
    EXPECT_TRUE( log.Contains( "[WARNING] Nothing loaded from XML text: more than 100000 elements, the most a file may hold" ) );

    std::string fits;
    for( int i = 0; i < ceng::max_xml_elements - 1; ++i )
        fits += "<e/>";
    std::string problem;
    const std::unique_ptr<CXmlNode> root = ceng::XmlParseText( "<Level>" + fits + "</Level>", problem );
    EXPECT_EQ( problem, "" );
    ASSERT_NE( root, nullptr );
    EXPECT_EQ( root->GetChildCount(), ceng::max_xml_elements - 1 );
}

namespace {

// Counts what reaches the handler: the parts a tree would hold.
class CCountingHandler : public ceng::CXmlHandlerInterface
{
public:
    void StartDocument() override {}
    void EndDocument() override {}
    void StartElement( std::string_view, ceng::CXmlAttributes& attributes ) override
    {
        parts += 1 + attributes.Size();
    }

    size_t parts = 0;
};

// A stream of one line over and over, as many times as asked, that counts the bytes taken
// from it: how far a reader went is read off the count, never off a clock.
class CRepeatedLines : public std::streambuf
{
public:
    CRepeatedLines( const std::string& line, size_t times ) : myLine( line ), myLeft( times ) {}
    size_t taken = 0;

protected:
    int_type underflow() override
    {
        if( myLeft == 0 )
            return traits_type::eof();
        --myLeft;
        taken += myLine.size();
        setg( &myLine[ 0 ], &myLine[ 0 ], &myLine[ 0 ] + myLine.size() );
        return traits_type::to_int_type( myLine[ 0 ] );
    }

private:
    std::string myLine;
    size_t myLeft;
};

std::string Attributes( int count, const std::string& between = " " )
{
    std::string text;
    for( int i = 0; i < count; ++i )
        text += between + "a" + std::to_string( i ) + "=\"1\"";
    return text;
}

// A "Level" root and rows of elements of 500 attributes, the last one shorter: parts elements
// and attributes in all (at least 2).
std::string Rows( int parts )
{
    const std::string row = "<e" + Attributes( 500 ) + "/>\n";
    std::string text = "<Level>\n";
    int left = parts - 1;
    for( ; left >= 501; left -= 501 )
        text += row;
    if( left > 0 )
        text += "<e" + Attributes( left - 1 ) + "/>\n";
    return text + "</Level>\n";
}

} // namespace

// Elements and attributes count together: a file of short attributes is given up once it
// passes the bound, wherever they stand, and nothing past the bound reaches the tree.
TEST( XmlParser, ADocumentOfMoreElementsAndAttributesThanTheBoundIsGivenUpThere )
{
    const int most = ceng::max_xml_parts;
    std::string same = "<e";
    for( int i = 0; i < 500; ++i )
        same += " a=1";
    same += "/>\n";
    std::string sameRows = "<a>\n";
    std::string rowsOverLines = "<a>\n";
    for( int parts = 1; parts <= most; parts += 501 )
    {
        sameRows += same;
        rowsOverLines += "<e" + Attributes( 500, "\n " ) + "\n/>\n";
    }
    const std::string pastOpen = Rows( most + 1 );
    struct Case
    {
        std::string why;
        std::string xml;
        bool refused;
    };
    const std::vector<Case> cases = {
        { "exactly the bound, in elements of 500 attributes a line", Rows( most ), false },
        { "one part past it", Rows( most + 1 ), true },
        { "one part past it, in an element left open", pastOpen.substr( 0, pastOpen.rfind( "</" ) ), true },
        { "the same attribute again and again: each counts, kept or not", sameRows + "</a>", true },
        { "tags over many lines", rowsOverLines + "</a>", true },
    };
    for( const Case& c : cases )
    {
        CCountingHandler handler;
        ceng::CXmlParser parser;
        parser.SetHandler( &handler );
        std::istringstream in( c.xml );
        parser.ParseStream( in );
        EXPECT_EQ( parser.IsPastMaxParts(), c.refused ) << c.why;
        if( c.refused )
            EXPECT_LE( handler.parts, size_t( most ) ) << c.why << ": nothing past the bound reaches the handler";
        else
            EXPECT_EQ( handler.parts, size_t( most ) ) << c.why;
    }
    // The file loaders say why; the tree built up to the bound is not handed out.
    testsupport::CLogCapture log;
    EXPECT_EQ( ceng::XmlLoadTreeFromText( Rows( most + 1 ) ), nullptr );
    EXPECT_TRUE( log.Contains( "[WARNING] Nothing loaded from XML text: more than " + std::to_string( most ) +
                               " elements and attributes, the most a file may hold" ) );
}

// A document far past a bound costs what reading up to the bound costs: the reader stops
// taking lines there. A caller's own bound on what the tree holds stops it earlier.
TEST( XmlParser, ADocumentFarPastTheBoundIsReadOnlyUpToIt )
{
    // Four parts a line, each of short names and values (xml_part_bytes each); a hundred times
    // the bound's worth of lines.
    const std::string line = "<e a=\"1\" b=\"2\" c=\"3\"/>\n";
    const size_t lines = size_t( ceng::max_xml_parts ) / 4 * 100;
    for( const int most : { ceng::max_xml_parts, 1000 } )
    {
        CRepeatedLines source( line, lines );
        std::istream in( &source );
        CCountingHandler handler;
        ceng::CXmlParser parser;
        parser.SetHandler( &handler );
        if( most < ceng::max_xml_parts )
            parser.SetMaxHeldBytes( size_t( most ) * ceng::xml_part_bytes );
        parser.ParseStream( in );
        EXPECT_EQ( parser.GetStop(), most < ceng::max_xml_parts ? ceng::EXmlStop::held_bytes : ceng::EXmlStop::parts )
            << most;
        EXPECT_EQ( parser.GetPartCount(), most + 1 ) << most;
        // The part past a caller's bound was counted in what the tree would hold.
        EXPECT_EQ( parser.GetHeldBytes(), size_t( most + ( most < ceng::max_xml_parts ? 1 : 0 ) ) * ceng::xml_part_bytes )
            << most;
        EXPECT_LE( handler.parts, size_t( most ) ) << most;
        EXPECT_LE( source.taken, ( size_t( most ) / 4 + 2 ) * line.size() )
            << most << ": lines past the bound were read";
    }
}

// A text run or a tag longer than the game's files need stops the read where it passes its
// bound, and the file is refused; a comment is skipped unread, whatever its length.
TEST( XmlParser, ATextOrATagPastItsBoundStopsTheReadThere )
{
    const size_t text = ceng::max_xml_text_bytes;
    // The tag's text of "<a v=\"...\"/>" is the value and 7 bytes.
    const size_t value = ceng::max_xml_tag_bytes - 7;
    const size_t mebibyte = size_t( 1 ) << 20;
    std::string overLines;
    for( size_t line = 0; line < text / 1000 + 1; ++line )
        overLines += std::string( 1000, 't' ) + "\n";
    struct Case
    {
        std::string why;
        std::string xml;
        ceng::EXmlStop stop;
    };
    const std::vector<Case> cases = {
        { "a text at its bound", "<a>" + std::string( text, 't' ) + "</a>", ceng::EXmlStop::none },
        { "a text one byte past it", "<a>" + std::string( text + 1, 't' ) + "</a>", ceng::EXmlStop::text },
        { "a text over many lines, joined", "<a>\n" + overLines + "</a>", ceng::EXmlStop::text },
        { "a text of 16 MiB", "<a>" + std::string( 16 * mebibyte, 't' ) + "</a>", ceng::EXmlStop::text },
        { "a text left open at the end", "<a>" + std::string( text + 1, 't' ), ceng::EXmlStop::text },
        { "a tag at its bound", "<a v=\"" + std::string( value, 'v' ) + "\"/>", ceng::EXmlStop::none },
        { "a tag one byte past it", "<a v=\"" + std::string( value + 1, 'v' ) + "\"/>", ceng::EXmlStop::tag },
        { "an attribute value of 15 MiB", "<a v=\"" + std::string( 15 * mebibyte, 'v' ) + "\"/>", ceng::EXmlStop::tag },
        { "a comment of 16 MiB", "<a><!--" + std::string( 16 * mebibyte, 'c' ) + "--></a>", ceng::EXmlStop::none },
        { "a comment over many lines", "<a><!--" + overLines + "--></a>", ceng::EXmlStop::none },
    };
    for( const Case& c : cases )
    {
        CCountingHandler handler;
        ceng::CXmlParser parser;
        parser.SetHandler( &handler );
        parser.ParseText( c.xml );
        EXPECT_EQ( parser.GetStop(), c.stop ) << c.why;
        std::string problem;
        const std::unique_ptr<CXmlNode> root = ceng::XmlParseText( c.xml, problem );
        EXPECT_EQ( problem, parser.GetStopReason() ) << c.why;
        if( c.stop == ceng::EXmlStop::none )
        {
            EXPECT_NE( root, nullptr ) << c.why;
        }
    }
    testsupport::CLogCapture log;
    EXPECT_EQ( ceng::XmlLoadTreeFromText( "<a>" + std::string( text + 1, 't' ) + "</a>" ), nullptr );
    EXPECT_EQ( ceng::XmlLoadTreeFromText( "<a v=\"" + std::string( value + 1, 'v' ) + "\"/>" ), nullptr );
    EXPECT_EQ( log.lines, ( std::vector<std::string>{
                              "[WARNING] Nothing loaded from XML text: a text of more than 2097152 bytes, the longest "
                              "a file may hold\n",
                              "[WARNING] Nothing loaded from XML text: a tag of more than 65536 bytes, the longest a "
                              "file may hold\n" } ) );
}

// The reader counts what the tree it builds holds, each part before it is passed on: the part's
// own bytes, and its names, values and texts too long to be kept inside their strings. A
// caller's bound on it stops the read at the part that passes it.
TEST( XmlParser, WhatTheTreeHoldsIsCountedBeforeItIsPassedOn )
{
    const size_t part = ceng::xml_part_bytes;
    const std::string name( 40, 'n' );
    const std::string value( 100, 'v' );
    const std::string text( 1000, 't' );
    struct Case
    {
        std::string xml;
        size_t held;
    };
    const Case cases[] = {
        { "<a x=\"1\">short</a>", 2 * part },
        { "<" + name + "/>", part + 41 },
        { "<a " + name + "=\"" + value + "\"/>", 2 * part + 2 * 41 + 101 },
        { "<a>" + text + "</a>", part + 1001 },
        { "<a>\n<b/>\n" + text + "\n</a>", 2 * part + 1001 },
    };
    for( const Case& c : cases )
    {
        for( const size_t most : { c.held, c.held - 1 } )
        {
            CCountingHandler handler;
            ceng::CXmlParser parser;
            parser.SetHandler( &handler );
            parser.SetMaxHeldBytes( most );
            parser.ParseText( c.xml );
            EXPECT_EQ( parser.GetHeldBytes(), c.held ) << c.xml;
            EXPECT_EQ( parser.GetStop(), most < c.held ? ceng::EXmlStop::held_bytes : ceng::EXmlStop::none ) << c.xml;
        }
    }
}

namespace {

// A work meter that counts the bytes charged for parsing and allows some number of them.
class CParseMeter : public ceng::IWorkMeter
{
public:
    bool ChargeWork( ceng::EWork work, size_t count ) override
    {
        if( work != ceng::EWork::parse_bytes )
            return true;
        charged += count;
        ++charges;
        return charged <= allowed;
    }
    bool HasRefused() const override { return charged > allowed; }
    std::shared_ptr<size_t> TakeLiveSprite() override { return nullptr; }
    bool AdmitLogLine( const std::string& ) override { return true; }

    size_t allowed = SIZE_MAX;
    size_t charged = 0;
    int charges = 0;
};

} // namespace

// Every byte of a document, and its lines and pieces as more, is charged to the open work
// meter before it is parsed: a document held in memory whole, before its first line, so that
// one the meter refuses is never parsed at all; a stream a chunk at a time rather than a line
// at a time. When the meter refuses, the read stops there and the file gives nothing.
TEST( XmlParser, EachByteIsChargedToTheOpenWorkMeterBeforeItIsParsed )
{
    const std::string line = "<e a=\"1\"/>\n";
    const int lines = 20000;
    std::string xml = "<r>\n";
    for( int i = 0; i < lines; ++i )
        xml += line;
    xml += "</r>";
    {
        CParseMeter meter;
        const ceng::CWorkScope scope( &meter );
        CCountingHandler handler;
        ceng::CXmlParser parser;
        parser.SetHandler( &handler );
        parser.ParseText( xml );
        EXPECT_EQ( parser.GetStop(), ceng::EXmlStop::none );
        // Its bytes, and its lines and pieces (each element, attribute and end tag) as more,
        // in one charge.
        const size_t work = xml.size() + size_t( lines + 2 ) * ceng::xml_line_work_bytes +
                            size_t( 2 * lines + 2 ) * ceng::xml_part_work_bytes;
        EXPECT_EQ( meter.charged, work );
        EXPECT_EQ( meter.charges, 1 ) << "charged whole before its parse";

        std::istringstream in( xml );
        meter.charged = 0;
        meter.charges = 0;
        ceng::CXmlParser streamed;
        streamed.ParseStream( in );
        EXPECT_GE( meter.charged, work ) << "a stream is charged too";
        EXPECT_LE( meter.charged, work + ( size_t( 16 ) << 10 ) ) << "its last chunk may be charged ahead of need";
        EXPECT_LE( size_t( meter.charges ), work / ( size_t( 16 ) << 10 ) + 3 ) << "charged a chunk at a time";
    }
    {
        CParseMeter meter;
        meter.allowed = xml.size() / 4;
        const ceng::CWorkScope scope( &meter );
        CCountingHandler handler;
        ceng::CXmlParser parser;
        parser.SetHandler( &handler );
        parser.ParseText( xml );
        EXPECT_EQ( parser.GetStop(), ceng::EXmlStop::work );
        EXPECT_EQ( handler.parts, 0u ) << "refused before its parse began";

        // A stream stops where the meter refuses, nothing parsed past what was charged.
        std::istringstream in( xml );
        meter.charged = 0;
        CCountingHandler streamedHandler;
        ceng::CXmlParser streamed;
        streamed.SetHandler( &streamedHandler );
        streamed.ParseStream( in );
        EXPECT_EQ( streamed.GetStop(), ceng::EXmlStop::work );
        EXPECT_LE( streamedHandler.parts * line.size() / 2, meter.allowed ) << "nothing parsed past what was charged";
        EXPECT_GT( streamedHandler.parts, 0u );

        // The file gives nothing, quietly: the meter's owner says why its work stopped.
        testsupport::CLogCapture log;
        meter.charged = 0;
        std::string problem;
        ceng::XmlParseText( xml, problem );
        EXPECT_EQ( problem, "parsing it would pass the work allowed for now" );
        meter.charged = 0;
        EXPECT_EQ( ceng::XmlLoadTreeFromText( xml ), nullptr );
        EXPECT_TRUE( log.lines.empty() );
    }
}

TEST( XmlHandler, EndTagClosesTheInnermostElementWhateverItsName )
{
    EXPECT_EQ( ParseAndDescribe( "<a>\n<b>\n</c>\n<d/>\n</a>" ), "a{}(b{},d{})" );
}

TEST( XmlHandler, ReplacesEntitiesOnlyWhileTheFlagIsSet )
{
    ceng::CXmlNode::myReplaceEscapeChars = false;
    const std::string kept = ParseAndDescribe( "<a v=\"&amp;\">&lt;</a>" );
    ceng::CXmlNode::myReplaceEscapeChars = true;
    EXPECT_EQ( kept, "a{&lt;}[v=&amp;]" );
    EXPECT_EQ( ParseAndDescribe( "<a v=\"&amp;\">&lt;</a>" ), "a{<}[v=&]" );
}
