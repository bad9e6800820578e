// Geolocation against a local server, GDPR countries, and JSON records in files.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "ads/AdManagerConfiguration.h"
#include "ads/IPManager.h"
#include "ads/JSONManager.h"
#include "ads/KUtils.h"
#include "ads/KorvelUtilsInstance.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/net/HttpSettings.h"
#include "foundation/BuildSettings.h"
#include "tests/net/TestServer.h"
#include "tests/support/TempDir.h"

namespace {
using namespace sh;

// The coordinates are JSON numbers here, while the test below expects them as text, so this answer
// also exercises that conversion.
const char* kGoodAnswer = R"({"status": "success", "country": "Germany", "countryCode": "DE", "region": "BE",
  "regionName": "Berlin", "city": "Berlin", "zip": "10115", "lat": 52.52, "lon": 13.405,
  "timezone": "Europe/Berlin", "isp": "Example ISP", "org": "Example Org", "as": "AS64500 Example",
  "query": "203.0.113.7"})";

// Each route on the local server stands for one way the geolocation service can answer. A test
// picks a route with UseServer and then calls Lookup, which runs engine frames until the answer
// arrives.
class Data : public ::testing::Test {
 protected:
  Data() : engine_(testsupport::FreshDataDirConfig("ads-data")) {
    auto& s = server_.server();
    s.set_keep_alive_max_count(1);  // every answer closes its connection, so the server stops at once
    s.Get("/json", [](const httplib::Request&, httplib::Response& r) { r.set_content(kGoodAnswer, "application/json"); });
    // This route is reached only if the requested address was appended to the base path. Its
    // different country shows that the general route did not answer.
    s.Get("/json/203.0.113.9", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(R"({"status": "success", "query": "203.0.113.9", "country": "Chile"})", "application/json");
    });
    s.Get("/failed/json", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(R"({"status": "fail", "message": "reserved range", "query": "10.0.0.1"})", "application/json");
    });
    // The same failure status as above, but with no blank after the colon; a test below depends on
    // that difference.
    s.Get("/failed-tight/json", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(R"({"status":"fail","query":"10.0.0.1"})", "application/json");
    });
    s.Get("/missing/json", [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
    s.Get("/broken/json", [](const httplib::Request&, httplib::Response& r) { r.status = 500; });
    // The text stops where a value should follow, so the transfer succeeds and only the parsing
    // can fail.
    s.Get("/malformed/json", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(R"({"status": "success", "query": )", "application/json");
    });
    // Valid JSON of the wrong shape: an array where an object is expected.
    s.Get("/wrong-type/json", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(R"(["not", "a", "record"])", "application/json");
    });
    s.Get("/slow/json", [](const httplib::Request&, httplib::Response& r) {
      // 1200 ms is well beyond the client's limit of 0.5 s set below, so the client gives up
      // before this answer is sent.
      std::this_thread::sleep_for(std::chrono::milliseconds(1200));
      r.set_content(kGoodAnswer, "application/json");
    });
    // Announces more than it sends, then hangs up.
    s.Get("/truncated/json", [](const httplib::Request&, httplib::Response& r) {
      // The header promises 4000 bytes. The first call writes 60; the next call sees an offset
      // above 0 and returns false, which ends the transfer early.
      r.set_content_provider(4000, "application/json", [](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset > 0) return false;
        const std::string part = std::string(kGoodAnswer).substr(0, 60);
        sink.write(part.data(), part.size());
        return true;
      });
    });
    server_.Start();
    // The short time limit keeps the slow case quick. These settings live outside the fixture, so
    // the destructor puts the defaults back for later tests.
    eng::HttpSettings http = eng::Http::Settings();
    http.timeoutSeconds = 0.5;
    eng::Http::SetSettings(http);
    manager_ = &eng::CreateObject("IPManager").AddComponent<IPManager>();
  }
  ~Data() override { eng::Http::SetSettings(eng::HttpSettings{}); }

  // Copies the current settings and changes only the service address. An empty path must give an
  // empty address, not the server's base address, because that is how a test expresses that no
  // service is configured.
  void UseServer(const std::string& path) {
    BuildSettings s = BuildSettings::Get();
    s.ipApiServer = path.empty() ? "" : server_.Url(path);
    BuildSettings::Override(s);
  }
  // Looks an address up and waits (in real time) for the callback.
  std::optional<GeoLocationInfo> Lookup(GeoLocationRequest request = {}) {
    // The flag is separate from the result because none is a legitimate answer; without it, a
    // failed lookup and a callback that never came would look the same.
    bool called = false;
    std::optional<GeoLocationInfo> got;
    request.callback = [&](const std::optional<GeoLocationInfo>& info) {
      called = true;
      got = info;
    };
    manager_->GetGeoLocation(std::move(request));
    // The ten-second bound only stops a lost callback from hanging the test. It is far above the
    // 0.5 s request limit, so expected failures arrive well before it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!called && std::chrono::steady_clock::now() < until) {
      engine_.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(called) << "the callback always comes";
    return got;
  }

  // Members are built in this order and destroyed in reverse, so the engine exists before the
  // server and outlives it. The manager pointer is borrowed from an object created in that engine.
  eng::Engine engine_;
  testing_net::TestServer server_;
  IPManager* manager_ = nullptr;
};

// Every field of the record is compared as text, including the two coordinates. The JSON key "as"
// arrives in the member asName.
TEST_F(Data, AGoodAnswerMapsEveryFieldAsText) {
  UseServer("/json");
  eng::LogCapture log;
  auto info = Lookup();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->status, "success");
  EXPECT_EQ(info->country, "Germany");
  EXPECT_EQ(info->countryCode, "DE");
  EXPECT_EQ(info->region, "BE");
  EXPECT_EQ(info->regionName, "Berlin");
  EXPECT_EQ(info->city, "Berlin");
  EXPECT_EQ(info->zip, "10115");
  EXPECT_EQ(info->lat, "52.52");
  EXPECT_EQ(info->lon, "13.405");
  EXPECT_EQ(info->timezone, "Europe/Berlin");
  EXPECT_EQ(info->isp, "Example ISP");
  EXPECT_EQ(info->org, "Example Org");
  EXPECT_EQ(info->asName, "AS64500 Example");
  EXPECT_EQ(info->query, "203.0.113.7");
  EXPECT_TRUE(log.Has("IPManager loaded data [203.0.113.7]"));
}

// With useOwnIp off, the address goes after the configured path, separated by a slash. The address
// is checked on its own first, and then through a real request.
TEST_F(Data, AnotherAddressIsAskedWithTheAddressAppended) {
  UseServer("/json");
  GeoLocationRequest r;
  r.useOwnIp = false;
  r.ip = "203.0.113.9";
  EXPECT_EQ(IPManager::RequestAddress(r), server_.Url("/json/203.0.113.9"));
  auto info = Lookup(r);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->country, "Chile");
}

// Whatever goes wrong, the callback must still come and carry none. The expected log fragment
// shows which stage turned the answer down.
TEST_F(Data, EveryFailedLookupAnswersNone) {
  struct Case {
    const char* path;
    const char* log;
  };
  // Transport trouble, such as an error status, a timeout or a cut-off body, shares one message.
  // Answers that arrive whole but cannot be used have messages of their own.
  const Case cases[] = {
      {"/failed/json", "reported a failure"},
      {"/missing/json", "IPManager data load error"},
      {"/broken/json", "IPManager data load error"},
      {"/slow/json", "IPManager data load error"},
      {"/truncated/json", "IPManager data load error"},
      {"/malformed/json", "malformed JSON"},
      {"/wrong-type/json", "geolocation answer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    UseServer(c.path);
    // A new capture for each case keeps a message from an earlier case from satisfying this one.
    eng::LogCapture log;
    EXPECT_FALSE(Lookup());
    EXPECT_TRUE(log.Contains(c.log));
  }
  // A refused connection.
  BuildSettings s = BuildSettings::Get();
  s.ipApiServer = "http://127.0.0.1:" + std::to_string(testing_net::ClosedPort()) + "/json";
  BuildSettings::Override(s);
  eng::LogCapture log;
  EXPECT_FALSE(Lookup());
  EXPECT_TRUE(log.Contains("IPManager data load error"));
}

// Pins that this spelling yields a record whose status is "fail", where /failed/json yields none.
// Receiving a record is therefore not proof that the lookup succeeded.
TEST_F(Data, AFailureWrittenWithoutTheBlankIsReadAsAnAnswer) {
  UseServer("/failed-tight/json");
  auto info = Lookup();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->status, "fail");
}

// Even with no request made, the callback is expected, because Lookup checks that it was called.
TEST_F(Data, NoConfiguredServiceMeansNoRequest) {
  UseServer("");
  eng::LogCapture log;
  EXPECT_FALSE(Lookup());
  EXPECT_TRUE(log.Contains("no geolocation service is configured"));
}

// The key "as" is renamed by replacing text before parsing, so the replacement does not
// distinguish keys from values: the org value "as" comes out as "asName".
TEST(GeoLocationAnswer, TheAsRewriteIsTextual) {
  auto info = IPManager::ParseAnswer(R"({"as": "AS1", "org": "as", "isp": "\"as\""})");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->asName, "AS1");
  EXPECT_EQ(info->org, "asName") << "a quoted value \"as\" is renamed too";
}

// Case is ignored on both sides: "de" matches the listed "DE", and "IT" matches the listed "it".
// The empty code and "D" show that a prefix of a listed code is not enough.
TEST(GDPRCountries, ACountryInsideTheListAndOneOutside) {
  AdManagerConfiguration config;
  config.GDPRCountries = {"DE", "FR", "it"};
  struct Case {
    const char* code;
    bool inside;
  };
  for (const Case c : {Case{"DE", true}, Case{"de", true}, Case{"IT", true}, Case{"US", false}, Case{"", false},
                       Case{"D", false}}) {
    EXPECT_EQ(IsGDPRCountry(config, c.code), c.inside) << c.code;
  }
}

struct Scores {
  int best = 0;
  std::string name;
};
ENG_JSON_RECORD(Scores, best, name)

TEST(JsonFiles, SaveReplacesAtomicallyLoadSetsAsideWhatDoesNotRead) {
  eng::Engine engine(testsupport::FreshDataDirConfig("ads-json"));
  const std::string path = KUtils::DATA_PATH() + "scores.json";
  EXPECT_FALSE(JSONManager::LoadJSONFromFile<Scores>(path)) << "a missing file is none, without an error";

  ASSERT_TRUE(JSONManager::SaveJSONToFile(path, Scores{42, "Ann"}, true));
  auto back = JSONManager::LoadJSONFromFile<Scores>(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->best, 42);
  EXPECT_EQ(back->name, "Ann");
  // No temporary file is left beside it.
  int files = 0;
  // Each regular file adds one. The exact count of 1 holds because the data directory starts
  // fresh, so a leftover temporary file would make it 2.
  for (const auto& e : std::filesystem::directory_iterator(KUtils::DATA_PATH())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);

  // Overwrites the good record with JSON that breaks off before the second value, which must be
  // reported as a parse error.
  ASSERT_TRUE(eng::Files::AtomicWrite(path, "{\"best\": 7, \"name\": "));
  bool reported = false;
  eng::LogCapture log;
  auto bad = JSONManager::LoadJSONFromFile<Scores>(path, [&](const JSONDataError& e) {
    reported = e.GetErrorType() == JSONDataErrorType::parse;
  });
  EXPECT_FALSE(bad);
  EXPECT_TRUE(reported);
  // The bad file has to leave its original path, so a later load sees a missing file instead of
  // the same error, while its exact bytes remain under the new name.
  EXPECT_FALSE(eng::Files::Exists(path));
  ASSERT_TRUE(eng::Files::Exists(path + ".corrupt")) << "the unreadable file is kept aside";
  EXPECT_EQ(*eng::Files::ReadAll(path + ".corrupt"), "{\"best\": 7, \"name\": ");
}

TEST(KorvelUtils, TheFirstInstanceRegistersItsComponentsAndALaterOneRemovesItself) {
  eng::Engine engine(testsupport::FreshDataDirConfig("ads-korvel"));
  auto make = [](const std::string& name) -> eng::GameObject& {
    eng::Engine::BuildScope scene;  // as a scene builds: references are set before Awake
    eng::GameObject& o = eng::CreateObject(name);
    auto& k = o.AddComponent<KorvelUtilsInstance>();
    k.utilsManager = &o.AddComponent<KUtils>();
    k.ipManager = &o.AddComponent<IPManager>();
    k.jsonManager = &o.AddComponent<JSONManager>();
    return o;
  };
  eng::GameObject& first = make("KorvelUtils");
  engine.Frame();
  ASSERT_TRUE(KorvelUtilsInstance::instance);
  EXPECT_EQ(IPManager::instance.get(), first.GetComponent<IPManager>());
  EXPECT_EQ(JSONManager::instance.get(), first.GetComponent<JSONManager>());
  EXPECT_EQ(KUtils::instance.get(), first.GetComponent<KUtils>());
  EXPECT_TRUE(engine.IsPersistent(first));
  // A Ref is used instead of a plain reference because the object is destroyed during the next
  // frame; the Ref then tests false, where a reference would dangle.
  eng::Ref<eng::GameObject> second = &make("KorvelUtils2");
  engine.Frame();
  EXPECT_FALSE(second) << "the second instance's object is gone";
  // The shared instance must still be the first object's component: the second set must not have
  // taken over registration before it was removed.
  EXPECT_EQ(IPManager::instance.get(), first.GetComponent<IPManager>());
}

}  // namespace
