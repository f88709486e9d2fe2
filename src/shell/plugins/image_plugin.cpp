// "image": images the page hands over as RGBA or as an encoded file (bytes or a path),
// decoded by the program's own image decoders and kept by resource id until closed.

#include <memory>

#include "app/invoke_args.h"
#include "app/task_pool.h"
#include "image/image_decode.h"
#include "lib/file_io.h"
#include "lib/paths.h"
#include "shell/main_thread.h"
#include "shell/plugins/plugins.h"
#include "shell/shell_context.h"

namespace trevanquil {
namespace {

struct FormatSignature {
  std::string_view bytes;
  std::string_view extension;
};

// The decoder for the content's signature; "" when none is known.
std::string_view sniffed_extension(std::string_view content) {
  static const FormatSignature SIGNATURES[] = {
      {std::string_view("\x89PNG", 4), "png"},
      {"\xff\xd8\xff", "jpeg"},
      {"GIF8", "gif"},
      {"qoif", "qoi"},
      {"farbfeld", "farbfeld"},
      {"DDS ", "dds"},
      {"#?RADIANCE", "hdr"},
      {"#?RGBE", "hdr"},
      {std::string_view("II*\0", 4), "tiff"},
      {std::string_view("MM\0*", 4), "tiff"},
      {"v/1\x01", "exr"},
      {std::string_view("\0\0\1\0", 4), "ico"},
      {"BM", "bmp"},
  };
  for (const auto& signature : SIGNATURES) {
    if (content.substr(0, signature.bytes.size()) == signature.bytes) return signature.extension;
  }
  if (content.size() >= 12 && content.substr(0, 4) == "RIFF" && content.substr(8, 4) == "WEBP") return "webp";
  if (content.size() >= 2 && content[0] == 'P' && content[1] >= '1' && content[1] <= '7') return "pnm";
  return "";
}

Result<RgbaImage> decode(const std::string& bytes, std::string_view fallback_extension) {
  std::string_view extension = sniffed_extension(bytes);
  if (extension.empty()) extension = fallback_extension;
  auto decoded = decode_image_bytes(bytes, extension);
  if (!decoded) return std::move(decoded).error();
  // The RGBA copy can be four times the decoded image: it is held to the same budget.
  if (auto budget = check_decode_budget(decoded->width, decoded->height, 4); !budget) return std::move(budget).error();
  DecodedImage rgba = to_rgba8(*decoded);
  return RgbaImage{rgba.width, rgba.height, std::move(rgba.pixels)};
}

Result<std::string> bytes_arg(const Json& args, const char* name, std::string_view command) {
  const auto found = args.is_object() ? args.find(name) : args.end();
  if (found == args.end()) {
    return invalid_args(name, command, "command " + std::string(command) + " missing required key " + name);
  }
  if (!found->is_array()) return invalid_args(name, command, "invalid type: expected a list of bytes");
  std::string bytes;
  bytes.reserve(found->size());
  for (const Json& value : *found) {
    if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > 255) {
      return invalid_args(name, command, "invalid value: expected numbers from 0 to 255");
    }
    bytes += static_cast<char>(value.get<int64_t>());
  }
  return bytes;
}

// Decoding runs on the pool; the image joins the table on the main thread.
void decode_on_pool(ShellContext& shell, std::function<Result<RgbaImage>()> work, PluginReply reply) {
  TaskPool::shared().submit([&shell, work = std::move(work), reply = std::move(reply)]() mutable {
    auto image = std::make_shared<Result<RgbaImage>>(work());
    post_to_main_thread([&shell, image, reply = std::move(reply)] {
      if (!*image) return reply(std::move(*image).error());
      reply(Json(shell.images.add(std::move(**image))));
    });
  });
}

Result<const RgbaImage*> image_arg(ShellContext& shell, const Json& args, std::string_view command) {
  auto rid = integer_arg(args, "rid", command);
  if (!rid) return std::move(rid).error();
  return shell.images.get(*rid);
}

}  // namespace

Plugin image_plugin() {
  Plugin plugin{"image", {}};
  plugin.commands["new"] = answer_now([](ShellContext& shell, const Json& args) -> Result<Json> {
    auto rgba = bytes_arg(args, "rgba", "new");
    if (!rgba) return std::move(rgba).error();
    auto width = integer_arg(args, "width", "new");
    if (!width) return std::move(width).error();
    auto height = integer_arg(args, "height", "new");
    if (!height) return std::move(height).error();
    if (*width <= 0 || *height <= 0 || *width > UINT32_MAX || *height > UINT32_MAX ||
        static_cast<uint64_t>(*width) * static_cast<uint64_t>(*height) * 4 != rgba->size()) {
      return make_error("The RGBA data does not match a " + std::to_string(*width) + " x " + std::to_string(*height) +
                        " image");
    }
    RgbaImage image{static_cast<uint32_t>(*width), static_cast<uint32_t>(*height),
                    std::vector<uint8_t>(rgba->begin(), rgba->end())};
    return Json(shell.images.add(std::move(image)));
  });
  plugin.commands["from_bytes"] = [](ShellContext& shell, const Json& args, PluginReply reply) {
    auto bytes = bytes_arg(args, "bytes", "from_bytes");
    if (!bytes) return reply(std::move(bytes).error());
    decode_on_pool(
        shell, [bytes = std::move(*bytes)] { return decode(bytes, ""); }, std::move(reply));
  };
  plugin.commands["from_path"] = [](ShellContext& shell, const Json& args, PluginReply reply) {
    auto path = string_arg(args, "path", "from_path");
    if (!path) return reply(std::move(path).error());
    decode_on_pool(
        shell,
        [path = std::move(*path)]() -> Result<RgbaImage> {
          auto bytes = read_file_bytes(path);
          if (!bytes) return std::move(bytes).error();
          return decode(*bytes, split_path(path).ext);
        },
        std::move(reply));
  };
  plugin.commands["rgba"] = answer_now([](ShellContext& shell, const Json& args) -> Result<Json> {
    auto image = image_arg(shell, args, "rgba");
    if (!image) return std::move(image).error();
    return Json((*image)->rgba);
  });
  plugin.commands["size"] = answer_now([](ShellContext& shell, const Json& args) -> Result<Json> {
    auto image = image_arg(shell, args, "size");
    if (!image) return std::move(image).error();
    return Json{{"width", (*image)->width}, {"height", (*image)->height}};
  });
  return plugin;
}

}  // namespace trevanquil
