/*
 * Tests points and rectangles against a rectangle, converts between points and 0..1 coordinates,
 * and prints rectangles. The tests first reduce each axis to a lo/hi span, which is where a
 * negative size can be accepted; the conversions interpolate between the raw edges instead.
 */
#include "engine/math/Rect.h"

#include <ostream>

namespace engine {

namespace {

struct Span {
    float lo, hi;
};

// With allowInverse, start 10 and length -4 give {6, 10}. Without it the span is {10, 6}, and no
// point can pass Contains.
Span SpanOf(float start, float length, bool allowInverse) {
    if (allowInverse && length < 0.0f) return {start + length, start};
    return {start, start + length};
}

}  // namespace

bool Rect::Contains(const Vector2& p, bool allowInverse) const {
    const Span sx = SpanOf(x, width, allowInverse), sy = SpanOf(y, height, allowInverse);
    return p.x >= sx.lo && p.x < sx.hi && p.y >= sy.lo && p.y < sy.hi;
}

bool Rect::Overlaps(const Rect& o, bool allowInverse) const {
    const Span ax = SpanOf(x, width, allowInverse), ay = SpanOf(y, height, allowInverse);
    const Span bx = SpanOf(o.x, o.width, allowInverse), by = SpanOf(o.y, o.height, allowInverse);
    return bx.hi > ax.lo && bx.lo < ax.hi && by.hi > ay.lo && by.lo < ay.hi;
}

Vector2 Rect::PointToNormalized(const Rect& r, const Vector2& p) {
    return Vector2(Mathf::InverseLerp(r.x, r.xMax(), p.x), Mathf::InverseLerp(r.y, r.yMax(), p.y));
}

Vector2 Rect::NormalizedToPoint(const Rect& r, const Vector2& n) {
    return Vector2(Mathf::Lerp(r.x, r.xMax(), n.x), Mathf::Lerp(r.y, r.yMax(), n.y));
}

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "Rect(x " << r.x << ", y " << r.y << ", w " << r.width << ", h " << r.height << ')';
}

}  // namespace engine
