#ifndef QUILLO_NUMERICFILTER_H
#define QUILLO_NUMERICFILTER_H

namespace quillo {

/// An easing curve over an animation's progress t (0 at the start, 1 at the end): the
/// animations of the menus and the map shape their motion with one. Stateless filters are
/// shared process-wide (GetNumericFilter); users never own or delete them.
class INumericFilter
{
public:
    virtual ~INumericFilter() = default;
    /// The eased progress at t; with clamp, limited to 0 .. 1.
    virtual float Filter( float t, bool clamp ) = 0;
    /// The filter's kind: 1 sine smooth, 2 up and down, -1 for other filters.
    virtual int GetType() const = 0;
};

/// Slow at both ends: sin((t - 0.5) pi) / 2 + 1/2, so 0 at t = 0, 1/2 at 1/2, 1 at 1.
class CFilterSinSmooth : public INumericFilter
{
public:
    float Filter( float t, bool clamp ) override;
    /// 1.
    int GetType() const override;
};

/// Up and back down: 1 - (2t - 1)^2, so 0 at t = 0 and 1, 1 at t = 1/2.
class CFilterUpNDown : public INumericFilter
{
public:
    float Filter( float t, bool clamp ) override;
    /// 2.
    int GetType() const override;
};

/// The shared filter of a kind: 1 sine smooth, 2 up and down, made on first use and kept
/// until the process ends; null for any other kind.
INumericFilter* GetNumericFilter( int type );

} // namespace quillo

#endif
