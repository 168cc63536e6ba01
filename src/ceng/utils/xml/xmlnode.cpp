#include "ceng/utils/xml/xmlnode.h"

#include <utility>

#include "ceng/utils/string/string_utils.h"

namespace ceng {

bool CXmlNode::myReplaceEscapeChars = true;

namespace {

// The children an element makes room for when its first comes.
const size_t first_children_room = 4;

const CAnyContainer& EmptyValue()
{
    static const CAnyContainer empty;
    return empty;
}

} // namespace

CXmlNode::CXmlNode() : myFather( nullptr ) {}

CXmlNode::~CXmlNode()
{
    // Deep trees are taken apart with a work list instead of recursion, so that the depth of
    // a (possibly hostile) file cannot exhaust the stack.
    std::vector<std::unique_ptr<CXmlNode> > pending;
    pending.swap( myChildren );
    while( !pending.empty() )
    {
        std::unique_ptr<CXmlNode> node = std::move( pending.back() );
        pending.pop_back();
        for( std::unique_ptr<CXmlNode>& child : node->myChildren )
            pending.push_back( std::move( child ) );
        node->myChildren.clear();
    }
}

void CXmlNode::SetName( std::string_view name )
{
    AssignText( myName, name );
}

const std::string& CXmlNode::GetContent() const
{
    return myContent;
}

void CXmlNode::SetContent( std::string_view text )
{
    AssignText( myContent, text );
}

CXmlNode* CXmlNode::GetFather() const
{
    return myFather;
}

void CXmlNode::SetFather( CXmlNode* father )
{
    myFather = father;
}

void CXmlNode::AddChild( CXmlNode* child )
{
    if( child == nullptr )
        return;
    child->SetFather( this );
    // Room for a few at the first: a parent mostly has more than one, and growing one slot
    // at a time would allocate again for the second and the third.
    if( myChildren.empty() )
        myChildren.reserve( first_children_room );
    myChildren.emplace_back( child );
}

int CXmlNode::GetAttributeCount() const
{
    return static_cast<int>( myAttributes.Size() );
}

std::string CXmlNode::GetAttributeName( int i ) const
{
    if( i < 0 )
        return std::string();
    return myAttributes.GetKey( static_cast<unsigned int>( i ) );
}

const CAnyContainer& CXmlNode::GetAttributeValue( int i ) const
{
    if( i < 0 || i >= GetAttributeCount() )
        return EmptyValue();
    return myAttributes.At( static_cast<unsigned int>( i ) );
}

const CAnyContainer& CXmlNode::GetAttributeValue( const std::string& name ) const
{
    if( !myAttributes.HasKey( name ) )
        return EmptyValue();
    return myAttributes[ name ];
}

const CAnyContainer* CXmlNode::FindAttribute( const std::string& name ) const
{
    return myAttributes.Find( name );
}

bool CXmlNode::HasAttribute( const std::string& name ) const
{
    return myAttributes.HasKey( name );
}

void CXmlNode::AddAttribute( const std::string& name, CAnyContainer value )
{
    myAttributes.InsertNew( name, std::move( value ) );
}

void CXmlNode::ReserveAttributes( int count )
{
    if( count > 0 )
        myAttributes.Reserve( static_cast<unsigned int>( count ) );
}

} // namespace ceng
