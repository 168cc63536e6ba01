#ifndef CENG_UTILS_LOGGER_LOGSUBJECT_H
#define CENG_UTILS_LOGGER_LOGSUBJECT_H

#include <string>

namespace ceng {

/// What a log line is about, as the line names it: plain text ("Level", "Slider"), or a label
/// and a file ("Sprite file \"a.xml\""). The file is quoted (QuotedFileName) only when the
/// text is asked for, that is when a line is written: a load names its file to every part it
/// reads, and nearly every load writes nothing.
class CLogSubject
{
public:
    CLogSubject( const char* text ) : myLabel( text ) {}
    CLogSubject( std::string text ) : myLabel( std::move( text ) ) {}
    /// label, a space, then the file quoted; the file alone, quoted, when label is "".
    CLogSubject( std::string label, std::string file )
        : myLabel( std::move( label ) ), myFile( std::move( file ) ), myNamesFile( true )
    {
    }

    /// The subject with after put at the end of its text: a part of it, "Level \"a.xml\", a
    /// collision listener".
    CLogSubject Then( const std::string& after ) const;

    /// The subject as a line names it.
    std::string Text() const;

private:
    std::string myLabel;
    std::string myFile;
    std::string myAfter;
    bool myNamesFile = false;
};

} // namespace ceng

#endif
