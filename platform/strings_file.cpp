/*
 * Parses a key/value strings text with one cursor that moves forward through the text. ReadAll
 * skips blanks and comments, then tries ReadEntry. When the entry is malformed, it logs a warning,
 * rewinds to where the entry began and drops the rest of that line. myPos and myLine move together
 * through Advance; the only direct jumps over two characters are over comment markers, which hold
 * no line break, so line numbers stay right.
 */
#include "platform/strings_file.h"

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"

namespace platform {

namespace {

class CStringsReader
{
public:
    // Keeps references only, so the reader must not outlive text or source; ParseStringsText uses
    // it as a temporary.
    CStringsReader( const std::string& text, const std::string& source ) : myText( text ), mySource( source ) {}

    std::map<std::string, std::string> ReadAll()
    {
        std::map<std::string, std::string> entries;
        for( SkipBlanksAndComments(); !AtEnd(); SkipBlanksAndComments() )
        {
            const size_t entryPos = myPos;
            const int entryLine = myLine;
            std::string key;
            std::string value;
            if( ReadEntry( key, value ) )
            {
                // Assignment rather than insert, so a later entry of the same key replaces the
                // earlier one.
                entries[ key ] = value;
                continue;
            }
            ceng::CLog::GetSingletonPtr()->Write(
                "[WARNING] %s line %d: expected \"key\" = \"value\"; - the entry is skipped\n",
                ceng::QuotedFileName( mySource ).c_str(), entryLine );
            // Resume on the line after the entry's first, so one broken line costs one entry.
            myPos = entryPos;
            myLine = entryLine;
            // Stops at the line break; the loop's next SkipBlanksAndComments consumes it.
            SkipLine();
        }
        return entries;
    }

private:
    bool AtEnd() const { return myPos >= myText.size(); }
    bool At( const char* token ) const { return myText.compare( myPos, std::char_traits<char>::length( token ), token ) == 0; }

    void Advance()
    {
        if( myText[ myPos ] == '\n' )
            ++myLine;
        ++myPos;
    }

    void SkipLine()
    {
        while( !AtEnd() && myText[ myPos ] != '\n' )
            Advance();
    }

    void SkipBlanksAndComments()
    {
        while( !AtEnd() )
        {
            const char c = myText[ myPos ];
            if( c == ' ' || c == '\t' || c == '\r' || c == '\n' )
                Advance();
            else if( At( "//" ) )
                SkipLine();
            else if( At( "/*" ) )
            {
                myPos += 2;
                while( !AtEnd() && !At( "*/" ) )
                    Advance();
                if( !AtEnd() )
                    myPos += 2;
            }
            else
                return;
        }
    }

    bool Expect( char c )
    {
        // Blanks and comments may stand between any two tokens, so an entry may be spread over
        // several lines.
        SkipBlanksAndComments();
        if( AtEnd() || myText[ myPos ] != c )
            return false;
        Advance();
        return true;
    }

    // The opening quote is found through Expect, so blanks and comments before it are skipped.
    // Text that ends before the closing quote fails the entry.
    bool ReadQuoted( std::string& out )
    {
        if( !Expect( '"' ) )
            return false;
        while( !AtEnd() )
        {
            char c = myText[ myPos ];
            Advance();
            if( c == '"' )
                return true;
            if( c == '\\' && !AtEnd() )
            {
                c = myText[ myPos ];
                Advance();
                if( c == 'n' )
                    c = '\n';
                else if( c == 't' )
                    c = '\t';
                else if( c == 'r' )
                    c = '\r';
            }
            out += c;
        }
        return false;
    }

    bool ReadEntry( std::string& key, std::string& value )
    {
        // Stops at the first missing piece; key and value may be partly filled then, but ReadAll
        // discards them.
        return ReadQuoted( key ) && Expect( '=' ) && ReadQuoted( value ) && Expect( ';' );
    }

    const std::string& myText;
    const std::string& mySource;
    size_t myPos = 0;
    // Starts at 1, the number shown in the warnings.
    int myLine = 1;
};

} // namespace

std::map<std::string, std::string> ParseStringsText( const std::string& text, const std::string& source )
{
    return CStringsReader( text, source ).ReadAll();
}

} // namespace platform
