/*
 * Plain value types for 2D layout: points, boxes held as corner plus size, and affine transforms.
 * A Matrix is built from position, scale and rotation, chained with the product, and then carries
 * points or whole boxes between spaces. A box without area counts as nothing in a union or an
 * overlap.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace rt {

struct Point {
    double x = 0, y = 0;
};

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    // Left and top edges count, right and bottom do not: with x 0 and w 10, 0 is inside and 10 is
    // not.
    bool contains(Point p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    bool overlaps(const Rect& o) const {
        return !empty() && !o.empty() && x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    Point centre() const { return {x + w / 2, y + h / 2}; }
    Rect united(const Rect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        double x0 = std::min(x, o.x), y0 = std::min(y, o.y);
        double x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

// 2D affine transform: [a c tx; b d ty]
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    bool operator==(const Matrix&) const = default;

    static Matrix of(double x, double y, double sx, double sy, double rotDeg) {
        double cs = 1, sn = 0;  // cos and sin of no rotation, exactly
        if (rotDeg != 0) {
            double r = rotDeg * M_PI / 180.0;
            cs = std::cos(r);
            sn = std::sin(r);
        }
        return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
    }
    // this * o: apply o first, then this
    Matrix operator*(const Matrix& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Matrix inverse() const {
        double det = a * d - b * c;
        // A scale of 0 on an axis has no inverse; the all-zero matrix then sends every point to
        // (0, 0).
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    Rect applyBox(const Rect& r) const {
        if (r.empty()) return {};
        Point p[4] = {apply({r.x, r.y}), apply({r.x + r.w, r.y}), apply({r.x, r.y + r.h}),
                      apply({r.x + r.w, r.y + r.h})};
        // Bounds of all four mapped corners, since rotation can make any of them the extreme: a 10
        // by 4 box turned 90 degrees comes out about 4 by 10.
        double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (auto& q : p) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

}  // namespace rt
