#pragma once

// One axis of the data-to-pixel mapping of a chart:
//   pixel = origin + direction * Round((v - vMin) * pixelSpan / dataSpan)
// with the difference multiplied first, then divided, in 80-bit extended precision, rounded
// once to the nearest integer (ties to even), the pixel saturating at the int limits.
//
// The 80-bit arithmetic is what defines the result, but it is slow. A double computation
// gives the same pixel whenever its quotient lies clearly away from a tie (a half-integer):
// both quotients are then within a few units of the last place of the exact one, on the same
// side of every tie. Only quotients close to a tie, huge ones and non-finite values take
// the 80-bit path.
class TAxisMapping {
public:
    TAxisMapping() = default;
    TAxisMapping(long long origin, int direction, long long pixelSpan, long long dataSpan,
                 int vMin);

    // A data span of 0 maps nothing.
    bool Valid() const { return dataSpan_ != 0; }
    // The pixel of v; false (pixel untouched) when nothing can be mapped: a data span of 0,
    // or v not finite.
    bool Map(double v, int& pixel) const;
    // A guess of the values that map to pixel, [low, high]; false when none can be made.
    bool IntervalGuess(int pixel, double& low, double& high) const;
    // The 80-bit computation alone (the definition, for checks).
    bool MapExtended(double v, int& pixel) const;

private:
    int PixelOf(long long offset) const;

    long long origin_ = 0;
    int direction_ = 1;
    long long pixelSpan_ = 0;
    long long dataSpan_ = 0;
    int vMin_ = 0;
    double pixelSpanD_ = 0;
    double dataSpanD_ = 1;
};

// Maps a run of values whose pixels often repeat (many points per pixel) without computing
// each: once a value has mapped to the pixel of its predecessor, the interval of values that
// surely map to that pixel is found (its ends checked with the exact mapping, the mapping
// being monotonic), and values inside it take that pixel at the cost of two comparisons.
class TAxisCursor {
public:
    explicit TAxisCursor(const TAxisMapping& mapping) : mapping_(mapping) {}

    // As TAxisMapping::Map.
    bool Map(double v, int& pixel);

private:
    void LearnInterval(double v, int pixel);

    const TAxisMapping& mapping_;
    double low_ = 1.0;
    double high_ = 0.0; // empty until learnt
    int pixel_ = 0;
    bool havePixel_ = false;
};
