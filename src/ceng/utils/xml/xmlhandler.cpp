#include "ceng/utils/xml/xmlhandler.h"

#include <string>

#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/xmlnode.h"

namespace ceng {

CXmlHandler::CXmlHandler() : myRootElement( nullptr ), myCurrentElement( nullptr ), myElementCount( 0 ) {}

CXmlHandler::~CXmlHandler() = default;

void CXmlHandler::StartDocument()
{
    myRootElement = nullptr;
    myCurrentElement = nullptr;
    myProblem.clear();
    myElementCount = 0;
}

void CXmlHandler::EndDocument()
{
    if( IsDone() )
        return;
    if( myRootElement == nullptr )
        NoteProblem( "no element" );
    else if( myCurrentElement != nullptr )
        NoteProblem( "element <" + myCurrentElement->GetName() + "> is not closed" );
}

void CXmlHandler::Characters( const std::string& text )
{
    if( myCurrentElement != nullptr )
        myCurrentElement->SetContent( text );
}

void CXmlHandler::StartElement( const std::string& name, const std::map<std::string, CAnyContainer>& attributes )
{
    if( IsDone() )
        return;
    if( ++myElementCount > max_xml_elements )
    {
        // Noted first: the problem of an element-count bomb is its size, not what follows.
        myProblem.clear();
        NoteProblem( "more than " + std::to_string( max_xml_elements ) + " elements, the most a file may hold" );
        return;
    }
    CXmlNode* node = new CXmlNode;
    node->SetName( name );
    node->SetFather( myCurrentElement );
    for( const auto& attribute : attributes )
        node->AddAttribute( attribute.first, attribute.second );

    if( myCurrentElement != nullptr )
    {
        myCurrentElement->AddChild( node );
    }
    else
    {
        if( myRootElement != nullptr )
        {
            NoteProblem( "a second top-level element <" + name + ">" );
            // Nobody else can hold the replaced tree: only the last root is handed out.
            delete myRootElement;
        }
        myRootElement = node;
    }
    myCurrentElement = node;
}

void CXmlHandler::EndElement( const std::string& name )
{
    if( IsDone() )
        return;
    if( myCurrentElement == nullptr )
    {
        NoteProblem( "an end tag </" + name + "> outside every element" );
        return;
    }
    myCurrentElement = myCurrentElement->GetFather();
}

bool CXmlHandler::IsDone() const
{
    return myElementCount > max_xml_elements;
}

CXmlNode* CXmlHandler::GetRootElement() const
{
    return myRootElement;
}

const std::string& CXmlHandler::GetProblem() const
{
    return myProblem;
}

void CXmlHandler::NoteProblem( const std::string& problem )
{
    // The names in it come from the file: a UTF-16 file's are full of NUL bytes, which would
    // cut the message short wherever it is printed.
    if( myProblem.empty() )
        myProblem = PrintableText( problem );
}

} // namespace ceng
