#ifndef CENG_UTILS_MATH_AVERAGER_H
#define CENG_UTILS_MATH_AVERAGER_H

#include <limits>

namespace ceng {
namespace math {

/// A running mean of samples (CAverager<int> divides with truncation toward zero).
template <class T>
class CAverager
{
public:
    CAverager() { CAverager::Reset(); }
    virtual ~CAverager() = default;

    /// Forgets every sample.
    virtual void Reset()
    {
        mySum = T( 0 );
        myCount = 0;
    }

    /// Adds one sample; returns the new mean.
    virtual T Add( const T& sample )
    {
        mySum += sample;
        ++myCount;
        return GetAverage();
    }

    /// The mean of the samples so far, 0 when there are none.
    T GetAverage() const
    {
        if( myCount == 0 )
            return T( 0 );
        return mySum / static_cast<T>( myCount );
    }

private:
    T mySum;
    unsigned int myCount;
};

/// A running mean that also keeps the smallest and the largest sample. Before the first
/// sample the minimum is the largest T and the maximum the lowest T.
template <class T>
class CStatisticsHelper : public CAverager<T>
{
public:
    CStatisticsHelper() { CStatisticsHelper::Reset(); }

    void Reset() override
    {
        CAverager<T>::Reset();
        myMin = std::numeric_limits<T>::max();
        myMax = std::numeric_limits<T>::lowest();
    }

    /// Adds one sample to the extremes and the mean; returns the new mean.
    T Add( const T& sample ) override
    {
        if( sample < myMin )
            myMin = sample;
        if( sample > myMax )
            myMax = sample;
        return CAverager<T>::Add( sample );
    }

    /// The smallest sample so far.
    T GetMin() const { return myMin; }
    /// The largest sample so far.
    T GetMax() const { return myMax; }

private:
    T myMin;
    T myMax;
};

} // namespace math
} // namespace ceng

#endif
