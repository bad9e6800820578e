/*
 * Drives the URI opener and the system queries through their static interfaces. A URI has to pass
 * the scheme check first, then goes to the installed host, then to the system opener if the host
 * declines; a headless run without a system opener only logs it. The language queries are fed
 * locale codes and environment variables, and the keyboard and screen queries are fed overrides.
 * Openers, overrides and environment variables outlive a single call, so the tests undo what they
 * set.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Host.h"
#include "engine/platform/ScriptedHost.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/UriOpener.h"

using namespace eng;

namespace {
// Records what reaches the system opener in place of starting a browser. The installed lambda
// holds `this`, so the object must stay where it was built; the destructor takes the lambda out
// before `opened` is gone.
struct OpenerScope {
  std::vector<std::string> opened;
  OpenerScope() {
    UriOpener::SetSystemOpener([this](const std::string& u) {
      opened.push_back(u);
      return true;
    });
  }
  ~OpenerScope() { UriOpener::SetSystemOpener({}); }
};
}  // namespace

TEST(UriOpener, OnlyTheGamesSchemesAreOpened) {
  Engine engine;
  OpenerScope opener;
  const struct {
    const char* uri;
    bool allowed;
  } cases[] = {
      {"https://social.example/page", true},
      {"http://store.example/dev?id=1", true},
      {"market://details?id=d.e.f", true},
      {"HTTPS://Example.COM/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"intent://scan/#Intent;scheme=zxing;end", false},
      {"tel:+123", false},
      {"marketplace://x", false},
      {"http", false},
      {"", false},
      {"://no-scheme", false},
      {" https://leading-blank", false},
  };
  // One refusal line is expected for both calls together, so asking IsAllowed and then Open must
  // not log twice. The capture and the list start fresh for each row, which keeps the counts at 0
  // or 1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uri);
    LogCapture log;
    opener.opened.clear();
    EXPECT_EQ(UriOpener::IsAllowed(c.uri), c.allowed);
    EXPECT_EQ(UriOpener::Open(c.uri), c.allowed);
    EXPECT_EQ(opener.opened.size(), c.allowed ? 1u : 0u);
    EXPECT_EQ(log.Count("Refused to open"), c.allowed ? 0 : 1);
  }
  EXPECT_EQ(UriOpener::SchemeOf("Market://details"), "market");
}

TEST(UriOpener, AHostThatOpensUrisGoesFirst) {
  Engine engine;
  OpenerScope opener;
  auto scripted = std::make_unique<ScriptedHost>();
  // Taken before the move, which leaves `scripted` null; the test steers the host through this
  // reference afterwards.
  ScriptedHost& host = *scripted;
  Host::Set(std::move(scripted));
  EXPECT_TRUE(UriOpener::Open("market://details?id=d.e.f"));
  EXPECT_EQ(opener.opened, (std::vector<std::string>{"market://details?id=d.e.f"}));  // host declined
  host.opensUris = true;
  EXPECT_TRUE(UriOpener::Open("https://a.example/"));
  EXPECT_FALSE(UriOpener::Open("file:///x"));
  EXPECT_EQ(host.openedUris(), (std::vector<std::string>{"https://a.example/"}));
  // Still the one entry from before: the https URI stopped at the host, and the file URI was
  // refused ahead of both.
  EXPECT_EQ(opener.opened.size(), 1u);
}

TEST(UriOpener, HeadlessRunsDoNotStartABrowser) {
  Engine engine;  // headless by default
  LogCapture log;
  EXPECT_TRUE(UriOpener::Open("https://social.example/page"));
  EXPECT_TRUE(log.Has(LogLevel::Info, "Headless: not opening https://social.example/page"));
}

TEST(SystemInfo, LanguagesFromLocaleCodes) {
  const struct {
    const char* code;
    SystemLanguage language;
  } cases[] = {
      {"ru", SystemLanguage::Russian},       {"ru_RU.UTF-8", SystemLanguage::Russian},
      {"en_US", SystemLanguage::English},    {"EN-gb", SystemLanguage::English},
      {"zh-Hans", SystemLanguage::Chinese},  {"zh_TW.Big5", SystemLanguage::Chinese},
      {"C", SystemLanguage::English},        {"POSIX", SystemLanguage::English},
      {"de_DE@euro", SystemLanguage::German}, {"nb_NO", SystemLanguage::Norwegian},
      {"xx", SystemLanguage::Unknown},       {"", SystemLanguage::Unknown},
  };
  // Case, region, encoding and modifier do not change the answer: "EN-gb" gives English and
  // "de_DE@euro" gives German.
  for (const auto& c : cases) EXPECT_EQ(SystemInfo::LanguageFromCode(c.code), c.language) << c.code;
  EXPECT_EQ(SystemInfo::LanguageName(SystemLanguage::Russian), "Russian");
  EXPECT_EQ(SystemInfo::LanguageName(SystemLanguage::Unknown), "Unknown");
}

TEST(SystemInfo, LocaleIsReadFromTheEnvironmentAndTheOverrideWins) {
  // The locale of the machine running the test must not leak in. With none of the four set the
  // answer is English, and each variable set below outranks the one before it: LANG, then LC_ALL,
  // then LANGUAGE.
  for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(v);
  EXPECT_EQ(SystemInfo::DetectLanguage(), SystemLanguage::English);
  setenv("LANG", "ru_RU.UTF-8", 1);
  EXPECT_EQ(SystemInfo::Language(), SystemLanguage::Russian);
  EXPECT_EQ(SystemInfo::LanguageCode(), "ru");
  setenv("LC_ALL", "fr_FR.UTF-8", 1);
  EXPECT_EQ(SystemInfo::Language(), SystemLanguage::French);
  // LANGUAGE holds a list separated by colons, and its first entry decides.
  setenv("LANGUAGE", "zh_CN:en", 1);
  EXPECT_EQ(SystemInfo::Language(), SystemLanguage::Chinese);

  EXPECT_TRUE(SystemInfo::SetLanguageOverride("en"));
  EXPECT_EQ(SystemInfo::Language(), SystemLanguage::English);
  EXPECT_FALSE(SystemInfo::SetLanguageOverride("klingon"));
  EXPECT_EQ(SystemInfo::Language(), SystemLanguage::English);  // unchanged
  // Drops the override, so the environment answers again with the zh_CN still set in LANGUAGE.
  EXPECT_TRUE(SystemInfo::SetLanguageOverride(""));
  EXPECT_EQ(SystemInfo::Language(), SystemLanguage::Chinese);
  for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(v);
}

TEST(SystemInfo, KeyboardAndScreen) {
  EXPECT_TRUE(SystemInfo::HasKeyboard());
  SystemInfo::SetHasKeyboard(false);
  EXPECT_FALSE(SystemInfo::HasKeyboard());
  // An empty optional removes the forced value and brings back the default answer.
  SystemInfo::SetHasKeyboard(std::nullopt);
  EXPECT_TRUE(SystemInfo::HasKeyboard());

  EXPECT_EQ(SystemInfo::Screen(), (ScreenSize{1280, 720}));  // no video, no provider
  SystemInfo::SetScreenProvider([] { return ScreenSize{720, 1280}; });
  EXPECT_EQ(SystemInfo::Screen(), (ScreenSize{720, 1280}));
  SystemInfo::SetScreenProvider({});
}
