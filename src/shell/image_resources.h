#pragma once
// Images the page made through the image plug-in, kept by resource id until the page
// closes them through the resources plug-in. Main thread only.

#include <cstdint>
#include <map>
#include <vector>

#include "lib/result.h"

namespace trevanquil {

struct RgbaImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, straight alpha
};

class ImageResources {
 public:
  // Answers the new image's resource id.
  int64_t add(RgbaImage image);
  // Fails with "Resource <rid> not found".
  Result<const RgbaImage*> get(int64_t rid) const;
  // Fails with "Resource <rid> not found".
  Status close(int64_t rid);

 private:
  std::map<int64_t, RgbaImage> images_;
  int64_t next_rid_ = 1;
};

}  // namespace trevanquil
