#ifndef HGRD_SRC_IMPL_ITERATORWRAPPER_H
#define HGRD_SRC_IMPL_ITERATORWRAPPER_H

/// A link between mesh objects: a position in one of the mesh's lists of pointers, or
/// nothing. Through the position an object can be erased from its list.
template <typename T, typename Iter>
class IteratorWrapper
{
public:
    /// An invalid link.
    IteratorWrapper() : myIter(), myValid( false ) {}
    /// A link to the element at the position.
    explicit IteratorWrapper( Iter iter ) : myIter( iter ), myValid( true ) {}

    /// False for a link to nothing.
    bool IsValid() const { return myValid; }
    /// The list position; only meaningful for a valid link.
    Iter Position() const { return myIter; }

    /// The linked object, or null for an invalid link.
    T operator*() const { return myValid ? *myIter : nullptr; }
    /// Member access on the linked object (which must exist).
    T operator->() const { return **this; }

    /// Equal when both are invalid or both link the same position.
    bool operator==( const IteratorWrapper& o ) const
    {
        if( !myValid || !o.myValid )
            return myValid == o.myValid;
        return myIter == o.myIter;
    }
    bool operator!=( const IteratorWrapper& o ) const { return !( *this == o ); }

private:
    Iter myIter;
    bool myValid;
};

#endif
