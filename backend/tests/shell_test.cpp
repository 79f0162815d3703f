// The shell's GTK-free rules: what the app scheme serves, where views may
// navigate, the bridge's wire form, and the single-instance lock.

#include <gtest/gtest.h>

#include <array>

#include "app/app.h"
#include "platform/single_instance.h"
#include "shell/asset_catalog.h"
#include "shell/bridge_message.h"
#include "shell/navigation_rules.h"
#include "shell/shell_log.h"

#include <glib.h>
#include "test_support.h"

namespace mathloom {
namespace {

using namespace std::string_view_literals;

constexpr std::array<EmbeddedAsset, 3> kAssets{{
    {"index.html"sv, "<html><head></head></html>"sv},
    {"assets/index-1.js"sv, "js"sv},
    {"assets/KaTeX_Main.woff2"sv, "font"sv},
}};

// Leading slashes, the query and the fragment are dropped, an empty rest means index.html, and
// what remains must equal a stored name exactly. Nothing is resolved or decoded:
// /assets/../index.html is refused although resolving it would reach a stored name.
TEST(AssetCatalogTest, ServesOnlyExactEmbeddedNames) {
  const struct {
    std::string_view path;
    std::optional<std::string_view> served;
  } cases[] = {
      {"/", "index.html"},
      {"", "index.html"},
      {"/index.html", "index.html"},
      {"/assets/index-1.js?v=2", "assets/index-1.js"},
      {"/assets/index-1.js#x", "assets/index-1.js"},
      {"//assets/KaTeX_Main.woff2", "assets/KaTeX_Main.woff2"},
      {"/assets/../index.html", std::nullopt},
      {"/assets/%2e%2e/index.html", std::nullopt},
      {"/ASSETS/index-1.js", std::nullopt},
      {"/assets/", std::nullopt},
      {"/etc/passwd", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto asset = findAsset(kAssets, c.path);
    ASSERT_EQ(asset.has_value(), c.served.has_value()) << c.path;
    if (asset) {
      EXPECT_EQ(asset->path, *c.served) << c.path;
    }
  }
}

// The type hangs on the text after a dot: assets/js ends in the letters of a known extension but
// has no dot, so it gets the octet-stream fallback, as the unknown .bin does.
TEST(AssetCatalogTest, MediaTypesByExtension) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"index.html", "text/html"},        {"assets/a.js", "text/javascript"}, {"assets/a.css", "text/css"},
      {"assets/f.woff2", "font/woff2"},   {"assets/f.woff", "font/woff"},     {"assets/f.ttf", "font/ttf"},
      {"assets/i.svg", "image/svg+xml"},  {"assets/i.png", "image/png"},      {"assets/x.bin", "application/octet-stream"},
      {"assets/js", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(mimeTypeFor(path), type) << path;
}

// The whole origin is compared, not a prefix: app.evil and app:8080 both begin with the app's own
// origin and are still foreign. originOf keeps the port and drops the path.
TEST(AssetCatalogTest, AppOriginIsExact) {
  EXPECT_TRUE(isAppOrigin("mathloom-app://app/index.html"));
  EXPECT_TRUE(isAppOrigin("mathloom-app://app"));
  EXPECT_TRUE(isAppOrigin(appStartUri()));
  EXPECT_FALSE(isAppOrigin("mathloom-app://app.evil/index.html"));
  EXPECT_FALSE(isAppOrigin("mathloom-app://app:8080/"));
  EXPECT_FALSE(isAppOrigin("mathloom://app/"));
  EXPECT_FALSE(isAppOrigin("https://app/"));
  EXPECT_EQ(originOf("https://a.example:8443/path/x"), "https://a.example:8443");
  EXPECT_EQ(originOf("http://localhost:5173"), "http://localhost:5173");
}

TEST(AssetCatalogTest, PolicyAllowsNoInlineScriptOrEval) {
  const std::string policy = contentSecurityPolicy();
  // Cuts one directive out of the policy, from its name to the next semicolon. The space after the
  // name keeps script-src from matching a longer name such as script-src-elem, and for a last
  // directive with no semicolon substr stops at the end of the text.
  const auto directive = [&](std::string_view name) {
    const auto start = policy.find(std::string(name) + " ");
    EXPECT_NE(start, std::string::npos) << name;
    return policy.substr(start, policy.find(';', start) - start);
  };
  const std::string scripts = directive("script-src");
  EXPECT_EQ(scripts.find("unsafe-inline"), std::string::npos);
  EXPECT_EQ(scripts.find("unsafe-eval"), std::string::npos);
  EXPECT_NE(scripts.find("https://www.geogebra.org"), std::string::npos);
  EXPECT_NE(directive("style-src").find("'unsafe-inline'"), std::string::npos);
  const std::string images = directive("img-src");
  for (const auto* source : {"data:", "blob:", "https:"}) EXPECT_NE(images.find(source), std::string::npos) << source;
  const std::string connections = directive("connect-src");
  // Both searches give the first match, so a bare https: source ahead of the first full address
  // would make the positions differ; with no https source at all both are npos and agree.
  EXPECT_EQ(connections.find("https:"), connections.find("https://"));  // no blanket https:
  EXPECT_EQ(directive("object-src"), "object-src 'none'");
}

// Blob addresses are judged by the origin inside them, so a foreign one is refused even on a
// click. The callback scheme mathloom: is not the page's scheme mathloom-app: and is refused as
// well.
TEST(NavigationRulesTest, OwnOriginStaysWebGoesOutOnlyOnAClick) {
  using enum NavigationVerdict;
  const struct {
    std::string_view uri;
    bool gesture;
    std::string_view devOrigin;
    NavigationVerdict verdict;
  } cases[] = {
      {"mathloom-app://app/index.html#/note/1", false, "", Allow},
      {"about:blank", false, "", Allow},
      {"about:srcdoc", false, "", Allow},
      {"blob:mathloom-app://app/5c1e", false, "", Allow},
      {"blob:https://evil.example/5c1e", true, "", Refuse},
      {"https://example.com/help", true, "", OpenExternally},
      {"http://example.com/", true, "", OpenExternally},
      {"mailto:a@example.com", true, "", OpenExternally},
      {"https://example.com/", false, "", Refuse},
      {"file:///etc/passwd", true, "", Refuse},
      {"mathloom://auth/callback", true, "", Refuse},
      {"javascript:alert(1)", true, "", Refuse},
      {"mathloom-app://app.evil/", false, "", Refuse},
      {"http://localhost:5173/", false, "http://localhost:5173", Allow},
      {"http://localhost:5173/", true, "", OpenExternally},
      {"http://localhost:51730/", false, "http://localhost:5173", Refuse},
  };
  // The dev origin changes the verdict for one and the same address: localhost on port 5173 is
  // allowed without a click when it is the dev origin, and opens outside on a click when none is
  // given.
  for (const auto& c : cases) EXPECT_EQ(classifyNavigation(c.uri, c.gesture, c.devOrigin), c.verdict) << c.uri;
}

TEST(BridgeMessageTest, ParsesCallsThatCarryTheToken) {
  const auto call = parseBridgeMessage(R"({"token":"t0k","name":"CreateFile","args":["a",null]})", "t0k");
  ASSERT_TRUE(call) << call.error();
  EXPECT_EQ(call->name, "CreateFile");
  EXPECT_EQ(call->args, nlohmann::json::parse(R"(["a",null])"));

  // A message without args gives an empty array, so the code behind the call can rely on an array.
  const auto noArgs = parseBridgeMessage(R"({"token":"t0k","name":"GetLibrary"})", "t0k");
  ASSERT_TRUE(noArgs);
  EXPECT_EQ(noArgs->args, nlohmann::json::array());
}

// The rows go from the outside in: text that is not a JSON object, a token that does not match, a
// missing or empty name, and args that are not an array. A token of the wrong type, a shorter t0
// and a longer t0kk all count as foreign, and the args error quotes the name already read.
TEST(BridgeMessageTest, RefusesMalformedAndForeignMessages) {
  const std::string refused = "bridge call refused: not from the application page";
  const std::pair<std::string_view, std::string> cases[] = {
      {"", "malformed bridge message"},
      {"not json", "malformed bridge message"},
      {R"(["GetLibrary"])", "malformed bridge message"},
      {R"({"name":"GetLibrary","args":[]})", refused},
      {R"({"token":"t0","name":"GetLibrary"})", refused},
      {R"({"token":"t0kk","name":"GetLibrary"})", refused},
      {R"({"token":7,"name":"GetLibrary"})", refused},
      {R"({"token":"t0k","args":[]})", "malformed bridge message: operation name missing"},
      {R"({"token":"t0k","name":"","args":[]})", "malformed bridge message: operation name missing"},
      {R"({"token":"t0k","name":"GetLibrary","args":{"a":1}})", "GetLibrary: arguments must be a JSON array"},
  };
  for (const auto& [text, error] : cases) {
    const auto call = parseBridgeMessage(text, "t0k");
    ASSERT_FALSE(call) << text;
    EXPECT_EQ(call.error(), error) << text;
  }
  // Without a token of its own the bridge accepts nothing.
  EXPECT_FALSE(parseBridgeMessage(R"({"token":"","name":"GetLibrary"})", ""));
}

TEST(BridgeMessageTest, TokensAreFreshAndLandInTheEntryPageHead) {
  const std::string a = newBridgeToken(), b = newBridgeToken();
  EXPECT_NE(a, b);
  EXPECT_GE(a.size(), 64u);
  // The tag goes directly behind the opening head tag, ahead of the title, so it is already in the
  // document when a later script in the page runs.
  EXPECT_EQ(withBridgeToken("<html><head><title>M</title></head></html>", "tok"),
            R"(<html><head><meta name="mathloom-bridge" content="tok"><title>M</title></head></html>)");
}

TEST(BridgeMessageTest, DispatchAnswersEveryCallWithAResult) {
  App app;
  EXPECT_EQ(dispatchBridgeCall(app, {"NoSuchOperation", nlohmann::json::array()}),
            (nlohmann::json{{"success", false}, {"error", "unknown operation: NoSuchOperation"}}));
  const auto version = dispatchBridgeCall(app, {"GetAppVersion", nlohmann::json::array()});
  EXPECT_EQ(version["success"], true);
  EXPECT_EQ(version["platform"], "linux");
  // Answers stay valid JSON text even when a value holds broken UTF-8.
  EXPECT_EQ(bridgeAnswerText(nlohmann::json{{"error", std::string("bad \xff byte")}}), "{\"error\":\"bad \xEF\xBF\xBD byte\"}");
}

class SingleInstanceTest : public testing::TempHomeTest {};

// The lock path follows XDG_RUNTIME_DIR each time it is asked for, which is why the variable is
// set first and its removal below moves the path to the tmp folder under root().
TEST_F(SingleInstanceTest, SecondHolderIsTurnedAwayWhileTheFirstLives) {
  setenv("XDG_RUNTIME_DIR", root().c_str(), 1);
  const auto path = platform::singleInstanceLockPath();
  EXPECT_EQ(path, root() / "mathloom-notes-app.lock");
  // No handle is returned, so the lock has to stay held after this call ends; the next expectation
  // depends on that.
  ASSERT_EQ(platform::acquireSingleInstanceLock(path), platform::InstanceLock::Acquired);
  // A second open of the file stands for a second process.
  EXPECT_EQ(platform::acquireSingleInstanceLock(path), platform::InstanceLock::HeldByAnother);
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(platform::singleInstanceLockPath(), root() / "tmp" / "mathloom-notes-app.lock");
}

// The folder does not exist, so the lock file cannot be created. That comes back as an error
// naming the path, and not as HeldByAnother, which would tell the caller that a copy is running.
TEST_F(SingleInstanceTest, UnwritableFolderIsAnErrorNotAnotherInstance) {
  const auto lock = platform::acquireSingleInstanceLock(root() / "missing" / "x.lock");
  ASSERT_FALSE(lock);
  EXPECT_NE(lock.error().find("missing/x.lock"), std::string::npos) << lock.error();
}

class ShellLogTest : public testing::TempHomeTest {};

// GLib takes one log writer per process, so one test covers every level.
TEST_F(ShellLogTest, ShellMessagesReachTheAppLogFromTheThresholdUp) {
  routeShellLogging(LogLevel::Warning);
  g_log("Gtk", G_LOG_LEVEL_WARNING, "theme %s missing", "Adwaita");
  g_log("WebKit", G_LOG_LEVEL_CRITICAL, "assertion failed");
  g_log("Gtk", G_LOG_LEVEL_MESSAGE, "a message below the threshold");
  g_log("Gtk", G_LOG_LEVEL_DEBUG, "debug detail");
  g_print("printed always");
  // Read straight after the last message, with no flush or shutdown step, so the writer must have
  // put each line in the file by then. GLib's critical level appears as ERROR, and g_print text is
  // written whatever the threshold.
  const std::string log = testing::readText(data() / "logs" / "app.log");
  EXPECT_NE(log.find("[WARNING] Gtk: theme Adwaita missing"), std::string::npos) << log;
  EXPECT_NE(log.find("[ERROR] WebKit: assertion failed"), std::string::npos) << log;
  EXPECT_NE(log.find("[PRINT] printed always"), std::string::npos) << log;
  EXPECT_EQ(log.find("below the threshold"), std::string::npos) << log;
  EXPECT_EQ(log.find("debug detail"), std::string::npos) << log;
  EXPECT_EQ(shellLogThreshold(), LogLevel::Warning);  // this is not a development build
}

}  // namespace
}  // namespace mathloom
