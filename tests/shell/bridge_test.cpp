#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "shell/app_origin.h"
#include "shell/bridge_message.h"
#include "shell/bridge_script.h"
#include "shell/event_hub.h"

using namespace trevanquil;

namespace {

const std::string TOKEN(64, 'a');

std::string message_text(const Json& message) { return to_compact_text(message); }

TEST(BridgeToken, IsSixtyFourHexDigitsAndNewEachTime) {
  std::set<std::string> tokens;
  for (int i = 0; i < 8; ++i) {
    auto token = make_bridge_token();
    ASSERT_TRUE(token.ok());
    EXPECT_EQ(token->size(), 64u);
    EXPECT_EQ(token->find_first_not_of("0123456789abcdef"), std::string::npos);
    tokens.insert(*token);
  }
  EXPECT_EQ(tokens.size(), 8u);
}

TEST(BridgeMessage, IsReadOnlyWithTheToken) {
  auto message = read_bridge_message(
      message_text({{"token", TOKEN}, {"command", "config_call"}, {"args", {{"scope", "ui"}}}}), TOKEN);
  ASSERT_TRUE(message.ok()) << message.message();
  EXPECT_EQ(message->command, "config_call");
  EXPECT_EQ(message->args, Json({{"scope", "ui"}}));

  const std::string refused = "Refused a message without the bridge token";
  for (const std::string& text :
       {message_text({{"command", "config_call"}}), message_text({{"token", std::string(64, 'b')}, {"command", "x"}}),
        message_text({{"token", TOKEN.substr(1)}, {"command", "x"}}), message_text({{"token", 5}, {"command", "x"}}),
        message_text({{"token", TOKEN + "a"}, {"command", "x"}}), std::string("\"") + TOKEN + "\"",
        std::string("not json ") + TOKEN, std::string(), message_text(Json::array({TOKEN}))}) {
    auto read = read_bridge_message(text, TOKEN);
    ASSERT_FALSE(read.ok()) << text;
    EXPECT_EQ(read.message(), refused) << text;
  }
}

TEST(BridgeMessage, NeedsACommandNameAndDefaultsItsArguments) {
  EXPECT_EQ(read_bridge_message(message_text({{"token", TOKEN}}), TOKEN).message(), "Invalid message: no command name");
  EXPECT_EQ(read_bridge_message(message_text({{"token", TOKEN}, {"command", 3}}), TOKEN).message(),
            "Invalid message: no command name");
  for (const Json& message :
       {Json{{"token", TOKEN}, {"command", "c"}}, Json{{"token", TOKEN}, {"command", "c"}, {"args", nullptr}}}) {
    auto read = read_bridge_message(message_text(message), TOKEN);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->args, Json::object());
  }
  // Arguments of the wrong type reach the command, which refuses them itself.
  auto read = read_bridge_message(message_text({{"token", TOKEN}, {"command", "c"}, {"args", 5}}), TOKEN);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read->args, Json(5));
}

TEST(BridgeMessage, ALargerMessageIsRefusedBeforeItIsRead) {
  const std::string huge(MAX_BRIDGE_MESSAGE_BYTES + 1, ' ');
  EXPECT_EQ(read_bridge_message(huge, TOKEN).message(), "Message too large: 67108865 bytes, at most 67108864");
}

TEST(BridgeReplies, AreTheEnvelopesTheScriptReads) {
  EXPECT_EQ(bridge_ok(Json("{\"a\":1}")), R"({"ok":"{\"a\":1}"})");
  EXPECT_EQ(bridge_ok(Json()), R"({"ok":null})");
  EXPECT_EQ(bridge_error("Command foo not found"), R"({"error":"Command foo not found"})");
}

TEST(BridgeScript, KeepsTheTokenInItsClosureAndDefinesOneFrozenGlobal) {
  const std::string script = bridge_script(TOKEN);
  EXPECT_EQ(script.find(TOKEN), script.rfind(TOKEN)) << "the token appears once";
  EXPECT_NE(script.find("const token = \"" + TOKEN + "\";"), std::string::npos);
  EXPECT_NE(script.find("handlers[\"trevanquil\"]"), std::string::npos);
  EXPECT_NE(script.find("Object.freeze(bridge);"), std::string::npos);
  EXPECT_NE(script.find("Object.defineProperty(window, \"__TREVANQUIL__\", { value: bridge, writable: false, "
                        "configurable: false });"),
            std::string::npos);
  EXPECT_NE(script.find("const maxLength = 67108864;"), std::string::npos);
  EXPECT_EQ(script.find('@'), std::string::npos) << "every placeholder is filled";
  EXPECT_EQ(bridge_delivery(7, R"({"event":"e"})"), R"(window.__TREVANQUIL__._deliver(7, {"event":"e"});)");
}

TEST(AppOrigin, OnlyTheProgramsOwnSchemeAndHostAreItsOrigin) {
  const std::pair<const char*, bool> cases[] = {
      {"trevanquil://app", true},
      {"trevanquil://app/", true},
      {"trevanquil://app/settings?x=1", true},
      {"TREVANQUIL://app/index.html", true},
      {"trevanquil://app#top", true},
      {"trevanquil://app.evil/", false},
      {"trevanquil://apps/", false},
      {"trevanquil://app@evil/", false},
      {"trevanquil://App/", false},
      {"http://app/", false},
      {"trevanquil:app/", false},
      {"", false},
      {"about:blank", false},
      {"blob:trevanquil://app/1", false},
  };
  for (const auto& [uri, own] : cases) EXPECT_EQ(is_app_origin(uri), own) << uri;
  EXPECT_EQ(app_page_uri("settings"), "trevanquil://app/settings");
  EXPECT_EQ(start_page_uri("index.html"), "trevanquil://app/");
  EXPECT_EQ(start_page_uri("other.html"), "trevanquil://app/other.html");
}

TEST(AppOrigin, FramesMayNavigateOnlyWithinTheOrigin) {
  const std::pair<const char*, bool> cases[] = {
      {"trevanquil://app/settings", true},  {"about:blank", true},         {"about:srcdoc", true},
      {"blob:trevanquil://app/5f1c", true}, {"blob:http://x/5f1c", false}, {"http://127.0.0.1:8000/", false},
      {"https://example.org/", false},      {"file:///etc/passwd", false}, {"data:text/html,hi", false},
      {"javascript:alert(1)", false},       {"about:config", false},
  };
  for (const auto& [uri, allowed] : cases) EXPECT_EQ(is_allowed_navigation(uri), allowed) << uri;
}

TEST(EventHub, HandsEventsToTheirListenersInOrderUntilTheyUnlisten) {
  EventHub hub;
  std::vector<std::string> scripts;
  hub.set_script_runner([&](const std::string& script) { scripts.push_back(script); });
  const int64_t first = hub.listen("notify_user", 11);
  const int64_t second = hub.listen("notify_user", 12);
  hub.listen("drag-drop", 13);
  EXPECT_NE(first, second);
  hub.emit("notify_user", Json{{"scope", "s"}});
  EXPECT_EQ(scripts, (std::vector<std::string>{
                         bridge_delivery(11, R"({"event":"notify_user","id":1,"payload":{"scope":"s"}})"),
                         bridge_delivery(12, R"({"event":"notify_user","id":2,"payload":{"scope":"s"}})"),
                     }));
  scripts.clear();
  hub.unlisten("notify_user", first);
  hub.unlisten("drag-drop", second);  // another event's id: nothing happens
  hub.emit("notify_user", Json());
  EXPECT_EQ(scripts.size(), 1u);
  hub.clear();
  hub.emit("drag-drop", Json());
  EXPECT_EQ(scripts.size(), 1u);
  EXPECT_EQ(hub.listener_count(), 0u);
}

TEST(EventHub, EventNamesAreLettersDigitsAndAFewMarks) {
  for (const char* good : {"drag-drop", "notify_user", "a/b:c", "X1"}) EXPECT_TRUE(is_valid_event_name(good)) << good;
  for (const char* bad : {"", "a b", "a.b", "é", "a\"b", "a;b"}) EXPECT_FALSE(is_valid_event_name(bad)) << bad;
}

}  // namespace
