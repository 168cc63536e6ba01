#ifndef CENG_DESIGNPATTERNS_NESTINGLEVEL_H
#define CENG_DESIGNPATTERNS_NESTINGLEVEL_H

namespace ceng {

/// Counts one level of a recursion that files can drive (scripts loading scripts, sprites
/// holding sprites, frames wrapping frames) while it lives, so the reader can refuse to go
/// deeper than a bound of its own. The counter belongs to the caller and starts at 0.
class CNestingLevel
{
public:
    /// Enters a level: the counter goes up by one until the object dies.
    explicit CNestingLevel( int& depth ) : myDepth( depth ) { ++myDepth; }
    ~CNestingLevel() { --myDepth; }
    CNestingLevel( const CNestingLevel& ) = delete;
    CNestingLevel& operator=( const CNestingLevel& ) = delete;

    /// The levels entered now, this one included (1 for the outermost).
    int Depth() const { return myDepth; }
    /// True for the outermost level.
    bool IsOutermost() const { return myDepth == 1; }

private:
    int& myDepth;
};

} // namespace ceng

#endif
