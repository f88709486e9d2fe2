#pragma once
// The tracer's fixed settings. Only the colour mode varies between calls.

namespace trevanquil::trace {

enum class ColorMode { binary, colour };

// Regions smaller than SPECKLE_SIZE x SPECKLE_SIZE pixels are dropped.
inline constexpr int SPECKLE_SIZE = 4;
inline constexpr int SPECKLE_AREA = SPECKLE_SIZE * SPECKLE_SIZE;
// Significant bits per channel when grouping colours.
inline constexpr int COLOR_PRECISION = 6;
inline constexpr int COLOR_SHIFT = 8 - COLOR_PRECISION;
// Smallest colour difference (sum over red, green, blue) that keeps a region as its own layer.
inline constexpr int LAYER_DIFFERENCE = 16;
// A turn of the outline larger than this stays a sharp corner.
inline constexpr double CORNER_THRESHOLD_DEGREES = 60.0;
// Outline segments longer than this are refined.
inline constexpr double LENGTH_THRESHOLD = 4.0;
inline constexpr int MAX_ITERATIONS = 10;
// A curve is split once its direction has turned this far.
inline constexpr double SPLICE_THRESHOLD_DEGREES = 45.0;
// Decimal places written for path coordinates.
inline constexpr int PATH_PRECISION = 2;
// Binary mode: a pixel is foreground when its red value is below this.
inline constexpr int BINARY_RED_LIMIT = 128;
// Longer side of the picture that is traced; larger images are scaled down first.
inline constexpr unsigned SIZE_LIMIT = 1024;

}  // namespace trevanquil::trace
