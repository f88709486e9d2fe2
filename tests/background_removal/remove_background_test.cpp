/*
 * Exercises remove_image_background and the file.image.remove_background command against small
 * test models registered through a DefinitionPack. register_model adds the model definition and
 * reloads the tool registry, and that must happen before the first removal call. Each successful
 * session load writes one "AI Model loaded" line to the log, and LogCapture counts these lines to
 * prove how often loading happened. The tests check the error text and its prefix, a single load
 * under concurrent calls, recovery after an unreadable model file, and the PNG the command writes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "app/interface_commands.h"
#include "definitions/definition_pack.h"
#include "functions/tool/tool_registry.h"
#include "image/background_removal/remove_background.h"
#include "image/image_load.h"
#include "model_fixture.h"
#include "support/test_programs.h"

using namespace trevanquil;
using trevanquil::test::DefinitionPack;
using trevanquil::test::LogCapture;
using trevanquil::test::make_image;
using trevanquil::test::TestModels;

// The model session lives for the whole process, as in the program: these tests rely on
// CTest running each of them in a process of its own.
namespace {

// Logged once per successful session load; tests count lines starting with it to show the model
// was loaded exactly once.
constexpr const char* LOADED_LINE = "INFO AI Model loaded: tool.model.briaai_rmbg";
// Expected both as the returned message and, after an ERROR prefix, as the logged line when no
// model tool is registered.
constexpr const char* NOT_AVAILABLE = "Tool `tool.model.briaai_rmbg` not available, please install it first.";

// Registers `model_path` as the background-removal model and loads the tool registry.
void register_model(DefinitionPack& pack, const std::string& model_path) {
  // The binary path is given only for linux and the entry matches every platform, so the registry
  // can resolve it on the test host.
  pack.add("models", "briaai_rmbg",
           Json{{"type", "tool.model"},
                {"profile", {{"title", "RMBG"}}},
                {"matches", {{"platforms", {"*"}}}},
                {"bin", {{"path", {{"linux", model_path}}}}}});
  // Tools are reloaded after adding the definition; without this the new model is not visible to
  // remove_image_background.
  ASSERT_TRUE(load_tools().ok());
}

// A 32x4 RGB ramp whose samples rise by 5 per column, from 40 at x=0 to 195 at x=31, the same in
// every row and channel, so the left edge is darkest and the right edge brightest.
DecodedImage ramp() {
  return make_image(32, 4, PixelLayout::Rgb8, [](uint32_t x, uint32_t, unsigned) { return 40 + x * 5; });
}

}  // namespace

TEST(RemoveBackground, WithoutTheToolNothingIsLoaded) {
  DefinitionPack pack;
  // Tools are loaded from a pack with no model, so the lookup fails before any load is attempted.
  ASSERT_TRUE(load_tools().ok());
  LogCapture log;
  auto result = remove_image_background(ramp());
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.message(), NOT_AVAILABLE);
  EXPECT_TRUE(log.has(std::string("ERROR ") + NOT_AVAILABLE));
  EXPECT_EQ(log.count_starting("INFO AI Model loaded"), 0u);
}

TEST(RemoveBackground, TheModelLoadsOncePerProcessEvenForTwoCallsAtOnce) {
  DefinitionPack pack;
  TestModels models;
  register_model(pack, models.path("reduce_mean"));
  LogCapture log;
  // Both results start as errors, so a thread that never assigned would show "not run" in the
  // failure output.
  Result<DecodedImage> first = make_error("not run"), second = make_error("not run");
  std::thread a([&] { first = remove_image_background(ramp()); });
  std::thread b([&] { second = remove_image_background(ramp()); });
  a.join();
  b.join();
  ASSERT_TRUE(first.ok()) << first.message();
  ASSERT_TRUE(second.ok()) << second.message();
  // Same input and same session give identical pixels from both threads.
  EXPECT_EQ(first->pixels, second->pixels);
  EXPECT_TRUE(remove_image_background(ramp()).ok());
  // Three successful calls, two of them concurrent, still produce a single load line.
  EXPECT_EQ(log.count_starting(LOADED_LINE), 1u);
}

TEST(RemoveBackground, ACorruptModelFailsUntilAValidOneTakesItsPlace) {
  DefinitionPack pack;
  TestModels models;
  const std::string model = pack.app_data_dir() + "/models/rmbg.onnx";
  // The model file holds plain text, so loading it must fail.
  trevanquil::test::write_file(model, "not a model");
  register_model(pack, model);
  LogCapture log;
  auto broken = remove_image_background(ramp());
  ASSERT_FALSE(broken.ok());
  // rfind at position 0 tests the prefix: a load failure must not carry the "Failed to remove
  // background" prefix used for pipeline errors.
  EXPECT_EQ(broken.message().rfind("Failed to remove background", 0), std::string::npos) << broken.message();
  EXPECT_EQ(log.count_starting("INFO AI Model loaded"), 0u);

  // Overwriting the same registered path with a valid model lets the next call load it, so the
  // earlier failed load was not kept.
  std::filesystem::copy_file(models.path("reduce_mean"), model, std::filesystem::copy_options::overwrite_existing);
  auto working = remove_image_background(ramp());
  ASSERT_TRUE(working.ok()) << working.message();
  EXPECT_EQ(log.count_starting(LOADED_LINE), 1u);
}

TEST(RemoveBackground, PipelineFailuresCarryThePrefixAndKeepTheSession) {
  DefinitionPack pack;
  TestModels models;
  register_model(pack, models.path("wrong_rank"));
  auto failed = remove_image_background(ramp());
  ASSERT_FALSE(failed.ok());
  // Errors raised after the session loads start with this prefix followed by the underlying
  // message.
  EXPECT_EQ(failed.message().rfind("Failed to remove background: ", 0), 0u) << failed.message();
  const DecodedImage empty = make_image(0, 1, PixelLayout::Rgb8, [](auto...) { return 0; });
  // A zero-width image fails in the width check and still gets the prefix, so the call after the
  // model failure reaches the pipeline.
  EXPECT_EQ(remove_image_background(empty).message(), "Failed to remove background: Incorrect image width");
}

TEST(RemoveBackgroundCommand, WritesAPngBesideTheRequestedName) {
  DefinitionPack pack;
  TestModels models;
  register_model(pack, models.path("reduce_mean"));
  trevanquil::test::TempDir dir;
  ASSERT_TRUE(save_png(ramp(), dir / "in.png").ok());
  // The requested name ends in .jpg, but the output is written as PNG with the extension changed
  // to .png.
  const Json params{{"input_file", dir / "in.png"}, {"output_file", dir / "out.jpg"}};
  auto answer = file_function_command_invoke("file.image.remove_background", params.dump());
  ASSERT_TRUE(answer.ok()) << answer.message();
  const Json expected_path = dir / "out.png";
  // The answer is the dumped JSON object, with the written path as its content and as its sole
  // output path.
  EXPECT_EQ(*answer, Json({{"content", expected_path},
                           {"message", ""},
                           {"output_paths", Json::array({expected_path})},
                           {"status", "ok"}})
                         .dump());
  auto written = load_image(dir / "out.png");
  ASSERT_TRUE(written.ok()) << written.message();
  // Alpha from the mask makes the written image RGBA while the width is kept.
  EXPECT_EQ(written->layout, PixelLayout::Rgba8);
  EXPECT_EQ(written->width, 32u);
  EXPECT_FALSE(std::filesystem::exists(dir / "out.jpg"));

  // Over its own input: the PNG is replaced whole.
  const Json in_place{{"input_file", dir / "in.png"}, {"output_file", dir / "in.png"}};
  ASSERT_TRUE(file_function_command_invoke("file.image.remove_background", in_place.dump()).ok());
  EXPECT_EQ(load_image(dir / "in.png")->layout, PixelLayout::Rgba8);
}

TEST(RemoveBackgroundCommand, HarnessLoadsToolsThenRemovesTheBackground) {
  DefinitionPack pack;
  TestModels models;
  register_model(pack, models.path("reduce_mean"));
  trevanquil::test::TempDir dir;
  ASSERT_TRUE(save_png(ramp(), dir / "in.png").ok());
  const Json params{{"input_file", dir / "in.png"}, {"output_file", dir / "out"}};
  // The harness runs two action calls in one process, separated by "--", and loads tools first;
  // the output name without an extension also gets .png.
  auto out = trevanquil::test::run_invoke(
      {"action_call", "load.tools", "{}", "--", "action_call", "file.image.remove_background", params.dump()});
  ASSERT_EQ(out.exit_code, 0) << out.out << out.err;
  auto written = load_image(dir / "out.png");
  ASSERT_TRUE(written.ok()) << written.message();
  // Alpha of the first pixel, in the darkest column, must be near 0, and alpha of the last pixel
  // in the first row, in the brightest column, near 255.
  EXPECT_LE(written->pixels[3], 4);
  EXPECT_GE(written->pixels[31 * 4 + 3], 251);
}
