#include "ceng/gfx/animation/animationset.h"

#include <algorithm>
#include <cstdint>

#include "ceng/gfx/animation/animation.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/utils/files/loadbudget.h"
#include "ceng/utils/xml/cxmlcast.h"
#include "ceng/utils/xml/xmlloadscope.h"
#include "ceng/utils/xml/xmlnode.h"

namespace ceng {

namespace {

const char* const kept_kind = "animation set";

// A set kept with a load for one element of a file's tree, the tree held so that the element's
// address names no other while the set is kept.
struct CKeptSet
{
    std::shared_ptr<CXmlNode> tree;
    std::shared_ptr<const CAnimationSet> set;
};

const CXmlNode* RootOf( const CXmlNode* node )
{
    while( node->GetFather() != nullptr )
        node = node->GetFather();
    return node;
}

// The name the load keeps element's set under: its file and the element's place in memory.
std::string KeptName( const CXmlNode* element )
{
    return CSpriteFactory::GetSingletonPtr()->GetFileBeingRead() + "#" +
           std::to_string( reinterpret_cast<std::uintptr_t>( element ) );
}

} // namespace

std::shared_ptr<const CAnimationSet> CAnimationSet::Read( CXmlNode* element,
                                                          const std::shared_ptr<const CAnimationSet>& before )
{
    // Kept only where the element is of the file being read, whose tree the load holds.
    std::shared_ptr<CXmlNode> tree = CSpriteFactory::GetSingletonPtr()->GetTreeBeingRead();
    const bool keepable = before == nullptr && element != nullptr && tree != nullptr && RootOf( element ) == tree.get();
    std::string name;
    if( keepable )
    {
        name = KeptName( element );
        if( const auto kept = std::static_pointer_cast<const CKeptSet>( XmlLoadKept( kept_kind, name ) ) )
            if( kept->tree == tree )
                return kept->set;
    }

    auto set = std::make_shared<CAnimationSet>();
    if( before != nullptr )
        set->myAnimations = before->myAnimations;
    for( int i = 0; element != nullptr && i < element->GetChildCount(); ++i )
    {
        CXmlNode* child = element->GetChild( i );
        if( child->GetName() != "Animation" )
            continue;
        auto animation = std::make_shared<CAnimation>();
        XmlConvertTo( child, *animation );
        set->myMadeParts += 1 + static_cast<size_t>( animation->GetFrameCount() );
        set->myAnimations.push_back( std::move( animation ) );
    }
    if( !LoadBudgetAllowsAnimations( set->myMadeParts ) )
        return nullptr;

    set->myByName.resize( set->myAnimations.size() );
    for( size_t i = 0; i < set->myByName.size(); ++i )
        set->myByName[ i ] = static_cast<int>( i );
    const auto& animations = set->myAnimations;
    std::stable_sort( set->myByName.begin(), set->myByName.end(), [&animations]( int a, int b ) {
        return animations[ static_cast<size_t>( a ) ]->GetName() < animations[ static_cast<size_t>( b ) ]->GetName();
    } );
    if( keepable )
        XmlLoadKeep( kept_kind, name, std::make_shared<const CKeptSet>( CKeptSet{ tree, set } ) );
    return set;
}

const CAnimation* CAnimationSet::Find( const std::string& name ) const
{
    const auto found = std::lower_bound( myByName.begin(), myByName.end(), name, [this]( int index, const std::string& wanted ) {
        return myAnimations[ static_cast<size_t>( index ) ]->GetName() < wanted;
    } );
    if( found == myByName.end() || myAnimations[ static_cast<size_t>( *found ) ]->GetName() != name )
        return nullptr;
    return myAnimations[ static_cast<size_t>( *found ) ].get();
}

} // namespace ceng
