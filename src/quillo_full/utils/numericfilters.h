#ifndef QUILLO_UTILS_NUMERICFILTERS_H
#define QUILLO_UTILS_NUMERICFILTERS_H

namespace quillo {

/// An easing curve: maps the progress t of an animation (0 at its start, 1 at its end) to
/// how far the animated value has got. Stateless; the menus and the map reach the curves by
/// type number through GetNumericFilter.
class INumericFilter
{
public:
    virtual ~INumericFilter() = default;

    /// The curve at t; with clamp the result is limited to 0 .. 1.
    virtual float Filter( float t, bool clamp ) = 0;
    /// The curve's type number.
    virtual int GetType() const = 0;
};

/// Type 1: a smooth start and end, sin((t - 0.5) pi) / 2 + 1/2 (0 at 0, 1/2 at 1/2, 1 at 1).
class CFilterSinSmooth : public INumericFilter
{
public:
    float Filter( float t, bool clamp ) override;
    int GetType() const override { return 1; }
};

/// Type 2: up and back down, 1 - (2t - 1)^2 (0 at 0, 1 at 1/2, 0 at 1).
class CFilterUpNDown : public INumericFilter
{
public:
    float Filter( float t, bool clamp ) override;
    int GetType() const override { return 2; }
};

/// The process-wide curve of type 1 or 2 (made on first use, kept until the process ends);
/// null for any other type.
INumericFilter* GetNumericFilter( int type );

} // namespace quillo

#endif
