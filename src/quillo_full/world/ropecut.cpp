/*
 * Turns stroke points into rope pieces of one fixed length, tracking how much stroke length
 * remains before the next cut.
 */
#include "quillo_full/world/ropecut.h"

namespace quillo {

CRopeCut::CRopeCut( float lengthM, size_t maxPieces ) : myLength( lengthM ), myMaxPieces( maxPieces ), myRest( lengthM ) {}

bool CRopeCut::Add( const ceng::math::CVector2<float>& p )
{
    if( !IsWithinBound() )
        return false;
    if( !myStarted )
    {
        myStarted = true;
        myCursor = p;
        myLast = p;
        return true;
    }
    // Each round either takes the point in or cuts a piece, so the bound ends it.
    while( true )
    {
        // Length 1, starting at (0,0): the point (0.4,0) leaves 0.6. The point (2.5,0) then cuts
        // (0,0)–(1,0) and (1,0)–(2,0), leaving 0.5.
        const float step = ( p - myLast ).Length();
        if( myRest > 0.0f && step < myRest )
        {
            myLast = p;
            myRest -= step;
            return true;
        }
        // The piece points towards p but always has length myLength.
        const ceng::math::CVector2<float> end = myCursor + ( p - myCursor ).Normalise() * myLength;
        myPieces.push_back( CRopePiece{ myCursor, end } );
        if( !IsWithinBound() )
            return false;
        myCursor = end;
        myLast = end;
        myRest = myLength;
    }
}

} // namespace quillo
