// Plug-in commands called as the bridge calls them, without a window.
#include "shell/plugins/plugins.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "image/png_encode.h"
#include "shell/builtin_config.h"
#include "shell/permissions.h"
#include "shell/shell_context.h"
#include "support/test_support.h"

using namespace trevanquil;
using trevanquil::test::ScopedEnv;
using trevanquil::test::TempAppData;
using trevanquil::test::TempDir;

namespace {

class Plugins : public ::testing::Test {
 protected:
  void SetUp() override { register_plugins(shell_.plugins); }

  // The command's answer; commands that work on the pool answer through the main loop.
  Result<Json> call(const std::string& key, const Json& args = Json::object()) {
    const PluginCommand* command = shell_.plugins.find(key);
    if (!command) return make_error("no such command: " + key);
    std::optional<Result<Json>> answer;
    (*command)(shell_, args, [&answer](Result<Json> reply) { answer = std::move(reply); });
    while (!answer) g_main_context_iteration(nullptr, TRUE);
    return std::move(*answer);
  }

  Json ok(const std::string& key, const Json& args = Json::object()) {
    auto answer = call(key, args);
    EXPECT_TRUE(answer.ok()) << key << ": " << answer.message();
    return answer.ok() ? *answer : Json();
  }

  std::string error(const std::string& key, const Json& args = Json::object()) {
    auto answer = call(key, args);
    EXPECT_FALSE(answer.ok()) << key;
    return answer.ok() ? "" : answer.message();
  }

  ShellContext shell_;
};

TEST_F(Plugins, EveryGrantedCommandHasAHandlerOnceTheUpdaterIsRegistered) {
  auto updater = updater_plugin(updater_plugin_config());
  ASSERT_TRUE(updater.ok()) << updater.message();
  shell_.plugins.add(std::move(*updater));
  for (const auto& grant : MAIN_WINDOW_PERMISSIONS) EXPECT_NE(shell_.plugins.find(grant.key), nullptr) << grant.key;
}

TEST_F(Plugins, TheUpdaterNeedsItsPublicKey) {
  EXPECT_EQ(updater_plugin(Json{{"endpoints", Json::array()}}).message(), "missing field `pubkey`");
  EXPECT_EQ(shell_.plugins.find("plugin:updater|check"), nullptr) << "registered by the set-up hook, not at start";
}

TEST_F(Plugins, AppAnswersTheNameAndVersionOfThePackage) {
  EXPECT_EQ(ok("plugin:app|name"), "Trevanquil");
  EXPECT_EQ(ok("plugin:app|version"), "0.7.2");
  EXPECT_TRUE(ok("plugin:app|framework_version").is_string());
}

TEST_F(Plugins, OsAnswersFactsOfThisSystem) {
  EXPECT_EQ(ok("plugin:os|platform"), "linux");
  EXPECT_EQ(ok("plugin:os|os_type"), "linux");
  EXPECT_EQ(ok("plugin:os|family"), "unix");
  EXPECT_EQ(ok("plugin:os|exe_extension"), "");
  EXPECT_FALSE(ok("plugin:os|arch").get<std::string>().empty());
  const std::pair<const char*, Json> locales[] = {
      {"de_DE.UTF-8", "de-DE"}, {"pt_BR", "pt-BR"}, {"sr_RS@latin", "sr-RS"}, {"C", Json()}, {"POSIX", Json()}};
  for (const auto& [lang, tag] : locales) {
    ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), language("LANG", lang);
    EXPECT_EQ(ok("plugin:os|locale"), tag) << lang;
  }
}

TEST_F(Plugins, PathTakesPathsApartAndPutsThemTogether) {
  const std::tuple<const char*, Json, Json> cases[] = {
      {"normalize", {{"path", "/a//b/./c/../d/"}}, "/a/b/d"},
      {"normalize", {{"path", "../a/../../b"}}, "../../b"},
      {"normalize", {{"path", "/../.."}}, "/"},
      {"normalize", {{"path", ""}}, "."},
      {"join", {{"paths", {"a", "b/", "c"}}}, "a/b/c"},
      {"join", {{"paths", {"a", "/abs", "c"}}}, "/abs/c"},
      {"basename", {{"path", "/x/y.tar.gz"}}, "y.tar.gz"},
      {"basename", {{"path", "/x/y.tar.gz"}, {"ext", ".gz"}}, "y.tar"},
      {"basename", {{"path", "/x/.gz"}, {"ext", ".gz"}}, ".gz"},
      {"dirname", {{"path", "/x/y.txt"}}, "/x"},
      {"dirname", {{"path", "/x"}}, "/"},
      {"extname", {{"path", "/x/y.txt"}}, "txt"},
      {"extname", {{"path", "/x/y"}}, ""},
      {"is_absolute", {{"path", "/x"}}, true},
      {"is_absolute", {{"path", "x/y"}}, false},
  };
  for (const auto& [command, args, expected] : cases) {
    EXPECT_EQ(ok(std::string("plugin:path|") + command, args), expected) << command << " " << args.dump();
  }
  EXPECT_EQ(ok("plugin:path|resolve", {{"paths", {"a", "..", "b"}}}), std::filesystem::current_path().string() + "/b");
  EXPECT_EQ(error("plugin:path|dirname", {{"path", "/"}}), "The path has no parent: /");
  EXPECT_EQ(error("plugin:path|basename", {{"path", "/a/.."}}), "The path has no file name: /a/..");
  EXPECT_EQ(error("plugin:path|join", {{"paths", "a"}}),
            "invalid args `paths` for command `join`: invalid type: expected a list of strings");
  EXPECT_EQ(error("plugin:path|normalize"),
            "invalid args `path` for command `normalize`: command normalize missing required key path");
}

TEST_F(Plugins, PathResolvesTheWellKnownFolders) {
  TempAppData app_data;
  ScopedEnv home("HOME", "/home/tester");
  EXPECT_EQ(ok("plugin:path|resolve_directory", {{"directory", "AppData"}, {"path", "x/y"}}),
            app_data.app_data_dir() + "/x/y");
  EXPECT_EQ(ok("plugin:path|resolve_directory", {{"directory", "AppLog"}}), app_data.app_data_dir() + "/logs");
  EXPECT_EQ(error("plugin:path|resolve_directory", {{"directory", "Nowhere"}}), "Unknown base directory: Nowhere");
}

TEST_F(Plugins, ImagesAreKeptByResourceIdUntilClosed) {
  const Json rgba = Json::array({255, 0, 0, 255, 0, 255, 0, 128});
  const Json rid = ok("plugin:image|new", {{"rgba", rgba}, {"width", 2}, {"height", 1}});
  EXPECT_EQ(ok("plugin:image|size", {{"rid", rid}}), Json({{"width", 2}, {"height", 1}}));
  EXPECT_EQ(ok("plugin:image|rgba", {{"rid", rid}}), rgba);
  EXPECT_EQ(ok("plugin:resources|close", {{"rid", rid}}), Json());
  EXPECT_EQ(error("plugin:image|size", {{"rid", rid}}), "Resource " + rid.dump() + " not found");
  EXPECT_EQ(error("plugin:resources|close", {{"rid", rid}}), "Resource " + rid.dump() + " not found");
  EXPECT_EQ(error("plugin:image|new", {{"rgba", rgba}, {"width", 3}, {"height", 1}}),
            "The RGBA data does not match a 3 x 1 image");
  EXPECT_EQ(error("plugin:image|new", {{"rgba", {256}}, {"width", 1}, {"height", 1}}),
            "invalid args `rgba` for command `new`: invalid value: expected numbers from 0 to 255");
}

TEST_F(Plugins, ImagesAreDecodedFromBytesAndFiles) {
  DecodedImage image;
  image.width = 3;
  image.height = 2;
  image.layout = PixelLayout::Rgba8;
  image.pixels.assign(3 * 2 * 4, 200);
  auto png = encode_png(image);
  ASSERT_TRUE(png.ok());
  const Json bytes(std::vector<uint8_t>(png->begin(), png->end()));
  const Json from_bytes = ok("plugin:image|from_bytes", {{"bytes", bytes}});
  EXPECT_EQ(ok("plugin:image|size", {{"rid", from_bytes}}), Json({{"width", 3}, {"height", 2}}));

  TempDir dir;
  trevanquil::test::write_file(dir / "picture", *png);  // no extension: found by its content
  const Json from_path = ok("plugin:image|from_path", {{"path", dir / "picture"}});
  EXPECT_NE(from_path, from_bytes);
  EXPECT_EQ(ok("plugin:image|rgba", {{"rid", from_path}}), Json(std::vector<uint8_t>(24, 200)));
  EXPECT_FALSE(call("plugin:image|from_path", {{"path", dir / "missing"}}).ok());
  EXPECT_FALSE(call("plugin:image|from_bytes", {{"bytes", {1, 2, 3}}}).ok());
}

TEST_F(Plugins, EventsGoToTheListenersOfTheirName) {
  std::vector<std::string> delivered;
  shell_.events.set_script_runner([&](const std::string& script) { delivered.push_back(script); });
  const Json id = ok("plugin:event|listen", {{"event", "notify_user"}, {"handler", 4}});
  ok("plugin:event|emit", {{"event", "notify_user"}, {"payload", {{"x", 1}}}});
  ok("plugin:event|emit_to", {{"target", "main"}, {"event", "notify_user"}});
  ok("plugin:event|emit_to", {{"target", {{"kind", "WebviewWindow"}, {"label", "other"}}}, {"event", "notify_user"}});
  ASSERT_EQ(delivered.size(), 2u);
  EXPECT_NE(delivered[0].find(R"("payload":{"x":1})"), std::string::npos);
  ok("plugin:event|unlisten", {{"event", "notify_user"}, {"eventId", id}});
  ok("plugin:event|emit", {{"event", "notify_user"}});
  EXPECT_EQ(delivered.size(), 2u);
  EXPECT_EQ(error("plugin:event|listen", {{"event", "x"}}),
            "invalid args `handler` for command `listen`: command listen missing required key handler");
  EXPECT_EQ(error("plugin:event|listen", {{"event", "x"}, {"handler", "h"}}),
            "invalid args `handler` for command `listen`: invalid type: string, expected an integer");
}

TEST_F(Plugins, MenusAndTheTrayAreNotAvailable) {
  EXPECT_EQ(error("plugin:menu|append"), "plugin:menu|append is not available on Linux");
  EXPECT_EQ(error("plugin:tray|new"), "plugin:tray|new is not available on Linux");
}

TEST_F(Plugins, WindowCommandsWithoutAWindowSaySo) {
  EXPECT_EQ(error("plugin:window|title"), "window not found: main");
  EXPECT_EQ(error("plugin:window|title", {{"label", "other"}}), "window not found: other");
}

}  // namespace
