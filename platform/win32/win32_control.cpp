#include "platform/win32/win32_control.h"

#include "platform/win32/win32_window.h"

#include <cmath>

namespace platform::win32 {

namespace {

int scaled(int pixels, double factor) {
    return static_cast<int>(std::lround(pixels * factor));
}

constexpr UINT keepPlace = SWP_NOZORDER | SWP_NOACTIVATE;

} // namespace

RECT ChildControl::rectInParent() const {
    RECT rect{};
    GetWindowRect(m_handle, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(m_handle), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void ChildControl::rescale(double factor) {
    const RECT rect = rectInParent();
    SetWindowPos(m_handle, nullptr, scaled(rect.left, factor), scaled(rect.top, factor),
                 scaled(rect.right - rect.left, factor), scaled(rect.bottom - rect.top, factor),
                 keepPlace);
}

template <typename Base> int Win32Control<Base>::left() const {
    return window().scale().fromPixels(rectInParent().left);
}

template <typename Base> void Win32Control<Base>::setLeft(int twips) {
    const RECT rect = rectInParent();
    SetWindowPos(handle(), nullptr, window().scale().toPixels(twips), rect.top, 0, 0,
                 keepPlace | SWP_NOSIZE);
}

template <typename Base> int Win32Control<Base>::top() const {
    return window().scale().fromPixels(rectInParent().top);
}

template <typename Base> void Win32Control<Base>::setTop(int twips) {
    const RECT rect = rectInParent();
    SetWindowPos(handle(), nullptr, rect.left, window().scale().toPixels(twips), 0, 0,
                 keepPlace | SWP_NOSIZE);
}

template <typename Base> int Win32Control<Base>::width() const {
    const RECT rect = rectInParent();
    return window().scale().fromPixels(rect.right - rect.left);
}

template <typename Base> void Win32Control<Base>::setWidth(int twips) {
    const RECT rect = rectInParent();
    resizePixels(window().scale().toPixels(twips), rect.bottom - rect.top);
}

template <typename Base> int Win32Control<Base>::height() const {
    const RECT rect = rectInParent();
    return window().scale().fromPixels(rect.bottom - rect.top);
}

template <typename Base> void Win32Control<Base>::resizePixels(int width, int height) {
    SetWindowPos(handle(), nullptr, 0, 0, width, height, keepPlace | SWP_NOMOVE);
}

template class Win32Control<Label>;
template class Win32Control<Button>;
template class Win32Control<TextBox>;
template class Win32Control<Calendar>;

} // namespace platform::win32
