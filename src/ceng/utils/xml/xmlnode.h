#ifndef CENG_UTILS_XML_XMLNODE_H
#define CENG_UTILS_XML_XMLNODE_H

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ceng/utils/containers/anycontainer.h"
#include "ceng/utils/containers/multikeyvector.h"

namespace ceng {

/// One XML element: a name, a text content, attributes in the order they were added and owned
/// children in document order. A tree belongs to whoever holds its root; deleting a node
/// deletes its whole subtree. Nodes are not copied.
class CXmlNode
{
public:
    /// No father, empty name and content, no children, no attributes.
    CXmlNode();
    ~CXmlNode();

    CXmlNode( const CXmlNode& ) = delete;
    CXmlNode& operator=( const CXmlNode& ) = delete;

    /// The element's name.
    const std::string& GetName() const { return myName; }
    /// Renames the element.
    void SetName( std::string_view name );

    /// The element's text, as it was set (the reader has already replaced entities).
    const std::string& GetContent() const;
    /// Replaces the text; stored as given.
    void SetContent( std::string_view text );

    /// The parent element, or null for a root. Not owned.
    CXmlNode* GetFather() const;
    /// Sets the parent link only; AddChild sets it for the child it takes.
    void SetFather( CXmlNode* father );

    /// The number of children.
    int GetChildCount() const { return static_cast<int>( myChildren.size() ); }
    /// The i-th child, or null when i is outside 0 .. GetChildCount() - 1.
    CXmlNode* GetChild( int i ) const
    {
        return i < 0 || i >= GetChildCount() ? nullptr : myChildren[ static_cast<size_t>( i ) ].get();
    }
    /// Appends child and takes it over (its father becomes this node); null is ignored.
    void AddChild( CXmlNode* child );

    /// The number of attributes.
    int GetAttributeCount() const;
    /// The name of the i-th attribute added, or "" when there is none.
    std::string GetAttributeName( int i ) const;
    /// The value of the i-th attribute added; an empty container when there is none.
    const CAnyContainer& GetAttributeValue( int i ) const;
    /// The value of the attribute of that name; an empty container when there is none (test
    /// HasAttribute first where absence matters).
    const CAnyContainer& GetAttributeValue( const std::string& name ) const;
    /// The value of the attribute of that name, or null when there is none (one lookup).
    const CAnyContainer* FindAttribute( const std::string& name ) const;
    /// Whether an attribute of that name was added.
    bool HasAttribute( const std::string& name ) const;
    /// Adds value under name (moved in: pass an rvalue to spare a copy); nothing when the name
    /// is present (the first value stays).
    void AddAttribute( const std::string& name, CAnyContainer value );
    /// Room for count attributes in all, made at once (a reader knows how many come).
    void ReserveAttributes( int count );

    /// Whether the reader replaces entities in the text and attribute values it reads; true
    /// from program start.
    static bool myReplaceEscapeChars;

private:
    CXmlNode* myFather;
    std::string myName;
    std::string myContent;
    std::vector<std::unique_ptr<CXmlNode> > myChildren;
    CMultiKeyVector<std::string, CAnyContainer> myAttributes;
};

} // namespace ceng

#endif
