// The promotion loader and screens against a local promotion server: every fault class ends with
// its log line, shows nothing and keeps the local copies whole.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "crosspromo/CrossPromoAddress.h"
#include "crosspromo/CrossPromoCanvas.h"
#include "crosspromo/CrossPromoManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/DataFolder.h"
#include "engine/net/HttpSettings.h"
#include "engine/platform/UriOpener.h"
#include "engine/ui/RectTransform.h"
#include "foundation/BuildSettings.h"
#include "tests/crosspromo/PromoServer.h"
#include "tests/support/TempDir.h"

namespace {
using namespace sh;
using testing_promo::Fault;

// The bundle the fixture registers as the game's own; an index entry under another bundle must
// lead to no download.
const char* kBundle = "com.stickmanhurtle.game";

// Builds an index document with a foreign app's entry ahead of the wanted one, so the loader has
// to match the bundle and cannot simply take the first link. The values are pasted in without
// escaping and must not contain XML markup.
std::string Index(const std::string& bundle, const std::string& fullDirectory) {
  return "<?xml version=\"1.0\"?>\n<CrossPromoFtpManager>\n  <appsLinks>\n"
         "    <FtpAppLink><appBundleID>other.app</appBundleID><fullDirectory>x</fullDirectory></FtpAppLink>\n"
         "    <FtpAppLink><appBundleID>" + bundle + "</appBundleID><fullDirectory>" + fullDirectory +
         "</fullDirectory></FtpAppLink>\n  </appsLinks>\n</CrossPromoFtpManager>\n";
}

// Builds the promotion document. Type and orientation are plain text so that a test can pass a
// value such as "7" which no screen shows; the attributes are ready-made XML from Attribute, and
// the icon path is relative to the server's base. The close delay of 1.5 s is fixed here, and the
// first test's frame count depends on it.
std::string App(const std::string& type, const std::string& orientation, int showRate,
                const std::string& attributes, const std::string& icon = "icons/app.png") {
  return "<CrossPromoApp><bundleID>com.stickmanhurtle.game</bundleID><targetAppBundleID>com.maker.racer"
         "</targetAppBundleID><iconLocalPath>" + icon + "</iconLocalPath><name>Racer</name>"
         "<developer>by QuillmarkStudio</developer><description/><showRate>" + std::to_string(showRate) +
         "</showRate><crossPromoType>" + type + "</crossPromoType><crossPromoOrientation>" + orientation +
         "</crossPromoOrientation><closeDelay>1.5</closeDelay><crossPromoAttributes>" + attributes +
         "</crossPromoAttributes></CrossPromoApp>";
}

std::string Attribute(const std::string& name, const std::string& value) {
  return "<CrossPromoAttribute><name>" + name + "</name><value>" + value + "</value></CrossPromoAttribute>";
}

// Keeps the widgets of one notification so that tests can read what the canvas wrote into them.
// The pointers own nothing and hold only as long as the created objects live.
struct Layout {
  eng::GameObject* root = nullptr;
  eng::ui::Image* picture = nullptr;
  eng::ui::Image* icon = nullptr;
  eng::ui::Text* name = nullptr;
  eng::ui::Text* developer = nullptr;
  eng::ui::Button* open = nullptr;
  eng::ui::Button* close = nullptr;
};

// Builds a root with six children and leaves it inactive, so that an active root later means the
// canvas has shown it. Shown() rests on this.
Layout MakeLayout(const char* name) {
  Layout l;
  l.root = &eng::CreateObject(name);
  auto child = [&](const char* n) -> eng::GameObject& {
    auto& o = eng::CreateObject(n);
    o.transform().SetParent(&l.root->transform());
    return o;
  };
  l.picture = &child("Picture").AddComponent<eng::ui::Image>();
  l.icon = &child("Icon").AddComponent<eng::ui::Image>();
  l.name = &child("Name").AddComponent<eng::ui::Text>();
  l.developer = &child("Developer").AddComponent<eng::ui::Text>();
  l.open = &child("Open").AddComponent<eng::ui::Button>();
  l.close = &child("Close").AddComponent<eng::ui::Button>();
  l.root->SetActive(false);
  return l;
}

// The target is filled by position, with close ahead of open. Both are buttons, as picture and
// icon are both images and name and developer both texts, so a swapped pair would still compile.
CrossPromoInterstitialTarget AsInterstitial(const Layout& l) {
  return {l.picture, l.icon, l.name, l.developer, l.close, l.open, l.root};
}

// Sets up a whole promotion: an engine on a fresh data folder, a local server with good answers
// for all four downloads, one interstitial layout for each orientation, a canvas and a manager. A
// test replaces single answers with Serve, calls Replicate, and then looks at the log, the
// layouts, the local copies and the server's hit counts.
class CrossPromo : public ::testing::Test {
 protected:
  CrossPromo() : engine_(testsupport::FreshDataDirConfig("crosspromo")) {
    testing_promo::UsePromotionServer(server_.Url("/promo"), kBundle, 0.5);

    server_.Serve("/promo/cross-promo-manager.xml", Index(kBundle, server_.Url("/promo/apps/hurtle.xml")));
    server_.Serve("/promo/apps/hurtle.xml",
                  App("interstitial", "horizontal", 0, Attribute("interstitial", "pictures/racer.png")));
    server_.Serve("/promo/icons/app.png", testing_promo::SolidPng(64, 64, 255, 200, 0));
    server_.Serve("/promo/pictures/racer.png", testing_promo::SolidPng(320, 180, 0, 120, 255));

    horizontal_ = MakeLayout("HorizontalInterstitial");
    vertical_ = MakeLayout("VerticalInterstitial");
    auto& canvasObject = eng::CreateObject("CrossPromoCanvas");
    canvas_ = &canvasObject.AddComponent<CrossPromoCanvas>();
    canvas_->horizontalInterstitialTarget = AsInterstitial(horizontal_);
    canvas_->verticalInterstitialTarget = AsInterstitial(vertical_);
    auto& managerObject = eng::CreateObject("CrossPromoManager");
    // The object stays off while the component is added and set up, so that automaticStart is
    // already false and the canvas in place when it becomes active. Replications then start only
    // where a test asks for one.
    managerObject.SetActive(false);
    manager_ = &managerObject.AddComponent<CrossPromoManager>();
    manager_->automaticStart = false;
    manager_->crossPromoCanvas = canvas_;
    managerObject.SetActive(true);
  }
  ~CrossPromo() override {
    // The HTTP settings and the show counter are static and outlive the engine, so they are put
    // back for the next test.
    eng::Http::SetSettings(eng::HttpSettings{});
    CrossPromoManager::showRateLeft = 0;
  }

  // Runs one replication to its end (in real time, as the requests are real).
  void Replicate() {
    manager_->RunCrossPromo();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // The icon may still be loading when the replication itself has ended, so both must be over.
    // The 15 s limit turns a routine that hangs into a failed test.
    while ((manager_->replicating() || manager_->loadingIcon()) && std::chrono::steady_clock::now() < until) {
      engine_.Frame();
      // Gives the server's real answers time to arrive instead of spinning through frames.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(manager_->replicating() || manager_->loadingIcon()) << "the routines end";
  }
  bool Shown() const { return horizontal_.root->activeSelf() || vertical_.root->activeSelf(); }
  // Reads a local copy from the data folder. A missing file gives an empty string, so a test that
  // compares copies has to check first that they are not empty.
  static std::string Local(const char* name) {
    auto text = eng::Files::ReadAll(eng::DataFolder::File(name));
    return text ? *text : std::string();
  }

  // Declared first, so the engine exists before the constructor creates objects and is destroyed
  // after the server.
  eng::Engine engine_;
  testing_promo::PromoServer server_;
  Layout horizontal_, vertical_;
  CrossPromoCanvas* canvas_ = nullptr;
  CrossPromoManager* manager_ = nullptr;
};

TEST_F(CrossPromo, AnInterstitialIsDownloadedKeptAndShown) {
  eng::LogCapture log;
  Replicate();
  EXPECT_TRUE(log.Has("Cross-promo manager replication completed!"));
  EXPECT_TRUE(log.Has("Cross-promo app replication completed!"));
  ASSERT_TRUE(horizontal_.root->activeSelf());
  EXPECT_FALSE(vertical_.root->activeSelf());
  EXPECT_EQ(horizontal_.name->text, "Racer");
  EXPECT_EQ(horizontal_.developer->text, "by QuillmarkStudio");
  ASSERT_TRUE(horizontal_.icon->sprite);
  ASSERT_TRUE(horizontal_.picture->sprite);
  ASSERT_TRUE(manager_->targetAppIconSprite);
  EXPECT_EQ(manager_->targetAppIconSprite->pivot().x, 1.f);
  EXPECT_EQ(manager_->targetAppIconSprite->pivot().y, 0.f);
  // The width of 320 tells the downloaded picture from the 64-pixel icon.
  EXPECT_EQ(manager_->targetAppInterstitialSprite->width(), 320);

  // The local copies in the house form: declaration, two blanks a level, CRLF line ends.
  const std::string app = Local("cross-promo-app.xml");
  // Searching backwards from position 0 can match only at the very start, which makes this a test
  // of the prefix.
  EXPECT_EQ(app.rfind("<?xml", 0), 0u) << app;
  EXPECT_NE(app.find("\r\n  <targetAppBundleID>com.maker.racer</targetAppBundleID>\r\n"), std::string::npos) << app;
  EXPECT_NE(Local("cross-promo-manager.xml").find("\r\n    <FtpAppLink>\r\n"), std::string::npos);

  // Open goes to the store page and leaves the notification up; close answers after its delay.
  std::string opened;
  // Catches the address in place of the system's opener and reports success.
  eng::UriOpener::SetSystemOpener([&](const std::string& uri) {
    opened = uri;
    return true;
  });
  horizontal_.open->Press();
  // Taken out again at once, because the lambda refers to the local `opened` and must not outlive
  // it.
  eng::UriOpener::SetSystemOpener({});
  // The address may reach the opener set above or only the log; either one shows that the button
  // asked for the right store page.
  EXPECT_TRUE(opened == "market://details?id=com.maker.racer" || log.Contains("market://details?id=com.maker.racer"));
  EXPECT_TRUE(horizontal_.root->activeSelf());
  EXPECT_FALSE(horizontal_.close->interactable());
  // 1.6 * 60 + 2 is 98 frames of 1/60 s, about 1.63 s and so just past the close delay of 1.5 s.
  engine_.RunFrames(static_cast<int>(1.6 * 60) + 2);
  EXPECT_TRUE(horizontal_.close->interactable());
}

TEST_F(CrossPromo, EachFailedDownloadEndsWithItsLineAndKeepsTheCopies) {
  // One good replication first, so that there are local copies for the failures to leave alone.
  Replicate();
  engine_.RunFrames(60);  // the first promotion's fade-in ends
  const std::string index = Local("cross-promo-manager.xml");
  const std::string app = Local("cross-promo-app.xml");
  // Two empty strings would compare equal in every case below and prove nothing.
  ASSERT_FALSE(index.empty());
  // One fault: the address whose good answer is replaced, the answer given in its place, and a
  // piece of the log line it must cause.
  struct Case {
    const char* path;
    std::string body;
    int status;
    Fault fault;
    const char* line;
  };
  const std::string manager = "/promo/cross-promo-manager.xml";
  const std::string appPath = "/promo/apps/hurtle.xml";
  // The cases go through the downloads in their order: index, promotion document, icon, picture. A
  // document cut off inside its XML arrives with status 200, so there the parser and not the
  // download has to protect the copy. The 8193 x 1 image is a proper PNG refused for its size
  // alone.
  const Case cases[] = {
      {"/promo/cross-promo-manager.xml", "", 404, Fault::none, "Error!"},
      {"/promo/cross-promo-manager.xml", "", 500, Fault::none, "Error!"},
      {"/promo/cross-promo-manager.xml", Index(kBundle, server_.Url(appPath)), 200, Fault::slow, "Error!"},
      {"/promo/cross-promo-manager.xml", Index(kBundle, server_.Url(appPath)), 200, Fault::truncated, "Error!"},
      {"/promo/cross-promo-manager.xml", "<CrossPromoFtpManager><appsLinks>", 200, Fault::none,
       "the local copy stays as it was"},
      {"/promo/apps/hurtle.xml", "", 404, Fault::none, "App cross promo loading error!"},
      {"/promo/apps/hurtle.xml", "not xml at all", 200, Fault::none, "the local copy stays as it was"},
      {"/promo/icons/app.png", "", 404, Fault::none, "Failed load image!"},
      {"/promo/icons/app.png", "GIF89a not a png", 200, Fault::none, "Failed load image!"},
      {"/promo/icons/app.png", testing_promo::SolidPng(8193, 1, 1, 2, 3), 200, Fault::none, "is too large"},
      {"/promo/pictures/racer.png", "", 500, Fault::none, "Failed load interstitial!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.status) + " " + c.line);
    // The good answers, then the one fault.
    server_.Serve(manager, Index(kBundle, server_.Url(appPath)));
    server_.Serve(appPath, App("interstitial", "horizontal", 0, Attribute("interstitial", "pictures/racer.png")));
    server_.Serve("/promo/icons/app.png", testing_promo::SolidPng(64, 64, 255, 200, 0));
    server_.Serve("/promo/pictures/racer.png", testing_promo::SolidPng(320, 180, 0, 120, 255));
    // Has to come after the good answers, since it replaces one of them. Serving all four again
    // each round also removes the fault of the case before.
    server_.Serve(c.path, c.body, c.status, c.fault);
    // The good replication left this layout on; it is switched off so that Shown() speaks only of
    // this round.
    horizontal_.root->SetActive(false);
    // A new capture each round, so that a line such as "Error!" from an earlier case cannot
    // satisfy this one.
    eng::LogCapture log;
    Replicate();
    EXPECT_TRUE(log.Contains(c.line));
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Local("cross-promo-manager.xml"), index) << "the index copy is whole";
    EXPECT_EQ(Local("cross-promo-app.xml"), app) << "the promotion copy is whole";
  }
}

TEST_F(CrossPromo, AnUnknownBundleOrAForeignAddressFetchesNothingFurther) {
  // An index and promotion document to serve, the refusal to expect in the log, and the path whose
  // hit count must not grow.
  struct Case {
    std::string index;
    std::string app;
    const char* line;  // "" for a silent end
    const char* notFetched;
  };
  const std::string appDoc = App("interstitial", "horizontal", 0, Attribute("interstitial", "pictures/racer.png"));
  // The foreign address moves from the index to the promotion document as the cases go on. The
  // dotted address begins with the base but resolves to /elsewhere/hurtle.xml, so that is the path
  // counted. In the last two cases the promotion document itself is fetched and only the icon or
  // the picture is refused.
  const Case cases[] = {
      {Index("another.bundle", server_.Url("/promo/apps/hurtle.xml")), appDoc, "", "/promo/apps/hurtle.xml"},
      {Index(kBundle, server_.Url("/elsewhere/hurtle.xml")), appDoc, "refused to fetch the promotion document",
       "/elsewhere/hurtle.xml"},
      {Index(kBundle, server_.Url("/promo/../elsewhere/hurtle.xml")), appDoc, "refused to fetch",
       "/elsewhere/hurtle.xml"},
      {Index(kBundle, "file:///etc/passwd"), appDoc, "refused to fetch", "/promo/apps/hurtle.xml"},
      {Index(kBundle, server_.Url("/promo/apps/hurtle.xml")),
       App("interstitial", "horizontal", 0, Attribute("interstitial", "pictures/racer.png"), "../secret.png"),
       "refused to fetch the icon", "/secret.png"},
      {Index(kBundle, server_.Url("/promo/apps/hurtle.xml")),
       App("interstitial", "horizontal", 0, Attribute("interstitial", "http://127.0.0.1:1/x.png")),
       "refused to fetch the interstitial picture", "/x.png"},
  };
  // These paths really exist on the server, so a fetch that slipped through would be answered and
  // counted.
  server_.Serve("/elsewhere/hurtle.xml", appDoc);
  server_.Serve("/secret.png", testing_promo::SolidPng(4, 4, 0, 0, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    server_.Serve("/promo/cross-promo-manager.xml", c.index);
    server_.Serve("/promo/apps/hurtle.xml", c.app);
    // Hits add up over the cases, so only the difference belongs to this one.
    const int before = server_.Hits(c.notFetched);
    eng::LogCapture log;
    Replicate();
    // An index without an entry for this game is no error and has no line to look for.
    if (*c.line) {
      EXPECT_TRUE(log.Contains(c.line));
    }
    EXPECT_EQ(server_.Hits(c.notFetched), before);
    EXPECT_FALSE(Shown());
  }
}

TEST_F(CrossPromo, AShowRateOfTwoShowsOnceInThreeReplications) {
  server_.Serve("/promo/apps/hurtle.xml",
                App("interstitial", "vertical", 2, Attribute("interstitial", "pictures/racer.png")));
  for (int i = 0; i < 3; ++i) Replicate();
  // The icon is fetched only when a promotion is due, so a single hit in three replications means
  // that the other two ended before it.
  EXPECT_EQ(server_.Hits("/promo/icons/app.png"), 1);
  EXPECT_TRUE(vertical_.root->activeSelf());
  EXPECT_EQ(CrossPromoManager::showRateLeft, 0);
}

TEST_F(CrossPromo, OtherTypesAndMissingPicturesShowNothing) {
  struct Case {
    std::string app;
    bool iconFetched;
  };
  // One type that no screen handles, and one interstitial without its picture attribute. Both
  // still load the icon, which does not depend on either.
  const Case cases[] = {
      {App("7", "horizontal", 0, Attribute("interstitial", "pictures/racer.png")), true},
      {App("interstitial", "horizontal", 0, Attribute("video", "v.mp4")), true},
  };
  for (const Case& c : cases) {
    server_.Serve("/promo/apps/hurtle.xml", c.app);
    const int icons = server_.Hits("/promo/icons/app.png");
    Replicate();
    EXPECT_EQ(server_.Hits("/promo/icons/app.png"), icons + 1);
    EXPECT_FALSE(Shown());
  }
  // The first case names this picture in its document, yet it must not be requested for a type
  // that is not shown.
  EXPECT_EQ(server_.Hits("/promo/pictures/racer.png"), 0);
}

TEST_F(CrossPromo, NoConfiguredServerMeansNoRequest) {
  // No address at all and two schemes other than HTTP. Each must end in exactly one log line, so
  // the count is compared and not just the presence.
  for (const char* base : {"", "ftp://promo.example/", "file:///tmp/"}) {
    // Works on a copy of the current settings, so only the base address differs from what the
    // fixture set.
    BuildSettings s = BuildSettings::Get();
    s.crossPromoBaseUrl = base;
    BuildSettings::Override(s);
    eng::LogCapture log;
    Replicate();
    EXPECT_EQ(log.Count("Cross-promotion:"), 1) << base;
  }
  EXPECT_EQ(server_.Hits("/promo/cross-promo-manager.xml"), 0);
}

TEST_F(CrossPromo, ARefusedConnectionEndsWithError) {
  BuildSettings s = BuildSettings::Get();
  // Nothing listens on this port, so the connection itself fails and no HTTP status ever arrives.
  s.crossPromoBaseUrl = "http://127.0.0.1:" + std::to_string(testing_net::ClosedPort()) + "/promo/";
  BuildSettings::Override(s);
  eng::LogCapture log;
  Replicate();
  EXPECT_TRUE(log.Has("Error!"));
  EXPECT_FALSE(Shown());
  // The data folder was fresh, so a missing file shows that a failed download writes nothing at
  // all.
  EXPECT_FALSE(eng::DataFolder::Exists(eng::DataFolder::File("cross-promo-manager.xml")));
}

TEST(CrossPromoAddress, OnlyPlainPathsInsideTheBase) {
  const std::string base = "https://promo.example/files";
  EXPECT_EQ(crosspromo::UnderBase(base, "icons/a.png"), "https://promo.example/files/icons/a.png");
  // Only a relative path that stays inside the base may pass. "icons/../../a.png" starts inside it
  // and climbs out with its second step, so looking at the beginning of the path is not enough.
  // The backslash and the line break are refused wherever they stand.
  for (const char* bad : {"", "/etc/passwd", "../a.png", "icons/../../a.png", "http://evil.example/a.png",
                          "file:///etc/passwd", "icons\\a.png", "a\npng", "javascript:alert(1)"})
    EXPECT_FALSE(crosspromo::UnderBase(base, bad)) << bad;
  EXPECT_FALSE(crosspromo::UnderBase("ftp://promo.example/", "a.png"));
  EXPECT_TRUE(crosspromo::IsUnderBase(base, "https://promo.example/files/apps/x.xml"));
  // "filesx" starts with the same letters as the base folder, so the comparison has to end at a
  // path separator. The host "promo.example.evil" below is the same trap in the host name.
  EXPECT_FALSE(crosspromo::IsUnderBase(base, "https://promo.example/filesx/apps/x.xml"));
  EXPECT_FALSE(crosspromo::IsUnderBase(base, "https://promo.example/files/../x.xml"));
  EXPECT_FALSE(crosspromo::IsUnderBase(base, "https://promo.example.evil/files/x.xml"));
}

TEST(CrossPromoSample, TheSampleDocumentReadsBack) {
  testsupport::TempDir dir("crosspromo-sample");
  eng::Engine engine;
  // SaveXML writes sample.xml into the given folder, and the values checked below are the ones it
  // puts there.
  ASSERT_TRUE(CrossPromoManager::SaveXML(dir.string()));
  auto app = eng::xml::LoadFile<CrossPromoApp>(dir / "sample.xml");
  ASSERT_TRUE(app);
  EXPECT_EQ(app->bundleID, "a.b.c");
  EXPECT_EQ(app->showRate, 3);
  EXPECT_EQ(app->crossPromoType, CrossPromoType::video);
  // 5.5 has an exact binary form, so it can be compared without a tolerance.
  EXPECT_EQ(app->closeDelay, 5.5f);
  EXPECT_TRUE(app->GetAttribute("screenSize"));
  EXPECT_FALSE(app->GetAttribute("videoSize")) << "the sample's size attribute is not one the screens read";
}

// The screens without the loader.
class Screens : public ::testing::Test {
 protected:
  Screens() {
    canvas_ = &eng::CreateObject("CrossPromoCanvas").AddComponent<CrossPromoCanvas>();
    video_ = &eng::CreateObject("Video");
    player_ = &video_->AddComponent<CrossPromoVideoPlayer>();
    // Only the player and the renderer of the vertical video layout are filled in; these tests
    // need no other part of it.
    canvas_->verticalVideoTarget.videoPlayer = player_;
    canvas_->verticalVideoTarget.videoRenderer = video_;
    // Starts from a scale of 1, so that the factor applied by a launch can be read off directly.
    eng::ui::RectTransform::Of(*video_).SetScale({1, 1});
  }
  // Makes a package whose app is vertical and whose video is horizontal, the mismatch that leads
  // to the squash. The size is passed as text so that malformed ones can be tried too.
  static CrossPromoLaunchPackage VerticalVideo(const std::string& size) {
    CrossPromoLaunchPackage p;
    p.app.crossPromoType = CrossPromoType::video;
    p.app.crossPromoOrientation = CrossPromoOrientation::vertical;
    p.app.crossPromoAttributes = {{"video", "v/promo.mp4"}, {"videoOrientation", "horizontal"}, {"videoSize", size}};
    return p;
  }
  eng::Engine engine_;
  CrossPromoCanvas* canvas_ = nullptr;
  eng::GameObject* video_ = nullptr;
  CrossPromoVideoPlayer* player_ = nullptr;
};

TEST_F(Screens, AHorizontalVideoInAVerticalLayoutIsSquashedEachTime) {
  // 720 / 1280 is 0.5625, and its square about 0.316.
  const float f = (720.f / 1280.f) * (720.f / 1280.f);
  canvas_->LaunchNotification(VerticalVideo("1280x720"));
  EXPECT_NEAR(eng::ui::RectTransform::Of(*video_).scale().y, f, 1e-6);
  canvas_->LaunchNotification(VerticalVideo("1280x720"));
  // The factor multiplies the scale already there and does not start from 1 again: about 0.316
  // after the first launch, about 0.100 after the second.
  EXPECT_NEAR(eng::ui::RectTransform::Of(*video_).scale().y, f * f, 1e-6);
  EXPECT_EQ(eng::ui::RectTransform::Of(*video_).scale().x, 1.f);
  // A missing side, a third side, letters or a negative number make the size unusable, and the
  // scale must then stay as the two good launches left it.
  for (const char* bad : {"1280", "x720", "1280x", "1280x720x3", "axb", "-1x5"}) {
    canvas_->LaunchNotification(VerticalVideo(bad));
    EXPECT_NEAR(eng::ui::RectTransform::Of(*video_).scale().y, f * f, 1e-6) << bad;
  }
}

TEST_F(Screens, AVideoMutesAllButTheExceptionsAndCloseRestoresExactVolumes) {
  auto& music = eng::CreateObject("Music").AddComponent<eng::AudioSource>();
  auto& crash = eng::CreateObject("Crash").AddComponent<eng::AudioSource>();
  auto& promoSound = eng::CreateObject("PromoSound").AddComponent<eng::AudioSource>();
  music.SetVolume(0.37f);
  crash.SetVolume(0.9f);
  promoSound.SetVolume(0.6f);
  // The listed source keeps its volume while the video is up.
  canvas_->muteExceptions = {&promoSound};
  canvas_->LaunchNotification(VerticalVideo("1280x720"));
  EXPECT_EQ(music.volume(), 0.f);
  EXPECT_EQ(crash.volume(), 0.f);
  EXPECT_EQ(promoSound.volume(), 0.6f);
  // The music is at 0 by now; storing that as its volume would make closing restore silence.
  canvas_->LaunchNotification(VerticalVideo("1280x720"));  // muting again keeps the first volumes
  canvas_->CloseNotification();
  // Compared exactly, because the stored volume is put back as it was and not worked out again.
  EXPECT_EQ(music.volume(), 0.37f);
  EXPECT_EQ(crash.volume(), 0.9f);
  EXPECT_EQ(promoSound.volume(), 0.6f);
  // The list is emptied on closing, so the next video records the volumes afresh.
  EXPECT_TRUE(canvas_->mutedAudioSources.empty());
}

}  // namespace
