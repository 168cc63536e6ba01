/*
 * Implements the argument values a console call receives. CVariable is the typeless base,
 * answering "", 0 and CV_NONE and ignoring writes; CVariableString and CVariableNumber each hold
 * one value and convert it to the other form on each read. CParameterList owns heap-allocated
 * elements in order, deletes them in DestroyAll, and routes every indexed read through At. At
 * yields null outside the list, so an index slip reads "", 0, CV_NONE or false instead of memory
 * outside the vector.
 */
#include "ceng/utils/console/parameterlist.h"

#include <cassert>

#include "ceng/utils/string/cast.h"

namespace ceng {

std::string CVariable::GetStr() const
{
    return std::string();
}

double CVariable::GetNum() const
{
    return 0;
}

void CVariable::SetStr( const std::string& ) {}

void CVariable::SetNum( double ) {}

CV_TYPE CVariable::GetType() const
{
    return CV_NONE;
}

bool CVariable::IsOfType( CV_TYPE type )
{
    return type == CV_NONE;
}

CVariableString::CVariableString( const std::string& value ) : myValue( value ) {}

std::string CVariableString::GetStr() const
{
    return myValue;
}

double CVariableString::GetNum() const
{
    // The text is parsed on every read; no number is cached.
    return CastFromString<double>( myValue );
}

void CVariableString::SetStr( const std::string& text )
{
    myValue = text;
}

void CVariableString::SetNum( double number )
{
    myValue = CastToString( number );
}

CV_TYPE CVariableString::GetType() const
{
    return CV_STRING;
}

bool CVariableString::IsOfType( CV_TYPE type )
{
    return type == CV_STRING;
}

CVariableNumber::CVariableNumber( double value ) : myValue( value ) {}

std::string CVariableNumber::GetStr() const
{
    return CastToString( myValue );
}

double CVariableNumber::GetNum() const
{
    return myValue;
}

void CVariableNumber::SetStr( const std::string& text )
{
    // The cast's success flag is dropped, so a caller is never told the text did not parse.
    TryCastFromString( text, myValue );
}

void CVariableNumber::SetNum( double number )
{
    myValue = number;
}

CV_TYPE CVariableNumber::GetType() const
{
    return CV_NUMBER;
}

bool CVariableNumber::IsOfType( CV_TYPE type )
{
    return type == CV_NUMBER;
}

CParameterList::~CParameterList()
{
    DestroyAll();
}

void CParameterList::Add( CVariable* element )
{
    // Dropping null keeps every stored pointer non-null, so At returns null only for an index
    // outside the list.
    if( element )
        myParams.push_back( element );
}

void CParameterList::Add( double number )
{
    myParams.push_back( new CVariableNumber( number ) );
}

void CParameterList::Add( const std::string& text )
{
    myParams.push_back( new CVariableString( text ) );
}

CVariable* CParameterList::At( int i ) const
{
    // Commands test the count first; a slip must not read outside the list.
    const bool inside = i >= 0 && static_cast<size_t>( i ) < myParams.size();
    // In a debug build a bad index stops here; otherwise the null below is returned.
    assert( inside && "parameter index outside the list" );
    return inside ? myParams[ static_cast<size_t>( i ) ] : nullptr;
}

std::string CParameterList::GetStr( int i ) const
{
    const CVariable* element = At( i );
    return element ? element->GetStr() : std::string();
}

double CParameterList::GetNum( int i ) const
{
    const CVariable* element = At( i );
    return element ? element->GetNum() : 0;
}

CV_TYPE CParameterList::GetType( int i ) const
{
    const CVariable* element = At( i );
    return element ? element->GetType() : CV_NONE;
}

bool CParameterList::IsOfType( int i, CV_TYPE type ) const
{
    CVariable* element = At( i );
    return element ? element->IsOfType( type ) : false;
}

// Removes the first argument, so the former index 1 becomes index 0. A command can consume its
// arguments front to back this way.
void CParameterList::Pop()
{
    assert( !myParams.empty() && "Pop on an empty parameter list" );
    if( myParams.empty() )
        return;
    delete myParams.front();
    myParams.erase( myParams.begin() );
}

void CParameterList::DestroyAll()
{
    for( CVariable* element : myParams )
        delete element;
    // Cleared after deleting, so a later Add or the destructor never sees freed pointers.
    myParams.clear();
}

} // namespace ceng
