#ifndef QUILLO_UTILS_CVERTEXSERIALIZER_H
#define QUILLO_UTILS_CVERTEXSERIALIZER_H

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "ceng/utils/xml/cxmlcast.h"

namespace quillo {

/// The text of a point list as "Vertices" holds it: per point its x, a comma, its y and a
/// semicolon, numbers as a default stream writes them (six significant digits). A point whose
/// text equals the previous point's is left out.
std::string VerticesToText( const std::vector<float>& xy );

/// The points of a "Vertices" text, each handed in order to take, which returns false to stop
/// the read after it (nothing after it is read, nor charged): the text is cut at ";" and each
/// piece at "," (empty pieces dropped); a piece of at least two parts gives a point (one pass,
/// quillo::ReadPointText's leading_floats). Pieces whose first two parts are not numbers are
/// skipped with one "[WARNING]" log line; blank pieces (line ends) are skipped silently.
/// Returns how many pieces were skipped with the warning.
int VerticesFromText( std::string_view text, const std::function<bool( float x, float y )>& take );

/// Serialises a point list (points V with float members x and y, such as
/// ceng::math::CVector2<float>) as one child element "Vertices" of the cursor's current
/// element, in the text form above. Reading empties the list first; a missing "Vertices"
/// leaves it empty.
template <class V>
class CVertexSerializer
{
public:
    /// What a read hands each point to, in order, in place of appending it to the list: false
    /// stops the read after it (a reader's bound, so that nothing past it is read).
    using CTake = std::function<bool( const V& )>;

    /// points: read or written, not owned; null makes Serialize do nothing. take: as CTake;
    /// null appends every point.
    explicit CVertexSerializer( std::vector<V>* points, CTake take = nullptr ) :
        myPoints( points ), myTake( std::move( take ) ), mySkipped( 0 )
    {
    }

    /// Writes or reads the "Vertices" child.
    void Serialize( ceng::CXmlFileSys* fs )
    {
        if( myPoints == nullptr || fs == nullptr )
            return;
        if( fs->IsWriting() )
        {
            std::vector<float> xy;
            for( const V& point : *myPoints )
                xy.insert( xy.end(), { point.x, point.y } );
            std::string text = VerticesToText( xy );
            ceng::XmlBindChild( fs, "Vertices", text );
            return;
        }
        myPoints->clear();
        std::string text;
        ceng::XmlBindChild( fs, "Vertices", text );
        mySkipped = VerticesFromText( text, [ this ]( float x, float y ) {
            if( myTake )
                return myTake( V( x, y ) );
            myPoints->push_back( V( x, y ) );
            return true;
        } );
    }

    /// After reading: how many pieces of the text were not points and were skipped.
    int GetSkippedCount() const { return mySkipped; }

private:
    std::vector<V>* myPoints;
    CTake myTake;
    int mySkipped;
};

} // namespace quillo

#endif
