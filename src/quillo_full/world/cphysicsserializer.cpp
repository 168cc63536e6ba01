#include "quillo_full/world/cphysicsserializer.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include "ceng/utils/files/loadbudget.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/cast.h"
#include "ceng/utils/xml/cxmlcast.h"
#include "ceng/utils/xml/xmlnode.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/utils/levelxml.h"
#include "quillo_full/world/clevelwork.h"
#include "quillo_full/world/cquillographicsbridge.h"
#include "quillo_full/world/physics/cphysicsworld.h"
#include "quillo_full/world/physics/gate.h"
#include "quillo_full/world/physics/shapedef.h"

namespace quillo {

namespace {

using Vec2 = ceng::math::CVector2<float>;

// Marks a density the record did not give (or gave below 0): the option's default replaces it.
const float density_not_given = -1.0f;
const int shape_type_none = -1;

void Warn( const std::string& label, const std::string& what )
{
    ceng::CLog::GetSingletonPtr()->Write( "%s %s: %s.\n", ceng::warning_prefix, label.c_str(), what.c_str() );
}

Vec2 ToVec( const b2Vec2& v )
{
    return Vec2( v.x, v.y );
}

b2Vec2 ToB2( const Vec2& v )
{
    return b2Vec2( v.x, v.y );
}

// "Vertices": one "Vertex" (x, y) per point. Reading keeps at most the first eight.
class CPolygonVerticesSerializer
{
public:
    explicit CPolygonVerticesSerializer( physics::CShapeDef& def ) : myDef( def ) {}

    void Serialize( ceng::CXmlFileSys* fs )
    {
        ceng::CXmlNode* node = fs->GetCurrentNode();
        if( fs->IsWriting() )
        {
            for( int i = 0; i < myDef.vertexCount; ++i )
            {
                Vec2 point = ToVec( myDef.vertices[ i ] );
                CLevelPointSerializer serializer( point );
                node->AddChild( ceng::XmlConvertFrom( serializer, "Vertex" ) );
            }
            return;
        }
        myDef.vertexCount = 0;
        const std::vector<ceng::CXmlNode*> points = ChildrenNamed( node, "Vertex" );
        myStoredCount = points.size();
        for( ceng::CXmlNode* child : points )
        {
            if( myDef.vertexCount == b2_maxPolygonVertices )
                break;
            Vec2 point( 0.0f, 0.0f );
            CLevelPointSerializer serializer( point );
            ceng::XmlConvertTo( child, serializer );
            myDef.vertices[ myDef.vertexCount++ ] = ToB2( point );
        }
    }

    /// After a read: how many "Vertex" children the record has (only the first eight are read).
    size_t GetStoredCount() const { return myStoredCount; }

private:
    physics::CShapeDef& myDef;
    size_t myStoredCount = 0;
};

// One "Shape". Writing describes a fixture of a live body; reading fills a definition, and
// valid tells whether the record named a known type.
class CShapeSerializer
{
public:
    CShapeSerializer( physics::CShapeDef& def, int type ) : myDef( def ), myType( type ) {}

    void Serialize( ceng::CXmlFileSys* fs )
    {
        ceng::XmlBindAttribute( fs, "shape_type", myType );
        if( fs->IsReading() )
        {
            if( myType != physics::CShapeDef::type_circle && myType != physics::CShapeDef::type_box &&
                myType != physics::CShapeDef::type_polygon )
                return;
            myDef = physics::CShapeDef();
            myDef.type = static_cast<physics::CShapeDef::Type>( myType );
            myDef.density = density_not_given;
        }
        Vec2 local = ToVec( myDef.localPosition );
        CLevelPointSerializer localSerializer( local );
        ceng::XmlBindChild( fs, "LocalPosition", localSerializer );
        myDef.localPosition = ToB2( local );
        // Written as 0 and never used: a body keeps its shapes in its own frame.
        float rotation = 0.0f;
        BindLevelFloat( fs, "LocalRotation", rotation );
        BindLevelFloat( fs, "Friction", myDef.friction );
        BindLevelFloat( fs, "Restitution", myDef.restitution );
        BindLevelFloat( fs, "Density", myDef.density );
        if( fs->IsReading() && myDef.density < 0.0f )
            myDef.density = CGlobalOptions::GetSingletonPtr()->gameplay->physicsDefaultDensity;
        if( myDef.type == physics::CShapeDef::type_circle )
            BindLevelFloat( fs, "Radius", myDef.radius );
        else if( myDef.type == physics::CShapeDef::type_polygon )
        {
            CPolygonVerticesSerializer vertices( myDef );
            ceng::XmlBindChild( fs, "Vertices", vertices );
            myStoredPoints = vertices.GetStoredCount();
        }
    }

    /// After a read of a polygon: how many points its record stores (the first eight are read).
    size_t GetStoredPoints() const { return myStoredPoints; }

    /// After a read: true when the record named a shape type this reader makes.
    bool IsKnownType() const
    {
        return myType == physics::CShapeDef::type_circle || myType == physics::CShapeDef::type_box ||
               myType == physics::CShapeDef::type_polygon;
    }

private:
    physics::CShapeDef& myDef;
    int myType;
    size_t myStoredPoints = 0;
};

// The point a polygon's outline starts from once it is built from its points: the rightmost,
// and of two equally far right the lower one.
int OutlineStart( const b2Vec2* points, int count )
{
    int start = 0;
    for( int i = 1; i < count; ++i )
        if( points[ i ].x > points[ start ].x || ( points[ i ].x == points[ start ].x && points[ i ].y < points[ start ].y ) )
            start = i;
    return start;
}

// The definition that describes a fixture of a live body, in the body's frame. A polygon's
// vertices are written as the body holds them, at "LocalPosition" (0, 0): read back, they are
// the same floats again, where a centroid Box2D computes anew would move them in their last
// digits.
physics::CShapeDef DescribeFixture( const b2Fixture* fixture )
{
    physics::CShapeDef def;
    def.friction = fixture->GetFriction();
    def.restitution = fixture->GetRestitution();
    def.density = fixture->GetDensity();
    const b2Shape* shape = fixture->GetShape();
    if( shape->GetType() == b2Shape::e_circle )
    {
        def.type = physics::CShapeDef::type_circle;
        def.localPosition = static_cast<const b2CircleShape*>( shape )->m_p;
        def.radius = shape->m_radius;
        return def;
    }
    const b2PolygonShape* polygon = static_cast<const b2PolygonShape*>( shape );
    def.type = physics::CShapeDef::type_polygon;
    def.localPosition.SetZero();
    def.vertexCount = polygon->m_count;
    // Read back, a polygon's outline starts at its rightmost point (the lower one of a tie);
    // a box made in play starts at another corner. Written from that point on, in the same
    // turning order, a level read back is written again with its points in the same order.
    const int start = OutlineStart( polygon->m_vertices, polygon->m_count );
    for( int i = 0; i < polygon->m_count; ++i )
        def.vertices[ i ] = polygon->m_vertices[ ( start + i ) % polygon->m_count ];
    return def;
}

} // namespace

// --- One body -------------------------------------------------------------------------------

class CBodySerializerImpl
{
public:
    CBodySerializerImpl( const physics::CPhysicsWorld* world, b2Body* body, ceng::physics::IGraphicsBridgeFactory* factory,
                         const std::string& label ) :
        myWorld( world ), myBody( body ), myFactory( factory ), myLabel( label.empty() ? "Body record" : label )
    {
    }

    void Write( ceng::CXmlFileSys* fs )
    {
        float angular = myWorld->GetAngularDamping( myBody );
        float linear = myWorld->GetLinearDamping( myBody );
        ceng::XmlBindAttribute( fs, "angularDamping", angular );
        ceng::XmlBindAttribute( fs, "linearDamping", linear );
        Vec2 position = ToVec( myBody->GetPosition() );
        CLevelPointSerializer positionSerializer( position );
        ceng::XmlBindChild( fs, "Position", positionSerializer );
        float rotation = myBody->GetAngle();
        BindLevelFloat( fs, "Rotation", rotation );

        // The body keeps its newest shape first; written oldest first, a read makes them again
        // in the order they were made.
        std::vector<const b2Fixture*> fixtures;
        for( const b2Fixture* fixture = myBody->GetFixtureList(); fixture; fixture = fixture->GetNext() )
            fixtures.push_back( fixture );
        fs->AddElement( "Shapes" );
        for( auto fixture = fixtures.rbegin(); fixture != fixtures.rend(); ++fixture )
        {
            physics::CShapeDef def = DescribeFixture( *fixture );
            CShapeSerializer shape( def, def.type );
            fs->GetCurrentNode()->AddChild( ceng::XmlConvertFrom( shape, "Shape" ) );
        }
        fs->EndElement( "Shapes" );

        if( ceng::physics::IGraphicsBridge* bridge = GetGraphicsBridge( myBody ) )
            ceng::XmlBindChild( fs, "Gfx", *bridge );
    }

    void Read( ceng::CXmlFileSys* fs )
    {
        BindLevelFloatAttribute( fs, "angularDamping", myDef.angularDamping );
        BindLevelFloatAttribute( fs, "linearDamping", myDef.linearDamping );
        Vec2 position( 0.0f, 0.0f );
        CLevelPointSerializer positionSerializer( position );
        ceng::XmlBindChild( fs, "Position", positionSerializer );
        myDef.position = ToB2( position );
        BindLevelFloat( fs, "Rotation", myDef.angle );

        std::string fault;
        if( !physics::CheckBodyDef( myDef, &fault ) )
        {
            Warn( myLabel, fault + "; the body is left out" );
            return;
        }
        const int kept = ReadShapes( fs );
        if( kept == 0 && myRefusedShapes > 0 )
            return;
        myUsable = true;
        if( !myFactory )
            return;
        myBridge.reset( myFactory->CreateNew( nullptr ) );
        if( myBridge && fs->HasChildNamed( "Gfx" ) )
            ceng::XmlConvertTo( fs->FindChildByName( "Gfx" ), *myBridge );
    }

    // Reads "Shapes" into the definition, leaving out (with a warning each) the shapes the
    // world could not take; returns how many were kept.
    int ReadShapes( ceng::CXmlFileSys* fs )
    {
        if( !fs->HasChildNamed( "Shapes" ) )
            return 0;
        ceng::CXmlNode* shapes = fs->FindChildByName( "Shapes" );
        // The number of each refused shape among the record's shapes, and why.
        std::vector<std::pair<int, std::string> > faults;
        int number = 0;
        for( ceng::CXmlNode* child : ChildrenNamed( shapes, "Shape" ) )
        {
            ++number;
            physics::CShapeDef def;
            CShapeSerializer shape( def, shape_type_none );
            ceng::XmlConvertTo( child, shape );
            // A record of no known type describes no shape; one beyond the last slot is dropped.
            if( !shape.IsKnownType() || myDef.shapes.size() >= static_cast<size_t>( physics::max_shapes_per_body ) )
                continue;
            // A polygon stored with more points than a shape holds is read from its first ones:
            // said once, and named in a refusal, so the reason is never a mystery.
            std::string cut;
            if( shape.GetStoredPoints() > static_cast<size_t>( b2_maxPolygonVertices ) )
                cut = " (of the first " + std::to_string( b2_maxPolygonVertices ) + " of its " +
                      std::to_string( shape.GetStoredPoints() ) + " points, the most a shape holds)";
            physics::CBuiltShape built;
            std::string fault;
            if( physics::BuildShape( def, &built, &fault ) )
            {
                myDef.shapes.push_back( def );
                if( !cut.empty() )
                    Warn( myLabel + ", shape " + std::to_string( number ),
                          "a polygon of " + std::to_string( shape.GetStoredPoints() ) + " points; only its first " +
                              std::to_string( b2_maxPolygonVertices ) + " are read, the most a shape holds" );
            }
            else
                faults.emplace_back( number, std::move( fault += cut ) );
        }
        myRefusedShapes = static_cast<int>( faults.size() );
        for( size_t i = 0; i < faults.size(); ++i )
        {
            // Written in one format, no text built for it: a file may refuse a shape per record.
            const bool bodyGoes = myDef.shapes.empty() && i + 1 == faults.size();
            ceng::CLog::GetSingletonPtr()->Write( "%s %s, shape %d: %s; the shape is left out%s.\n", ceng::warning_prefix,
                                                  myLabel.c_str(), faults[ i ].first, faults[ i ].second.c_str(),
                                                  bodyGoes ? ", and the body with it" : "" );
        }
        return static_cast<int>( myDef.shapes.size() );
    }

    physics::CBodyDef myDef;
    std::unique_ptr<ceng::physics::IGraphicsBridge> myBridge;

    const physics::CPhysicsWorld* myWorld;
    b2Body* myBody;
    ceng::physics::IGraphicsBridgeFactory* myFactory;
    std::string myLabel;
    int myRefusedShapes = 0;
    bool myUsable = false;
};

CBodySerializer::CBodySerializer( const physics::CPhysicsWorld* world, b2Body* body,
                                  ceng::physics::IGraphicsBridgeFactory* factory, const std::string& label ) :
    myImpl( new CBodySerializerImpl( world, body, factory, label ) )
{
}

CBodySerializer::~CBodySerializer() = default;

void CBodySerializer::Serialize( ceng::CXmlFileSys* fs )
{
    if( fs == nullptr || fs->GetCurrentNode() == nullptr )
        return;
    if( fs->IsWriting() )
    {
        if( myImpl->myBody && myImpl->myWorld )
            myImpl->Write( fs );
        return;
    }
    myImpl->Read( fs );
}

bool CBodySerializer::IsUsable() const
{
    return myImpl->myUsable;
}

const physics::CBodyDef& CBodySerializer::GetBodyDef() const
{
    return myImpl->myDef;
}

ceng::physics::IGraphicsBridge* CBodySerializer::GetGraphicsBridge() const
{
    return myImpl->myBridge.get();
}

ceng::physics::IGraphicsBridge* CBodySerializer::ReleaseGraphicsBridge()
{
    return myImpl->myBridge.release();
}

b2Body* CBodySerializer::CreateBody( physics::CPhysicsWorld* world )
{
    if( !myImpl->myUsable || !myImpl->myBridge || world == nullptr )
        return nullptr;
    b2Body* body = world->CreateBody( myImpl->myDef );
    if( !body )
        return nullptr;
    // The game's one kind of bridge: the task's factory makes nothing else.
    CQuilloGraphicsBridge* bridge = static_cast<CQuilloGraphicsBridge*>( myImpl->myBridge.release() );
    SetGraphicsBridge( body, bridge );
    bridge->SetBody( body );
    bridge->UpdatePosition( ToVec( body->GetPosition() ), body->GetAngle(), Vec2( 0.0f, 0.0f ) );
    return body;
}

// --- The world --------------------------------------------------------------------------------

namespace {

// Whether a "Body" record is the ball or the ground.
bool IsPlayersBody( const ceng::CXmlNode* record )
{
    const std::vector<ceng::CXmlNode*> gfx = ChildrenNamed( record, "Gfx" );
    return !gfx.empty() && NamesPlayersBody( gfx.front() );
}

// "Bodies": one "Body" per body.
class CBodiesSerializer
{
public:
    CBodiesSerializer( physics::CPhysicsWorld* world, ceng::physics::IGraphicsBridgeFactory* factory,
                       const std::string& source, CLevelWork::CKeptSprites* kept ) :
        myWorld( world ), myFactory( factory ), mySource( source ), myKept( kept )
    {
    }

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
        // Written in the order the bodies were made, which is the order a read makes them in:
        // a level saved after a load is the file it came from.
        for( b2Body* body : myWorld->GetBodiesOldestFirst() )
        {
            // Bodies without a bridge are not the level's; rope pieces are saved as ropes.
            const CQuilloGraphicsBridge* bridge = GetGraphicsBridge( body );
            if( !bridge || !bridge->GetSerializeMe() )
                continue;
            CBodySerializer serializer( myWorld, body, nullptr );
            fs->GetCurrentNode()->AddChild( ceng::XmlConvertFrom( serializer, "Body" ) );
        }
    }

    void Read( ceng::CXmlFileSys* fs )
    {
        ceng::CXmlNode* node = fs->GetCurrentNode();
        const std::vector<ceng::CXmlNode*> records = ChildrenNamed( node, "Body" );
        int bodies = 0;
        int shapes = 0;
        for( size_t i = 0; i < records.size(); ++i )
        {
            const std::string label = mySource + "body " + std::to_string( i + 1 );
            CBodySerializer serializer( myWorld, nullptr, myFactory, label );
            const size_t strokesRefused = ceng::LoadBudgetRefusedStrokes();
            const auto read = [&]() { ceng::XmlConvertTo( records[ i ], serializer ); };
            // The ball and the ground are made whatever the records read before them make.
            if( myKept != nullptr && IsPlayersBody( records[ i ] ) )
                myKept->MakeNext( read );
            else
                read();
            // A body whose drawing passed the level's painting bound goes with it (the budget
            // said so once): it would stand there unseen.
            if( !serializer.IsUsable() || ceng::LoadBudgetRefusedStrokes() != strokesRefused )
                continue;
            const physics::CBodyDef& def = serializer.GetBodyDef();
            const int bodyShapes = static_cast<int>( def.shapes.size() );
            if( bodies + 1 > max_level_bodies || shapes + bodyShapes > max_level_shapes )
            {
                Warn( label, "the level holds more than " + std::to_string( max_level_bodies ) + " bodies or " +
                                 std::to_string( max_level_shapes ) + " shapes; this body and the " +
                                 std::to_string( records.size() - i - 1 ) + " after it are left out" );
                return;
            }
            if( !InsideBounds( def.position ) )
            {
                Warn( label, "its position (" + ceng::CastToString( def.position.x ) + ", " +
                                 ceng::CastToString( def.position.y ) + " m) lies outside the world; it is left out" );
                continue;
            }
            if( serializer.CreateBody( myWorld ) )
            {
                ++bodies;
                shapes += bodyShapes;
            }
        }
    }

    bool InsideBounds( const b2Vec2& p ) const
    {
        const b2AABB& bounds = myWorld->GetBounds();
        return p.x >= bounds.lowerBound.x && p.x <= bounds.upperBound.x && p.y >= bounds.lowerBound.y &&
               p.y <= bounds.upperBound.y;
    }

    physics::CPhysicsWorld* myWorld;
    ceng::physics::IGraphicsBridgeFactory* myFactory;
    std::string mySource;
    CLevelWork::CKeptSprites* myKept;
};

} // namespace

CPhysicsWorldSerializer::CPhysicsWorldSerializer( physics::CPhysicsWorld* world,
                                                  ceng::physics::IGraphicsBridgeFactory* factory, const std::string& source,
                                                  CLevelWork::CKeptSprites* kept ) :
    myWorld( world ), myFactory( factory ), mySource( source ), myKept( kept )
{
}

size_t CPhysicsWorldSerializer::CountPlayersBodies( const ceng::CXmlNode* world )
{
    const std::vector<ceng::CXmlNode*> lists = ChildrenNamed( world, "Bodies" );
    if( lists.empty() )
        return 0;
    const std::vector<ceng::CXmlNode*> records = ChildrenNamed( lists.front(), "Body" );
    return static_cast<size_t>( std::count_if( records.begin(), records.end(), IsPlayersBody ) );
}

void CPhysicsWorldSerializer::Serialize( ceng::CXmlFileSys* fs )
{
    if( fs == nullptr || fs->GetCurrentNode() == nullptr || myWorld == nullptr )
        return;
    // Warnings name the level: "level \"x.xml\", body 3".
    const std::string prefix = LevelOwner( mySource ).Text() + ", ";
    CBodiesSerializer bodies( myWorld, myFactory, prefix, myKept );
    ceng::XmlBindChild( fs, "Bodies", bodies );
}

} // namespace quillo
