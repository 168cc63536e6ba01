#ifndef CENG_UTILS_CONTAINERS_WEIGHTEDVECTOR_H
#define CENG_UTILS_CONTAINERS_WEIGHTEDVECTOR_H

#include <list>
#include <utility>

namespace ceng {

/// Elements in insertion order, each with a weight (a length, for example a height in
/// pixels) and a position: the sum of the weights before it. Elements are reached by a
/// position inside their span [position, position + weight).
template <class T>
class CWeightedVector
{
public:
    /// The span of one element.
    struct WeightHelper
    {
        int position;
        int weight;
    };

    typedef std::pair<WeightHelper, T> Element;
    // A list, so appending while someone walks the elements invalidates no iterator.
    typedef typename std::list<Element>::iterator iterator;
    typedef typename std::list<Element>::const_iterator const_iterator;

    CWeightedVector() : myTotalWeight( 0 ) {}

    /// Appends value at position GetTotalWeight() with the given weight.
    void PushBack( const T& value, const int& weight )
    {
        myElements.push_back( Element( WeightHelper{ myTotalWeight, weight }, value ) );
        myTotalWeight += weight;
    }

    /// The first element whose span contains position, or end() when none does. Elements of
    /// weight 0 span nothing. Linear in the number of elements.
    iterator find( const int& position )
    {
        for( iterator i = myElements.begin(); i != myElements.end(); ++i )
        {
            if( Contains( i->first, position ) )
                return i;
        }
        return myElements.end();
    }

    /// Removes the first count elements (all of them when there are fewer) and recomputes
    /// every position from 0. Linear in the number of elements.
    void EraseFront( int count )
    {
        for( ; count > 0 && !myElements.empty(); --count )
            myElements.pop_front();
        Sort();
    }

    /// Recomputes every position and the total from the current weights; call it after
    /// changing weights in place through an iterator.
    void Sort()
    {
        myTotalWeight = 0;
        for( Element& element : myElements )
        {
            element.first.position = myTotalWeight;
            myTotalWeight += element.first.weight;
        }
    }

    /// The sum of all weights.
    int GetTotalWeight() const { return myTotalWeight; }
    /// The number of elements.
    int size() const { return static_cast<int>( myElements.size() ); }

    iterator begin() { return myElements.begin(); }
    iterator end() { return myElements.end(); }
    const_iterator begin() const { return myElements.begin(); }
    const_iterator end() const { return myElements.end(); }

private:
    static bool Contains( const WeightHelper& span, int position )
    {
        return span.position <= position && position < span.position + span.weight;
    }

    std::list<Element> myElements;
    int myTotalWeight;
};

} // namespace ceng

#endif
