/*
 * Sizes and places a window: the content is scaled to the dpi, the client is cut to the room the
 * frame leaves, and the whole is moved inside the room.
 */
#include "form/screen_fit.h"

#include <algorithm>
#include <cstdint>

namespace kobrana::form {

int Scaled(int pixels, int dpi) {
    const std::int64_t product = std::int64_t{pixels} * dpi;
    // Division cuts towards zero, so half of 96 is added with the product's sign: 57 at 144 dpi is
    // 8208 / 96 = 85.5 and gives 86, and -57 gives -86.
    const std::int64_t half = product < 0 ? -48 : 48;
    return static_cast<int>((product + half) / 96);
}

WindowFit FitOnScreen(Size content, int dpi, FrameMargins frame, ScreenRect available,
                      std::optional<ScreenPoint> suggested) {
    const Size wanted{Scaled(content.width, dpi), Scaled(content.height, dpi)};
    const int frameWidth = frame.left + frame.right;
    const int frameHeight = frame.top + frame.bottom;
    // A client of one pixel at least, however small the room.
    WindowFit fit;
    // The upper bound is raised to 1 because std::clamp needs a low bound that is not above the
    // high one.
    fit.client = {std::clamp(available.width - frameWidth, 1, std::max(wanted.width, 1)),
                  std::clamp(available.height - frameHeight, 1, std::max(wanted.height, 1))};
    fit.scrolls = fit.client.width < wanted.width || fit.client.height < wanted.height;
    fit.frame.width = fit.client.width + frameWidth;
    fit.frame.height = fit.client.height + frameHeight;
    const ScreenPoint place =
        suggested.value_or(ScreenPoint{available.left + (available.width - fit.frame.width) / 2,
                                       available.top + (available.height - fit.frame.height) / 2});
    const int right = available.left + available.width - fit.frame.width;
    const int bottom = available.top + available.height - fit.frame.height;
    // The left edge is applied last, so it wins when the window is wider than the room.
    fit.frame.left = std::max(std::min(place.x, right), available.left);
    fit.frame.top = std::max(std::min(place.y, bottom), available.top);
    return fit;
}

}  // namespace kobrana::form
