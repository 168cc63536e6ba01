// The level editions older than "1.3.0", read and never written (saving writes the current
// edition). Three are told apart by their version, compared as text:
//
//   "1.1"                 the background as a picture file, the stars right under the root,
//                         no pins;
//   below "1.2.1"         the background as a picture file; "Collectables", "WallPins" and
//                         "UserPins" as in the current edition;
//   "1.2.1" to "1.3.0"    as above, with the background in the handler's own element.
//
// None has "Events" or "Ropes". Their "World" holds flat body records, made into bodies by
// the same creators as the player's drawings:
//
//   World / Body (attributes "shape": 0 box, 1 circle, 2 polygon; "is_static")
//     Position (x, y), Rotation (text, radians), Radius (x, y: the box's width and height,
//     or the circle's diameter as x), GameSpecificData (the body's id), Gfx (the graphics
//     bridge's element), PolygonVertices / Vertex (x, y; the outline around Position).
//
// All lengths in metres. Items the game has no use for (ids, collision groups, friction,
// mass, velocities, forces, joints, the world's iterations and damping) are not read.
#include "quillo_full/world/cphysicstaskimpl.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ceng/utils/xml/cxmlcast.h"
#include "ceng/utils/xml/xmlnode.h"
#include "quillo_full/drawing/cshape.h"
#include "quillo_full/utils/levelxml.h"
#include "quillo_full/world/clevelwork.h"
#include "quillo_full/world/cphysicsserializer.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cuserpin.h"
#include "quillo_full/world/cwallpin.h"
#include "quillo_full/world/levelstarplace.h"

namespace quillo {

namespace {

using Vec2 = ceng::math::CVector2<float>;

const char* const first_background_handler_edition = "1.2.1";

// The old records' shape kinds.
const int old_box = 0;
const int old_circle = 1;
const int old_polygon = 2;

// "PolygonVertices": every "Vertex" in document order; a missing coordinate is 0.
class PolygonSerializer
{
public:
    explicit PolygonSerializer( std::vector<Vec2>& points ) : myPoints( points ) {}

    void Serialize( ceng::CXmlFileSys* fs )
    {
        myPoints.clear();
        for( ceng::CXmlNode* child : ChildrenNamed( fs->GetCurrentNode(), "Vertex" ) )
        {
            Vec2 point( 0.0f, 0.0f );
            CLevelPointSerializer serializer( point );
            ceng::XmlConvertTo( child, serializer );
            myPoints.push_back( point );
        }
    }

private:
    std::vector<Vec2>& myPoints;
};

// One old "Body" record. Defaults: a box at (0, 0), not turned, of size (0, 0), moving.
struct COldBody
{
    void Serialize( ceng::CXmlFileSys* fs )
    {
        ceng::XmlBindAttribute( fs, "shape", shape );
        int staticFlag = 0;
        ceng::XmlBindAttribute( fs, "is_static", staticFlag );
        isStatic = staticFlag != 0;
        CLevelPointSerializer positionSerializer( position );
        ceng::XmlBindChild( fs, "Position", positionSerializer );
        BindLevelFloat( fs, "Rotation", rotation );
        CLevelPointSerializer sizeSerializer( size );
        ceng::XmlBindChild( fs, "Radius", sizeSerializer );
        ceng::XmlBindChild( fs, "GameSpecificData", id );
        if( shape == old_polygon )
        {
            PolygonSerializer outline( points );
            ceng::XmlBindChild( fs, "PolygonVertices", outline );
        }
    }

    // Why the creators of drawn bodies must not get this record ("" when they may): the
    // checks the physics task makes on the player's drawings, and finite numbers.
    std::string Fault() const
    {
        if( !IsFinitePoint( position ) || !std::isfinite( rotation ) )
            return "its position or rotation is not a number";
        if( shape != old_polygon )
            return CPhysicsTask::IsObjectSizeValid( size ) ? "" : "its size is not above 0.03 m";
        if( !CPhysicsTask::IsPolygonPointCountValid( points.size() ) )
            return "its outline has fewer than 3 points";
        for( const Vec2& p : points )
            if( !IsFinitePoint( p ) )
                return "a point of its outline is not a number";
        return "";
    }

    int shape = old_box;
    Vec2 position;
    float rotation = 0.0f;
    Vec2 size;
    bool isStatic = false;
    std::vector<Vec2> points;
    std::string id;
    std::unique_ptr<CQuilloGraphicsBridge> bridge;
};

} // namespace

// The old "World": every "Body" record in document order, each with a graphics bridge made by
// the task's factory and read from the record's "Gfx".
class COldFakeWorldSerializer
{
public:
    // kept: the live sprites kept for the ball and the ground since before the level's first
    // record was read (CountPlayersBodies).
    COldFakeWorldSerializer( CQuilloGraphicsBridgeFactory& factory, const std::string& source,
                             CLevelWork::CKeptSprites& kept ) :
        myFactory( factory ), mySource( source ), myKept( kept )
    {
    }

    // How many "Body" records of a "World" element (null: none) show the ball or the ground.
    static size_t CountPlayersBodies( const ceng::CXmlNode* world )
    {
        const std::vector<ceng::CXmlNode*> records = ChildrenNamed( world, "Body" );
        return static_cast<size_t>( std::count_if( records.begin(), records.end(), NamesPlayersBody ) );
    }

    void Serialize( ceng::CXmlFileSys* fs )
    {
        const std::vector<ceng::CXmlNode*> records = ChildrenNamed( fs->GetCurrentNode(), "Body" );
        if( records.size() > static_cast<size_t>( max_level_bodies ) )
            WarnLevel( mySource, "the level holds " + std::to_string( records.size() ) + " bodies; the first " +
                                     std::to_string( max_level_bodies ) + " are read and the rest left out" );
        for( ceng::CXmlNode* child : records )
        {
            if( bodies.size() == static_cast<size_t>( max_level_bodies ) )
                break;
            std::unique_ptr<COldBody> body( new COldBody );
            ceng::XmlConvertTo( child, *body );
            body->bridge.reset( myFactory.CreateNew( nullptr, ceng::CSmartPtr<ceng::CSprite>() ) );
            ceng::CXmlFileSys record( child, ceng::CXmlFileSys::reading );
            if( record.HasChildNamed( "Gfx" ) )
            {
                const auto read = [&]() { ceng::XmlConvertTo( record.FindChildByName( "Gfx" ), *body->bridge ); };
                // The ball and the ground are made whatever the records read before them make.
                if( NamesPlayersBody( child ) )
                    myKept.MakeNext( read );
                else
                    read();
            }
            bodies.push_back( std::move( body ) );
        }
    }

    std::vector<std::unique_ptr<COldBody> > bodies;

private:
    CQuilloGraphicsBridgeFactory& myFactory;
    const std::string& mySource;
    CLevelWork::CKeptSprites& myKept;
};

class CPhysicsTaskImpl::OldSerializerHelper
{
public:
    // The task has just been cleared; version is the root's.
    OldSerializerHelper( CPhysicsTaskImpl& task, const std::string& version ) : myTask( task ), myVersion( version ) {}

    void Serialize( ceng::CXmlFileSys* fs )
    {
        // The ball and the ground are made whatever the records read before them make (the
        // picture, stars, pins and bodies listed first): their live sprites are kept from here
        // until the world is read.
        myKept.emplace( COldFakeWorldSerializer::CountPlayersBodies(
            fs->HasChildNamed( "World" ) ? fs->FindChildByName( "World" ) : nullptr ) );
        if( myVersion == oldest_level_edition )
        {
            SerializeV1_1( fs );
            return;
        }
        const bool handler = myVersion.compare( first_background_handler_edition ) >= 0;
        if( !handler )
            ReadBackgroundFile( fs );
        CCollectablesSerializer stars( myTask.myStars, myTask.myLevelSource );
        BindLevelStars( fs, myVersion, stars );
        CWallPinsSerializer wallPins( myTask.myWallPins );
        ceng::XmlBindChild( fs, "WallPins", wallPins );
        ceng::XmlBindChild( fs, "UserPins", *myTask.myUserPins );
        ReadWorld( fs );
        // As in a current level, the scenery comes after what the player plays with.
        if( handler )
            ceng::XmlBindChild( fs, "Background", myTask.myBackground );
        // These editions knew neither rest records nor the ball's own restitution.
        if( !myTask.myAutomaticPinInit )
            return;
        myTask.CheckForPins();
        myTask.myUserPins->InitializeUserPins();
    }

private:
    void SerializeV1_1( ceng::CXmlFileSys* fs )
    {
        ReadBackgroundFile( fs );
        // The stars are the root's own "Collectable" children; pins came later.
        CCollectablesSerializer stars( myTask.myStars, myTask.myLevelSource );
        BindLevelStars( fs, myVersion, stars );
        ReadWorld( fs );
    }

    // The old "Background": the picture's file as the element's text. The handler is empty
    // (the level was cleared), so the picture is all it shows.
    void ReadBackgroundFile( ceng::CXmlFileSys* fs )
    {
        std::string file;
        ceng::XmlBindChild( fs, "Background", file );
        myTask.myBackground.SetFileSprite( LevelFileName( "Background picture", file ) );
    }

    void ReadWorld( ceng::CXmlFileSys* fs )
    {
        COldFakeWorldSerializer world( myTask.myBridgeFactory, myTask.myLevelSource, *myKept );
        ceng::XmlBindChild( fs, "World", world );
        myKept.reset();
        AddToWorld( world );
    }

    // Makes a body of each record, in document order. A record of an unknown shape kind is
    // left out quietly; one the creators must not get is left out with a warning.
    void AddToWorld( COldFakeWorldSerializer& world )
    {
        for( size_t i = 0; i < world.bodies.size(); ++i )
        {
            COldBody& record = *world.bodies[ i ];
            if( record.shape != old_box && record.shape != old_circle && record.shape != old_polygon )
                continue;
            const std::string fault = record.Fault();
            if( !fault.empty() )
            {
                WarnLevel( myTask.myLevelSource, "old body " + std::to_string( i + 1 ) + ": " + fault + "; it is left out" );
                continue;
            }
            b2Body* body = nullptr;
            if( record.shape == old_polygon )
                body = myTask.AddPolygonObjectImpl( record.position, record.rotation, record.points, record.bridge.get(),
                                                    record.isStatic, false );
            else
                body = myTask.AddObjectImpl( record.position, record.rotation, record.size,
                                             record.shape == old_box ? CShape::type_box : CShape::type_circle,
                                             record.bridge.get(), record.isStatic, false );
            if( !body )
                continue;
            // The body holds the bridge now; its id is the record's, whatever the "Gfx" said.
            record.bridge.release()->SetId( record.id );
        }
    }

    CPhysicsTaskImpl& myTask;
    std::string myVersion;
    std::optional<CLevelWork::CKeptSprites> myKept;
};

void CPhysicsTaskImpl::ReadOlderLevel( ceng::CXmlFileSys* fs, const std::string& version )
{
    OldSerializerHelper( *this, version ).Serialize( fs );
}

} // namespace quillo
