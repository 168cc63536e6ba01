#include "ceng/utils/xml/xmlhandler.h"

#include <string>
#include <utility>

#include "ceng/utils/containers/anycontainer.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/xmlattributes.h"
#include "ceng/utils/xml/xmlnode.h"

namespace ceng {

CXmlShapeHandler::CXmlShapeHandler() : myElementCount( 0 ), myHasRoot( false ), myDepth( 0 ) {}

CXmlShapeHandler::~CXmlShapeHandler() = default;

void CXmlShapeHandler::StartDocument()
{
    myProblem.clear();
    myElementCount = 0;
    myHasRoot = false;
    myDepth = 0;
}

void CXmlShapeHandler::EndDocument()
{
    if( IsDone() )
        return;
    if( !myHasRoot )
        NoteProblem( "no element" );
    else if( myDepth > 0 )
        NoteProblem( "element <" + myOpenNames[ myDepth - 1 ] + "> is not closed" );
}

void CXmlShapeHandler::StartElement( std::string_view name, CXmlAttributes& )
{
    OpenElement( name );
}

void CXmlShapeHandler::EndElement( std::string_view name )
{
    CloseElement( name );
}

bool CXmlShapeHandler::IsDone() const
{
    return myElementCount > max_xml_elements;
}

const std::string& CXmlShapeHandler::GetProblem() const
{
    return myProblem;
}

bool CXmlShapeHandler::OpenElement( std::string_view name )
{
    if( IsDone() )
        return false;
    if( ++myElementCount > max_xml_elements )
    {
        // Noted first: the problem of an element-count bomb is its size, not what follows.
        myProblem.clear();
        NoteProblem( "more than " + std::to_string( max_xml_elements ) + " elements, the most a file may hold" );
        return false;
    }
    if( myDepth == 0 && myHasRoot )
        NoteProblem( "a second top-level element <" + std::string( name ) + ">" );
    myHasRoot = true;
    // A slot left by an element closed earlier is reused with its room: following a document
    // allocates only for its deepest nesting.
    if( myDepth == myOpenNames.size() )
        myOpenNames.emplace_back( name );
    else
        AssignText( myOpenNames[ myDepth ], name );
    ++myDepth;
    return true;
}

bool CXmlShapeHandler::CloseElement( std::string_view name )
{
    if( IsDone() )
        return false;
    if( myDepth == 0 )
    {
        NoteProblem( "an end tag </" + std::string( name ) + "> outside every element" );
        return false;
    }
    --myDepth;
    return true;
}

void CXmlShapeHandler::NoteProblem( const std::string& problem )
{
    // The names in it come from the file: a UTF-16 file's are full of NUL bytes, which would
    // cut the message short wherever it is printed.
    if( myProblem.empty() )
        myProblem = PrintableText( problem );
}

CXmlHandler::CXmlHandler() : myRootElement( nullptr ), myCurrentElement( nullptr ) {}

CXmlHandler::~CXmlHandler() = default;

void CXmlHandler::StartDocument()
{
    CXmlShapeHandler::StartDocument();
    myRootElement = nullptr;
    myCurrentElement = nullptr;
}

void CXmlHandler::Characters( std::string_view text )
{
    if( myCurrentElement != nullptr )
        myCurrentElement->SetContent( text );
}

void CXmlHandler::StartElement( std::string_view name, CXmlAttributes& attributes )
{
    if( !OpenElement( name ) )
        return;
    CXmlNode* node = new CXmlNode;
    node->SetName( name );
    node->SetFather( myCurrentElement );
    node->ReserveAttributes( static_cast<int>( attributes.Size() ) );
    for( size_t i = 0; i < attributes.Size(); ++i )
        node->AddAttribute( attributes[ i ].name, CAnyContainer( std::move( attributes[ i ].value ) ) );

    if( myCurrentElement != nullptr )
        myCurrentElement->AddChild( node );
    else
    {
        // Nobody else can hold the replaced tree: only the last root is handed out.
        delete myRootElement;
        myRootElement = node;
    }
    myCurrentElement = node;
}

void CXmlHandler::EndElement( std::string_view name )
{
    if( CloseElement( name ) )
        myCurrentElement = myCurrentElement->GetFather();
}

CXmlNode* CXmlHandler::GetRootElement() const
{
    return myRootElement;
}

} // namespace ceng
