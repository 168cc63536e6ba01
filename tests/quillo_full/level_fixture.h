#ifndef QUILLO_TESTS_QUILLO_FULL_LEVEL_FIXTURE_H
#define QUILLO_TESTS_QUILLO_FULL_LEVEL_FIXTURE_H

// Levels for the tests of the level file: written as text, loaded into a physics task, read
// back as trees and body lists.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <box2d/b2_body.h>

#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlnode.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "support/log_capture.h"

namespace leveltest {

/// A level file's text around the given children.
inline std::string Level( const std::string& children, const std::string& version = "1.6.1" )
{
    return "<Level version=\"" + version + "\">\n" + children + "</Level>\n";
}

/// A "World" element holding the bodies.
inline std::string World( const std::string& bodies )
{
    return "<World><Bodies>" + bodies + "</Bodies></World>\n";
}

/// A "Body" record at (x, y) with the shapes and the id.
inline std::string Body( const std::string& x, const std::string& y, const std::string& shapes,
                         const std::string& id = "body", const std::string& attributes = "" )
{
    return "<Body" + attributes + "><Position x=\"" + x + "\" y=\"" + y + "\"/><Rotation>0</Rotation><Shapes>" + shapes +
           "</Shapes><Gfx><GameSpecificData>" + id + "</GameSpecificData></Gfx></Body>\n";
}

/// A circle "Shape" of that radius (text) with the extra children.
inline std::string Circle( const std::string& radius, const std::string& extra = "<Density>1</Density>" )
{
    return "<Shape shape_type=\"0\">" + extra + "<Radius>" + radius + "</Radius></Shape>";
}

/// A polygon "Shape" of the points ("x,y" each) with the extra children.
inline std::string Polygon( const std::vector<std::string>& points, const std::string& extra = "<Density>1</Density>" )
{
    std::string vertices;
    for( const std::string& p : points )
    {
        const size_t comma = p.find( ',' );
        vertices += "<Vertex x=\"" + p.substr( 0, comma ) + "\" y=\"" + p.substr( comma + 1 ) + "\"/>";
    }
    return "<Shape shape_type=\"2\">" + extra + "<Vertices>" + vertices + "</Vertices></Shape>";
}

/// A unit square polygon "Shape" with the extra children.
inline std::string Square( const std::string& extra = "<Density>1</Density>" )
{
    return Polygon( { "-0.5,-0.5", "0.5,-0.5", "0.5,0.5", "-0.5,0.5" }, extra );
}

/// Loads the level text into the task as the editor's undo does (a tree in memory).
inline void Load( quillo::CPhysicsTask& task, const std::string& text )
{
    std::unique_ptr<ceng::CXmlNode> tree = ceng::XmlLoadTreeFromText( text );
    task.SetAsData( tree.get(), false );
}

/// The whole level as a tree.
inline std::unique_ptr<ceng::CXmlNode> Save( const quillo::CPhysicsTask& task )
{
    return std::unique_ptr<ceng::CXmlNode>( task.GetAsData() );
}

/// The first child of node named name, or null.
inline ceng::CXmlNode* Child( const ceng::CXmlNode* node, const std::string& name )
{
    for( int i = 0; node && i < node->GetChildCount(); ++i )
        if( node->GetChild( i )->GetName() == name )
            return node->GetChild( i );
    return nullptr;
}

/// The names of node's children, in order.
inline std::vector<std::string> ChildNames( const ceng::CXmlNode* node )
{
    std::vector<std::string> names;
    for( int i = 0; node && i < node->GetChildCount(); ++i )
        names.push_back( node->GetChild( i )->GetName() );
    return names;
}

/// The bodies of the task's world, in list order (newest first).
inline std::vector<b2Body*> Bodies( const quillo::CPhysicsTask& task )
{
    std::vector<b2Body*> bodies;
    const quillo::physics::CPhysicsWorld* world = task.GetImpl()->GetWorld();
    for( b2Body* body = world->GetFirstBody(); body; body = world->GetNextBody( body ) )
        bodies.push_back( body );
    return bodies;
}

/// The ids of the task's bodies, in list order ("" for a body without a bridge).
inline std::vector<std::string> BodyIds( const quillo::CPhysicsTask& task )
{
    std::vector<std::string> ids;
    for( b2Body* body : Bodies( task ) )
    {
        const quillo::CQuilloGraphicsBridge* bridge = quillo::GetGraphicsBridge( body );
        ids.push_back( bridge ? bridge->GetId() : "" );
    }
    return ids;
}

/// The "[WARNING]" lines the log received.
inline std::vector<std::string> Warnings( const testsupport::CLogCapture& log )
{
    std::vector<std::string> warnings;
    for( const std::string& line : log.lines )
        if( line.find( "[WARNING]" ) != std::string::npos )
            warnings.push_back( line );
    return warnings;
}

/// A level file of tests/quillo_full/data/levels, as an absolute path.
inline std::string FixtureLevel( const std::string& name )
{
    return ( std::filesystem::path( __FILE__ ).parent_path() / "data" / "levels" / name ).string();
}

} // namespace leveltest

#endif
