// The level file of the physics task: the "Level" element with its seven children, loading
// and saving it, and the two lists whose records belong to the task itself, the stars and
// the ropes.
#include "quillo_full/world/cphysicstaskimpl.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>

#include <box2d/b2_body.h>

#include "ceng/gfx/gfx.h"
#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/math/color_serialize.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/work/workmeter.h"
#include "ceng/utils/xml/xmlloadscope.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/utils/cvertexserializer.h"
#include "quillo_full/utils/levelxml.h"
#include "quillo_full/world/clevelwork.h"
#include "quillo_full/world/cphysicsserializer.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cuserpin.h"
#include "quillo_full/world/levelbudget.h"
#include "quillo_full/world/levelstarplace.h"
#include "quillo_full/world/levelstars.h"
#include "quillo_full/world/ropecut.h"
#include "quillo_full/world/cwallpin.h"

namespace quillo {

namespace {

using Vec2 = ceng::math::CVector2<float>;

const char* const rope_id_mark = "da_rope";

// One "RopeBody": the rope's id, colour and stroke (world metres).
class CRopeSerializer
{
public:
    CRopeSerializer() : colour( 0, 0, 0, 255 ) {}

    void Serialize( ceng::CXmlFileSys* fs )
    {
        ceng::XmlBindAttribute( fs, "game_specific", name );
        ceng::CColorSerializer<ceng::CColor<unsigned char> > colourSerializer( colour );
        ceng::XmlBindChild( fs, "Color", colourSerializer );
        // The stroke's text is read up to the first point that makes the rope longer than a
        // rope may be: the rope is refused there, as it would be whole (CreateRopeBodies).
        CRopeCut cut( Gameplay().ropeExtents.x, static_cast<size_t>( max_object_shapes ) );
        CVertexSerializer<Vec2> pointSerializer( &points, [ this, &cut ]( const Vec2& p ) {
            points.push_back( p );
            return cut.Add( p );
        } );
        ceng::XmlBindChild( fs, "RopeData", pointSerializer );
        badPoints = pointSerializer.GetSkippedCount();
    }

    std::string name;
    ceng::CColor<unsigned char> colour;
    std::vector<Vec2> points;
    // Pieces of the stroke's text that were no points ("nan", a word).
    int badPoints = 0;
};

} // namespace

std::vector<Vec2> CRopeRecord::GetWorldPoints() const
{
    const float c = std::cos( angle );
    const float s = std::sin( angle );
    std::vector<Vec2> world;
    world.reserve( points.size() );
    for( const Vec2& p : points )
        world.push_back( Vec2( p.x * c - p.y * s + position.x, p.x * s + p.y * c + position.y ) );
    return world;
}

namespace {

// "Ropes": one "RopeBody" per rope that has a record, in the order its first piece was made,
// which is the order a read makes the ropes in.
class CRopesSerializer
{
public:
    CRopesSerializer( CPhysicsTaskImpl& task, const std::string& source ) : myTask( task ), mySource( source ) {}

    void Serialize( ceng::CXmlFileSys* fs )
    {
        if( fs->IsWriting() )
            Write( fs );
        else
            Read( fs );
    }

private:
    void Write( ceng::CXmlFileSys* fs )
    {
        const std::map<std::string, CRopeRecord>& records = myTask.GetRopeRecords();
        std::set<std::string> written;
        for( b2Body* body : myTask.GetWorld()->GetBodiesOldestFirst() )
        {
            const CQuilloGraphicsBridge* bridge = GetGraphicsBridge( body );
            if( !bridge || !ceng::ContainsString( rope_id_mark, bridge->GetId() ) || written.count( bridge->GetId() ) )
                continue;
            const auto record = records.find( bridge->GetId() );
            if( record == records.end() )
                continue;
            CRopeSerializer rope;
            rope.name = bridge->GetId();
            rope.colour = bridge->GetSpriteColor();
            rope.points = record->second.GetWorldPoints();
            fs->GetCurrentNode()->AddChild( ceng::XmlConvertFrom( rope, "RopeBody" ) );
            written.insert( rope.name );
        }
    }

    void Read( ceng::CXmlFileSys* fs )
    {
        ceng::CXmlNode* node = fs->GetCurrentNode();
        const ceng::CLogSubject owner = LevelOwner( mySource );
        for( ceng::CXmlNode* child : ChildrenNamedUpTo( node, "RopeBody", max_level_records, owner ) )
        {
            CRopeSerializer rope;
            ceng::XmlConvertTo( child, rope );
            // A stroke missing a point would be a different rope; one beyond the world is no
            // rope the level can hold.
            if( rope.badPoints > 0 )
            {
                WarnLevel( mySource, "the rope " + ceng::QuotedText( rope.name ) + " has a point that is not a pair of numbers; it is left out" );
                continue;
            }
            if( !InsideWorld( rope.points ) )
            {
                WarnLevel( mySource, "the rope " + ceng::QuotedText( rope.name ) + " lies outside the world; it is left out" );
                continue;
            }
            myTask.AddRopeObjectImpl( Vec2( 0.0f, 0.0f ), 0.0f, rope.points, ceng::CSmartPtr<ceng::CSprite>(), 0, false,
                                      rope.colour, rope.name );
        }
    }

    bool InsideWorld( const std::vector<Vec2>& points ) const
    {
        const b2AABB& bounds = myTask.GetWorld()->GetBounds();
        for( const Vec2& p : points )
            if( !( p.x >= bounds.lowerBound.x && p.x <= bounds.upperBound.x && p.y >= bounds.lowerBound.y &&
                   p.y <= bounds.upperBound.y ) )
                return false;
        return true;
    }

    CPhysicsTaskImpl& myTask;
    const std::string& mySource;
};

} // namespace

void CPhysicsTaskImpl::Serialize( ceng::CXmlFileSys* fs )
{
    if( fs == nullptr || fs->GetCurrentNode() == nullptr )
        return;
    std::string version = level_version;
    ceng::XmlBindAttribute( fs, "version", version );
    const bool reading = fs->IsReading();
    if( reading )
    {
        Clear();
        CLevelWork::GetSingletonPtr()->SetOwner( LevelOwner( myLevelSource ) );
        if( version.compare( oldest_current_level_version ) < 0 )
        {
            ReadOlderLevel( fs, version );
            DrawPlayersThingsFirst();
            return;
        }
    }

    // Written always, in this order; read only when present, each by its name, so that a
    // missing child leaves that part of the level empty and a file of another order (earlier
    // saves put the stars after the scripts and the background) reads the same. The stars come
    // first, so that the star total, which reads a file only up to its stars, finds them near
    // its start however long the scripts and the scenery are. The background is read last:
    // what the player plays with (stars, pins, bodies, ropes) is made first, whatever of the
    // level's bounds its scenery would take.
    // The ball and the ground are made whatever the records read before them make (the stars,
    // pins and bodies listed first): their live sprites are kept from here on.
    std::optional<CLevelWork::CKeptSprites> kept;
    if( reading )
        kept.emplace( CPhysicsWorldSerializer::CountPlayersBodies(
            fs->HasChildNamed( "World" ) ? fs->FindChildByName( "World" ) : nullptr ) );
    CCollectablesSerializer stars( myStars, myLevelSource );
    BindLevelStars( fs, version, stars );
    ceng::XmlBindChild( fs, "Events", myScriptedEvents );
    if( !reading )
        ceng::XmlBindChild( fs, "Background", myBackground );
    CWallPinsSerializer wallPins( myWallPins );
    ceng::XmlBindChild( fs, "WallPins", wallPins );
    ceng::XmlBindChild( fs, "UserPins", *myUserPins );
    CPhysicsWorldSerializer world( myWorld.get(), reading ? &myBridgeFactory : nullptr, myLevelSource,
                                   kept ? &*kept : nullptr );
    ceng::XmlBindChild( fs, "World", world );
    kept.reset();
    CRopesSerializer ropes( *this, myLevelSource );
    ceng::XmlBindChild( fs, "Ropes", ropes );
    if( !reading )
        return;
    ceng::XmlBindChild( fs, "Background", myBackground );
    DrawPlayersThingsFirst();

    CheckForRestitution( false );
    if( !myAutomaticPinInit )
        return;
    ResetRestableObjects();
    CheckForPins();
    myUserPins->InitializeUserPins();
}

void CPhysicsTaskImpl::KeepPlayersThingsFirst()
{
    if( myRankedWorld != myWorld.get() || myRankedBridgeChanges != GetBridgeChangeCount() ||
        myRankedStars != myStars.size() )
        DrawPlayersThingsFirst();
}

void CPhysicsTaskImpl::DrawPlayersThingsFirst()
{
    myRankedWorld = myWorld.get();
    myRankedBridgeChanges = GetBridgeChangeCount();
    myRankedStars = myStars.size();
    const auto first = []( const ceng::CSmartPtr<ceng::CSprite>& sprite, size_t rank ) {
        if( sprite.Get() )
            sprite->DrawFirst( rank );
    };
    size_t rank = 0;
    if( const b2Body* ball = GetBallPhysicsObject() )
        first( GetGraphicsBridge( ball )->GetSprite(), rank );
    for( const Collectable& star : myStars )
        first( star.sprite, ++rank );
    ++rank;
    for( b2Body* body = myWorld->GetFirstBody(); body; body = myWorld->GetNextBody( body ) )
    {
        const CQuilloGraphicsBridge* bridge = GetGraphicsBridge( body );
        if( bridge != nullptr && bridge->GetId() == ground_body_id )
            first( bridge->GetSprite(), rank );
    }
}

bool CPhysicsTaskImpl::LoadFromFile( const std::string& file )
{
    // Every file the level names is read once, and the bytes they come to are bounded.
    const ceng::CLogSubject owner = LevelOwner( file );
    const ceng::CXmlLoadScope load( owner );
    // A bad record repeated through a file is told once, with its count.
    const ceng::CLogRepeatFold repeats;
    // A "data/..." level saved by the editor or a tool lies in the player's folder (saving
    // always writes there): that copy is the one a later load means. The level file itself is
    // bounded by its size and its own records' limits, not by the budget of what it names.
    const std::string name = ceng::XmlSavedCopyOrName( file );
    const std::string path = ceng::XmlLoadPath( name );
    const CLevelFileIdentity identity = LevelFileIdentity( path );
    if( identity.known && identity.version.size > max_level_file_bytes )
    {
        WarnLevel( file, "the file is " + std::to_string( identity.version.size ) + " bytes, more than the " +
                             std::to_string( max_level_file_bytes ) + " a level file may hold; it is not loaded" );
        return false;
    }
    const std::shared_ptr<ceng::CXmlNode> tree = ceng::XmlLoadSharedTree( name );
    if( !tree )
        return false;
    // So is what they make the game hold. A file that gives no level keeps the level in
    // place, and with it its budget.
    ceng::CLoadBudget budget = NewLevelBudget();
    budget.Reset( owner );
    const ceng::CLoadBudgetScope charged( &budget );
    // A recording or a map file read as a level would only give an empty level without a
    // word; keep the level that is there instead.
    if( tree->GetName() != "Level" )
    {
        WarnLevel( file, "the file's root element is " + ceng::QuotedText( tree->GetName(), 40 ) +
                             ", not \"Level\": it is no level and is not loaded" );
        return false;
    }
    // Levels mostly share their pictures (the background, the ball, the stars, the font): the
    // old level's are held until the new one has loaded, so their textures come from the
    // cache instead of being decoded again.
    const ceng::CHeldImages previousImages;
    myLevelSource = file;
    const ceng::CWorkScope work( CLevelWork::GetSingletonPtr() );
    ceng::XmlConvertTo( tree.get(), *this );
    myLevelSource.clear();
    // What the load kept is what the star total counts of the file, however far into it the
    // stars lie.
    KnowLevelFileStars( path, identity, myStars.size() );
    // The files the level named stay read for its scripts; the level's own tree is done with.
    ceng::XmlLoadForget( tree );
    LevelXmlFiles() = load.Keep();
    // The level's scripts run on after the load: their warnings name the file too, and what
    // they load is charged to the level's budget.
    myScriptedEvents.SetLevelName( file );
    LevelBudget() = budget;
    return true;
}

bool CPhysicsTaskImpl::SaveToFile( const std::string& file )
{
    const std::unique_ptr<ceng::CXmlNode> level( ceng::XmlConvertFrom( *this, "Level" ) );
    if( !ceng::XmlWriteFile( level.get(), ceng::XmlSavePath( file ), max_level_file_bytes ) )
        return false;
    KnowSavedLevelStars( file, level.get() );
    return true;
}

void CPhysicsTaskImpl::SetAsData( ceng::CXmlNode* root )
{
    const ceng::CXmlLoadScope load( "Level" );
    const ceng::CLogRepeatFold repeats;
    ceng::CLoadBudget& budget = LevelBudget();
    budget.Reset( "Level" );
    const ceng::CLoadBudgetScope charged( &budget );
    const ceng::CWorkScope work( CLevelWork::GetSingletonPtr() );
    ceng::XmlLoadFromMemory( *this, root, "Level" );
    LevelXmlFiles() = load.Keep();
}

} // namespace quillo
