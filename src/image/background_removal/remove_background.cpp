#include "image/background_removal/remove_background.h"

#include <fmt/format.h>

#include <memory>

#include "functions/tool/tool_registry.h"
#include "image/background_removal/onnx_session.h"
#include "image/background_removal/pipeline.h"
#include "lib/guarded.h"
#include "log/log.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::image::background_removal";

// Empty until a session is made; never emptied again.
Guarded<std::unique_ptr<OnnxSession>>& BACKGROUND_REMOVAL_SESSION() {
  static auto* slot = new Guarded<std::unique_ptr<OnnxSession>>();  // kept to the end of the process
  return *slot;
}

}  // namespace

Result<DecodedImage> remove_image_background(const DecodedImage& image) {
  auto available = is_tool_available(BACKGROUND_REMOVAL_TOOL);
  if (!available) return std::move(available).error();
  if (!*available) {
    const std::string message = fmt::format("Tool `{}` not available, please install it first.", BACKGROUND_REMOVAL_TOOL);
    log_error(LOG_TARGET, "{}", message);
    return make_error(message);
  }
  auto model_path = get_tool_bin_path(BACKGROUND_REMOVAL_TOOL);
  if (!model_path) return std::move(model_path).error();

  // A poisoned lock is taken all the same: the slot holds either nothing or a whole session.
  auto session = BACKGROUND_REMOVAL_SESSION().lock();
  if (!*session) {
    auto created = OnnxSession::create(*model_path);
    if (!created) return std::move(created).error();
    *session = std::move(*created);
    log_info(LOG_TARGET, "AI Model loaded: {}", BACKGROUND_REMOVAL_TOOL);
  }
  auto result = remove_background_with_model(**session, image);
  if (!result) return make_error("Failed to remove background: " + result.message());
  return result;
}

}  // namespace trevanquil
