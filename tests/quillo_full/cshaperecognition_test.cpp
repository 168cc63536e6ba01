/*
 * Loads each recorded mouse path from the test data folder, both forwards and reversed, and runs
 * shape recognition on it in three ways. For each path it prints one line with the point count,
 * the analysis verdict, the raw recognised type and the final shape's type, position, angle, size,
 * score, weight and vertex count. It asserts nothing; the output is there to be read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "ceng/utils/xml/cxmlfile.h"
#include "quillo_full/cmousepath.h"
#include "quillo_full/cshaperecognition.h"
#include "quillo_full/cshaperecognitionimpl.h"

using quillo::CMousePath;
using quillo::CShape;
using quillo::CShapeRecognition;
typedef CShapeRecognition::CShapeRecognitionImpl Impl;
typedef ceng::math::CVector2<float> Vec;

namespace {

CMousePath LoadCorpusPath( const std::string& name )
{
    // The corpus is found next to this source file through __FILE__, under data/mousepaths, with
    // one XML file per path name.
    const std::filesystem::path file = std::filesystem::path( __FILE__ ).parent_path() / "data" / "mousepaths" / ( name + ".xml" );
    CMousePath path;
    ceng::XmlLoadFromFile( path, file.string(), "MousePath" );
    return path;
}

} // namespace

TEST( ShapeRecognitionCorpusTest, Dump )
{
    for( const char* base : { "square", "diamond", "circle", "ellipse", "triangle", "open_c", "line", "scribble", "loop_with_tail" } )
    {
        for( const char* suffix : { "", "_reversed" } )
        {
            const std::string name = std::string( base ) + suffix;
            CMousePath path = LoadCorpusPath( name );
            Impl impl( path );
            const CShape raw = impl.Recognition();
            // A second implementation object runs Recognition first, so that AnalyzePath is read
            // only after a full recognition pass on that same object.
            Impl impl2( path );
            impl2.Recognition();
            Impl::Verdict v = impl2.AnalyzePath();
            const CShape s = CShapeRecognition().Recognition( path );
            printf( "%-24s n=%zu verdict=(%d,%g) raw=%d type=%d pos=(%g,%g) angle=%g size=(%g,%g) score=%g weight=%g verts=%zu\n", name.c_str(),
                    path.GetPathPoints().size(), v.first, v.second, raw.GetType(), s.GetType(), s.GetPosition().x, s.GetPosition().y,
                    s.GetAngle(), s.GetSize().x, s.GetSize().y, s.GetScore(), s.GetWeight(), s.GetVertices( Vec(), 0 ).size() );
        }
    }
}
