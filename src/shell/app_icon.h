#pragma once
// The program's icon, drawn from a few shapes at any size: a toolbox on a dark tile. The
// window icon and the installed icon files are made from it, so there is no picture file
// to keep in step.

#include <cstdint>
#include <vector>

namespace trevanquil {

// size × size pixels of 8-bit RGBA with straight alpha, row by row, anti-aliased.
std::vector<uint8_t> render_app_icon(int size);

}  // namespace trevanquil
