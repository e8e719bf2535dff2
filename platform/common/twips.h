#pragma once

#include <cmath>

namespace platform::common {

struct PixelBounds {
    int left{0};
    int top{0};
    int width{0};
    int height{0};
};

// Lengths at one window's screen resolution. The windows are designed in twips (1/1440 inch,
// so 15 twips make a pixel at 96 DPI); a binding converts at the edge, in pixels of the
// screen the window is on.
class Twips {
public:
    explicit Twips(double perPixel) : m_perPixel(perPixel > 0 ? perPixel : 15.0) {}
    static Twips ofDpi(double dpi) { return Twips(1440.0 / (dpi > 0 ? dpi : 96)); }

    double perPixel() const { return m_perPixel; }
    unsigned dpi() const { return static_cast<unsigned>(std::lround(1440.0 / m_perPixel)); }
    int toPixels(int twips) const { return static_cast<int>(std::lround(twips / m_perPixel)); }
    int fromPixels(int pixels) const { return static_cast<int>(std::lround(pixels * m_perPixel)); }
    // Bounds in twips, as a design gives them.
    template <typename Bounds> PixelBounds toPixels(const Bounds& bounds) const {
        return {toPixels(bounds.left), toPixels(bounds.top), toPixels(bounds.width),
                toPixels(bounds.height)};
    }
    // A font's height in pixels: a point is 20 twips.
    int fontPixels(double points) const {
        return static_cast<int>(std::lround(points * 20.0 / m_perPixel));
    }

private:
    double m_perPixel;
};

} // namespace platform::common
