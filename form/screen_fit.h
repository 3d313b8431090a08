#pragma once

#include <optional>

#include "form/window_definition.h"

namespace kobrana::form {

/// A rectangle on the screen, in the screen's pixels.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

/// The room a window's frame takes round its client area, in the screen's pixels.
struct FrameMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

/// Where a window stands on a screen and how large it is there.
struct WindowFit {
    /// The whole window, frame and all.
    ScreenRect frame;
    /// Its client area, which scrolls the content where it is smaller than that.
    Size client;
    bool scrolls = false;
};

/// `pixels` at 96 dpi as pixels at `dpi`, rounded to the nearest.
int Scaled(int pixels, int dpi);

/// Fits a window whose content is `content` at 96 dpi, shown at `dpi` with a frame of `frame`,
/// into `available`, the screen's room for windows. The window is as large as its content and
/// frame where that fits, else as large as the room (and the client scrolls the content). It
/// stands at `suggested` where given, else centred, but never with its top or left edge outside
/// the room, where its caption could not be taken hold of.
WindowFit FitOnScreen(Size content, int dpi, FrameMargins frame, ScreenRect available,
                      std::optional<ScreenPoint> suggested = std::nullopt);

}  // namespace kobrana::form
