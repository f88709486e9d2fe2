#include "shell/image_resources.h"

#include <string>

namespace trevanquil {
namespace {

Error not_found(int64_t rid) { return make_error("Resource " + std::to_string(rid) + " not found"); }

}  // namespace

int64_t ImageResources::add(RgbaImage image) {
  const int64_t rid = next_rid_++;
  images_.emplace(rid, std::move(image));
  return rid;
}

Result<const RgbaImage*> ImageResources::get(int64_t rid) const {
  const auto found = images_.find(rid);
  if (found == images_.end()) return not_found(rid);
  return &found->second;
}

Status ImageResources::close(int64_t rid) {
  if (images_.erase(rid) == 0) return not_found(rid);
  return {};
}

}  // namespace trevanquil
