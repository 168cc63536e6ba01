/*
 * Reads a line-based scene description into a Box2D world, then steps it and places pictures on
 * screen for the benchmark references. Load builds bodies in file order, and each circle, polygon
 * or picture record attaches to the most recent body; a picture is referenced from its body by
 * index into myPictures. Step advances the world by one fixed step. PictureCorners turns a body's
 * position and angle into the four pixel corners of a width by height picture centred on it.
 */
#include "reference_scene.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

namespace benchsupport {

namespace {

// Step uses this fixed step and this one count for both velocity and position iterations.
const float time_step_s = 0.017f;
const int solver_iterations = 10;
// The game's fixed mapping from metres to the 480 x 320 screen.
const float pixels_per_metre_x = 15.0f;
// Example: a centre at (2, 3) metres maps to (240 + 30, 243 + 40) = (270, 283) pixels.
const float pixels_per_metre_y = 40.0f / 3.0f;
const float origin_x_px = 240.0f;
const float origin_y_px = 243.0f;

// Fields come in the order density, friction, restitution; a missing or unparsable one makes the
// record fail.
bool ReadMaterial( std::istringstream& record, b2FixtureDef& fixture )
{
    return static_cast<bool>( record >> fixture.density >> fixture.friction >> fixture.restitution );
}

bool AddCircle( std::istringstream& record, b2Body* body )
{
    b2CircleShape circle;
    b2FixtureDef fixture;
    // The negated comparison rejects a zero, negative or NaN radius.
    if( !( record >> circle.m_p.x >> circle.m_p.y >> circle.m_radius ) || !ReadMaterial( record, fixture ) ||
        !( circle.m_radius > 0.0f ) )
        return false;
    // Box2D clones the shape inside CreateFixture, so pointing at the local is enough.
    fixture.shape = &circle;
    body->CreateFixture( &fixture );
    return true;
}

bool AddPolygon( std::istringstream& record, b2Body* body )
{
    int count = 0;
    // Bounding count keeps every read inside the fixed points array.
    if( !( record >> count ) || count < 3 || count > b2_maxPolygonVertices )
        return false;
    b2Vec2 points[ b2_maxPolygonVertices ];
    for( int i = 0; i < count; ++i )
        if( !( record >> points[ i ].x >> points[ i ].y ) )
            return false;
    b2FixtureDef fixture;
    if( !ReadMaterial( record, fixture ) )
        return false;
    b2PolygonShape polygon;
    polygon.Set( points, count );
    fixture.shape = &polygon;
    body->CreateFixture( &fixture );
    return true;
}

bool ReadPicture( std::istringstream& record, CScenePicture& picture )
{
    int count = 0;
    if( !( record >> picture.width >> picture.height >> count ) || picture.width < 1 || picture.height < 1 || count < 0 )
        return false;
    // Two floats per point, x then y, as CPlainPainter::Stroke expects.
    picture.points.resize( 2 * static_cast<size_t>( count ) );
    for( float& value : picture.points )
        if( !( record >> value ) )
            return false;
    return true;
}

} // namespace

// Positive y gravity pulls towards larger y, which is down on the screen mapping below.
CReferenceScene::CReferenceScene() : myWorld( new b2World( b2Vec2( 0.0f, 10.0f ) ) )
{
}

CReferenceScene::~CReferenceScene() = default;

bool CReferenceScene::Load( const std::string& path )
{
    std::ifstream file( path );
    if( !file )
    {
        std::fprintf( stderr, "cannot read the scene %s\n", path.c_str() );
        return false;
    }
    std::string line;
    int number = 0;
    // One record per line, kind first; tokens after a record's fields are not checked.
    while( std::getline( file, line ) )
    {
        ++number;
        std::istringstream record( line );
        std::string kind;
        record >> kind;
        bool good = true;
        if( kind == "body" )
        {
            int dynamic = 0;
            b2BodyDef def;
            good = static_cast<bool>( record >> dynamic >> def.position.x >> def.position.y >> def.angle );
            def.type = dynamic ? b2_dynamicBody : b2_staticBody;
            // A body's picture stays -1 until a picture record follows it.
            if( good )
                myBodies.push_back( CSceneBody{ myWorld->CreateBody( &def ), -1 } );
        }
        else if( kind == "circle" || kind == "polygon" )
            good = !myBodies.empty() &&
                   ( kind == "circle" ? AddCircle( record, myBodies.back().body ) : AddPolygon( record, myBodies.back().body ) );
        else if( kind == "picture" )
        {
            CScenePicture picture;
            good = !myBodies.empty() && ReadPicture( record, picture );
            if( good )
            {
                // A second picture record for the same body replaces the index; the earlier
                // picture stays stored.
                myBodies.back().picture = static_cast<int>( myPictures.size() );
                myPictures.push_back( std::move( picture ) );
            }
        }
        else if( kind == "image" )
        {
            std::string image;
            good = static_cast<bool>( record >> image );
            myImages.push_back( image );
        }
        else
            good = kind.empty();
        if( !good )
        {
            // Loading stops at the first malformed record, keeping the bodies already created.
            std::fprintf( stderr, "%s:%d: a malformed record\n", path.c_str(), number );
            return false;
        }
    }
    return true;
}

void CReferenceScene::Step()
{
    myWorld->Step( time_step_s, solver_iterations, solver_iterations );
}

void PictureCorners( const b2Body& body, int width, int height, float corners[ 8 ] )
{
    const b2Vec2 centre = body.GetPosition();
    const float x = origin_x_px + centre.x * pixels_per_metre_x;
    const float y = origin_y_px + centre.y * pixels_per_metre_y;
    const float c = std::cos( body.GetAngle() ), s = std::sin( body.GetAngle() );
    const float hw = 0.5f * static_cast<float>( width ), hh = 0.5f * static_cast<float>( height );
    // Corners in the order top-left, top-right, bottom-left, bottom-right before turning.
    const float offsets[ 8 ] = { -hw, -hh, hw, -hh, -hw, hh, hw, hh };
    for( int i = 0; i < 4; ++i )
    {
        // Example: angle 0, centre (240, 243), a 20 by 10 picture gives (230, 238), (250, 238),
        // (230, 248), (250, 248).
        corners[ 2 * i ] = x + c * offsets[ 2 * i ] - s * offsets[ 2 * i + 1 ];
        corners[ 2 * i + 1 ] = y + s * offsets[ 2 * i ] + c * offsets[ 2 * i + 1 ];
    }
}

} // namespace benchsupport
