#pragma once

namespace lab3 {

// Whole-pixel coordinates: x counts columns from the left, y rows from the top.
struct Point {
    int x;
    int y;
    friend constexpr bool operator==(Point, Point) = default;
    friend constexpr Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
};

struct Size {
    int width;
    int height;
    friend constexpr bool operator==(Size, Size) = default;
};

// A rectangle by its top-left pixel and its size; right and bottom are the
// last column and row inside it.
struct Rect {
    int left;
    int top;
    int width;
    int height;

    constexpr int right() const { return left + width - 1; }
    constexpr int bottom() const { return top + height - 1; }
    constexpr Point topLeft() const { return {left, top}; }
    constexpr Size size() const { return {width, height}; }
    constexpr bool contains(Point p) const
    {
        return p.x >= left && p.x <= right() && p.y >= top && p.y <= bottom();
    }
    friend constexpr bool operator==(const Rect &, const Rect &) = default;
};

} // namespace lab3
