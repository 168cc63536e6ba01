#ifndef QUILLO_UTILS_CVERTEXSERIALIZER_H
#define QUILLO_UTILS_CVERTEXSERIALIZER_H

#include <sstream>
#include <string>
#include <vector>

#include "ceng/utils/xml/cxmlcast.h"

namespace quillo {

/// The text of a point list as "Vertices" holds it: per point its x, a comma, its y and a
/// semicolon, numbers as a default stream writes them (six significant digits). A point whose
/// text equals the previous point's is left out.
std::string VerticesToText( const std::vector<float>& xy );

/// The points of a "Vertices" text, as x, y pairs appended to xy: the text is cut at ";" and
/// each piece at "," (empty pieces dropped); a piece of at least two parts gives a point.
/// Pieces whose first two parts are not numbers are skipped with one "[WARNING]" log line;
/// blank pieces (line ends) are skipped silently. Returns how many pieces were skipped with
/// the warning.
int VerticesFromText( const std::string& text, std::vector<float>& xy );

/// Serialises a point list (points V with float members x and y, such as
/// ceng::math::CVector2<float>) as one child element "Vertices" of the cursor's current
/// element, in the text form above. Reading empties the list first; a missing "Vertices"
/// leaves it empty.
template <class V>
class CVertexSerializer
{
public:
    /// points: read or written, not owned; null makes Serialize do nothing.
    explicit CVertexSerializer( std::vector<V>* points ) : myPoints( points ), mySkipped( 0 ) {}

    /// Writes or reads the "Vertices" child.
    void Serialize( ceng::CXmlFileSys* fs )
    {
        if( myPoints == nullptr || fs == nullptr )
            return;
        std::vector<float> xy;
        if( fs->IsWriting() )
        {
            for( const V& point : *myPoints )
                xy.insert( xy.end(), { point.x, point.y } );
            std::string text = VerticesToText( xy );
            ceng::XmlBindChild( fs, "Vertices", text );
            return;
        }
        myPoints->clear();
        std::string text;
        ceng::XmlBindChild( fs, "Vertices", text );
        mySkipped = VerticesFromText( text, xy );
        for( size_t i = 0; i + 1 < xy.size(); i += 2 )
            myPoints->push_back( V( xy[ i ], xy[ i + 1 ] ) );
    }

    /// After reading: how many pieces of the text were not points and were skipped.
    int GetSkippedCount() const { return mySkipped; }

private:
    std::vector<V>* myPoints;
    int mySkipped;
};

} // namespace quillo

#endif
